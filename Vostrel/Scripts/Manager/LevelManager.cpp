/*
 * Turns the saved level number into a placed level and moves that number on at completion.
 * OnCreate copies the stored number into the CurrentLevel asset, and placement then reads it from
 * the asset to choose a tutorial, bonus or regular template. Completion reads the asset again, and
 * either saves the bonus flag and keeps the number or raises the number and saves it. The saved
 * flag links two scenes, while _bonusPlaced and _placedInsteadOfBonus tell the completion code
 * what kind of level this scene placed.
 */
#include "Vostrel/Scripts/Manager/LevelManager.h"

#include <algorithm>
#include <climits>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Save/SaveStore.h"
#include "Engine/Services/AnalyticsService.h"

namespace Vostrel::Scripts::Manager {
namespace {

constexpr const char* MISSING_LEVEL_ASSET = "LevelManager has no CurrentLevel asset";
constexpr const char* MISSING_BONUS_ASSET = "LevelManager has no IsBonusLevelActive asset";
constexpr const char* MISSING_TEMPLATE = "LevelManager level template is missing";
constexpr const char* LEVEL_BELOW_ONE = "Level number below 1; level 1 is used";
constexpr const char* NO_BONUS_TEMPLATES =
    "Bonus level due but LevelManager has no bonus level templates; the regular level is placed";

Engine::Application& App() { return Engine::Application::Current(); }

}  // namespace

void LevelManager::OnCreate() {
    if (!RegisterInstance()) return;  // a second level manager places nothing
    // Loading has to come first, because PlaceCurrentLevel takes the number from the asset and not
    // from the save store.
    LoadLevel();
    PlaceCurrentLevel();
}

ReferenceValue::IntRef* LevelManager::LevelAsset() const {
    ReferenceValue::IntRef* asset = CurrentLevel.Get();
    if (!asset) Engine::Log::Error(MISSING_LEVEL_ASSET, this);
    return asset;
}

int LevelManager::TutorialCount() const {
    // The size is capped at INT_MAX before the cast, so the count stays in int range for the
    // comparisons and subtractions with level numbers.
    return static_cast<int>(std::min<std::size_t>(TutorialLevelTemplates.size(), INT_MAX));
}

void LevelManager::LoadLevel() {
    ReferenceValue::IntRef* asset = LevelAsset();
    if (!asset) return;
    Engine::SaveStore& saves = App().Saves();
    // Without a saved number the player starts at level 1. A saved 0 or negative number is also
    // replaced by 1 below, but only in the asset; the store keeps the old number until a level is
    // completed or Save is called.
    int level = saves.HasKey(CURRENT_LEVEL_SAVE_KEY) ? saves.LoadInt(CURRENT_LEVEL_SAVE_KEY, 1) : 1;
    if (level < 1) {
        Engine::Log::Warning(LEVEL_BELOW_ONE, this);
        level = 1;
    }
    WriteLevel(*asset, level);
}

void LevelManager::WriteLevel(ReferenceValue::IntRef& asset, int level) {
    // The level is placed and saved whatever an observer of the number does.
    Engine::GuardWrite(this, [&asset, level] { asset.SetValue(level); });
}

void LevelManager::PlaceCurrentLevel() {
    // Besides ending placement early, also for tutorial levels, this keeps the remainders by
    // LevelTemplates.size() below from dividing by zero.
    if (LevelTemplates.empty()) return;
    ReferenceValue::IntRef* asset = LevelAsset();
    if (!asset) return;
    int level = asset->Value();
    if (level < 1) {
        Engine::Log::Warning(LEVEL_BELOW_ONE, this);
        level = 1;
        WriteLevel(*asset, level);
    }

    const int tutorials = TutorialCount();
    if (level <= tutorials) {
        // Level numbers start at 1 and list indexes at 0, so level 1 takes entry 0.
        PlaceTemplate(TutorialLevelTemplates, static_cast<std::size_t>(level - 1));
        WriteBonusActive(false);
        return;
    }

    // Levels after the tutorial ones, counted from 0.
    const auto past = static_cast<std::size_t>(level - tutorials - 1);
    Engine::SaveStore& saves = App().Saves();
    if (saves.LoadBool(IS_BONUS_LEVEL, false)) {
        if (BonusLevelTemplates.empty()) {
            // A bonus level is due but has no template, so the regular template for the same
            // number is placed and the saved flag is cleared.
            PlaceTemplate(LevelTemplates, past % LevelTemplates.size());
            WriteBonusActive(false);
            saves.SaveBool(IS_BONUS_LEVEL, false);
            Engine::Log::Warning(NO_BONUS_TEMPLATES, this);
            // LevelCompletedEvent needs this mark: the number is still one that a bonus level
            // follows, so without it completion would set the bonus flag again instead of
            // advancing.
            _placedInsteadOfBonus = true;
            return;
        }
        if (ScriptableEvent::GameEvent* started = BonusLevelStarted.Get()) {
            Engine::Application::Guard(this, [this, started] { started->Raise(&Object()); });
        }
        WriteBonusActive(true);
        PlaceTemplate(BonusLevelTemplates, past % BonusLevelTemplates.size());
        return;
    }
    // With 3 tutorial and 5 regular templates, level 10 gives past = 10 - 3 - 1 = 6 and entry 6 %
    // 5 = 1.
    PlaceTemplate(LevelTemplates, past % LevelTemplates.size());
    WriteBonusActive(false);
}

void LevelManager::PlaceTemplate(const std::vector<Engine::Handle<Engine::Template>>& list, std::size_t index) {
    // An index outside the list and a handle that yields no template end the same way: an error is
    // logged and nothing is copied.
    Engine::Template* level = index < list.size() ? list[index].Get() : nullptr;
    if (!level) {
        Engine::Log::Error(MISSING_TEMPLATE, this);
        return;
    }
    App().Copy(*level);
}

void LevelManager::WriteBonusActive(bool active) {
    // Set before the asset is looked up, so BonusActive still has an answer when the asset is
    // missing.
    _bonusPlaced = active;
    if (ReferenceValue::BoolRef* flag = IsBonusLevelActive.Get()) {
        Engine::GuardWrite(this, [flag, active] { flag->SetValue(active); });
    } else {
        Engine::Log::Error(MISSING_BONUS_ASSET, this);
    }
}

bool LevelManager::BonusActive() const {
    // The asset wins over _bonusPlaced when it exists, so a value written to it elsewhere also
    // decides how completion proceeds.
    if (const ReferenceValue::BoolRef* flag = IsBonusLevelActive.Get()) return flag->Value();
    return _bonusPlaced;
}

bool LevelManager::IsFollowedByBonusLevel(int level) const {
    const int tutorials = TutorialCount();
    // The zero test also protects the remainder below. With 2 tutorial levels and BonusLevelLoop
    // 3, levels 5, 8 and 11 are followed by a bonus level, since 5 - 2, 8 - 2 and 11 - 2 divide by
    // 3.
    if (level <= tutorials || BonusLevelLoop == 0) return false;
    // level > tutorials >= 0, so the difference is positive and the remainder defined.
    return (level - tutorials) % BonusLevelLoop == 0;
}

void LevelManager::LevelStartedEvent() {
    if (ReferenceValue::IntRef* asset = LevelAsset()) App().Analytics().LevelStarted(asset->Value());
}

void LevelManager::LevelFailedEvent() {
    if (ReferenceValue::IntRef* asset = LevelAsset()) App().Analytics().LevelFailed(asset->Value());
}

void LevelManager::LevelCompletedEvent() {
    ReferenceValue::IntRef* asset = LevelAsset();
    if (!asset) return;
    const int level = asset->Value();
    Engine::SaveStore& saves = App().Saves();
    // This test must precede IsFollowedByBonusLevel. A bonus level after level 5 is played as
    // number 5 too, so asking the other question first would schedule the bonus again and never
    // reach 6.
    if (BonusActive() || _placedInsteadOfBonus) {
        saves.SaveBool(IS_BONUS_LEVEL, false);
        _placedInsteadOfBonus = false;
    } else if (IsFollowedByBonusLevel(level)) {
        // The bonus level comes next, under the same number.
        saves.SaveBool(IS_BONUS_LEVEL, true);
        App().Analytics().LevelCompleted(level);
        saves.SaveInt(CURRENT_LEVEL_SAVE_KEY, level);
        return;
    }
    App().Analytics().LevelCompleted(level);
    // At INT_MAX the number stays as it is, which avoids signed overflow. Save then stores
    // whatever the asset holds after its observers have run.
    WriteLevel(*asset, level < INT_MAX ? level + 1 : level);
    Save();
}

void LevelManager::Save() {
    if (ReferenceValue::IntRef* asset = LevelAsset()) App().Saves().SaveInt(CURRENT_LEVEL_SAVE_KEY, asset->Value());
}

}  // namespace Vostrel::Scripts::Manager
