/*
 * Creates each effect on first request; later calls return the same object, so settings already
 * made on it are kept.
 */
#include "Engine/Render/PostProcessProfile.h"

namespace Engine {

MotionBlur* PostProcessProfile::AddMotionBlur() {
    if (!_motionBlur) _motionBlur = std::make_unique<Engine::MotionBlur>();
    return _motionBlur.get();
}

LensDistortion* PostProcessProfile::AddLensDistortion() {
    if (!_lensDistortion) _lensDistortion = std::make_unique<Engine::LensDistortion>();
    return _lensDistortion.get();
}

}  // namespace Engine
