#pragma once
#include "Engine/Render/Mesh.h"

namespace Engine {

// Meshes built in code, centred on the origin of their own space unless said
// otherwise. For every triangle (a, b, c) Cross(b - a, c - a) points to the
// side its vertex normals face, which is the outside of every closed shape.
// Sizes below zero are read as their absolute value; segment counts below the
// least a shape needs are raised to it.
namespace Primitives {

// A box of the given size; flat faces (four vertices per face).
MeshData Box(Vector3 size = Vector3::One());
// A sphere; smooth normals. `segments` around the y axis (at least 3), `rings`
// from pole to pole (at least 2).
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
// A cylinder standing on the y axis, smooth sides and flat caps.
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// A flat ground piece in the x-z plane facing up (+y).
MeshData Plane(float width = 10.0f, float depth = 10.0f);
// A wheel rolling about the x axis: a tyre of the given radius and width and
// a hub that stands out a little on both sides.
MeshData Wheel(float radius = 0.35f, float width = 0.25f, int segments = 20);
// A low-poly car body, its nose toward +z, standing on y = 0: a chassis of
// half the height and a cabin on top, set back from the nose. Flat faces.
MeshData CarBody(float length = 4.0f, float width = 1.8f, float height = 1.4f);

}  // namespace Primitives
}  // namespace Engine
