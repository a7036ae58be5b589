#pragma once
// What the race's pieces look like: the procedural meshes and the painted
// materials every road, wall, gate, pick-up and finish line is drawn with.
// Made once per application run (MakeRaceAssets keeps them in RaceAssets).
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"

namespace Scenes {

struct RacePieceLook {
    // A cube of side 1: scaled by its object into blocks, strips and panels.
    Engine::Mesh* Cube = nullptr;
    // The road model of the modular road at scale 1: a surface 6 wide and 5
    // long (its top at the piece's origin), the slab under it 7 wide, and the
    // side pieces of each kind, 5 long.
    Engine::Mesh* RoadSurface = nullptr;
    Engine::Mesh* RoadDepth = nullptr;
    Engine::Mesh* RadialSide = nullptr;
    Engine::Mesh* CurbSide = nullptr;
    Engine::Mesh* StraightSide = nullptr;
    // A coin standing on its edge, facing along z.
    Engine::Mesh* Coin = nullptr;
    // A nitro bottle standing up.
    Engine::Mesh* Bottle = nullptr;

    Engine::Material* Road = nullptr;
    Engine::Material* RoadEdge = nullptr;
    Engine::Material* Curb = nullptr;
    Engine::Material* Earth = nullptr;
    Engine::Material* LaneWall = nullptr;
    Engine::Material* Barrier = nullptr;
    Engine::Material* Brick = nullptr;
    Engine::Material* BrickPiece = nullptr;
    Engine::Material* Money = nullptr;
    Engine::Material* Nitro = nullptr;
    Engine::Material* FinishLight = nullptr;
    Engine::Material* FinishDark = nullptr;
    Engine::Material* Bumper = nullptr;
    Engine::Material* Post = nullptr;
    Engine::Material* Sign = nullptr;
    Engine::Material* Block = nullptr;
    // Gate panels from the easiest to the hardest (green, yellow, orange, red, purple).
    std::vector<Engine::Material*> Gates;

    // The panel of a gate of this difficulty.
    Engine::Material* GateMaterial(float difficulty) const;
    // The upper bound of each gate colour's difficulties but the last.
    static constexpr float GATE_TIERS[] = {0.05f, 0.15f, 0.3f, 0.6f};
};

RacePieceLook MakeRacePieceLook(Engine::Application& app);

}  // namespace Scenes
