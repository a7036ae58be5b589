#include "Vostrel/Scripts/Utilities/PunchScaleFx.h"

#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::Utilities {

void PunchScaleFx::TakeRestScale() {
    if (!AutoOriginalScale || _hasAutoOriginalScale) return;
    _autoOriginalScale = GetTransform().LocalScale();
    _hasAutoOriginalScale = true;
}

// Taken at creation, so a punch asked for before the first frame (on a copy
// just lent from the pool, say) swings about the real scale, not about zero.
void PunchScaleFx::OnCreate() { TakeRestScale(); }

void PunchScaleFx::OnFirstFrame() { TakeRestScale(); }

void PunchScaleFx::TriggerFx() {
    TakeRestScale();
    _scaleTween.Kill(false);
    GetTransform().SetLocalScale(RestScale());
    _scaleTween = Engine::Tweens::PunchScale(GetTransform(), Engine::Vector3(PunchScale, PunchScale, PunchScale), Duration,
                                             VIBRATO, ELASTICITY);
}

}  // namespace Vostrel::Scripts::Utilities
