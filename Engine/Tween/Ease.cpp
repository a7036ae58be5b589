/*
 * Evaluates an ease by name with exact end points, resolving Unset to the current default first,
 * and replaces values outside the enumeration with Unset.
 */
#include "Engine/Tween/Ease.h"

#include "Engine/Core/Log.h"
#include "Engine/Tween/EaseCurves.h"
#include "Engine/Tween/Tweens.h"

namespace Engine {

bool IsKnownEase(Ease ease) {
    int v = static_cast<int>(ease);
    return v >= static_cast<int>(Ease::Unset) && v <= static_cast<int>(Ease::InOutBounce);
}

Ease CheckedEase(Ease ease) {
    if (IsKnownEase(ease)) return ease;
    Log::Error("Unknown ease; using the default ease.");
    return Ease::Unset;
}

float EaseValue(Ease ease, float t, float overshoot) {
    // Written as a negation so that NaN also lands here.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::Unset) ease = Tweens::DefaultEase();
    return EaseCurves::Evaluate(ease, t, overshoot);
}

}  // namespace Engine
