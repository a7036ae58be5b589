/*
 * Measures and checks mesh data and finds blend shapes by name, scanning the lists anew at each
 * call.
 */
#include "Engine/Render/Mesh.h"

#include <algorithm>

namespace Engine {

Bounds MeshData::LocalBounds() const {
    if (Positions.empty()) return Bounds(Vector3::Zero(), Vector3::Zero());
    // Starting from a vertex and not from zero keeps the origin out of the box of a mesh that lies
    // away from it.
    Vector3 lo = Positions.front(), hi = Positions.front();
    for (const Vector3& p : Positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

bool MeshData::IsValid() const {
    if (Normals.size() != Positions.size() || Indices.size() % 3 != 0) return false;
    for (std::uint32_t i : Indices) {
        if (i >= Positions.size()) return false;
    }
    for (const BlendShape& b : BlendShapes) {
        if (b.Deltas.size() != Positions.size()) return false;
    }
    return VertexBones.empty() || VertexBones.size() == Positions.size();
}

int Mesh::BlendShapeIndex(const std::string& name) const {
    // With duplicate names the first one wins; the match is case-sensitive.
    for (std::size_t i = 0; i < Data.BlendShapes.size(); ++i) {
        if (Data.BlendShapes[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Engine
