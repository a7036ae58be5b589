#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/Renderer.h"

namespace Engine {

// Draws a mesh at its object's transform.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Mesh* mesh, Material* material = nullptr) : SharedMesh(mesh) {
        if (material) SetSharedMaterial(material);
    }
    ~MeshRenderer() override = default;

    Handle<Mesh> SharedMesh;

    // The world box around the mesh as placed (a zero box at the object when there is no mesh).
    Bounds WorldBounds() const;
};

}  // namespace Engine
