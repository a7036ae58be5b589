/*
 * Builds the shared meshes and painted materials of the race's pieces, and picks a gate's panel by
 * its difficulty. MakeRacePieceLook creates each mesh and material in the application's asset
 * registry and returns a struct of plain pointers to them, so copying the struct copies no asset.
 * GateMaterial reads the Gates list that MakeRacePieceLook fills, and gives null on a struct that
 * was never filled.
 */
#include "Scenes/RacePieceLook.h"

#include <string>

#include "Engine/Math/Color.h"
#include "Engine/Render/Primitives.h"

namespace Scenes {
namespace {

using Engine::Color;
using Engine::Vector3;

Engine::Material* Paint(Engine::AssetRegistry& assets, const std::string& name, Color c,
                        const char* shader = "Standard") {
    auto* m = assets.Create<Engine::Material>(name, shader);
    m->SetMainColor(c);
    return m;
}

// A mesh moved so that its own origin sits at `offset` from where it was.
Engine::MeshData Moved(Engine::MeshData data, Vector3 offset) {
    // A pure shift leaves normals and triangles valid, so only the positions change. The data came
    // in by value, so the caller's mesh keeps its place.
    for (Vector3& p : data.Positions) p = p + offset;
    return data;
}

}  // namespace

// Climbs one tier for each bound the difficulty reaches, so a value equal to a bound takes the
// harder colour: 0.15 passes 0.05 and 0.15, stops at 0.3 and gives Gates[2], orange. The check
// against Gates.size() keeps the index valid when the list is shorter than the tiers.
Engine::Material* RacePieceLook::GateMaterial(float difficulty) const {
    if (Gates.empty()) return nullptr;
    std::size_t tier = 0;
    while (tier < std::size(GATE_TIERS) && tier + 1 < Gates.size() && difficulty >= GATE_TIERS[tier]) ++tier;
    return Gates[tier];
}

RacePieceLook MakeRacePieceLook(Engine::Application& app) {
    namespace P = Engine::Primitives;
    Engine::AssetRegistry& assets = app.Assets();
    RacePieceLook l;
    l.Cube = assets.Create<Engine::Mesh>("PieceCube", P::Box(Vector3::One()));
    l.RoadSurface = assets.Create<Engine::Mesh>("RoadSurface", P::Plane(6.0f, 5.0f));
    // The slab's top sits a little under the surface, so the two never share a plane.
    l.RoadDepth = assets.Create<Engine::Mesh>("RoadDepth", Moved(P::Box({7.0f, 1.0f, 5.0f}), {0.0f, -0.52f, 0.0f}));
    l.RadialSide = assets.Create<Engine::Mesh>("RoadSideRadial", P::Box({0.6f, 0.2f, 5.0f}));
    // Lifted by half its height, so the curb stands on the road surface, from 0 to 0.15; the
    // straight side below is lifted the same way.
    l.CurbSide = assets.Create<Engine::Mesh>("RoadSideCurb", Moved(P::Box({0.5f, 0.15f, 5.0f}), {0.0f, 0.075f, 0.0f}));
    l.StraightSide =
        assets.Create<Engine::Mesh>("RoadSideStraight", Moved(P::Box({0.25f, 0.1f, 5.0f}), {0.0f, 0.05f, 0.0f}));
    // The cylinder stands on y; the coin turns it to face the road.
    Engine::MeshData coin = P::Cylinder(0.35f, 0.1f, 20);
    // Positions and normals take the same swap, or the coin would be lit as if it still lay flat.
    for (Vector3& p : coin.Positions) p = {p.x, p.z, p.y};
    for (Vector3& n : coin.Normals) n = {n.x, n.z, n.y};
    // Swapping two axes mirrors the mesh: turn every triangle back outward.
    for (std::size_t i = 0; i + 2 < coin.Indices.size(); i += 3) std::swap(coin.Indices[i + 1], coin.Indices[i + 2]);
    l.Coin = assets.Create<Engine::Mesh>("Coin", coin);
    l.Bottle = assets.Create<Engine::Mesh>("NitroBottle", P::Cylinder(0.25f, 0.8f, 16));

    l.Road = Paint(assets, "RoadAsphalt", Color(0.32f, 0.32f, 0.34f));
    l.RoadEdge = Paint(assets, "RoadEdge", Color(0.95f, 0.95f, 0.95f));
    l.Curb = Paint(assets, "RoadCurb", Color(0.85f, 0.15f, 0.12f));
    l.Earth = Paint(assets, "RoadEarth", Color(0.42f, 0.3f, 0.2f));
    l.LaneWall = Paint(assets, "LaneWall", Color(0.75f, 0.8f, 0.88f));
    l.Barrier = Paint(assets, "Barrier", Color(0.9f, 0.2f, 0.15f));
    l.Brick = Paint(assets, "WallBrick", Color(0.72f, 0.33f, 0.22f));
    l.BrickPiece = Paint(assets, "WallBrickPiece", Color(0.62f, 0.27f, 0.18f));
    l.Money = Paint(assets, "MoneyGold", Color(1.0f, 0.8f, 0.12f));
    l.Nitro = Paint(assets, "NitroBlue", Color(0.1f, 0.5f, 1.0f));
    l.FinishLight = Paint(assets, "FinishWhite", Color::White());
    l.FinishDark = Paint(assets, "FinishBlack", Color(0.05f, 0.05f, 0.05f));
    l.Bumper = Paint(assets, "EndBumper", Color(1.0f, 0.55f, 0.0f));
    l.Post = Paint(assets, "GatePost", Color(0.2f, 0.2f, 0.22f));
    l.Sign = Paint(assets, "Sign", Color(1.0f, 0.85f, 0.2f));
    l.Block = Paint(assets, "SlidingBlock", Color(0.55f, 0.35f, 0.8f));
    // The order must follow GATE_TIERS: five colours for four bounds, the last having no upper
    // bound. Their alpha of 0.6 is why the panels are painted with the Transparent shader.
    const Color gates[] = {Color(0.25f, 0.85f, 0.3f, 0.6f), Color(1.0f, 0.9f, 0.2f, 0.6f),
                           Color(1.0f, 0.55f, 0.1f, 0.6f), Color(0.9f, 0.15f, 0.15f, 0.6f),
                           Color(0.6f, 0.2f, 0.85f, 0.6f)};
    for (std::size_t i = 0; i < std::size(gates); ++i) {
        l.Gates.push_back(Paint(assets, "GatePanel" + std::to_string(i), gates[i], "Transparent"));
    }
    return l;
}

}  // namespace Scenes
