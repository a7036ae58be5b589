/*
 * Builds meshes in code as positions, normals and triangle indices. Each public function starts an
 * empty MeshData, makes its sizes non-negative and appends to it, so one shape can be put together
 * from several solids. Vertices go in before the triangles that use them, because AddTriangle
 * reads their positions and normals to settle the winding. Callers therefore have to supply
 * correct normals, but not a particular winding.
 */
#include "Engine/Render/Primitives.h"

#include <array>
#include <cmath>

#include "Engine/Math/MathUtil.h"

namespace Engine::Primitives {
namespace {

constexpr float TAU = 6.28318530717958647692f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Positions and Normals grow together, so the returned index is valid in both.
std::uint32_t AddVertex(MeshData& m, Vector3 p, Vector3 n) {
    m.Positions.push_back(p);
    m.Normals.push_back(n);
    return static_cast<std::uint32_t>(m.Positions.size() - 1);
}

// Adds the triangle wound so that its face points the way its vertex normals do.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 face = Vector3::Cross(m.Positions[b] - m.Positions[a], m.Positions[c] - m.Positions[a]);
    const Vector3 normals = m.Normals[a] + m.Normals[b] + m.Normals[c];
    // For a 10 by 10 Plane, corners (-5,0,-5), (5,0,-5), (5,0,5) give the cross product (0,-100,0)
    // against normals summing to (0,3,0). The dot product is -300, so b and c swap. A triangle
    // without area gives 0 and keeps its order.
    if (Vector3::Dot(face, normals) < 0.0f) std::swap(b, c);
    m.Indices.insert(m.Indices.end(), {a, b, c});
}

// A flat four-cornered face (corners in order around it) facing away from `inside`.
void AddFlatQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // When a, b and c coincide or lie on one line they span no plane, so the normal comes from the
    // other half of the quad.
    if (n.SqrMagnitude() < 1e-12f) n = Vector3::Cross(c - a, d - a);
    n = n.Normalized();
    const Vector3 centre = (a + b + c + d) * 0.25f;
    // The corners may run either way around the face; this test alone decides which side is out.
    if (Vector3::Dot(n, centre - inside) < 0.0f) n = -n;
    // Each face gets four vertices of its own, since sharing them with a neighbour would need one
    // normal for two directions.
    const std::uint32_t i0 = AddVertex(m, a, n), i1 = AddVertex(m, b, n), i2 = AddVertex(m, c, n),
                        i3 = AddVertex(m, d, n);
    AddTriangle(m, i0, i1, i2);
    AddTriangle(m, i0, i2, i3);
}

// Six flat faces between a bottom ring (0..3) and a top ring (4..7), both in
// the same order around the solid.
void AddSolid(MeshData& m, const std::array<Vector3, 8>& c) {
    Vector3 inside = Vector3::Zero();
    for (const Vector3& p : c) inside += p;
    // The mean of the eight corners (0.125 is 1/8) lies inside a convex solid, which is what
    // AddFlatQuad needs to tell outside from inside.
    inside = inside * 0.125f;
    AddFlatQuad(m, c[0], c[1], c[2], c[3], inside);
    AddFlatQuad(m, c[4], c[5], c[6], c[7], inside);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // The last side wraps around: i = 3 gives j = 0 and the corners 3, 0, 4, 7.
        AddFlatQuad(m, c[i], c[j], c[4 + j], c[4 + i], inside);
    }
}

// A closed cylinder about `axis` (0 = x, 1 = y), centred on `centre`.
void AddCylinder(MeshData& m, float radius, float length, int segments, int axis, Vector3 centre) {
    // Positions are shifted by the centre; directions, built by dir below, must not be.
    auto place = [axis, centre](float along, float u, float v) {
        return centre + (axis == 0 ? Vector3(along, u, v) : Vector3(u, along, v));
    };
    auto dir = [axis](float along, float u, float v) { return axis == 0 ? Vector3(along, u, v) : Vector3(u, along, v); };
    const float h = length * 0.5f;
    // Sides: two rings with outward normals.
    const std::uint32_t side = static_cast<std::uint32_t>(m.Positions.size());
    // Runs to segments inclusive, so the first angle is repeated at the end and the last side
    // needs no index wrap. With 24 segments this adds 50 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float a = TAU * static_cast<float>(i) / static_cast<float>(segments);
        const float u = std::cos(a), v = std::sin(a);
        AddVertex(m, place(-h, u * radius, v * radius), dir(0, u, v));
        AddVertex(m, place(h, u * radius, v * radius), dir(0, u, v));
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate between the -h and +h ends, so each step around is two indices.
        // Counting from `side` keeps this right when the mesh already holds another part, as in
        // Wheel.
        const std::uint32_t b0 = side + 2u * static_cast<std::uint32_t>(i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        AddTriangle(m, b0, b1, t1);
        AddTriangle(m, b0, t1, t0);
    }
    // Caps.
    for (float end : {-h, h}) {
        const Vector3 n = dir(end < 0 ? -1.0f : 1.0f, 0, 0);
        // The caps repeat the rim positions because their normals point along the axis, while
        // those of the sides point outward from it.
        const std::uint32_t centreIndex = AddVertex(m, place(end, 0, 0), n);
        for (int i = 0; i <= segments; ++i) {
            const float a = TAU * static_cast<float>(i) / static_cast<float>(segments);
            AddVertex(m, place(end, std::cos(a) * radius, std::sin(a) * radius), n);
        }
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t r0 = centreIndex + 1 + static_cast<std::uint32_t>(i);
            AddTriangle(m, centreIndex, r0, r0 + 1);
        }
    }
}

}  // namespace

MeshData Box(Vector3 size) {
    MeshData m;
    // Half extents: a size of 1 puts the corners at -0.5 and 0.5.
    const Vector3 e = Abs(size) * 0.5f;
    AddSolid(m, {{{-e.x, -e.y, -e.z}, {e.x, -e.y, -e.z}, {e.x, -e.y, e.z}, {-e.x, -e.y, e.z},
                  {-e.x, e.y, -e.z}, {e.x, e.y, -e.z}, {e.x, e.y, e.z}, {-e.x, e.y, e.z}}});
    return m;
}

MeshData Sphere(float radius, int segments, int rings) {
    MeshData m;
    radius = std::fabs(radius);
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Rings of segments + 1 vertices from the south pole (ring 0) to the north pole (ring `rings`).
    for (int r = 0; r <= rings; ++r) {
        // At both poles the ring radius shrinks to about 0, so a whole ring of vertices gathers at
        // one point.
        const float polar = Math::PI * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the south pole
        const float y = -std::cos(polar), ringRadius = std::sin(polar);
        for (int s = 0; s <= segments; ++s) {
            const float a = TAU * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n(std::cos(a) * ringRadius, y, std::sin(a) * ringRadius);
            // The normal comes from the unit direction before scaling, so it does not depend on
            // the radius.
            AddVertex(m, n * radius, n.Normalized());
        }
    }
    // Each ring holds segments + 1 vertices; with 24 segments ring 1 starts at index 25.
    const auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // At the poles one of the two triangles would have no area.
            if (r != 0) AddTriangle(m, at(r, s), at(r, s + 1), at(r + 1, s + 1));
            // In the last band s and s + 1 meet at the north pole, so this triangle is dropped
            // there, as the other one is at the south pole. With 24 segments and 12 rings that
            // leaves 24 x 22 = 528 triangles.
            if (r != rings - 1) AddTriangle(m, at(r, s), at(r + 1, s + 1), at(r + 1, s));
        }
    }
    return m;
}

MeshData Cylinder(float radius, float height, int segments) {
    MeshData m;
    AddCylinder(m, std::fabs(radius), std::fabs(height), std::max(segments, 3), 1, Vector3::Zero());
    return m;
}

MeshData Plane(float width, float depth) {
    MeshData m;
    const float x = std::fabs(width) * 0.5f, z = std::fabs(depth) * 0.5f;
    const Vector3 up = Vector3::Up();
    const std::uint32_t a = AddVertex(m, {-x, 0, -z}, up), b = AddVertex(m, {x, 0, -z}, up),
                        c = AddVertex(m, {x, 0, z}, up), d = AddVertex(m, {-x, 0, z}, up);
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
    return m;
}

MeshData Wheel(float radius, float width, int segments) {
    MeshData m;
    radius = std::fabs(radius);
    width = std::fabs(width);
    segments = std::max(segments, 3);
    AddCylinder(m, radius, width, segments, 0, Vector3::Zero());
    // The hub is a second closed cylinder running through the tyre. At the default sizes it is
    // 0.2875 wide against 0.25 and stands out 0.01875 on each side.
    AddCylinder(m, radius * 0.45f, width * 1.15f, segments, 0, Vector3::Zero());
    return m;
}

MeshData CarBody(float length, float width, float height) {
    MeshData m;
    // Length and width are halved because the body is centred in x and z; height stays whole
    // because it starts at y = 0.
    const float l = std::fabs(length) * 0.5f, w = std::fabs(width) * 0.5f, h = std::fabs(height);
    const float chassisTop = h * 0.5f;
    // Chassis: a box with its nose a little lower than its tail.
    AddSolid(m, {{{-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l},
                  {-w, chassisTop, -l}, {w, chassisTop, -l}, {w, chassisTop * 0.8f, l}, {-w, chassisTop * 0.8f, l}}});
    // Cabin: narrower at the roof, its windscreen leaning back.
    const float cw = w * 0.85f, rw = w * 0.7f;
    // A separate solid, so its faces are turned outward from the cabin's own centre. By default
    // its base runs from z = -1.4 to 0.6 and its roof from -1.1 to -0.1, which leans the
    // windscreen back by 0.7.
    AddSolid(m, {{{-cw, chassisTop, -l * 0.7f}, {cw, chassisTop, -l * 0.7f}, {cw, chassisTop, l * 0.3f},
                  {-cw, chassisTop, l * 0.3f}, {-rw, h, -l * 0.55f}, {rw, h, -l * 0.55f}, {rw, h, -l * 0.05f},
                  {-rw, h, -l * 0.05f}}});
    return m;
}

}  // namespace Engine::Primitives
