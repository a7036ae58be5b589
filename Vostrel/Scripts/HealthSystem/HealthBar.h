#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/TextBlock.h"
#include "Vostrel/Scripts/HealthSystem/HealthCore.h"
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

namespace Vostrel::Scripts::HealthSystem {

// Shows a health on three progress bars and a whole number. After every
// change the bars jump and, after CATCH_UP_DELAY, one bar and the number
// catch up over CATCH_UP_DURATION (game time, the default ease):
// - a loss: the health bar drops at once, the damage trail slides down to it;
// - a gain: the heal lead jumps ahead, the health bar slides up to it.
// A change during a catch-up ends the running one first (the number jumps to
// the health). When a catch-up ends at a health of 0 or below the bars are
// hidden; a reset ends any catch-up and shows full bars.
class HealthBar : public Engine::Component {
public:
    static constexpr float CATCH_UP_DELAY = 0.15f;
    static constexpr float CATCH_UP_DURATION = 0.15f;
    static constexpr const char* NO_HEALTH = "HealthBar has no HealthController";

    Engine::Handle<HealthCore> HealthController;
    Engine::Handle<Engine::TextBlock> HealthText;
    Engine::Handle<Engine::SceneObject> BarsParent;
    Engine::Handle<UI::VostrelProgressBar> CurrentHealthBar;
    Engine::Handle<UI::VostrelProgressBar> DamageDelayedBar;
    Engine::Handle<UI::VostrelProgressBar> HealDelayedBar;

    // The number shown (the health rounded up once a catch-up is over).
    int ShownHealth() const { return _currentHealth; }
    bool IsCatchingUp() const { return _isTweening; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void OnHealthChanged(float change);
    void OnHealthReset(float health);
    void ShowChange();
    void EndCatchUp();
    void WriteText();
    float Health() const;
    float Fraction() const;
    static float BarProgress(const Engine::Handle<UI::VostrelProgressBar>& bar);
    static void SetBar(const Engine::Handle<UI::VostrelProgressBar>& bar, float progress);
    Engine::TweenHandle SlideBar(const Engine::Handle<UI::VostrelProgressBar>& bar, float from, float to);

    int _currentHealth = 0;
    Engine::TweenHandle _damageBarTween;
    Engine::TweenHandle _healBarTween;
    Engine::TweenHandle _delayedTextTween;
    bool _isTweening = false;
    Engine::Handle<HealthCore> _subscribed;
};

}  // namespace Vostrel::Scripts::HealthSystem
