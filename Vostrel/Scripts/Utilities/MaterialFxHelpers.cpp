/*
 * Applies flash colour, saturation, visibility and material swaps to one renderer and can put its
 * starting look back. OnCreate records the renderer's materials and, index for index, their
 * saturations. The effect setters write to whatever materials the renderer holds at that moment,
 * while reverting works from the recorded ones. Methods that act on the renderer fetch it through
 * its handle first and do nothing when it is gone.
 */
#include "Vostrel/Scripts/Utilities/MaterialFxHelpers.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"

namespace Vostrel::Scripts::Utilities {

using Engine::Material;

const int MaterialFxHelpers::MaterialFxRenderer::Layer3Color = Material::PropertyId("_FlashColor");
const int MaterialFxHelpers::MaterialFxRenderer::Layer3Alpha = Material::PropertyId("_FlashRange");
const int MaterialFxHelpers::MaterialFxRenderer::Saturation = Material::PropertyId("_HSV_S");

namespace {

// A material without a saturation shows its full colours.
constexpr float FULL_SATURATION = 1.0f;

}  // namespace

void MaterialFxHelpers::MaterialFxRenderer::OnCreate() {
    if (!_renderer) {
        Engine::Renderer* found = Object().GetComponent<Engine::MeshRenderer>();
        if (!found) found = Object().GetComponent<Engine::SkinnedMeshRenderer>();
        _renderer = found;
    }
    _originalMaterials.clear();
    _originalSaturations.clear();
    Engine::Renderer* r = _renderer.Get();
    if (!r) return;
    for (Material* m : r->Materials()) {
        _originalMaterials.emplace_back(m);
        // An empty slot still gets an entry, so both lists keep the same length and index i means
        // the same slot in each.
        _originalSaturations.push_back(m ? m->GetFloat(Saturation, FULL_SATURATION) : FULL_SATURATION);
    }
}

std::vector<Material*> MaterialFxHelpers::MaterialFxRenderer::OriginalMaterials() const {
    std::vector<Material*> out;
    for (const auto& h : _originalMaterials) out.push_back(h.Get());
    return out;
}

void MaterialFxHelpers::MaterialFxRenderer::SetMaterials(Material* m) {
    Engine::Renderer* r = _renderer.Get();
    if (!r) return;
    // The list is as long as the renderer's current slot count, so a renderer with 3 slots gets m
    // three times.
    r->SetMaterials(std::vector<Material*>(static_cast<std::size_t>(r->MaterialCount()), m));
}

void MaterialFxHelpers::MaterialFxRenderer::MakeVisible(bool visible) {
    if (Engine::Renderer* r = _renderer.Get()) r->SetEnabled(visible);
}

void MaterialFxHelpers::MaterialFxRenderer::SetColorOverride(Engine::Color c, float alpha) {
    Engine::Renderer* r = _renderer.Get();
    if (!r) return;
    for (Material* m : r->Materials()) {
        if (!m) continue;
        m->SetColor(Layer3Color, c);
        m->SetFloat(Layer3Alpha, alpha);
    }
}

void MaterialFxHelpers::MaterialFxRenderer::SetSaturation(float saturation) {
    Engine::Renderer* r = _renderer.Get();
    if (!r) return;
    for (Material* m : r->Materials()) {
        if (m) m->SetFloat(Saturation, saturation);
    }
}

void MaterialFxHelpers::MaterialFxRenderer::Revert() {
    Engine::Renderer* r = _renderer.Get();
    if (!r) return;
    r->SetEnabled(true);
    // The originals go back before the flash is cleared, because SetColorOverride writes to the
    // materials the renderer holds when it is called. Called earlier, after a swap, it would reach
    // the swapped-in material instead.
    r->SetMaterials(OriginalMaterials());
    SetColorOverride(Engine::Color::White(), 0.0f);
    RevertSaturation();
}

void MaterialFxHelpers::MaterialFxRenderer::RevertSaturation() {
    for (std::size_t i = 0; i < _originalMaterials.size() && i < _originalSaturations.size(); ++i) {
        if (Material* m = _originalMaterials[i].Get()) m->SetFloat(Saturation, _originalSaturations[i]);
    }
}

}  // namespace Vostrel::Scripts::Utilities
