#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Renderer.h"

namespace Vostrel::Scripts::Utilities {

// Encloses the per-renderer companion of MaterialFx.
class MaterialFxHelpers {
public:
    // Added by MaterialFx to each renderer it drives. At its creation it takes
    // its renderer (the one MaterialFx names, else the first mesh or skinned
    // mesh renderer on its object) and that renderer's own material instances
    // with their saturations, so an effect asked for in the very frame of its
    // creation already works. Every change goes through the renderer's own
    // instances; a material slot that is empty or whose material is gone is
    // skipped.
    class MaterialFxRenderer : public Engine::Component {
    public:
        // Material property ids of "_FlashColor", "_FlashRange" and "_HSV_S", resolved once.
        static const int Layer3Color;
        static const int Layer3Alpha;
        static const int Saturation;

        MaterialFxRenderer() = default;
        explicit MaterialFxRenderer(Engine::Renderer* renderer) : _renderer(renderer) {}
        ~MaterialFxRenderer() override = default;

        // Every slot shows m.
        void SetMaterials(Engine::Material* m);
        // Switches the renderer on or off.
        void MakeVisible(bool visible);
        // The flash layer: colour c (with its alpha) at opacity alpha, on every current material.
        void SetColorOverride(Engine::Color c, float alpha);
        // Renderer on, original materials, no flash, original saturations.
        void Revert();
        void SetSaturation(float saturation);

        Engine::Renderer* GetRenderer() const { return _renderer.Get(); }
        std::vector<Engine::Material*> OriginalMaterials() const;
        const std::vector<float>& OriginalSaturations() const { return _originalSaturations; }

    protected:
        void OnCreate() override;

    private:
        void RevertSaturation();

        Engine::Handle<Engine::Renderer> _renderer;
        std::vector<Engine::Handle<Engine::Material>> _originalMaterials;
        std::vector<float> _originalSaturations;
    };
};

}  // namespace Vostrel::Scripts::Utilities
