#pragma once
// How a part on the merge table looks: a shape for its kind and a paint for
// its level, so a player tells a body from an engine from a wheel, and a
// level-1 wheel from a level-2 one, before dropping it anywhere.
//
//   Body    a little car shell, its nose toward +z (up on the garage screen),
//           twice as long as it is wide
//   Engine  a block twice as wide as it is deep, four dark cylinder heads on it
//   Wheel   a round dark tyre lying flat around a painted rim
//
// Each level has its own light paint (dark level numbers read on all of
// them) and the shape grows a step with every level; the part's collider
// stays the PartSize box whatever the look.
#include <map>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"

namespace Scenes {

struct GaragePartLook {
    // One shape of a category at one level: the painted main mesh (on the
    // part's own object) and its dark details (on a child object), if any.
    struct Shape {
        Engine::Mesh* Main = nullptr;
        Engine::Mesh* Detail = nullptr;
    };
    // By category, then level 1 first.
    std::map<PhysicsMergeSystem::MergableObjectCategory, std::vector<Shape>> Shapes;
    // Level 1 first.
    std::vector<Engine::Material*> LevelPaints;
    Engine::Material* Dark = nullptr;
};

// Mesh helpers for looks put together from primitives: a mesh moved by an
// offset, and two meshes in one.
Engine::MeshData MovedMesh(Engine::MeshData data, Engine::Vector3 offset);
Engine::MeshData JoinedMesh(Engine::MeshData a, const Engine::MeshData& b);

// The paint of a part level (levels past the list repeat its colours).
Engine::Color PartLevelColor(int level);
// How much the look of a level is scaled against a level-1 part's.
float PartLevelScale(int level);

// Meshes sized for parts of `partSize`, and paints for levels 1..maxLevel.
GaragePartLook MakeGaragePartLook(Engine::Application& app, float partSize, int maxLevel);

// Gives `part` the look of its category and level: its own mesh renderer and,
// for the details, a child object "Detail".
void BuildPartLook(Engine::Scene& s, Engine::SceneObject* part, const GaragePartLook& look,
                                   PhysicsMergeSystem::MergableObjectCategory category, int level);

}  // namespace Scenes
