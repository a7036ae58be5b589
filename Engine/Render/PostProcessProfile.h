#pragma once
#include <memory>

#include "Engine/Core/Asset.h"
#include "Engine/Core/EngineObject.h"

namespace Engine {

// One effect's settings inside a profile. Active switches it on; its numbers
// blend across volumes by weight (PostProcessVolume::Evaluate).
class PostProcessEffect : public EngineObject {
public:
    bool Active = true;
};

// Smears what moves across the picture. Intensity 0..1: 0 shows none.
class MotionBlur : public PostProcessEffect {
public:
    float Intensity = 0.0f;
    int SampleCount = 8;
};

// Bends the picture about its centre. Intensity -1..1: below 0 pinches the
// corners in, above 0 pushes the middle out, 0 leaves it flat; Scale zooms
// the bent picture (1 leaves it).
class LensDistortion : public PostProcessEffect {
public:
    float Intensity = 0.0f;
    float Scale = 1.0f;
};

// The effects a volume applies; each one is present or not.
class PostProcessProfile : public Asset {
public:
    PostProcessProfile() = default;
    ~PostProcessProfile() override = default;

    // Adds the effect (or returns the one present).
    MotionBlur* AddMotionBlur();
    LensDistortion* AddLensDistortion();
    // nullptr when the profile does not contain it.
    MotionBlur* GetMotionBlur() const { return _motionBlur.get(); }
    LensDistortion* GetLensDistortion() const { return _lensDistortion.get(); }

private:
    std::unique_ptr<Engine::MotionBlur> _motionBlur;
    std::unique_ptr<Engine::LensDistortion> _lensDistortion;
};

}  // namespace Engine
