#pragma once
#include <string>

#include "Engine/Core/Asset.h"
#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/Sprite.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Vostrel-Upgradables/Scripts/IncrementalValue.h"

namespace Vostrel_Upgradables::Scripts {

// An upgrade: a saved level (from 1 up to MaximumLevel), the price of the
// next level and the upgrade's effect, both by the current level. The level
// is saved as an integer under UniqueSaveKey followed by "_Level".
class UpgradableSo : public Engine::Asset {
public:
    static constexpr const char* LEVEL_KEY_SUFFIX = "_Level";
    // The largest price a level can cost; 2147483647 stays reserved for "maxed out".
    static constexpr int MAX_UPGRADE_COST = 2147483646;

    // Notified after an upgrade and after each SetLevel.
    Engine::CallbackList<> OnLevelChanged;
    // Authoring aid; not read by the game.
    bool EditSaveKey = false;
    std::string UniqueSaveKey;
    // Shown by the upgrade row (the asset's own name is EngineObject::Name()).
    std::string Name;
    Engine::Handle<Engine::Sprite> Icon;
    int MaximumLevel = 9999;
    // Raised with this asset as sender on each upgrade.
    Engine::Handle<Vostrel::Scripts::ScriptableEvent::GameEvent> UpgradeEvent;
    // Not read by the game.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> CurrentGameLevel;
    IncrementalValue CostDetails;
    IncrementalValue ValueDetails;

    int Level() const { return _level; }
    // Stores the level as it is (no clamp, no save, IsMaxedOut unchanged) and
    // notifies OnLevelChanged.
    void SetLevel(int level);
    bool IsMaxedOut() const { return _isMaxedOut; }

    // ValueDetails at the current level.
    float CurrentValue() const;
    // CostDetails at the current level, widened to double and rounded to the
    // nearest integer with halves to even (12.5 costs 12, 13.5 costs 14),
    // then clamped to 0..2147483646; a value that is not a number costs
    // 2147483646.
    int UpgradeCost() const;

    // One level up, unless maxed out:
    // 1. the level grows by one (it stops at 2147483647);
    // 2. UpgradeEvent is raised (its listeners see the new level before the
    //    maximum is applied and before it is saved);
    // 3. at or above MaximumLevel the level becomes MaximumLevel and IsMaxedOut is set;
    // 4. Save();
    // 5. OnLevelChanged is notified.
    void Upgrade();
    // Reads the saved level (1 when none is stored or it is unreadable; a
    // level below 1 counts as 1); the level is the smaller of it and
    // MaximumLevel, and IsMaxedOut tells whether it reached MaximumLevel.
    // OnLevelChanged is not notified.
    void Load();
    void Save();
    // At or above MaximumLevel: the level becomes MaximumLevel and IsMaxedOut
    // is set; otherwise IsMaxedOut is cleared.
    void CheckIfMaxedOut();

    std::string LevelSaveKey() const { return UniqueSaveKey + LEVEL_KEY_SUFFIX; }

private:
    void NotifyLevelChanged();

    int _level = 1;
    bool _isMaxedOut = false;
};

}  // namespace Vostrel_Upgradables::Scripts
