/*
 * Drives colour, saturation, material and visibility effects across a set of renderers. OnCreate
 * gives each accepted renderer a companion component and keeps handles to the companions; the
 * effects then reach them through FxRenderers, which leaves out dead ones. Colour change and
 * greyscale share _colorTween, so starting one stops the other, while the visibility flicker has
 * its own _flickerTimer and can run alongside.
 */
#include "Vostrel/Scripts/Utilities/MaterialFx.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Engine/Tween/Tweens.h"
#include "Vostrel/Scripts/Utilities/IgnoreMaterialFx.h"

namespace Vostrel::Scripts::Utilities {

using Companion = MaterialFxHelpers::MaterialFxRenderer;

namespace {

// 2n - less loops, at least 1. A count too large for the tween layer becomes
// the largest one of the same evenness, so it neither overflows into an
// endless (negative) count nor ends on the other side of the back-and-forth.
int LoopCount(int n, int less) {
    // Worked out in long long because doubling a large int would overflow. With a 32-bit int, n =
    // 1500000000 and less = 0 give 3000000000, which is even, so the result is 2147483646 and not
    // the odd maximum.
    long long loops = 2LL * n - less;
    const long long top = std::numeric_limits<int>::max();
    if (loops > top) loops = (loops % 2 == top % 2) ? top : top - 1;
    return static_cast<int>(std::max(loops, 1LL));
}

}  // namespace

// The set is fixed here: renderers added below this object later get no companion.
void MaterialFx::OnCreate() {
    _fxRenderers.clear();
    for (Engine::Renderer* r : GetAllMeshAndSkinnedMeshRenderersInChildren()) {
        _fxRenderers.emplace_back(r->Object().AddComponent<Companion>(r));
    }
}

std::vector<Engine::Renderer*> MaterialFx::GetAllMeshAndSkinnedMeshRenderersInChildren() const {
    std::vector<Engine::Renderer*> out;
    for (Engine::Renderer* r : Object().GetComponentsInChildren<Engine::Renderer>(false)) {
        const bool kind = dynamic_cast<Engine::MeshRenderer*>(r) || dynamic_cast<Engine::SkinnedMeshRenderer*>(r);
        if (kind && !r->Object().GetComponent<IgnoreMaterialFx>()) out.push_back(r);
    }
    return out;
}

std::vector<Companion*> MaterialFx::FxRenderers() const {
    std::vector<Companion*> out;
    for (const auto& h : _fxRenderers) {
        if (Companion* c = h.Get()) out.push_back(c);
    }
    return out;
}

void MaterialFx::CancelColorTween() {
    _colorTween.Kill(false);
    // The killed tween may have left any alpha behind, so the override is reset to 0. Saturation
    // is not touched.
    SetOverrideColor(Engine::Color::White(), 0.0f);
}

void MaterialFx::SetOverrideColor(Engine::Color c, float alpha) {
    for (Companion* fx : FxRenderers()) fx->SetColorOverride(c, alpha);
}

void MaterialFx::SetRenderersVisible(bool visible) {
    for (Companion* fx : FxRenderers()) {
        if (Engine::Renderer* r = fx->GetRenderer()) r->SetEnabled(visible);
    }
}

void MaterialFx::SetSaturation(float saturation) {
    for (Companion* fx : FxRenderers()) fx->SetSaturation(saturation);
}

void MaterialFx::SetMaterial(Engine::Material* m) {
    if (!m) {
        Engine::Log::Error(NO_MATERIAL_ERROR, this);
        return;
    }
    for (Companion* fx : FxRenderers()) fx->SetMaterials(m);
}

void MaterialFx::ChangeColor(Engine::Color c, int flickCount, float flickDuration, float alpha, bool returnToOriginal) {
    CancelColorTween();
    // Each Yoyo loop is one pass between 0 and alpha, so an even count ends at 0 and an odd one at
    // alpha. Three flicks make 6 passes when returning and 5 when not; a flickCount of 0 or less
    // makes one pass, whatever returnToOriginal says.
    const int loops = flickCount <= 0 ? 1 : LoopCount(flickCount, returnToOriginal ? 0 : 1);
    Engine::Handle<MaterialFx> self(this);
    _colorTween = Engine::Tweens::To([] { return 0.0f; },
                                     [self, c](float v) {
                                         if (MaterialFx* fx = self.Get()) fx->SetOverrideColor(c, v);
                                     },
                                     alpha, flickDuration)
                      .SetEase(Engine::Ease::InOutQuad)
                      .SetLoops(loops, Engine::LoopType::Yoyo)
                      .BindTo(this);
}

void MaterialFx::MakeInvisible(int flickCount, float interval, bool stayInvisible) {
    // The old timer goes first, or two flickers would toggle the same renderers against each
    // other.
    _flickerTimer.Kill(false);
    SetRenderersVisible(false);
    // The renderers are hidden by now, and a single flick that stays hidden needs no toggling.
    if (flickCount <= 1 && stayInvisible) return;
    const int n = std::max(flickCount, 1);
    // Starting hidden, an odd number of toggles ends visible and an even number hidden. Three
    // flicks give 2 * 3 - 1 = 5 toggles to end visible, or 2 * 3 - 2 = 4 to stay invisible.
    const int loops = LoopCount(n, stayInvisible ? 2 : 1);
    // The state is shared because the lambda's captures are const and copies of the callback must
    // agree on it.
    auto visible = std::make_shared<bool>(false);
    Engine::Handle<MaterialFx> self(this);
    _flickerTimer = Engine::Tweens::DelayedCall(
                        interval,
                        [self, visible] {
                            *visible = !*visible;
                            if (MaterialFx* fx = self.Get()) fx->SetRenderersVisible(*visible);
                        },
                        true)
                        .SetLoops(loops)
                        .BindTo(this);
}

void MaterialFx::MakeGreyscale(float duration) {
    CancelColorTween();
    Engine::Handle<MaterialFx> self(this);
    // Starts from 1 even when the saturation is already lower, and runs once, so the renderers
    // stay grey.
    _colorTween = Engine::Tweens::To([] { return 1.0f; },
                                     [self](float v) {
                                         if (MaterialFx* fx = self.Get()) fx->SetSaturation(v);
                                     },
                                     0.0f, duration)
                      .SetEase(Engine::Ease::InOutQuad)
                      .BindTo(this);
}

void MaterialFx::RevertToOriginal() {
    // Both animations stop before Revert, or their next step would overwrite what it did.
    CancelColorTween();
    _flickerTimer.Kill(false);
    for (Companion* fx : FxRenderers()) fx->Revert();
}

}  // namespace Vostrel::Scripts::Utilities
