#pragma once
// The race's pieces, each built under a parent object at a local position,
// so the test races and the level templates place the same pieces.
//
// Every position is a piece's foot: the point on the road's top under the
// middle of the piece, in the parent's space (the road's top is the plane
// y = foot.y, the road runs along +z). Every piece is drawn (RacePieceLook):
// the road grey with white or red edges, lane walls pale, gates a panel
// coloured by difficulty between two posts, walls of brick and their pieces
// a shade darker, money gold, nitro blue, the finish line a checkered strip
// under an arch, the road's end an orange bumper in front of a red barrier.
//
// Crashing pieces tell the level: a gate's OnCarHit raises GateHit, a
// wall's WallHit, the end bumper's hit ObstacleHit, the finish line writes
// true to IsLevelWin and raises FinishReached (the events of
// RaceCrashAssets, each raised with the piece's object as sender).
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector3.h"
#include "Scenes/RaceCrash.h"
#include "Scenes/RacePieceLook.h"
#include "Scenes/RaceTrack.h"
#include "Vostrel/Scripts/ColliderSystem/CollideWithPlayerController.h"
#include "Vostrel/Scripts/Obstacles/BasicObstacle.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/Utilities/FractureObject.h"
#include "Vostrel/Scripts/Utilities/ModularRoad.h"

namespace Scenes {

// The road from `start` (the middle of its near edge) along +z: a modular
// road laid out to width x length when it is built, over a static box
// collider 1 thick on RaceOptions::ROAD_LAYER whose top is the road's top.
struct RoadSetup {
    float Width = 10.0f;
    float Length = 610.0f;
    Vostrel::Scripts::Utilities::ModularRoad::SideType Side =
        Vostrel::Scripts::Utilities::ModularRoad::SideType::Straight;
    bool HasDepth = true;
};
Engine::SceneObject* BuildRoad(Engine::Scene& s, Engine::SceneObject* parent, Engine::Vector3 start,
                               const RoadSetup& setup, const RacePieceLook& look, const std::string& name = "Road");

// "LaneWallLeft" and "LaneWallRight" from `start` along +z: static boxes on
// ROAD_LAYER carrying a RoadWall, their inner faces at start.x -/+ halfWidth.
void BuildLaneWalls(Engine::Scene& s, Engine::SceneObject* parent, Engine::Vector3 start, float halfWidth,
                    float length, float thickness, float height, const RacePieceLook& look);

// A solid barrier 4 high and 2 deep across the road, its near face at foot.z.
Engine::SceneObject* BuildBarrier(Engine::Scene& s, Engine::SceneObject* parent, Engine::Vector3 foot, float width,
                                  const RacePieceLook& look, const std::string& name = "Barrier");

// How a wall is cut: Columns x Rows pieces of PieceSize, the bottom row on the road.
struct WallCut {
    int Columns = 4;
    int Rows = 2;
    Engine::Vector3 PieceSize{1.0f, 1.0f, 0.5f};
    float PieceMass = 1.0f;
    bool DestroyPieces = true;
    float PieceDestroyDelay = 3.0f;

    float Width() const { return PieceSize.x * static_cast<float>(Columns); }
    float Height() const { return PieceSize.y * static_cast<float>(Rows); }
    // The cut of the race's own walls.
    static WallCut Of(const RaceOptions& o);
};

// A wall that bursts: a solid model and a hidden root of pre-cut pieces
// (kinematic bodies with convex colliders on PIECE_LAYER), as the authoring
// step leaves them.
Vostrel::Scripts::Utilities::FractureObject* BuildWall(Engine::Scene& s, Engine::SceneObject* parent,
                                                       Engine::Vector3 foot, const WallCut& cut,
                                                       const RacePieceLook& look, const std::string& name);

// Makes a wall of BuildWall crashable: a trigger as wide as the wall and twice as
// high, a Wall over the fracture object, a destroyer and a money giver on
// request; its crash raises WallHit.
CrashableObjects::Wall* MakeWallCrashable(Engine::Scene& s, Vostrel::Scripts::Utilities::FractureObject& wall,
                                          const WallCut& cut, const CrashWallSetup& setup, const RaceCrashAssets& a);
// BuildWall and MakeWallCrashable in one.
CrashableObjects::Wall* BuildCrashWall(Engine::Scene& s, Engine::SceneObject* parent, Engine::Vector3 foot,
                                       const WallCut& cut, const CrashWallSetup& setup, const RaceCrashAssets& a,
                                       const std::string& name);

// A crashable gate across `width`: a trigger 3 high and GATE_DEPTH deep at
// height 1.5, a destroyer, bending mesh and money giver on request (the
// setup's Z is ignored: the foot places it); its crash raises GateHit.
CrashableObjects::Gate* BuildGate(Engine::Scene& s, Engine::SceneObject* parent, Engine::Vector3 foot, float width,
                                  const GateSetup& setup, const RaceCrashAssets& a, const std::string& name);

// Pick-ups: 1-unit triggers at PICKUP_HEIGHT whose model hovers and spins.
Collectibles::MoneyCollectible* BuildMoneyPickup(Engine::Scene& s, Engine::SceneObject* parent, Engine::Vector3 foot,
                                                 int profit, const RaceCrashAssets& a, const std::string& name);
Collectibles::NosCollectible* BuildNosPickup(Engine::Scene& s, Engine::SceneObject* parent, Engine::Vector3 foot,
                                             const RaceCrashAssets& a, const std::string& name);

// The finish line across `width`: a trigger 3 high and 1 deep answering
// every contact by writing true to IsLevelWin and raising FinishReached.
Vostrel::Scripts::ColliderSystem::CollideWithPlayerController* BuildFinishLine(Engine::Scene& s,
                                                                              Engine::SceneObject* parent,
                                                                              Engine::Vector3 foot, float width,
                                                                              const RaceCrashAssets& a);

// The road's end: a bumper trigger across `width` (a BasicObstacle raising
// ObstacleHit, to which the scene answers with the car's OnHitObstacle) and,
// END_BARRIER_GAP behind its foot, a solid barrier the car comes to rest at.
struct RoadEnd {
    Vostrel::Scripts::Obstacles::BasicObstacle* Bumper = nullptr;
    Engine::SceneObject* Barrier = nullptr;
};
inline constexpr float END_BARRIER_GAP = 2.0f;
RoadEnd BuildRoadEnd(Engine::Scene& s, Engine::SceneObject* parent, Engine::Vector3 foot, float width,
                     const RaceCrashAssets& a);

// A template of thrown money (MONEY_LAYER, a body and a trigger sphere, a
// gold coin) worth `worth` a copy, counted into `earned`.
Engine::Template* MakeMoneyTemplate(Engine::Application& app, const std::string& name,
                                    Vostrel::Scripts::ReferenceValue::IntRef* earned, int worth,
                                    const RacePieceLook& look);

// A drawn block: a child of `parent` at `local`, the cube scaled to `size`.
Engine::SceneObject* BuildBlock(Engine::Scene& s, Engine::SceneObject* parent, const std::string& name,
                                Engine::Vector3 local, Engine::Vector3 size, Engine::Material* material,
                                const RacePieceLook& look);

}  // namespace Scenes
