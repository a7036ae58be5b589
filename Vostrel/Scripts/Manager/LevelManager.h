#pragma once
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/Utilities/VostrelSingleton.h"

namespace Vostrel::Scripts::Manager {

// The player's level number: loaded from the save store when the scene comes
// to life, published through CurrentLevel, used to place the level's template
// (tutorial, regular or bonus), advanced and saved on completion, and reported
// to the analytics service. One per scene (a scene-bound singleton).
//
// Levels 1..T are the tutorial templates in order; after them the regular
// templates repeat in a cycle. With BonusLevelLoop k > 0, every k-th level
// after the tutorial levels is followed by a bonus level played under the
// same number; the saved flag IS_BONUS_LEVEL carries that from the completion
// to the next scene that places a level.
//
// An observer of CurrentLevel or IsBonusLevelActive that fails is logged with
// its owner; the level is still placed, advanced and saved.
class LevelManager : public Utilities::VostrelSingleton<LevelManager> {
public:
    static constexpr const char* CURRENT_LEVEL_SAVE_KEY = "CurrentLevel";
    static constexpr const char* IS_BONUS_LEVEL = "IsBonusLevel";

    // The level number, counted from 1.
    Engine::Handle<ReferenceValue::IntRef> CurrentLevel;
    std::vector<Engine::Handle<Engine::Template>> TutorialLevelTemplates;
    std::vector<Engine::Handle<Engine::Template>> LevelTemplates;
    std::vector<Engine::Handle<Engine::Template>> BonusLevelTemplates;
    // Raised (with this object as sender) before a bonus level is placed.
    Engine::Handle<ScriptableEvent::GameEvent> BonusLevelStarted;
    // True while the placed level is a bonus level.
    Engine::Handle<ReferenceValue::BoolRef> IsBonusLevelActive;
    // Every BonusLevelLoop-th level after the tutorial levels is followed by a bonus level; 0: none.
    int BonusLevelLoop = 0;

    // Reports the start of level CurrentLevel.
    void LevelStartedEvent();
    // Reports the failure of level CurrentLevel; nothing else changes.
    void LevelFailedEvent();
    // Reports the completion of level CurrentLevel and advances: to the bonus
    // level under the same number when one is due, else to the next number.
    // Saves the level number and the bonus flag.
    void LevelCompletedEvent();
    // Saves CurrentLevel's value under CURRENT_LEVEL_SAVE_KEY.
    void Save();

    // Whether level `level` is followed by a bonus level.
    bool IsFollowedByBonusLevel(int level) const;

protected:
    void OnCreate() override;

private:
    void LoadLevel();
    void PlaceCurrentLevel();
    void PlaceTemplate(const std::vector<Engine::Handle<Engine::Template>>& list, std::size_t index);
    // Writes the flag or the number; what an observer throws is logged with
    // the observer and the level manager goes on (places, saves).
    void WriteBonusActive(bool active);
    void WriteLevel(ReferenceValue::IntRef& asset, int level);
    bool BonusActive() const;
    // CurrentLevel's asset, or nullptr after logging the error.
    ReferenceValue::IntRef* LevelAsset() const;
    int TutorialCount() const;

    // A bonus level was placed (kept also when IsBonusLevelActive is missing).
    bool _bonusPlaced = false;
    // The placed level stands in for a bonus level that had no template.
    bool _placedInsteadOfBonus = false;
};

}  // namespace Vostrel::Scripts::Manager
