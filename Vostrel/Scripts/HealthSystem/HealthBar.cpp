/*
 * Turns the notifications of a HealthCore into bar positions, a number and tweens. A change runs
 * ShowChange, which settles a running catch-up through EndCatchUp, sets the bars, then starts one
 * bar tween and one text tween. They share _currentHealth, the whole number on show, which is
 * compared with the health to pick the branch and is also what the text tween animates.
 * _isTweening stays true from ShowChange until the text tween completes, or until a settle or a
 * reset kills it.
 */
#include "Vostrel/Scripts/HealthSystem/HealthBar.h"

#include "Engine/Core/Log.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Math/NumberFormat.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::HealthSystem {

using UI::VostrelProgressBar;

void HealthBar::OnEnable() {
    HealthCore* health = HealthController.Get();
    if (!health) {
        Engine::Log::Error(NO_HEALTH, &Object());
        return;
    }
    health->OnHealthChanged.Add(this, &HealthBar::OnHealthChanged);
    health->OnReset.Add(this, &HealthBar::OnHealthReset);
    // Remembers the health that was really subscribed to, so OnDisable unsubscribes from that one
    // even if HealthController has been pointed elsewhere since.
    _subscribed = health;
    _currentHealth = Engine::Math::CeilToInt(health->CurrentHealth());
}

void HealthBar::OnDisable() {
    if (HealthCore* health = _subscribed.Get()) {
        health->OnHealthChanged.Remove(this, &HealthBar::OnHealthChanged);
        health->OnReset.Remove(this, &HealthBar::OnHealthReset);
    }
    _subscribed.Reset();
}

void HealthBar::OnFirstFrame() {
    if (HealthController) ShowChange();
}

void HealthBar::OnHealthChanged(float /*change*/) { ShowChange(); }

float HealthBar::Health() const {
    const HealthCore* health = HealthController.Get();
    return health ? health->CurrentHealth() : 0.0f;
}

float HealthBar::Fraction() const {
    const HealthCore* health = HealthController.Get();
    return health ? HealthCore::Fraction(health->CurrentHealth(), health->MaxHealth) : 0.0f;
}

float HealthBar::BarProgress(const Engine::Handle<VostrelProgressBar>& bar) {
    const VostrelProgressBar* live = bar.Get();
    return live ? live->Progress() : 0.0f;
}

void HealthBar::SetBar(const Engine::Handle<VostrelProgressBar>& bar, float progress) {
    if (VostrelProgressBar* live = bar.Get()) live->SetProgress(progress);
}

Engine::TweenHandle HealthBar::SlideBar(const Engine::Handle<VostrelProgressBar>& bar, float from, float to) {
    // The setter captures a copy of the handle and looks the bar up at each step, so a step that
    // finds no bar does nothing.
    return Engine::Tweens::To([from] { return from; }, [bar](float p) { SetBar(bar, p); }, to, CATCH_UP_DURATION)
        .SetDelay(CATCH_UP_DELAY)
        .BindTo(this);
}

void HealthBar::EndCatchUp() {
    _currentHealth = Engine::Math::CeilToInt(Health());
    WriteText();
    _damageBarTween.Kill();
    _healBarTween.Kill();
    _delayedTextTween.Kill();
    _isTweening = false;
}

void HealthBar::ShowChange() {
    if (_isTweening) EndCatchUp();

    const float health = Health();
    const float fraction = Fraction();
    // Read before any bar moves, since both branches need the old position: the trail starts there
    // on a loss, the health bar's slide on a gain.
    const float start = BarProgress(CurrentHealthBar);
    if (health > static_cast<float>(_currentHealth)) {
        SetBar(HealDelayedBar, fraction);
        SetBar(DamageDelayedBar, 0);
        _healBarTween = SlideBar(CurrentHealthBar, start, fraction);
    } else {
        // Falling from 100 to 70 of 100 with a full health bar puts the trail at 1 and the health
        // bar at 0.7, then slides the trail down to 0.7.
        SetBar(DamageDelayedBar, start);
        SetBar(CurrentHealthBar, fraction);
        SetBar(HealDelayedBar, 0);
        _damageBarTween = SlideBar(DamageDelayedBar, start, fraction);
    }

    const int target = Engine::Math::CeilToInt(health);
    _isTweening = true;
    _delayedTextTween =
        Engine::Tweens::To([this] { return static_cast<float>(_currentHealth); },
                           [this](float shown) {
                               // Each step is stored rounded up in _currentHealth itself, so a
                               // value of 70.2 on the way down shows as 71.
                               _currentHealth = Engine::Math::CeilToInt(shown);
                               WriteText();
                           },
                           static_cast<float>(target), CATCH_UP_DURATION)
            .SetDelay(CATCH_UP_DELAY)
            .BindTo(this)
            .OnComplete([this] {
                _isTweening = false;
                // Reads the health as it is at completion, not as it was when the tween began.
                if (Health() <= 0) {
                    if (Engine::SceneObject* bars = BarsParent.Get()) bars->SetActive(false);
                }
            });
}

void HealthBar::OnHealthReset(float health) {
    // ResetHealth notifies OnHealthChanged before OnReset, so ShowChange has usually just started
    // a catch-up; its tweens must die here or they would later move the bars set below.
    if (_isTweening) {
        _damageBarTween.Kill();
        _healBarTween.Kill();
        _delayedTextTween.Kill();
        _isTweening = false;
    }
    _currentHealth = Engine::Math::CeilToInt(health);
    WriteText();
    SetBar(CurrentHealthBar, 1);
    SetBar(HealDelayedBar, 0);
    SetBar(DamageDelayedBar, 0);
    if (Engine::SceneObject* bars = BarsParent.Get()) bars->SetActive(true);
}

void HealthBar::WriteText() {
    if (Engine::TextBlock* text = HealthText.Get()) {
        text->SetText(Engine::NumberFormat::Integer(_currentHealth, Engine::Culture::Current()));
    }
}

}  // namespace Vostrel::Scripts::HealthSystem
