#pragma once

namespace Engine {

// The shapes a tween can follow from its start (0) to its end (1).
// Unset stands for "the tween layer's default ease" (out-quadratic unless
// changed with Tweens::SetDefaultEase).
enum class Ease {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce
};

// The standard overshoot of the back eases.
constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// Eased progress for t in 0..1: t at or below 0 (and NaN) gives exactly 0,
// t at or above 1 gives exactly 1. Between them back and elastic eases leave
// 0..1. `overshoot` is used by the back eases only. Unset evaluates the
// current default ease; a value outside the enumeration evaluates as Linear.
float EaseValue(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

// True for every named ease of the enumeration (Unset included).
bool IsKnownEase(Ease ease);

// The ease itself when it is known; otherwise logs "Unknown ease; using the
// default ease." and gives Unset.
Ease CheckedEase(Ease ease);

}  // namespace Engine
