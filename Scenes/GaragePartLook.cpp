/*
 * Makes the meshes and paints that show a merge part's category and level, and puts them on part
 * objects. MakeGaragePartLook prepares them once for each level, and BuildPartLook then picks from
 * these lists by category and level, so parts of the same kind share their meshes and materials.
 * The category decides the shape, while the level decides size and paint.
 */
#include "Scenes/GaragePartLook.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "Engine/Core/Transform.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Primitives.h"
#include "Scenes/GarageCarDisplay.h"

namespace Scenes {
namespace {

using Engine::Color;
using Engine::MeshData;
using Engine::Vector3;
using PhysicsMergeSystem::MergableObjectCategory;

// Light paints, far apart in hue, none of them the table's wood or the sky's blue.
constexpr Color LEVEL_PAINTS[] = {
    {0.72f, 0.77f, 0.86f, 1.0f},  // 1 steel
    {0.45f, 0.85f, 1.0f, 1.0f},   // 2 sky blue
    {0.55f, 0.95f, 0.4f, 1.0f},   // 3 lime
    {1.0f, 0.85f, 0.25f, 1.0f},   // 4 gold
    {0.95f, 0.55f, 1.0f, 1.0f},   // 5 pink
};
constexpr Color DARK{0.12f, 0.12f, 0.15f, 1.0f};

}  // namespace

// Works on its own copy, so the caller's mesh stays as it was. Moving alters neither normals nor
// indices.
MeshData MovedMesh(MeshData data, Vector3 offset) {
    for (Vector3& p : data.Positions) p = p + offset;
    return data;
}

MeshData JoinedMesh(MeshData a, const MeshData& b) {
    // Taken before the insert, since the second mesh's indices must skip the first one's vertices:
    // with 24 of them, index 3 becomes 27.
    const auto base = static_cast<std::uint32_t>(a.Positions.size());
    a.Positions.insert(a.Positions.end(), b.Positions.begin(), b.Positions.end());
    a.Normals.insert(a.Normals.end(), b.Normals.begin(), b.Normals.end());
    for (std::uint32_t i : b.Indices) a.Indices.push_back(base + i);
    return a;
}

// Paints repeat after the fifth: level 6 gives (6 - 1) % 5 = 0, steel again. Levels below 1 are
// steel too.
Color PartLevelColor(int level) {
    const int n = static_cast<int>(std::size(LEVEL_PAINTS));
    const int i = level < 1 ? 0 : (level - 1) % n;
    return LEVEL_PAINTS[i];
}

// Level 1 gives 0.85, level 3 gives 1.0 and level 5 gives 1.15; beyond that the size stays the
// same.
float PartLevelScale(int level) { return 0.85f + 0.075f * static_cast<float>(std::clamp(level, 1, 5) - 1); }

GaragePartLook MakeGaragePartLook(Engine::Application& app, float p, int maxLevel) {
    namespace P = Engine::Primitives;
    Engine::AssetRegistry& assets = app.Assets();
    GaragePartLook l;
    // Each shape spans the part's height, centred on its middle.
    // A body is twice as long as it is wide, an engine twice as wide as it is
    // deep, and a wheel round: three outlines apart at a glance.
    const float bodyHeight = 0.8f * p;
    const MeshData body = MovedMesh(P::CarBody(p, 0.5f * p, bodyHeight), {0.0f, -bodyHeight * 0.5f, 0.0f});
    const Vector3 block{p, 0.55f * p, 0.5f * p};
    // Lowered to make room for the heads: the block spans -0.375 p to 0.175 p and the heads reach
    // 0.355 p, which keeps the whole nearly centred.
    const MeshData engine = MovedMesh(P::Box(block), {0.0f, -0.1f * p, 0.0f});
    MeshData heads;
    const float headHeight = 0.2f * p;
    for (float x : {-0.2f * p, 0.2f * p}) {
        for (float z : {-0.15f * p, 0.15f * p}) {
            // The last term sinks each head 0.02 p into the block, so no gap shows between them.
            const Vector3 at{x, -0.1f * p + block.y * 0.5f + headHeight * 0.5f - 0.02f * p, z};
            heads = JoinedMesh(std::move(heads), MovedMesh(P::Cylinder(0.08f * p, headHeight, 12), at));
        }
    }
    // Longer than the tyre by 0.05 p, so the painted rim stands out 0.025 p at each end; flush
    // ends would hide or flicker.
    const MeshData rim = P::Cylinder(0.28f * p, 0.5f * p, 20);
    const MeshData tyre = P::Cylinder(0.5f * p, 0.45f * p, 24);
    auto scaled = [](MeshData data, float k) {
        for (Vector3& v : data.Positions) v = v * k;
        return data;
    };
    // At least one level is made, so the lists are not empty even for a `maxLevel` of 0 or less.
    const int levels = std::max(maxLevel, 1);
    for (int level = 1; level <= levels; ++level) {
        const float k = PartLevelScale(level);
        auto mesh = [&](const std::string& name, const MeshData& data) {
            return assets.Create<Engine::Mesh>(LevelName(name, level), scaled(data, k));
        };
        l.Shapes[MergableObjectCategory::Body].push_back({mesh("PartBodyShell", body), nullptr});
        l.Shapes[MergableObjectCategory::Engine].push_back({mesh("PartEngineBlock", engine), mesh("PartEngineHeads", heads)});
        // The rim is the main mesh because the main mesh takes the level's paint; the tyre, as
        // detail, gets the dark one.
        l.Shapes[MergableObjectCategory::Wheel].push_back({mesh("PartRim", rim), mesh("PartTyre", tyre)});
        auto* paint = assets.Create<Engine::Material>(LevelName("PartPaint", level));
        paint->SetMainColor(PartLevelColor(level));
        l.LevelPaints.push_back(paint);
    }
    l.Dark = assets.Create<Engine::Material>("PartDark");
    l.Dark->SetMainColor(DARK);
    return l;
}

void BuildPartLook(Engine::Scene& s, Engine::SceneObject* part, const GaragePartLook& l,
                   MergableObjectCategory category, int level) {
    auto it = l.Shapes.find(category);
    // Also protects the clamp below, which needs a count of at least 1.
    if (it == l.Shapes.end() || it->second.empty() || l.LevelPaints.empty()) return;
    const auto index = [level](std::size_t count) {
        // Levels outside the list use its nearest end: with 5 entries, level 7 gives index 4 and
        // level 0 gives index 0.
        return static_cast<std::size_t>(std::clamp(level, 1, static_cast<int>(count)) - 1);
    };
    const GaragePartLook::Shape& shape = it->second[index(it->second.size())];
    part->AddComponent<Engine::MeshRenderer>(shape.Main, l.LevelPaints[index(l.LevelPaints.size())]);
    if (shape.Detail) s.CreateObject("Detail", part)->AddComponent<Engine::MeshRenderer>(shape.Detail, l.Dark);
}

}  // namespace Scenes
