/*
 * Keeps what the slots show (_slots) apart from the material copies this renderer owns
 * (_instances). Setters change only the slots, while Materials() adds an instance wherever a slot
 * shows a material not owned here.
 */
#include "Engine/Render/Renderer.h"

namespace Engine {

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(_slots.size());
    for (const Handle<Material>& h : _slots) out.push_back(h.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    // Instances stay in _instances, so pointers to them remain valid.
    _slots.clear();
    for (Material* m : materials) _slots.emplace_back(m);
}

Material* Renderer::SharedMaterial() const { return _slots.empty() ? nullptr : _slots.front().Get(); }

void Renderer::SetSharedMaterial(Material* material) {
    if (_slots.empty()) {
        _slots.emplace_back(material);
    } else {
        _slots.front() = material;
    }
}

bool Renderer::OwnsInstance(const Material* material) const {
    if (!material) return false;
    for (const auto& i : _instances) {
        if (i.get() == material) return true;
    }
    return false;
}

std::vector<Material*> Renderer::Materials() {
    std::vector<Material*> out;
    out.reserve(_slots.size());
    for (Handle<Material>& slot : _slots) {
        Material* shown = slot.Get();
        // Slots already showing an instance are left alone, so repeated calls return the same
        // pointers. Two slots sharing one material get separate copies.
        if (shown && !OwnsInstance(shown)) {
            auto copy = std::make_unique<Material>();
            copy->SetName(shown->Name() + " (Instance)");
            copy->CopyPropertiesFrom(*shown);
            copy->_source = Handle<Material>(shown);
            // Taken before the move below, which leaves `copy` empty.
            shown = copy.get();
            _instances.push_back(std::move(copy));
            slot = shown;
        }
        out.push_back(shown);
    }
    return out;
}

Material* Renderer::GetMaterial() {
    if (_slots.empty()) return nullptr;
    // Turns every slot into an instance, not just slot 0.
    return Materials().front();
}

}  // namespace Engine
