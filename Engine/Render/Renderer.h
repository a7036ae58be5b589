#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Render/Material.h"

namespace Engine {

// Base of everything drawn in the world. It is drawn while it is active
// (its Enabled flag is its on/off switch) and shows one material per slot.
//
// Materials: a slot shows either a shared material (an asset, also shown by
// other renderers) or one of this renderer's own instances. Materials()
// turns every slot that shows a shared material into a fresh instance copied
// from it and returns the instances, so changes made through them reach this
// renderer only. Instances belong to the renderer and live as long as it does,
// also while no slot shows them (an instance taken earlier can be shown
// again). A slot whose material is gone reads as nullptr.
class Renderer : public Component {
public:
    Renderer() = default;
    ~Renderer() override = default;

    // What the slots show, as set.
    std::vector<Material*> SharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    Material* SharedMaterial() const;  // slot 0, nullptr when there is none
    void SetSharedMaterial(Material* material);

    // The renderer's own instances, slot by slot (see above).
    std::vector<Material*> Materials();
    // The slots show these from now on (shared ones become instances at the next Materials()).
    void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }
    Material* GetMaterial();  // slot 0's instance, nullptr when there is none

    int MaterialCount() const { return static_cast<int>(_slots.size()); }
    // True when the material is one of this renderer's own instances.
    bool OwnsInstance(const Material* material) const;
    int InstanceCount() const { return static_cast<int>(_instances.size()); }

    // On and on an object active in the hierarchy: what a backend draws.
    bool IsVisible() const { return IsActiveAndEnabled(); }

private:
    std::vector<Handle<Material>> _slots;
    std::vector<std::unique_ptr<Material>> _instances;
};

}  // namespace Engine
