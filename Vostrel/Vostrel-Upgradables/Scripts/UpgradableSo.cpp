/*
 * Keeps an upgrade's level and derives its price and effect from it. Level and maxed-out flag are
 * the shared state: Load restores both, Upgrade advances, clamps and saves, and the getters
 * recompute from the level on each call. Load belongs before the first Upgrade, which counts from
 * the level in memory and overwrites the stored one.
 */
#include "Vostrel/Vostrel-Upgradables/Scripts/UpgradableSo.h"

#include <climits>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Save/SaveStore.h"

namespace Vostrel_Upgradables::Scripts {

void UpgradableSo::SetLevel(int level) {
    _level = level;
    NotifyLevelChanged();
}

float UpgradableSo::CurrentValue() const { return ValueDetails.GetValueOnLevel(_level); }

int UpgradableSo::UpgradeCost() const {
    const double cost = static_cast<double>(CostDetails.GetValueOnLevel(_level));
    // Caught before the range checks: comparisons with NaN are false, so it would slip past both
    // to the integer conversion.
    if (std::isnan(cost)) return MAX_UPGRADE_COST;
    const double rounded = Engine::Math::RoundHalfEven(cost);
    if (rounded <= 0.0) return 0;
    if (rounded >= static_cast<double>(MAX_UPGRADE_COST)) return MAX_UPGRADE_COST;
    return Engine::Math::RoundToInt(rounded);
}

void UpgradableSo::Upgrade() {
    if (_isMaxedOut) return;
    if (_level < INT_MAX) ++_level;
    if (auto* upgradeEvent = UpgradeEvent.Get()) {
        upgradeEvent->Raise(Engine::Handle<Engine::EngineObject>(this));
    }
    if (_level < MaximumLevel) {
        _isMaxedOut = false;
    } else {
        _level = MaximumLevel;
        _isMaxedOut = true;
    }
    Save();
    NotifyLevelChanged();
}

void UpgradableSo::Load() {
    int saved = Engine::Saves().LoadInt(LevelSaveKey(), 1);
    if (saved < 1) saved = 1;
    _level = saved < MaximumLevel ? saved : MaximumLevel;
    // With MaximumLevel 10, a saved 12 loads as level 10, maxed out.
    _isMaxedOut = saved >= MaximumLevel;
}

void UpgradableSo::Save() { Engine::Saves().SaveInt(LevelSaveKey(), _level); }

void UpgradableSo::CheckIfMaxedOut() {
    if (_level >= MaximumLevel) {
        _level = MaximumLevel;
        _isMaxedOut = true;
    } else {
        _isMaxedOut = false;
    }
}

void UpgradableSo::NotifyLevelChanged() {
    if (!OnLevelChanged.Empty()) OnLevelChanged.Invoke();
}

}  // namespace Vostrel_Upgradables::Scripts
