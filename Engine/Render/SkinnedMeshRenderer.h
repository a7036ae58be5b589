#pragma once
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/Renderer.h"

namespace Engine {

// Draws a mesh bent by its bones and its blend shapes. Blend-shape weights
// run 0..100 by convention (any value is kept as given) and start at 0.
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr const char* NO_BLEND_SHAPE_ERROR = "SkinnedMeshRenderer: the mesh has no blend shape at this index";

    SkinnedMeshRenderer() = default;
    ~SkinnedMeshRenderer() override = default;

    Handle<Mesh> SharedMesh;
    Handle<Transform> RootBone;
    std::vector<Handle<Transform>> Bones;

    // An index outside the mesh's blend shapes is refused with NO_BLEND_SHAPE_ERROR.
    void SetBlendShapeWeight(int index, float weight);
    // 0 for an index outside the mesh's blend shapes.
    float GetBlendShapeWeight(int index) const;

    // The mesh's vertex positions with every blend shape applied at its weight
    // (empty without a mesh).
    std::vector<Vector3> BlendedPositions() const;
    // The blended positions placed in the world: each vertex through its bone
    // (MeshData::VertexBones), or through this renderer's transform when it has
    // none or its bone is missing or gone.
    std::vector<Vector3> WorldPositions() const;

private:
    std::vector<float> _weights;
};

}  // namespace Engine
