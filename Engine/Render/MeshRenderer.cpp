/*
 * Gives the world box of the mesh by transforming the corners of its local box and boxing the
 * results, which can be looser than a box around the placed vertices themselves.
 */
#include "Engine/Render/MeshRenderer.h"

#include <algorithm>

#include "Engine/Core/Transform.h"

namespace Engine {

namespace {

Bounds WorldBoxOf(const Transform& t, const Bounds& local) {
    const Vector3 lo = local.Min(), hi = local.Max();
    Vector3 wlo = t.TransformPoint(lo), whi = wlo;
    for (int i = 1; i < 8; ++i) {
        // Bits of i pick the corner: 5 (binary 101) takes hi.x, lo.y, hi.z. Corner 0 is already in
        // wlo and whi.
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vector3 w = t.TransformPoint(corner);
        wlo = {std::min(wlo.x, w.x), std::min(wlo.y, w.y), std::min(wlo.z, w.z)};
        whi = {std::max(whi.x, w.x), std::max(whi.y, w.y), std::max(whi.z, w.z)};
    }
    Bounds b;
    b.SetMinMax(wlo, whi);
    return b;
}

}  // namespace

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = SharedMesh.Get();
    if (!mesh) return Bounds(GetTransform().Position(), Vector3::Zero());
    return WorldBoxOf(GetTransform(), mesh->Data.LocalBounds());
}

}  // namespace Engine
