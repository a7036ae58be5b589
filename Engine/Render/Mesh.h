#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// A named shape offset: at weight w (0..100) every vertex i moves by
// Deltas[i] x w / 100.
struct BlendShape {
    std::string Name;
    std::vector<Vector3> Deltas;
};

// Triangles in the mesh's own space: one normal per vertex, three indices
// per triangle, counter-clockwise seen from the side the normals face.
struct MeshData {
    std::vector<Vector3> Positions;
    std::vector<Vector3> Normals;
    std::vector<std::uint32_t> Indices;
    std::vector<BlendShape> BlendShapes;
    // Rigid skinning, for skinned meshes: empty, or one bone index per vertex.
    // A vertex with bone b is given in the space of bone b of its renderer and
    // moves with it; -1 keeps it in the renderer's own space.
    std::vector<int> VertexBones;

    int VertexCount() const { return static_cast<int>(Positions.size()); }
    int TriangleCount() const { return static_cast<int>(Indices.size() / 3); }
    // The smallest box around every vertex (a zero box at the origin when empty).
    Bounds LocalBounds() const;
    // True when normals match positions one to one, the index count is a
    // multiple of 3, every index names a vertex, every blend shape has one
    // delta per vertex and the bone list is empty or has one entry per vertex.
    bool IsValid() const;
};

// A mesh asset; scene data makes them from the primitive builders.
class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(MeshData data) : Data(std::move(data)) {}
    ~Mesh() override = default;

    MeshData Data;

    int BlendShapeCount() const { return static_cast<int>(Data.BlendShapes.size()); }
    // Index of the blend shape with this name, or -1.
    int BlendShapeIndex(const std::string& name) const;
};

}  // namespace Engine
