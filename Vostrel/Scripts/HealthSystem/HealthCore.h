#pragma once
#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::HealthSystem {

// The health of a scene object, with change, death and reset notifications.
// It starts full at creation. Every write of the health goes through
// SetCurrentHealth, which stores it and then tells OnHealthChanged the change
// (new value minus old value). A damage, a heal or a health that is not a
// finite number is refused with a logged error and changes nothing, so the
// health can always still die and heal.
class HealthCore : public Engine::Component {
public:
    // The change of every write of the health.
    Engine::CallbackList<float> OnHealthChanged;
    // The health after Die.
    Engine::CallbackList<float> OnDeath;
    // The health after ResetHealth.
    Engine::CallbackList<float> OnReset;
    float MaxHealth = 100;

    static constexpr const char* BAD_HEALTH_ERROR = "HealthCore: a health that is not a finite number is ignored";
    static constexpr const char* BAD_DAMAGE_ERROR = "HealthCore: a damage that is not a finite number is ignored";
    static constexpr const char* BAD_HEAL_ERROR = "HealthCore: a heal that is not a finite number is ignored";

    float CurrentHealth() const { return _currentHealth; }
    void SetCurrentHealth(float health);
    // At or below 0.
    bool IsDead() const { return _currentHealth <= 0; }
    // The health divided by MaxHealth, not clamped. A MaxHealth of 0 or below
    // (or a health that is not a number) gives 0, never a not-a-number.
    float HealthPercentage() const { return Fraction(_currentHealth, MaxHealth); }
    float GetMaxHealth() const { return MaxHealth; }

    // Lowers the health; at 0 or below (read again after the notification)
    // the health becomes 0 and the object dies, also when it was dead already.
    virtual void TakeDamage(float damage);
    // Raises the health, capped at MaxHealth; works at 0 too.
    virtual void Heal(float amount);
    // Back to MaxHealth, then OnReset.
    virtual void ResetHealth();

    // health / maxHealth, or 0 when maxHealth is not above 0 or the quotient
    // is not a number.
    static float Fraction(float health, float maxHealth);

protected:
    HealthCore() = default;

    void OnCreate() override;
    virtual void Die() = 0;

private:
    float _currentHealth = 0;
};

}  // namespace Vostrel::Scripts::HealthSystem
