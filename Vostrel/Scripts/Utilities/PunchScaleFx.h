#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Tween/TweenHandle.h"

namespace Vostrel::Scripts::Utilities {

// A springy scale punch of its object on request. The rest scale is the
// object's local scale at the component's creation (AutoOriginalScale), else
// OriginalScale; a new punch stops the running one where it is, snaps the
// scale back to rest and punches again.
class PunchScaleFx : public Engine::Component {
public:
    static constexpr int VIBRATO = 7;
    static constexpr float ELASTICITY = 0.4f;

    PunchScaleFx() = default;
    ~PunchScaleFx() override = default;

    bool AutoOriginalScale = true;
    Engine::Vector3 OriginalScale = Engine::Vector3::One();
    float PunchScale = 0.2f;
    float Duration = 0.53f;

    void TriggerFx();

    Engine::Vector3 RestScale() const { return AutoOriginalScale ? _autoOriginalScale : OriginalScale; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void TakeRestScale();

    Engine::Vector3 _autoOriginalScale = Engine::Vector3::Zero();
    bool _hasAutoOriginalScale = false;
    Engine::TweenHandle _scaleTween;
};

}  // namespace Vostrel::Scripts::Utilities
