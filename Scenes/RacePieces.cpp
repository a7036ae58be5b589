/*
 * Builds the parts a race level is put together from, each as a small tree of scene objects below
 * a given parent. A builder sets its root from the foot or start point it is given, adds the
 * colliders and behaviour, and hangs scaled cubes or ready meshes below it for the look. Gates and
 * walls pass through the same helpers for their crash settings, hit event and thrown money, and
 * both kinds of pick-up grow from one template function. A breakable wall takes two steps in a
 * fixed order: the fracture model first, then the crash behaviour on the same object. The money
 * template alone builds nothing at once; it stores a recipe that makes a coin when it is run.
 */
#include "Scenes/RacePieces.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Scripts/ResourceGiver/MoneyResource.h"
#include "Scripts/Road/RoadWall.h"

namespace Scenes {
namespace {

using CrashableObjects::Crashable;
using Engine::SceneObject;
using Engine::Vector3;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::Utilities::FractureObject;
using Vostrel::Scripts::Utilities::ModularRoad;

// The eight corners of a box centred on the origin: a size of {1, 1, 0.5} gives x and y of -0.5 or
// 0.5 and z of -0.25 or 0.25. They are bare points with no triangles, which is why the wall pieces
// pass an empty index list along with them.
std::vector<Vector3> BoxPoints(Vector3 size) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> points;
    for (float x : {-h.x, h.x}) {
        for (float y : {-h.y, h.y}) {
            for (float z : {-h.z, h.z}) points.push_back({x, y, z});
        }
    }
    return points;
}

// `local` is relative to the parent, so a piece built under a moved or scaled parent moves and
// scales with it.
SceneObject* Place(Engine::Scene& s, const std::string& name, SceneObject* parent, Vector3 local) {
    SceneObject* o = s.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(local);
    return o;
}

// The box is centred on the object, so an object that should be covered from the ground up must
// stand at half its height, or have a box of twice its height as the walls do.
Engine::BoxCollider* AddTrigger(SceneObject* o, Vector3 size) {
    auto* box = o->AddComponent<Engine::BoxCollider>(size);
    box->SetTrigger(true);
    return box;
}

// A response that raises `event` on behalf of `sender`.
void RaiseOn(Engine::ResponseList& list, GameEvent* event, SceneObject* sender) {
    // A null event leaves the list as it was, so callers hand over optional events without testing
    // them first.
    if (!event) return;
    // The response outlives this call, so it keeps its own copy of the sender's handle.
    const Engine::Handle<Engine::EngineObject> from(static_cast<Engine::EngineObject*>(sender));
    list.Add<GameEvent>(event, [from](GameEvent& e) { e.Raise(from); });
}

// The settings gates and walls have in common. It must run on the component just added, and it
// leaves the hit responses to RaiseOn.
void Configure(Crashable& c, const RaceCrashAssets& a, float difficulty, bool slowMotion) {
    c.CurrentCarSpeed = a.Race.CurrentCarSpeed;
    // With the option off, the component keeps its own default for the particle.
    if (a.Options.WithCrashParticle) c.CrashParticle = a.CrashParticle;
    c.Difficulty = difficulty;
    c.CarStat = a.Race.Stats;
    c.ActivateSlowMotionOnHit = slowMotion;
}

// A money giver under a crashable standing at height `crashableHeight` above its foot.
void AddMoneyGiver(Engine::Scene& s, SceneObject* crashable, float crashableHeight, int count,
                   Engine::Template* money, const RaceCrashAssets& a) {
    // A count of zero or less adds no giver object at all, so a plan with no money needs no
    // special case.
    if (count <= 0) return;
    SceneObject* giverObject = s.CreateObject("MoneyGiver", crashable);
    // The crashable's origin lies `crashableHeight` above the ground, so subtracting it puts this
    // point SPAWN_HEIGHT above the ground for every kind. A wall stands on its foot and passes 0;
    // a gate stands at its middle and passes half its height.
    SceneObject* height =
        Place(s, "SpawnHeight", giverObject, {0.0f, RaceCrashOptions::SPAWN_HEIGHT - crashableHeight, 0.0f});
    auto* giver = giverObject->AddComponent<ResourceGiver::ResourceGiverController>();
    // Without a template of its own the piece throws the shared one. Levels pass theirs, since a
    // coin's worth is fixed in its template.
    giver->ResourceTemplate = money ? money : a.Money;
    giver->SpawnCount = count;
    giver->DeSpawnDelay = a.Options.MoneyDeSpawnDelay;
    giver->ResourceSpawnTransformY = &height->GetTransform();
    // Out to the sides and only a little up: the car outruns them, so they
    // fall behind it below the camera's view of the car instead of across it.
    giver->ThrowDirection = Vector3(0.0f, 0.2f, 1.0f);
    giver->RandomHorizontalForce = 2.5f;
    giver->TargetSpawnXZPosition = a.MoneySpawnPoint;
}

// One kind of the modular road's side pieces: a holder with its left and right piece.
void SideKind(Engine::Scene& s, SceneObject* road, const char* name, Engine::Mesh* mesh, Engine::Material* material,
              Engine::Handle<SceneObject>& left, Engine::Handle<SceneObject>& right) {
    // Called for all three kinds whatever side the road uses; the two pieces go back through the
    // layout's own handles, so the layout can tell the kinds apart.
    SceneObject* holder = s.CreateObject(name, road);
    SceneObject* l = s.CreateObject(std::string(name) + "L", holder);
    SceneObject* r = s.CreateObject(std::string(name) + "R", holder);
    l->AddComponent<Engine::MeshRenderer>(mesh, material);
    r->AddComponent<Engine::MeshRenderer>(mesh, material);
    left = l;
    right = r;
}

// The shared body of a pick-up. T must have the model, hover and rotation fields set here. The
// Model child is left without a mesh: each caller adds its own look and its collected event
// afterwards.
template <class T>
T* BuildPickup(Engine::Scene& s, SceneObject* parent, Vector3 foot, const RaceCrashAssets& a,
               const std::string& name) {
    SceneObject* pickup = Place(s, name, parent, foot + Vector3(0.0f, RaceCrashOptions::PICKUP_HEIGHT, 0.0f));
    // The trigger sits on the pick-up itself and not on Model, the transform handed over for
    // hovering and spinning, so the area the car must touch is not tied to the moving look.
    AddTrigger(pickup, Vector3::One());
    SceneObject* model = s.CreateObject("Model", pickup);
    auto* c = pickup->AddComponent<T>();
    c->Model = &model->GetTransform();
    c->HoverEffect = true;
    c->HoverDistance = a.Options.HoverDistance;
    c->HoverDuration = a.Options.HoverDuration;
    c->Rotation = true;
    c->RotationSpeed = a.Options.SpinSpeed;
    return c;
}

}  // namespace

// A look without a collider. The size becomes the block's local scale, which works because the
// cube's side is 1. Anything placed below the block would inherit that scale, so pieces with
// children keep an unscaled object as parent and hang their blocks beside each other.
SceneObject* BuildBlock(Engine::Scene& s, SceneObject* parent, const std::string& name, Vector3 local, Vector3 size,
                        Engine::Material* material, const RacePieceLook& look) {
    SceneObject* block = Place(s, name, parent, local);
    block->GetTransform().SetLocalScale(size);
    block->AddComponent<Engine::MeshRenderer>(look.Cube, material);
    return block;
}

// `start` is the middle of the road's near edge at surface height. The collider is 1 thick and
// centred half a unit down and half the length on, so its top is level with `start`. From z = -10
// with a length of 440, the centre is at z = 210 and the road runs to z = 430.
SceneObject* BuildRoad(Engine::Scene& s, SceneObject* parent, Vector3 start, const RoadSetup& setup,
                       const RacePieceLook& look, const std::string& name) {
    SceneObject* road = Place(s, name, parent, start + Vector3(0.0f, -0.5f, setup.Length * 0.5f));
    road->SetLayer(RaceOptions::ROAD_LAYER);
    road->AddComponent<Engine::BoxCollider>(Vector3(setup.Width, 1.0f, setup.Length));

    // The road model, stretched from its 6 x 5 authoring size as the level is built.
    SceneObject* model = Place(s, "RoadModel", road, {0.0f, 0.5f, 0.0f});
    // The model's holder is raised by the 0.5 the road object was lowered, which brings the drawn
    // surface level with the collider's top.
    auto* layout = model->AddComponent<ModularRoad>();
    SceneObject* middle = s.CreateObject("MiddlePart", model);
    middle->AddComponent<Engine::MeshRenderer>(look.RoadSurface, look.Road);
    SceneObject* depth = s.CreateObject("DepthPiece", model);
    depth->AddComponent<Engine::MeshRenderer>(look.RoadDepth, look.Earth);
    layout->MiddlePart = middle;
    layout->DepthPiece = depth;
    SideKind(s, model, "RadialSide", look.RadialSide, look.RoadEdge, layout->RadialSideL, layout->RadialSideR);
    SideKind(s, model, "CurbSide", look.CurbSide, look.Curb, layout->CurbSideL, layout->CurbSideR);
    SideKind(s, model, "StraightSide", look.StraightSide, look.RoadEdge, layout->StraightSideL,
             layout->StraightSideR);
    layout->Side = setup.Side;
    layout->Width = setup.Width;
    layout->Length = setup.Length;
    layout->HasDepth = setup.HasDepth;
    // Comes last, once the parts, the side kind and the sizes are all in place; a field changed
    // after this call needs another one.
    layout->Apply();
    return road;
}

// Takes the same `start` and length as the road, so both walls run along its whole length.
void BuildLaneWalls(Engine::Scene& s, SceneObject* parent, Vector3 start, float halfWidth, float length,
                    float thickness, float height, const RacePieceLook& look) {
    // Moves each wall out by half its thickness, so its inner face is at `halfWidth` and the road
    // keeps its full width. With 5 and 0.5 the centre is at 5.25 and the wall fills 5 to 5.5.
    const float x = halfWidth + thickness * 0.5f;
    for (const auto& [name, side] : {std::pair{"LaneWallLeft", -1.0f}, std::pair{"LaneWallRight", 1.0f}}) {
        SceneObject* wall = Place(s, name, parent, start + Vector3(side * x, height * 0.5f, length * 0.5f));
        wall->SetLayer(RaceOptions::ROAD_LAYER);
        const Vector3 size(thickness, height, length);
        wall->AddComponent<Engine::BoxCollider>(size);
        wall->AddComponent<Road::RoadWall>();
        BuildBlock(s, wall, "Look", Vector3::Zero(), size, look.LaneWall, look);
    }
}

// `foot` is the middle of the near face at ground level: the box is 4 high and 2 deep and reaches
// from there away along +z. Its collider is solid, not a trigger.
SceneObject* BuildBarrier(Engine::Scene& s, SceneObject* parent, Vector3 foot, float width, const RacePieceLook& look,
                          const std::string& name) {
    SceneObject* barrier = Place(s, name, parent, foot + Vector3(0.0f, 2.0f, 1.0f));
    barrier->SetLayer(RaceOptions::ROAD_LAYER);
    const Vector3 size(width, 4.0f, 2.0f);
    barrier->AddComponent<Engine::BoxCollider>(size);
    BuildBlock(s, barrier, "Look", Vector3::Zero(), size, look.Barrier, look);
    // White bands across its face.
    for (int band = 0; band < 2; ++band) {
        // The face is at z = -1 and a band fills -1.02 to -1, so it lies on the face instead of
        // inside it. The two bands are centred 1 and 2.5 above the ground.
        BuildBlock(s, barrier, "Band " + std::to_string(band), {0.0f, -1.0f + 1.5f * static_cast<float>(band), -1.01f},
                   {width, 0.4f, 0.02f}, look.RoadEdge, look);
    }
    return barrier;
}

WallCut WallCut::Of(const RaceOptions& o) {
    WallCut c;
    c.Columns = o.WallColumns;
    c.Rows = o.WallRows;
    c.PieceSize = o.PieceSize;
    c.PieceMass = o.PieceMass;
    c.DestroyPieces = o.DestroyPieces;
    c.PieceDestroyDelay = o.PieceDestroyDelay;
    return c;
}

// Builds the whole wall and its cut pieces in the same space, with `foot` at the middle of the
// bottom edge. The result has no trigger and reacts to no car until MakeWallCrashable is given it.
FractureObject* BuildWall(Engine::Scene& s, SceneObject* parent, Vector3 foot, const WallCut& cut,
                          const RacePieceLook& look, const std::string& name) {
    SceneObject* wall = Place(s, name, parent, foot);
    const Vector3 piece = cut.PieceSize;
    const float width = cut.Width();
    const float height = cut.Height();

    SceneObject* solid = Place(s, "SolidModel", wall, {0.0f, height * 0.5f, 0.0f});
    solid->GetTransform().SetLocalScale({width, height, piece.z});
    solid->AddComponent<Engine::MeshRenderer>(look.Cube, look.Brick);

    // Prepared as the authoring step leaves it: the pieces hidden and kinematic.
    SceneObject* root = s.CreateObject("Pieces", wall);
    // Switched off before any piece goes in, so the pieces are built below an inactive parent and
    // do not show or collide inside the solid model.
    root->SetActive(false);
    for (int row = 0; row < cut.Rows; ++row) {
        for (int column = 0; column < cut.Columns; ++column) {
            // Positions are piece centres, counted from the left and from the ground. In a wall 4
            // wide with pieces of side 1, the columns are at -1.5, -0.5, 0.5 and 1.5 and the rows
            // at 0.5, 1.5 and so on.
            SceneObject* p = Place(s, "Piece " + std::to_string(row) + "." + std::to_string(column), root,
                                   {-width * 0.5f + piece.x * (static_cast<float>(column) + 0.5f),
                                    piece.y * (static_cast<float>(row) + 0.5f), 0.0f});
            p->SetLayer(RaceOptions::PIECE_LAYER);
            auto* body = p->AddComponent<Engine::RigidBody>();
            body->SetMass(cut.PieceMass);
            body->SetKinematic(true);
            // The collider has the piece's full size, so neighbours touch without a gap; only the
            // look below is shrunk.
            p->AddComponent<Engine::MeshCollider>(BoxPoints(piece), std::vector<int>{}, true);
            // A hair smaller than the piece, so the cut shows on the broken wall.
            BuildBlock(s, p, "Look", Vector3::Zero(), piece * 0.96f,
                       (row + column) % 2 == 0 ? look.Brick : look.BrickPiece, look);
        }
    }

    auto* fracture = wall->AddComponent<FractureObject>();
    fracture->SolidModel = &solid->GetTransform();
    fracture->FracturesRoot = &root->GetTransform();
    fracture->DestroyPieces = cut.DestroyPieces;
    fracture->PieceDestroyDelay = cut.PieceDestroyDelay;
    return fracture;
}

// Adds the crash behaviour to the fracture's own object. `cut` must be the one the wall was built
// with, since the trigger is sized from it. Call it once for a wall: a second call would add a
// second trigger, component and money giver.
CrashableObjects::Wall* MakeWallCrashable(Engine::Scene& s, FractureObject& fracture, const WallCut& cut,
                                          const CrashWallSetup& setup, const RaceCrashAssets& a) {
    SceneObject* wallObject = &fracture.Object();
    // The wall's object stands on the ground and the box is centred on it, so twice the height is
    // needed to reach the top: a wall 2 high gets a box from -2 to 2.
    AddTrigger(wallObject, {cut.Width(), cut.Height() * 2.0f, cut.PieceSize.z});
    auto* wall = wallObject->AddComponent<CrashableObjects::Wall>();
    Configure(*wall, a, setup.Difficulty, setup.SlowMotion);
    wall->FractureObjectRef = &fracture;
    wall->FracturePower = setup.FracturePower;
    RaiseOn(wall->OnCarHit, a.WallHit, wallObject);
    if (setup.WithDestroyer) wallObject->AddComponent<CrashableObjects::CrashableDestroyer>();
    AddMoneyGiver(s, wallObject, 0.0f, setup.MoneyCount, setup.Money, a);
    return wall;
}

CrashableObjects::Wall* BuildCrashWall(Engine::Scene& s, SceneObject* parent, Vector3 foot, const WallCut& cut,
                                       const CrashWallSetup& setup, const RaceCrashAssets& a, const std::string& name) {
    FractureObject* fracture = BuildWall(s, parent, foot, cut, a.Race.Look, name);
    return MakeWallCrashable(s, *fracture, cut, setup, a);
}

// The gate's object stands at half its height above `foot`, so the positions of its children count
// from the middle of the opening. The bend is a sibling and not a child: a mover added to the
// returned gate does not carry the bend along.
CrashableObjects::Gate* BuildGate(Engine::Scene& s, SceneObject* parent, Vector3 foot, float width,
                                  const GateSetup& setup, const RaceCrashAssets& a, const std::string& name) {
    const RacePieceLook& look = a.Race.Look;
    const float height = RaceCrashOptions::GATE_HEIGHT;
    const Vector3 middle = foot + Vector3(0.0f, height * 0.5f, 0.0f);
    if (setup.WithBend) {
        // The bending mesh has a trigger of its own, just before the gate's.
        SceneObject* bend = Place(s, name + " Bend", parent, middle + Vector3(0.0f, 0.0f, -1.0f));
        AddTrigger(bend, {width, height, RaceCrashOptions::GATE_DEPTH});
        // Drawn as what it is: a thin sheet of the gate's colour across the gate's
        // opening, which a hit pushes back towards the gate.
        SceneObject* sheet = Place(s, "Sheet", bend, Vector3::Zero());
        // The scale goes on the sheet alone. On the bend itself it would stretch the trigger too.
        sheet->GetTransform().SetLocalScale({width, height, 0.1f});
        auto* mesh = sheet->AddComponent<Engine::SkinnedMeshRenderer>();
        mesh->SharedMesh = a.GateMesh;
        mesh->SetSharedMaterial(look.GateMaterial(setup.Difficulty));
        bend->AddComponent<CrashableObjects::GateHitBlendShapeFX>()->GateMesh = mesh;
    }

    SceneObject* gate = Place(s, name, parent, middle);
    AddTrigger(gate, {width, height, RaceCrashOptions::GATE_DEPTH});
    auto* crashable = gate->AddComponent<CrashableObjects::Gate>();
    Configure(*crashable, a, setup.Difficulty, setup.SlowMotion);
    RaiseOn(crashable->OnCarHit, a.GateHit, gate);
    if (setup.WithDestroyer) gate->AddComponent<CrashableObjects::CrashableDestroyer>();
    // Half the height, because the gate's origin is at its middle; the coins then start at the
    // same height above the road as a wall's.
    AddMoneyGiver(s, gate, height * 0.5f, setup.MoneyCount, setup.Money, a);

    // A panel of the difficulty's colour between two posts.
    BuildBlock(s, gate, "Panel", Vector3::Zero(), {width, height, 0.1f}, look.GateMaterial(setup.Difficulty), look);
    for (float side : {-1.0f, 1.0f}) {
        // A post is 0.3 wide and centred 0.15 outside the opening, so its inner face meets the
        // panel's edge. Raised by 0.25 and 0.5 taller than the panel, it still starts at the
        // ground and ends 0.5 above the panel.
        BuildBlock(s, gate, side < 0.0f ? "PostLeft" : "PostRight", {side * (width * 0.5f + 0.15f), 0.25f, 0.0f},
                   {0.3f, height + 0.5f, 0.3f}, look.Post, look);
    }
    return crashable;
}

Collectibles::MoneyCollectible* BuildMoneyPickup(Engine::Scene& s, SceneObject* parent, Vector3 foot, int profit,
                                                 const RaceCrashAssets& a, const std::string& name) {
    auto* money = BuildPickup<Collectibles::MoneyCollectible>(s, parent, foot, a, name);
    money->Profit = profit;
    money->CollectedEvent = a.MoneyCollected;
    // The coin's mesh goes straight onto Model, so it turns about its own middle.
    money->Model->Object().AddComponent<Engine::MeshRenderer>(a.Race.Look.Coin, a.Race.Look.Money);
    return money;
}

Collectibles::NosCollectible* BuildNosPickup(Engine::Scene& s, SceneObject* parent, Vector3 foot,
                                             const RaceCrashAssets& a, const std::string& name) {
    auto* nos = BuildPickup<Collectibles::NosCollectible>(s, parent, foot, a, name);
    nos->CollectedEvent = a.NosCollected;
    // The bottle stands on the pick-up's middle.
    SceneObject* bottle = Place(s, "Bottle", &nos->Model->Object(), {0.0f, -0.4f, 0.0f});
    // The bottle needs a child of its own for its offset, since Model's transform is the one given
    // to the pick-up for hovering and spinning.
    bottle->AddComponent<Engine::MeshRenderer>(a.Race.Look.Bottle, a.Race.Look.Nitro);
    return nos;
}

// `foot` is on the line itself. The trigger is 3 high and 1 deep and centred on the line, so a car
// touches it half a unit before the line is reached.
Vostrel::Scripts::ColliderSystem::CollideWithPlayerController* BuildFinishLine(Engine::Scene& s, SceneObject* parent,
                                                                              Vector3 foot, float width,
                                                                              const RaceCrashAssets& a) {
    const RacePieceLook& look = a.Race.Look;
    SceneObject* finish = Place(s, "Finish", parent, foot);
    SceneObject* line = Place(s, "FinishLine", finish, {0.0f, 1.5f, 0.0f});
    AddTrigger(line, {width, 3.0f, 1.0f});
    auto* trigger = line->AddComponent<Vostrel::Scripts::ColliderSystem::CollideWithPlayerController>();
    // Without a win flag only this response is left out; the finish event below is still raised.
    if (auto* win = a.Race.IsLevelWin) {
        trigger->OnCollideEvent.Add<Vostrel::Scripts::ReferenceValue::BoolRef>(
            win, [](Vostrel::Scripts::ReferenceValue::BoolRef& b) { b.SetValue(true); });
    }
    // Added after the win response, so in the list's order the flag is already true when the event
    // is raised.
    RaiseOn(trigger->OnCollideEvent, a.FinishReached, line);

    // Two rows of black and white tiles across the road, under an arch.
    const int tiles = std::max(1, static_cast<int>(std::lround(width)));
    // The count is the width rounded, at least 1 so that a very narrow line does not divide by
    // zero, and the tile is then stretched to fill the width exactly: 10 gives ten tiles of 1, 6.4
    // gives six of about 1.07.
    const float tile = width / static_cast<float>(tiles);
    SceneObject* strip = Place(s, "Strip", finish, {0.0f, 0.01f, 0.0f});
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < tiles; ++i) {
            // The rows are centred half a tile before and half a tile behind the line. Each tile
            // is 0.02 thick and raised 0.01, so it rests on the road and its top does not flicker
            // against the surface.
            BuildBlock(s, strip, "Tile " + std::to_string(row) + "." + std::to_string(i),
                       {-width * 0.5f + tile * (static_cast<float>(i) + 0.5f), 0.0f,
                        tile * (static_cast<float>(row) - 0.5f)},
                       {tile, 0.02f, tile}, (row + i) % 2 == 0 ? look.FinishLight : look.FinishDark, look);
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        BuildBlock(s, finish, side < 0.0f ? "ArchLeft" : "ArchRight", {side * (width * 0.5f + 0.4f), 2.5f, 0.0f},
                   {0.4f, 5.0f, 0.4f}, look.Post, look);
    }
    // The banner over the line: two rows of black and white squares, like a finish flag.
    SceneObject* banner = Place(s, "ArchBanner", finish, {0.0f, 5.0f, 0.0f});
    // The posts are 0.4 wide and centred 0.4 outside the road, so their outer faces are 0.6 out on
    // each side; the extra 1.2 makes the banner end level with them. A road 10 wide gives a banner
    // of 11.2 and 28 squares of 0.4.
    const float bannerWidth = width + 1.2f;
    const int squares = std::max(2, static_cast<int>(std::lround(bannerWidth / 0.4f)));
    const float square = bannerWidth / static_cast<float>(squares);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < squares; ++i) {
            // The rows are centred 0.2 above and below the banner's middle, so they meet there
            // without a gap, and starting a row with the other colour gives the chequer.
            BuildBlock(s, banner, "Square " + std::to_string(row) + "." + std::to_string(i),
                       {-bannerWidth * 0.5f + square * (static_cast<float>(i) + 0.5f), 0.2f - 0.4f * static_cast<float>(row), 0.0f},
                       {square, 0.4f, 0.3f}, (row + i) % 2 == 0 ? look.FinishLight : look.FinishDark, look);
        }
    }
    return trigger;
}

// Two stops in a row: at `foot` a trigger that raises the obstacle event, and END_BARRIER_GAP
// further on a solid barrier. The level must leave enough road behind `foot` for the gap and the
// barrier's depth.
RoadEnd BuildRoadEnd(Engine::Scene& s, SceneObject* parent, Vector3 foot, float width, const RaceCrashAssets& a) {
    const RacePieceLook& look = a.Race.Look;
    RoadEnd end;
    SceneObject* root = Place(s, "RoadEnd", parent, foot);
    SceneObject* bumper = Place(s, "EndBumper", root, {0.0f, 1.5f, 0.0f});
    AddTrigger(bumper, {width, 3.0f, 1.0f});
    end.Bumper = bumper->AddComponent<Vostrel::Scripts::Obstacles::BasicObstacle>();
    end.Bumper->HitEvent = a.ObstacleHit;
    // The visible bumper is not where its trigger is. It lies on the ground, 0.6 high and deep,
    // with its back against the barrier's near face.
    BuildBlock(s, bumper, "Look", {0.0f, -1.2f, END_BARRIER_GAP - 0.3f}, {width, 0.6f, 0.6f}, look.Bumper, look);
    end.Barrier = BuildBarrier(s, root, {0.0f, 0.0f, END_BARRIER_GAP}, width, look, "EndBarrier");
    return end;
}

// The worth is part of the recipe, so coins of another worth need another template, under its own
// name.
Engine::Template* MakeMoneyTemplate(Engine::Application& app, const std::string& name,
                                    Vostrel::Scripts::ReferenceValue::IntRef* earned, int worth,
                                    const RacePieceLook& look) {
    const Engine::Handle<Engine::Mesh> coin(look.Coin);
    const Engine::Handle<Engine::Material> gold(look.Money);
    const Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> counted(earned);
    // The recipe runs later than this call, so it captures handles and the worth by value; a
    // reference to `look` or to a parameter could be gone by then.
    return app.Assets().Create<Engine::Template>(name, [counted, worth, coin, gold](Engine::Scene& s) {
        SceneObject* money = s.CreateObject("Money");
        money->SetLayer(RaceCrashOptions::MONEY_LAYER);
        auto* body = money->AddComponent<Engine::RigidBody>();
        body->SetMass(1.0f);
        // As a trigger the sphere reports contacts without blocking, so a burst of coins cannot
        // push or slow the car.
        money->AddComponent<Engine::SphereCollider>(0.25f)->SetTrigger(true);
        auto* resource = money->AddComponent<ResourceGiver::MoneyResource>();
        resource->ResourceBody = body;
        resource->CurrentBalanceInTheRace = counted;
        resource->ResourceWorthMultiplier = worth;
        // A thrown coin is half a road coin's size, so a handful of them
        // bursting from a gate in front of the camera does not hide the car.
        SceneObject* look = s.CreateObject("Coin", money);
        // Only the look is halved. The scale is on this child, so the collider's radius of 0.25 on
        // the money object stays as it is.
        look->GetTransform().SetLocalScale(Engine::Vector3(0.5f, 0.5f, 0.5f));
        look->AddComponent<Engine::MeshRenderer>(coin.Get(), gold.Get());
        return money;
    });
}

}  // namespace Scenes
