/*
 * Computes the raw ease curves from a progress strictly between 0 and 1. Evaluate picks the
 * formula, and the bounce eases are built from OutBounce by mirroring and halving. It neither
 * clamps t nor looks up the default ease, so callers have to cut off the ends and resolve Unset
 * first; some curves, such as the exponential ones, do not reach exactly 0 or 1 by themselves.
 */
#pragma once
#include <cmath>

#include "Engine/Math/MathUtil.h"
#include "Engine/Tween/Ease.h"

// The ease curves, inline so that the tween update can evaluate them without
// a call. Game code uses EaseValue (Ease.h).
namespace Engine::EaseCurves {

inline constexpr float HALF_PI = Math::PI * 0.5f;
inline constexpr float ELASTIC_STEP = 2.0f * Math::PI / 3.0f;       // period 0.3
// The in-out form feeds 20 * t to the sine, so one wave of 4.5 units lasts 0.225 of t, which is
// 0.45 of a half.
inline constexpr float ELASTIC_STEP_IN_OUT = 2.0f * Math::PI / 4.5f;  // period 0.45
inline constexpr float BACK_IN_OUT_FACTOR = 1.525f;

// Four parabolas of the same curvature, shifted so that neighbours meet at 1. n equals d * d, so
// the first reaches 1 at t = 1 / d; there the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 0.25 +
// 0.75 = 1.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The curve itself, for t strictly inside 0..1.
inline float Evaluate(Ease ease, float t, float s) {
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return -(std::cos(Math::PI * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both halves meet at 0.5: 2 * 0.25 on the left, 1 - 2 * 0.25 on the right. The
            // factors 4, 8 and 16 of the higher powers do the same.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) {
                float u = 2.0f * t;
                return (1.0f - std::sqrt(1.0f - u * u)) * 0.5f;
            }
            float u = -2.0f * t + 2.0f;
            return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
        }
        case Ease::InElastic:
            // The offset 10.75 puts the sine at -1 when t is 1: (10 - 10.75) * 2 pi / 3 is -pi /
            // 2, so the curve ends on 1.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ELASTIC_STEP);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * ELASTIC_STEP) + 1.0f;
        case Ease::InOutElastic:
            if (t < 0.5f) return -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_STEP_IN_OUT)) * 0.5f;
            return std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_STEP_IN_OUT) * 0.5f + 1.0f;
        case Ease::InBack:
            // Goes below 0 before it rises: with s = 1.70158 the lowest point is about -0.1 near t
            // = 0.42. With s = 0 it is plain t cubed.
            return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            float c = s * BACK_IN_OUT_FACTOR;
            if (t < 0.5f) {
                float u = 2.0f * t;
                return u * u * ((c + 1.0f) * u - c) * 0.5f;
            }
            float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) * 0.5f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached by a value outside the enumeration, which then runs linearly.
    return t;
}

}  // namespace Engine::EaseCurves
