#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Render/PostProcessProfile.h"

namespace Engine {

// The post-processing the picture gets after every active volume blended.
struct PostProcessState {
    float MotionBlurIntensity = 0.0f;
    int MotionBlurSamples = 8;  // a count does not blend: that of the last volume of weight 0.5 or more
    float LensDistortionIntensity = 0.0f;
    float LensDistortionScale = 1.0f;
};

// Applies its profile's effects to the whole picture with a weight: 0 applies
// nothing, 1 applies the profile's values in full. Volumes blend in order of
// Priority (lower first; equal ones in creation order): starting from the
// neutral picture, each active volume moves every number of each of its active
// effects toward its own value by its weight (value += (own - value) x weight),
// so a later volume of weight 1 decides alone.
class PostProcessVolume : public Component {
public:
    PostProcessVolume() = default;
    ~PostProcessVolume() override = default;

    Handle<PostProcessProfile> Profile;
    float Weight = 1.0f;  // read clamped to 0..1 (NaN as 0)
    float Priority = 0.0f;

    // The blend of every active volume in the loaded scenes.
    static PostProcessState Evaluate();
};

}  // namespace Engine
