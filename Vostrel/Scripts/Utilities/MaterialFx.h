#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Material.h"
#include "Engine/Tween/TweenHandle.h"
#include "Vostrel/Scripts/Utilities/MaterialFxHelpers.h"

namespace Vostrel::Scripts::Utilities {

// Short visual feedback through the materials of the mesh and skinned-mesh
// renderers of its object and the objects below it, gathered once at its
// creation (active objects only, none marked IgnoreMaterialFx): a coloured
// flash pulsed a number of times and a fade to grey (game time, one shared
// slot: a new one replaces the running one), a visibility flicker (real time,
// its own slot: a new flicker or a revert ends the running one), a swap of
// every material and a revert to the original look. Disabling changes
// nothing; every tween and timer ends with the component's destruction.
class MaterialFx : public Engine::Component {
public:
    static constexpr const char* NO_MATERIAL_ERROR = "MaterialFx: SetMaterial needs a material; nothing was changed";

    MaterialFx() = default;
    ~MaterialFx() override = default;

    void SetMaterial(Engine::Material* m);
    void ChangeColor(Engine::Color c, int flickCount, float flickDuration, float alpha, bool returnToOriginal);
    void MakeInvisible(int flickCount, float interval, bool stayInvisible);
    void MakeGreyscale(float duration);
    void RevertToOriginal();

    // The companions, in the order their renderers were found.
    std::vector<MaterialFxHelpers::MaterialFxRenderer*> FxRenderers() const;

protected:
    void OnCreate() override;

private:
    std::vector<Engine::Renderer*> GetAllMeshAndSkinnedMeshRenderersInChildren() const;
    void CancelColorTween();
    void SetOverrideColor(Engine::Color c, float alpha);
    void SetRenderersVisible(bool visible);
    void SetSaturation(float saturation);

    std::vector<Engine::Handle<MaterialFxHelpers::MaterialFxRenderer>> _fxRenderers;
    Engine::TweenHandle _colorTween;
    Engine::TweenHandle _flickerTimer;
};

}  // namespace Vostrel::Scripts::Utilities
