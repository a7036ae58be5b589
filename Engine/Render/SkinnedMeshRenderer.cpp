/*
 * Computes vertex positions on the CPU in two steps: BlendedPositions adds the weighted blend
 * shapes to the mesh's positions, then WorldPositions carries each vertex to the world through one
 * transform. Without a mesh both return an empty list.
 */
#include "Engine/Render/SkinnedMeshRenderer.h"

#include "Engine/Core/Log.h"

namespace Engine {

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    const Mesh* mesh = SharedMesh.Get();
    if (!mesh || index < 0 || index >= mesh->BlendShapeCount()) {
        Log::Error(NO_BLEND_SHAPE_ERROR, this);
        return;
    }
    // The list grows only as far as the highest index set: setting index 3 first makes four
    // entries, the others 0.
    if (_weights.size() <= static_cast<std::size_t>(index)) _weights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    _weights[static_cast<std::size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    const Mesh* mesh = SharedMesh.Get();
    if (!mesh || index < 0 || index >= mesh->BlendShapeCount()) return 0.0f;
    // A shape beyond the end of the list was never given a weight and counts as 0.
    return static_cast<std::size_t>(index) < _weights.size() ? _weights[static_cast<std::size_t>(index)] : 0.0f;
}

std::vector<Vector3> SkinnedMeshRenderer::BlendedPositions() const {
    const Mesh* mesh = SharedMesh.Get();
    if (!mesh) return {};
    std::vector<Vector3> out = mesh->Data.Positions;
    for (int b = 0; b < mesh->BlendShapeCount(); ++b) {
        // Weights are percentages: 50 adds half of each delta, and 100 adds it in full.
        const float w = GetBlendShapeWeight(b) / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = mesh->Data.BlendShapes[static_cast<std::size_t>(b)];
        for (std::size_t i = 0; i < out.size() && i < shape.Deltas.size(); ++i) out[i] += shape.Deltas[i] * w;
    }
    return out;
}

std::vector<Vector3> SkinnedMeshRenderer::WorldPositions() const {
    std::vector<Vector3> out = BlendedPositions();
    const Mesh* mesh = SharedMesh.Get();
    if (!mesh) return out;
    const std::vector<int>& bones = mesh->Data.VertexBones;
    const Transform& own = GetTransform();
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A vertex follows a single bone. With no bone index, one outside Bones, or a bone that is
        // gone, it follows the renderer's own transform.
        const Transform* space = &own;
        if (i < bones.size() && bones[i] >= 0 && static_cast<std::size_t>(bones[i]) < Bones.size()) {
            if (const Transform* bone = Bones[static_cast<std::size_t>(bones[i])].Get()) space = bone;
        }
        out[i] = space->TransformPoint(out[i]);
    }
    return out;
}

}  // namespace Engine
