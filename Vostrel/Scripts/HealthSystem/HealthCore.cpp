/*
 * Keeps the health and announces each write of it separately, so a change that overshoots a limit
 * reaches listeners twice: first in full, then as the correction.
 */
#include "Vostrel/Scripts/HealthSystem/HealthCore.h"

#include <cmath>

#include "Engine/Core/Log.h"

namespace Vostrel::Scripts::HealthSystem {

void HealthCore::SetCurrentHealth(float health) {
    if (!std::isfinite(health)) {
        Engine::Log::Error(BAD_HEALTH_ERROR, this);
        return;
    }
    const float change = health - _currentHealth;
    _currentHealth = health;
    OnHealthChanged.Invoke(change);
}

void HealthCore::OnCreate() { SetCurrentHealth(MaxHealth); }

void HealthCore::TakeDamage(float damage) {
    if (!std::isfinite(damage)) {
        Engine::Log::Error(BAD_DAMAGE_ERROR, this);
        return;
    }
    // With 30 health, a damage of 50 reports -50 and then +20, and only then come Die and OnDeath.
    SetCurrentHealth(_currentHealth - damage);
    if (_currentHealth <= 0) {
        SetCurrentHealth(0);
        Die();
        OnDeath.Invoke(_currentHealth);
    }
}

void HealthCore::Heal(float amount) {
    if (!std::isfinite(amount)) {
        Engine::Log::Error(BAD_HEAL_ERROR, this);
        return;
    }
    SetCurrentHealth(_currentHealth + amount);
    // At 90 of 100, a heal of 30 reports +30, then -20.
    if (_currentHealth > MaxHealth) SetCurrentHealth(MaxHealth);
}

void HealthCore::ResetHealth() {
    SetCurrentHealth(MaxHealth);
    OnReset.Invoke(_currentHealth);
}

float HealthCore::Fraction(float health, float maxHealth) {
    // Written as a negation so that a not-a-number maximum also gives 0.
    if (!(maxHealth > 0)) return 0;
    const float fraction = health / maxHealth;
    return std::isnan(fraction) ? 0.0f : fraction;
}

}  // namespace Vostrel::Scripts::HealthSystem
