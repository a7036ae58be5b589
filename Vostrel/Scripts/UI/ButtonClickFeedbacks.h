#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/UI/UiBlock.h"

namespace Vostrel::Scripts::UI {

// Press feedback of a button: a press on its block (or below) shrinks the
// object to 95 % of its rest scale at once with a soft vibration; a release
// or a cancel springs it back to the rest scale in 0.15 s (out-back ease,
// overshoot 6) with a light one. The rest scale is the local scale at creation.
// Without a UI block on its object it logs the error "ButtonClickFeedbacks
// needs a UI block on its object" and registers nothing.
class ButtonClickFeedbacks : public Engine::Component {
public:
    static constexpr float PRESSED_SCALE = 0.95f;
    static constexpr float SPRING_BACK_DURATION = 0.15f;
    static constexpr float SPRING_BACK_OVERSHOOT = 6.0f;

    Engine::Vector3 RestScale() const { return _restScale; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Shrink();
    void GrowBack();

    Engine::Handle<Engine::UiBlock> _block;
    Engine::Vector3 _restScale{1, 1, 1};
    Engine::UiHandlerToken _press, _release, _cancel;
};

}  // namespace Vostrel::Scripts::UI
