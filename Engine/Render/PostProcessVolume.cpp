/*
 * Blends the running volumes into one state by sorting them by priority and folding each active
 * effect over the result so far. Without a current application the neutral defaults come back.
 */
#include "Engine/Render/PostProcessVolume.h"

#include <algorithm>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Math/MathUtil.h"

namespace Engine {

PostProcessState PostProcessVolume::Evaluate() {
    PostProcessState s;
    if (!Application::HasCurrent()) return s;
    // Sorted in a buffer kept from call to call: a frame allocates nothing here.
    static std::vector<PostProcessVolume*> volumes;
    const std::vector<PostProcessVolume*>& running = Application::Current().Running<PostProcessVolume>();
    // Copied because the application's list is const here and must keep its own order.
    volumes.assign(running.begin(), running.end());
    // Stability matters: volumes of equal priority keep their order from the running list.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const PostProcessVolume* a, const PostProcessVolume* b) { return a->Priority < b->Priority; });
    for (const PostProcessVolume* v : volumes) {
        const PostProcessProfile* profile = v->Profile.Get();
        // Written so that NaN fails the comparison and becomes 0.
        const float w = v->Weight >= 0.0f ? std::min(v->Weight, 1.0f) : 0.0f;
        if (!profile || w <= 0.0f) continue;
        if (const MotionBlur* m = profile->GetMotionBlur(); m && m->Active) {
            // From 0, intensity 0.8 at weight 0.5 gives 0.4; a later 0.2 at weight 0.5 gives 0.3.
            s.MotionBlurIntensity += (m->Intensity - s.MotionBlurIntensity) * w;
            if (w >= 0.5f) s.MotionBlurSamples = m->SampleCount;
        }
        if (const LensDistortion* l = profile->GetLensDistortion(); l && l->Active) {
            s.LensDistortionIntensity += (l->Intensity - s.LensDistortionIntensity) * w;
            s.LensDistortionScale += (l->Scale - s.LensDistortionScale) * w;
        }
    }
    return s;
}

}  // namespace Engine
