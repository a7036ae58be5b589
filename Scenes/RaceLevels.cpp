#include "Scenes/RaceLevels.h"

#include <string>
#include <utility>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Material.h"
#include "Scenes/RacePieces.h"
#include "Vostrel/Scripts/LevelDesign/LoopMovement.h"
#include "Vostrel/Scripts/LevelDesign/LoopRotation.h"

namespace Scenes {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector3;
using Vostrel::Scripts::LevelDesign::LoopMovement;
using Vostrel::Scripts::LevelDesign::LoopRotation;
using Vostrel::Scripts::Utilities::ModularRoad;
using Vostrel::Scripts::Utilities::SkyboxDetail;

// Where the road starts (the car starts at z = 0), and how far past the
// finish line the bumper, and then the road's end, lie.
constexpr float ROAD_START_Z = -10.0f;
constexpr float BUMPER_AFTER_FINISH = 20.0f;
constexpr float ROAD_AFTER_FINISH = 30.0f;
constexpr float LANE_WALL_THICKNESS = 0.5f;
constexpr float LANE_WALL_HEIGHT = 1.5f;
// Dressing stands this far outside the road's edge.
constexpr float DRESSING_OFFSET = 2.5f;

struct GatePlan {
    float Z = 0.0f;
    float Difficulty = 0.05f;
    int Money = 0;
    bool SlowMotion = false;
    bool Bend = false;
    // A narrower gate sliding across the road from side to side (0: a still gate across the whole road).
    float SlideWidth = 0.0f;
};

struct WallPlan {
    float Z = 0.0f;
    WallCut Cut;
    float Difficulty = 0.05f;
    int Money = 0;
    bool SlowMotion = false;
};

struct PickupPlan {
    float Z = 0.0f;
    float X = 0.0f;
};

// A mover beside the road: a swinging sign or a sliding block, left (-1) or right (1).
struct DressingPlan {
    float Z = 0.0f;
    float Side = 1.0f;
    bool Sign = true;
};

struct LevelPlan {
    std::string Name;
    // The finish line's z.
    float Length = 300.0f;
    float Width = 10.0f;
    ModularRoad::SideType Side = ModularRoad::SideType::Straight;
    // The worth of one copy the level's gates and walls throw.
    int MoneyWorth = 10;
    int PickupProfit = 10;
    std::vector<GatePlan> Gates;
    std::vector<WallPlan> Walls;
    std::vector<PickupPlan> Money;
    std::vector<PickupPlan> Nitro;
    std::vector<DressingPlan> Dressing;
};

// A level's walls keep their pieces on the road for good: a piece that is
// about to shrink away stops moving and turns solid for a moment, and one
// lying in the car's way would stop it dead.
WallCut Cut(int columns, int rows, Vector3 piece) {
    WallCut c;
    c.DestroyPieces = false;
    c.Columns = columns;
    c.Rows = rows;
    c.PieceSize = piece;
    return c;
}

// `count` pick-ups from z0 every `step`, their x taken in turn from `xs`.
void Row(std::vector<PickupPlan>& into, float z0, float step, int count, std::vector<float> xs = {0.0f}) {
    for (int i = 0; i < count; ++i) {
        into.push_back({z0 + step * static_cast<float>(i), xs[static_cast<std::size_t>(i) % xs.size()]});
    }
}

// Dressing every `step` from z0 to z1, swinging signs and sliding blocks in turn, sides alternating.
void Dress(std::vector<DressingPlan>& into, float z0, float z1, float step) {
    int i = 0;
    for (float z = z0; z <= z1; z += step, ++i) into.push_back({z, i % 2 == 0 ? -1.0f : 1.0f, (i / 2) % 2 == 0});
}

// Nitro pick-ups `step` apart from z0, `count` rows across the road: one in
// the middle and one in each side lane, NITRO_LANE_X either side, so a car
// anywhere its steering may hold it (within 4 of the middle) meets one of a
// row and only one (the car is 1.6 wide, a pick-up 1).
constexpr float NITRO_LANE_X = 3.0f;
void NitroRows(std::vector<PickupPlan>& into, float z0, float step, int count) {
    for (int i = 0; i < count; ++i) {
        for (const float x : {-NITRO_LANE_X, 0.0f, NITRO_LANE_X}) into.push_back({z0 + step * static_cast<float>(i), x});
    }
}

// The first level a new player drives, with an empty car (target speed 9.4
// at the start): four rows of nitro pick-ups in the first 50 units lift the
// target to the empty car's top speed of 47 whichever lane the player steers
// into (a new player swipes from the start); gates and the wall are of the lowest
// difficulty (an empty car loses 3 speed units a crash), so nothing stops it
// before the finish. Money: 20 pick-ups of 30, six gates of 12 copies and a
// wall of 10, at 10 a copy: 1,420, the garage's first five parts and more.
LevelPlan Tutorial() {
    LevelPlan p;
    p.Name = "Level Tutorial";
    p.Length = 300.0f;
    p.MoneyWorth = 10;
    p.PickupProfit = 30;
    NitroRows(p.Nitro, 8.0f, 14.0f, 4);
    Row(p.Money, 60.0f, 10.0f, 20);
    for (int i = 0; i < 6; ++i) p.Gates.push_back({75.0f + 30.0f * static_cast<float>(i), 0.02f, 12});
    p.Walls.push_back({270.0f, Cut(4, 2, {1.0f, 1.0f, 0.5f}), 0.02f, 10});
    Dress(p.Dressing, 40.0f, 280.0f, 60.0f);
    return p;
}

// The regular levels grow longer and harder: more gates, harder ones, walls
// cut in more and smaller pieces, slow-motion walls, then moving gates. A
// slow-motion wall stands at least 250 units before the finish: the run
// only ends once the game is back at full speed, and the car must be at
// rest then, in the speed-up pause the road's end gives it.
LevelPlan Streets() {
    LevelPlan p;
    p.Name = "Level Streets";
    p.Length = 400.0f;
    p.MoneyWorth = 10;
    p.PickupProfit = 20;
    Row(p.Nitro, 15.0f, 25.0f, 3);
    Row(p.Money, 60.0f, 20.0f, 15, {0.0f, -2.5f, 0.0f, 2.5f});
    const float difficulties[] = {0.05f, 0.05f, 0.08f, 0.08f, 0.1f, 0.1f, 0.12f, 0.15f};
    for (int i = 0; i < 8; ++i) p.Gates.push_back({90.0f + 35.0f * static_cast<float>(i), difficulties[i], 8});
    p.Walls.push_back({180.0f, Cut(4, 2, {1.0f, 1.0f, 0.5f}), 0.1f, 8});
    p.Walls.push_back({340.0f, Cut(5, 3, {1.0f, 0.8f, 0.5f}), 0.15f, 10});
    Dress(p.Dressing, 50.0f, 380.0f, 55.0f);
    return p;
}

LevelPlan Canyon() {
    LevelPlan p;
    p.Name = "Level Canyon";
    p.Length = 500.0f;
    p.Side = ModularRoad::SideType::Curb;
    p.MoneyWorth = 15;
    p.PickupProfit = 25;
    Row(p.Nitro, 15.0f, 25.0f, 3);
    p.Nitro.push_back({260.0f, 0.0f});
    Row(p.Money, 60.0f, 22.0f, 18, {0.0f, 2.5f, -2.5f});
    for (int i = 0; i < 11; ++i) {
        GatePlan g{90.0f + 35.0f * static_cast<float>(i), 0.1f + 0.02f * static_cast<float>(i), 8};
        g.Bend = i % 4 == 1;
        p.Gates.push_back(g);
    }
    p.Walls.push_back({150.0f, Cut(4, 2, {1.0f, 1.0f, 0.5f}), 0.2f, 8});
    p.Walls.push_back({240.0f, Cut(5, 4, {1.0f, 0.6f, 0.5f}), 0.3f, 12, true});
    p.Walls.push_back({410.0f, Cut(6, 3, {0.8f, 0.8f, 0.4f}), 0.25f, 10});
    Dress(p.Dressing, 45.0f, 480.0f, 50.0f);
    return p;
}

LevelPlan Highway() {
    LevelPlan p;
    p.Name = "Level Highway";
    p.Length = 600.0f;
    p.Side = ModularRoad::SideType::Radial;
    p.MoneyWorth = 20;
    p.PickupProfit = 30;
    Row(p.Nitro, 15.0f, 25.0f, 3);
    p.Nitro.push_back({240.0f, 0.0f});
    p.Nitro.push_back({420.0f, 0.0f});
    Row(p.Money, 60.0f, 25.0f, 20, {-2.5f, 0.0f, 2.5f, 0.0f});
    for (int i = 0; i < 14; ++i) {
        GatePlan g{90.0f + 34.0f * static_cast<float>(i), 0.2f + 0.025f * static_cast<float>(i), 10};
        g.Bend = i % 5 == 2;
        if (i == 4 || i == 10) g.SlideWidth = 6.0f;
        p.Gates.push_back(g);
    }
    p.Walls.push_back({125.0f, Cut(4, 2, {1.0f, 1.0f, 0.5f}), 0.25f, 8});
    p.Walls.push_back({200.0f, Cut(6, 4, {0.8f, 0.6f, 0.4f}), 0.3f, 10, true});
    p.Walls.push_back({330.0f, Cut(5, 5, {1.0f, 0.5f, 0.5f}), 0.5f, 15, true});
    p.Walls.push_back({480.0f, Cut(8, 4, {0.6f, 0.6f, 0.4f}), 0.4f, 12});
    Dress(p.Dressing, 40.0f, 580.0f, 45.0f);
    return p;
}

// The bonus level: short, wide and paved with money; its gates are soft and
// throw many copies of a rich worth.
LevelPlan Bonus() {
    LevelPlan p;
    p.Name = "Level Bonus";
    p.Length = 350.0f;
    p.Width = 12.0f;
    p.Side = ModularRoad::SideType::Curb;
    p.MoneyWorth = 25;
    p.PickupProfit = 50;
    Row(p.Nitro, 10.0f, 15.0f, 4);
    Row(p.Money, 50.0f, 8.0f, 36, {0.0f, 0.0f, -3.0f, 0.0f, 0.0f, 3.0f});
    for (int i = 0; i < 8; ++i) p.Gates.push_back({70.0f + 32.0f * static_cast<float>(i), 0.02f, 20});
    p.Walls.push_back({330.0f, Cut(6, 3, {1.0f, 0.8f, 0.5f}), 0.02f, 30});
    Dress(p.Dressing, 40.0f, 340.0f, 40.0f);
    return p;
}

void BuildDressing(Engine::Scene& s, SceneObject* level, const LevelPlan& p, const RacePieceLook& look, int index,
                   const DressingPlan& d) {
    const float x = d.Side * (p.Width * 0.5f + DRESSING_OFFSET);
    const std::string n = std::to_string(index);
    if (d.Sign) {
        // A board swinging from the top of its post.
        SceneObject* sign = s.CreateObject("Sign " + n, level);
        sign->GetTransform().SetLocalPosition({x, 0.0f, d.Z});
        BuildBlock(s, sign, "SignPost", {0.0f, 2.25f, 0.0f}, {0.25f, 4.5f, 0.25f}, look.Post, look);
        SceneObject* pivot = s.CreateObject("SignPivot", sign);
        pivot->GetTransform().SetLocalPosition({-d.Side * 0.9f, 4.3f, 0.0f});
        BuildBlock(s, pivot, "SignBoard", {0.0f, -0.8f, 0.0f}, {1.6f, 1.0f, 0.1f}, look.Sign, look);
        auto* swing = pivot->AddComponent<LoopRotation>();
        swing->RotationAxis = LoopRotation::Axis::Z;
        swing->BeginAngle = -15.0f;
        swing->EndAngle = 15.0f;
        swing->TravelTime = 1.2f;
    } else {
        // A block sliding up and down beside the road.
        SceneObject* block = BuildBlock(s, level, "SlidingBlock " + n, {x, 0.75f, d.Z}, {1.5f, 1.5f, 1.5f},
                                        look.Block, look);
        auto* slide = block->AddComponent<LoopMovement>();
        slide->MoveVector = Vector3(0.0f, 2.0f, 0.0f);
        slide->TravelTime = 1.0f;
        slide->WaitAfterEnd = 0.3f;
        slide->WaitAfterComeBack = 0.3f;
    }
}

SceneObject* BuildLevel(Engine::Scene& s, const LevelPlan& p, const RaceCrashAssets& a, Engine::Template* money) {
    const RacePieceLook& look = a.Race.Look;
    SceneObject* level = s.CreateObject(p.Name);
    const float roadLength = p.Length + ROAD_AFTER_FINISH - ROAD_START_Z;

    RoadSetup road;
    road.Width = p.Width;
    road.Length = roadLength;
    road.Side = p.Side;
    BuildRoad(s, level, {0.0f, 0.0f, ROAD_START_Z}, road, look);
    BuildLaneWalls(s, level, {0.0f, 0.0f, ROAD_START_Z}, p.Width * 0.5f, roadLength, LANE_WALL_THICKNESS,
                   LANE_WALL_HEIGHT, look);

    for (std::size_t i = 0; i < p.Nitro.size(); ++i) {
        BuildNosPickup(s, level, {p.Nitro[i].X, 0.0f, p.Nitro[i].Z}, a, "NosPickup " + std::to_string(i));
    }
    for (std::size_t i = 0; i < p.Money.size(); ++i) {
        BuildMoneyPickup(s, level, {p.Money[i].X, 0.0f, p.Money[i].Z}, p.PickupProfit, a,
                         "MoneyPickup " + std::to_string(i));
    }
    for (std::size_t i = 0; i < p.Gates.size(); ++i) {
        const GatePlan& g = p.Gates[i];
        GateSetup setup;
        setup.Difficulty = g.Difficulty;
        setup.SlowMotion = g.SlowMotion;
        setup.WithBend = g.Bend;
        setup.MoneyCount = g.Money;
        setup.Money = money;
        const bool slides = g.SlideWidth > 0.0f;
        const float width = slides ? g.SlideWidth : p.Width;
        // A sliding gate swings between x = -travel/2 and +travel/2, always across the middle lane.
        const float travel = p.Width - g.SlideWidth;
        auto* gate = BuildGate(s, level, {slides ? -travel * 0.5f : 0.0f, 0.0f, g.Z}, width, setup, a,
                               "Gate " + std::to_string(i));
        if (slides) {
            auto* slide = gate->Object().AddComponent<LoopMovement>();
            slide->MoveVector = Vector3(travel, 0.0f, 0.0f);
            slide->TravelTime = 1.5f;
            slide->WaitAfterEnd = 0.2f;
            slide->WaitAfterComeBack = 0.2f;
        }
    }
    for (std::size_t i = 0; i < p.Walls.size(); ++i) {
        const WallPlan& w = p.Walls[i];
        CrashWallSetup setup;
        setup.Difficulty = w.Difficulty;
        setup.SlowMotion = w.SlowMotion;
        setup.MoneyCount = w.Money;
        setup.Money = money;
        BuildCrashWall(s, level, {0.0f, 0.0f, w.Z}, w.Cut, setup, a, "Wall " + std::to_string(i));
    }
    for (std::size_t i = 0; i < p.Dressing.size(); ++i) {
        BuildDressing(s, level, p, look, static_cast<int>(i), p.Dressing[i]);
    }

    BuildFinishLine(s, level, {0.0f, 0.0f, p.Length}, p.Width, a);
    BuildRoadEnd(s, level, {0.0f, 0.0f, p.Length + BUMPER_AFTER_FINISH}, p.Width, a);
    return level;
}

Engine::Template* MakeLevel(Engine::Application& app, const RaceCrashAssets& a, const LevelPlan& plan) {
    Engine::Template* money =
        MakeMoneyTemplate(app, "Money " + plan.Name, a.EarnedInRace, plan.MoneyWorth, a.Race.Look);
    return app.Assets().Create<Engine::Template>(
        plan.Name, [plan, a, money](Engine::Scene& s) { return BuildLevel(s, plan, a, money); });
}

SkyboxDetail MakeSky(Engine::Application& app, const std::string& name, Color top, Color bottom) {
    auto* material = app.Assets().Create<Engine::Material>(name, "Skybox");
    material->SetColor(SkyboxDetail::TopColor(), top);
    material->SetColor(SkyboxDetail::BottomColor(), bottom);
    SkyboxDetail sky;
    sky.SkyboxMaterial = material;
    sky.AutoFogColor();
    return sky;
}

}  // namespace

RaceLevels MakeRaceLevels(Engine::Application& app, const RaceCrashAssets& assets) {
    RaceLevels levels;
    levels.Tutorial.push_back(MakeLevel(app, assets, Tutorial()));
    levels.Regular.push_back(MakeLevel(app, assets, Streets()));
    levels.Regular.push_back(MakeLevel(app, assets, Canyon()));
    levels.Regular.push_back(MakeLevel(app, assets, Highway()));
    levels.Bonus.push_back(MakeLevel(app, assets, Bonus()));
    levels.BonusLevelLoop = 3;
    // As many skies as regular levels: level n takes sky (n - 1) mod 3, so
    // every regular level keeps its own sky through every cycle (Streets the
    // dawn, Canyon the dusk, Highway the clear day, which the tutorial shares).
    levels.Skies.push_back(MakeSky(app, "Sky ClearDay", Color(0.25f, 0.55f, 0.95f), Color(0.85f, 0.93f, 1.0f)));
    levels.Skies.push_back(MakeSky(app, "Sky Dawn", Color(0.45f, 0.5f, 0.85f), Color(1.0f, 0.78f, 0.6f)));
    levels.Skies.push_back(MakeSky(app, "Sky Dusk", Color(0.3f, 0.15f, 0.45f), Color(1.0f, 0.5f, 0.2f)));
    return levels;
}

}  // namespace Scenes
