// The race's levels as the race scene places them: the tutorial level driven
// to its end by a new player's empty car, the levels growing harder, their
// pieces telling the scene what happened, and the level number choosing the
// template.
#include "Scenes/RaceLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Engine/Save/SaveStore.h"
#include "Scripts/Road/RoadWall.h"
#include "Support/RaceCrashFixture.h"
#include "Vostrel/Scripts/ColliderSystem/CollideWithPlayerController.h"
#include "Vostrel/Scripts/LevelDesign/LoopMovement.h"
#include "Vostrel/Scripts/LevelDesign/LoopRotation.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/Manager/LevelManager.h"
#include "Vostrel/Scripts/Obstacles/BasicObstacle.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/Utilities/ModularRoad.h"
#include "Vostrel/Scripts/Utilities/SkyboxColorController.h"

using namespace Scenes;
using CrashableObjects::Gate;
using CrashableObjects::Wall;
using Engine::SceneObject;
using Engine::Vector3;
using Vostrel::Scripts::ColliderSystem::CollideWithPlayerController;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::Manager::LevelManager;
using Vostrel::Scripts::Obstacles::BasicObstacle;
using Vostrel::Scripts::ReferenceValue::IntRef;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventListener;

namespace {

// What the garage's first five parts cost (100, 150, 200, 250, 300), and a little more.
constexpr int GARAGE_START_MONEY = 1200;

// The templates in the level manager's order of play.
enum class Which { Tutorial, Streets, Canyon, Highway, Bonus };
// These strings have to match the root objects' names in the levels, since Placed searches the
// scene by them. The text after the first space also becomes the name of a parameterised test.
const char* RootName(Which w) {
    switch (w) {
        case Which::Tutorial: return "Level Tutorial";
        case Which::Streets: return "Level Streets";
        case Which::Canyon: return "Level Canyon";
        case Which::Highway: return "Level Highway";
        case Which::Bonus: return "Level Bonus";
    }
    return "";
}

// GoogleTest finds this overload through the enum's namespace and prints the level's name for a
// failing parameter instead of a bare value.
void PrintTo(Which w, std::ostream* os) { *os << RootName(w); }

class RaceLevelsTest : public TestSupport::RaceCrashFixture {
protected:
    // The race's car with its contacts and camera, no road of its own; a level
    // manager fed with the levels places level `level` (a bonus level when
    // `bonus`), a sky controller fed with the skies dresses it, and the scene
    // answers nitro pick-ups and the road's end as the game's race scene does.
    void LoadLevel(int level, bool bonus = false, int body = -1, int wheel = -1, int engine = -1) {
        // The scene's own road, barrier, walls and lane walls are switched off, so what the car
        // meets comes from the placed level.
        TestSupport::RaceCrashOptions o;
        o.Race.WithRoad = false;
        o.Race.WithBarrier = false;
        o.Race.WallZ = {};
        o.Race.Steering.WithLaneWalls = false;
        // No finger on the screen: the car drives straight down the middle.
        o.Race.Steering.WithSteering = false;
        // The crash assets come first: Assets is their race part, and the levels are built from
        // them so that gates, walls and finish lines raise the very events the tests count.
        Crash = MakeRaceCrashAssets(App(), o);
        Assets = Crash.Race;
        Levels = Scenes::MakeRaceLevels(App(), Crash);
        LevelNumber = App().Assets().Create<IntRef>("CurrentLevel");
        // The level and the pending bonus reach the manager through the save and not through its
        // fields, so both are written before LoadScene builds the scene. The car's parts are saved
        // ahead of it as well.
        Engine::Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, level);
        Engine::Saves().SaveBool(LevelManager::IS_BONUS_LEVEL, bonus);
        SaveRaceCar(body, wheel, engine);

        const Engine::SceneBuilder race = RaceCrashSceneBuilder(Crash);
        // The scene's builder captures these local copies by value, so it does not reach back into
        // the fixture's members.
        const auto crash = Crash;
        const auto levels = Levels;
        IntRef* number = LevelNumber;
        LoadScene([race, crash, levels, number](Engine::Scene& s) {
            race(s);
            auto* car = s.FindObject("Car")->GetComponent<CarSystem::CarController>();
            Answer(s, crash.NosCollected, car, &CarSystem::CarController::OnNosCollected);
            Answer(s, crash.ObstacleHit, car, &CarSystem::CarController::OnHitObstacle);

            auto* sky = s.CreateObject("Sky")->AddComponent<Vostrel::Scripts::Utilities::SkyboxColorController>();
            // The sky controller and the level manager below share this one number, which keeps
            // the sky in step with the level.
            sky->CurrentLevelRef = number;
            sky->SkyboxDetails = levels.Skies;
            auto* manager = s.CreateObject("LevelManager")->AddComponent<LevelManager>();
            manager->CurrentLevel = number;
            for (auto* t : levels.Tutorial) manager->TutorialLevelTemplates.emplace_back(t);
            // The order of the list is the order of play: the first regular template belongs to
            // level 2, the second to level 3 and the third to level 4, after which the first comes
            // round again.
            for (auto* t : levels.Regular) manager->LevelTemplates.emplace_back(t);
            for (auto* t : levels.Bonus) manager->BonusLevelTemplates.emplace_back(t);
            manager->BonusLevelLoop = levels.BonusLevelLoop;
            // The tests read this same flag through Assets to see whether a bonus level was
            // placed.
            manager->IsBonusLevelActive = crash.Race.IsBonusLevelActive;
        });
        // Both lookups search the loaded scene, so they come after LoadScene and are done again
        // for each level loaded.
        R = FindRace(App());
        C = FindRaceCrash(App());
    }
    // Puts a listener on an object of its own that calls op on the car when event is raised. The
    // listener keeps a pointer to the car, so both belong in the same scene.
    static void Answer(Engine::Scene& s, GameEvent* event, CarSystem::CarController* car,
                       void (CarSystem::CarController::*op)()) {
        auto* listener = s.CreateObject("On" + event->Name())->AddComponent<GameEventListener>();
        listener->Event = event;
        listener->Response.Add(car, op);
    }
    // Gives null when that level is not in the active scene, which the placement test relies on
    // for the four levels it does not expect.
    SceneObject* Placed(Which w) { return App().ActiveScene()->FindObject(RootName(w)); }

    Scenes::RaceLevels Levels;
    IntRef* LevelNumber = nullptr;
};

// ---- the tutorial as a new player drives it ------------------------------

TEST_F(RaceLevelsTest, AnEmptyCarDrivesTheTutorialToTheFinishEarnsTheGaragesMoneyAndStops) {
    // The part levels are left at -1, so all three slots are empty.
    LoadLevel(1);
    ASSERT_NE(Placed(Which::Tutorial), nullptr);
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), 4.0f) << "an empty car starts slow";
    // The counters are set up before Go so that no raise during the run is missed.
    auto finished = CountRaises(Crash.FinishReached);
    auto completed = CountRaises(Assets.LevelCompleted);
    auto stopped = CountRaises(Assets.CarStopped);
    auto gates = CountRaises(Crash.GateHit);
    auto walls = CountRaises(Crash.WallHit);
    Go();

    // Waits for either outcome, so a car that stalls ends the wait at once instead of using up the
    // 90 seconds. The two checks that follow tell a finished run from a stall.
    ASSERT_TRUE(RunUntil([&] { return *completed + *stopped > 0; }, 90.0f)) << "the run never ended";
    EXPECT_EQ(*stopped, 0) << "stopped at z " << R.CarBody->Position().z;
    EXPECT_EQ(*completed, 1);
    EXPECT_EQ(*finished, 1);
    EXPECT_TRUE(Assets.IsLevelWin->Value());
    // Nobody steers, so this holds only while every gate of the tutorial lies on the straight path
    // down the middle. The same goes for the walls.
    EXPECT_EQ(*gates, static_cast<int>(C.Gates.size()));
    EXPECT_EQ(*walls, static_cast<int>(C.Walls.size()));
    // The first five parts cost 100 + 150 + 200 + 250 + 300 = 1000, so the floor of 1200 leaves a
    // new player at least 200 over.
    EXPECT_GE(BalanceManager::CurrentBalance(), GARAGE_START_MONEY);
    EXPECT_LT(Assets.CurrentCarSpeed->Value(), 2.0f);
    // At rest between the finish line and the road's end.
    const float finishZ = App().FindFirst<CollideWithPlayerController>()->GetTransform().Position().z;
    EXPECT_GT(R.CarBody->Position().z, finishZ);
    // The car has a stretch of 30 past the finish line in which to come to rest.
    EXPECT_LT(R.CarBody->Position().z, finishZ + 30.0f);
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), std::vector<std::string>{});
}

// ---- the later levels, driven by cars a player has by then ------------

struct RunCase {
    std::string Name;
    int Level;
    bool Bonus;
    int PartLevel;  // of all three slots; -1: empty
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.Name; }

// GoogleTest builds a new fixture object for each case, so every run loads its own level and car.
class RaceLevelRunTest : public RaceLevelsTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RaceLevelRunTest, TheCarReachesTheFinishAndComesToRestAtTheRoadsEnd) {
    const RunCase& c = GetParam();
    // One part level fills the body, wheel and engine slots alike, and -1 leaves all three empty.
    LoadLevel(c.Level, c.Bonus, c.PartLevel, c.PartLevel, c.PartLevel);
    auto finished = CountRaises(Crash.FinishReached);
    auto completed = CountRaises(Assets.LevelCompleted);
    auto stopped = CountRaises(Assets.CarStopped);
    Go();
    ASSERT_TRUE(RunUntil([&] { return *completed + *stopped > 0; }, 90.0f))
        << "still going at z " << R.CarBody->Position().z << ", speed " << Assets.CurrentCarSpeed->Value();
    EXPECT_EQ(*stopped, 0) << "stopped at z " << R.CarBody->Position().z;
    EXPECT_EQ(*completed, 1);
    EXPECT_EQ(*finished, 1);
    EXPECT_LT(Assets.CurrentCarSpeed->Value(), 2.0f);
    // Reads the race's own counter rather than the balance, so money held before the race cannot
    // satisfy it.
    EXPECT_GT(Crash.EarnedInRace->Value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceLevelRunTest,
                         ::testing::Values(RunCase{"StreetsWithFirstParts", 2, false, 1},
                                           RunCase{"CanyonWithFirstParts", 3, false, 1},
                                           RunCase{"HighwayWithFirstParts", 4, false, 1},
                                           // The soonest at the end after the level's last slow motion.
                                           RunCase{"HighwayWithTheFastestCar", 4, false, 4},
                                           RunCase{"BonusWithAnEmptyCar", 4, true, -1}),
                         [](const auto& info) { return info.param.Name; });

// ---- which template a level number places --------------------------------

struct PlacementCase {
    std::string Name;
    int Level;
    bool PendingBonus;
    Which Placed;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.Name; }

class RaceLevelPlacementTest : public RaceLevelsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RaceLevelPlacementTest, TheLevelNumberPlacesItsTemplate) {
    const PlacementCase& c = GetParam();
    LoadLevel(c.Level, c.PendingBonus);
    // All five levels are looked up, not just the expected one, so a second level placed by
    // mistake fails too. For level 5 without a bonus, only the streets may be found.
    for (Which w : {Which::Tutorial, Which::Streets, Which::Canyon, Which::Highway, Which::Bonus}) {
        EXPECT_EQ(Placed(w) != nullptr, w == c.Placed) << RootName(w);
    }
    EXPECT_EQ(Assets.IsBonusLevelActive->Value(), c.Placed == Which::Bonus);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceLevelPlacementTest,
                         ::testing::Values(PlacementCase{"Level1IsTheTutorial", 1, false, Which::Tutorial},
                                           PlacementCase{"Level2IsTheFirstRegular", 2, false, Which::Streets},
                                           PlacementCase{"Level3IsTheSecondRegular", 3, false, Which::Canyon},
                                           PlacementCase{"Level4IsTheThirdRegular", 4, false, Which::Highway},
                                           PlacementCase{"BonusAfterLevel4", 4, true, Which::Bonus},
                                           PlacementCase{"Level5StartsTheCycleAgain", 5, false, Which::Streets}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(RaceLevelsTest, TheBonusLevelFollowsEveryThirdRegularLevel) {
    LoadLevel(1);
    const auto* manager = App().FindFirst<LevelManager>();
    std::vector<int> followed;
    // Level 1 is the tutorial and counts towards no group. The regular levels then run 2 to 4, 5
    // to 7 and 8 to 10, so a bonus follows 4, 7 and 10. The manager is asked by number, so no
    // further level has to be loaded.
    for (int level = 1; level <= 10; ++level) {
        if (manager->IsFollowedByBonusLevel(level)) followed.push_back(level);
    }
    EXPECT_EQ(followed, (std::vector<int>{4, 7, 10}));
}

// ---- what each level holds -------------------------------------------------

// What a player meets in a level, counted in the placed copy.
struct Contents {
    float FinishZ = 0.0f;
    int Gates = 0;
    int Walls = 0;
    int Pieces = 0;
    // Starts at 0, so a gate has to have a difficulty above 0 to count as the hardest and give its
    // colour.
    float HardestGate = 0.0f;
    int SlowMotionWalls = 0;
    // These gates are counted among Gates and again in Movers, through their LoopMovement.
    int MovingGates = 0;
    // The panel colour of the hardest gate.
    const Engine::Material* HardestGateLook = nullptr;
    int Movers = 0;
    int MoneyPickups = 0;
    int NosPickups = 0;
};

// Searches only below the given root, so several copies can stand in one scene without being
// counted together. The level must hold a finish line, whose z is read without a check.
Contents Count(const SceneObject& level) {
    Contents c;
    c.FinishZ = level.GetComponentInChildren<CollideWithPlayerController>()->GetTransform().Position().z;
    for (const Gate* g : level.GetComponentsInChildren<Gate>()) {
        ++c.Gates;
        // The colour has to be taken before HardestGate is raised below, or this comparison would
        // never be true. Being strict, it keeps the first of equals: with difficulties 3, 5 and 5,
        // the second gate gives the colour.
        if (g->Difficulty > c.HardestGate) {
            for (const Engine::Transform* child : g->GetTransform().Children()) {
                if (child->Object().Name() != "Panel") continue;
                c.HardestGateLook = child->Object().GetComponent<Engine::MeshRenderer>()->SharedMaterial();
            }
        }
        c.HardestGate = std::max(c.HardestGate, g->Difficulty);
        if (g->Object().GetComponent<Vostrel::Scripts::LevelDesign::LoopMovement>()) ++c.MovingGates;
    }
    for (const Wall* w : level.GetComponentsInChildren<Wall>()) {
        ++c.Walls;
        // Adds up the pieces of all walls, so a level can grow harder through more walls or
        // through walls that break into more parts.
        c.Pieces += static_cast<int>(WallPieces(*w->FractureObjectRef).size());
        if (w->ActivateSlowMotionOnHit) ++c.SlowMotionWalls;
    }
    // Counts components and not objects, so something that both moves and turns adds two.
    c.Movers = static_cast<int>(level.GetComponentsInChildren<Vostrel::Scripts::LevelDesign::LoopMovement>().size() +
                                level.GetComponentsInChildren<Vostrel::Scripts::LevelDesign::LoopRotation>().size());
    c.MoneyPickups = static_cast<int>(level.GetComponentsInChildren<Collectibles::MoneyCollectible>().size());
    c.NosPickups = static_cast<int>(level.GetComponentsInChildren<Collectibles::NosCollectible>().size());
    return c;
}

TEST_F(RaceLevelsTest, RegularLevelsGrowLongerAndHarder) {
    LoadLevel(1);
    ASSERT_EQ(Levels.Regular.size(), 3u);
    std::vector<Contents> seen;
    // The templates are copied into the running scene and the copies counted, so nothing needs to
    // be driven or placed by the manager.
    for (Engine::Template* t : Levels.Regular) seen.push_back(Count(*App().Copy(*t)));
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE("regular level " + std::to_string(i + 1));
        EXPECT_GT(seen[i].FinishZ, seen[i - 1].FinishZ);
        EXPECT_GT(seen[i].Gates, seen[i - 1].Gates);
        EXPECT_GT(seen[i].HardestGate, seen[i - 1].HardestGate);
        EXPECT_GT(seen[i].Walls, seen[i - 1].Walls);
        EXPECT_GT(seen[i].Pieces, seen[i - 1].Pieces);
        // Neighbouring levels may have equally many slow-motion walls. The checks after the loop,
        // none in the first level and some in the last, still demand a rise somewhere.
        EXPECT_GE(seen[i].SlowMotionWalls, seen[i - 1].SlowMotionWalls);
    }
    EXPECT_EQ(seen.front().SlowMotionWalls, 0);
    EXPECT_GT(seen.back().SlowMotionWalls, 0);
    EXPECT_EQ(seen.front().MovingGates, 0);
    EXPECT_GT(seen.back().MovingGates, 0);
    for (const Contents& c : seen) EXPECT_GT(c.Movers, 0);
    ASSERT_NE(seen.back().HardestGateLook, nullptr);
    // Compares the material objects themselves, so the two gates must not share one material.
    EXPECT_NE(seen.back().HardestGateLook, seen.front().HardestGateLook) << "a harder gate shows another colour";
}

TEST_F(RaceLevelsTest, TheTutorialIsGentleAndTheBonusLevelIsRich) {
    LoadLevel(1);
    // The tutorial is already in the scene because level 1 was loaded. The other two levels have
    // to be copied in.
    const Contents tutorial = Count(*Placed(Which::Tutorial));
    const Contents streets = Count(*App().Copy(*Levels.Regular.front()));
    const Contents bonus = Count(*App().Copy(*Levels.Bonus.front()));
    EXPECT_LT(tutorial.HardestGate, streets.HardestGate);
    EXPECT_EQ(tutorial.SlowMotionWalls, 0);
    EXPECT_GE(tutorial.NosPickups, 3) << "nitro lifts the empty car's target speed";
    EXPECT_GT(bonus.MoneyPickups, streets.MoneyPickups);
    EXPECT_LT(bonus.FinishZ, streets.FinishZ);
}

// Sky and fog of level n, as the scene's sky controller sets them.
TEST_F(RaceLevelsTest, NeighbouringLevelsHaveTheirOwnSkyAndFog) {
    std::vector<std::string> skies;
    std::vector<Engine::Color> fogs;
    for (int level = 1; level <= 4; ++level) {
        // Each later level gets a restarted app, so a sky left by the level before cannot pass for
        // its own.
        if (level > 1) RestartApp();
        LoadLevel(level);
        RunFrames(1);
        ASSERT_NE(Engine::RenderSettings::SkyboxMaterial(), nullptr);
        // The name and the fog colour are kept by value, since a pointer to the material should
        // not be carried across a restart.
        skies.push_back(Engine::RenderSettings::SkyboxMaterial()->Name());
        fogs.push_back(Engine::RenderSettings::FogColor());
    }
    // Two fogs are the same only if red, green and blue all match exactly, so a difference in one
    // channel is enough.
    auto same = [](Engine::Color a, Engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    for (std::size_t i = 1; i < skies.size(); ++i) {
        EXPECT_NE(skies[i], skies[i - 1]) << "level " << i + 1;
        EXPECT_FALSE(same(fogs[i], fogs[i - 1])) << "level " << i + 1;
    }
    // Each regular level keeps its sky: level 5 (the first regular again) looks like level 2.
    RestartApp();
    LoadLevel(5);
    RunFrames(1);
    ASSERT_NE(Engine::RenderSettings::SkyboxMaterial(), nullptr);
    // Level n is stored at index n - 1, so index 1 is level 2.
    EXPECT_EQ(Engine::RenderSettings::SkyboxMaterial()->Name(), skies[1]);
}

// ---- every level's pieces tell the scene -----------------------------------

class RaceLevelPiecesTest : public RaceLevelsTest, public ::testing::WithParamInterface<Which> {};

TEST_P(RaceLevelPiecesTest, ItsPiecesRaiseTheirEventsAndAreDrawn) {
    LoadLevel(1);
    // The lambda is called on the spot and turns the parameter into its template, for example the
    // canyon into Regular[1]. Its result is dereferenced at once, so a new value of Which needs a
    // case of its own here.
    SceneObject* level = App().Copy(*[&]() -> Engine::Template* {
        switch (GetParam()) {
            case Which::Tutorial: return Levels.Tutorial[0];
            case Which::Streets: return Levels.Regular[0];
            case Which::Canyon: return Levels.Regular[1];
            case Which::Highway: return Levels.Regular[2];
            case Which::Bonus: return Levels.Bonus[0];
        }
        return nullptr;
    }());
    // Out of the way of the car and the tutorial level of the scene.
    level->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    // The car is never started and no frames run after this point, so the counts come only from
    // the direct OnCollide calls below.
    auto gateHits = CountRaises(Crash.GateHit);
    auto wallHits = CountRaises(Crash.WallHit);
    auto obstacleHits = CountRaises(Crash.ObstacleHit);
    auto finishes = CountRaises(Crash.FinishReached);
    Engine::Transform& car = R.Car->GetTransform();

    const auto gates = level->GetComponentsInChildren<Gate>();
    const auto walls = level->GetComponentsInChildren<Wall>();
    ASSERT_FALSE(gates.empty());
    // Each piece is told of the collision by hand, with the car as the other party and its own
    // position as the contact point. This reaches pieces that a car driving straight would miss.
    for (Gate* g : gates) g->OnCollide(car, g->GetTransform().Position());
    for (Wall* w : walls) w->OnCollide(car, w->GetTransform().Position());
    EXPECT_EQ(*gateHits, static_cast<int>(gates.size()));
    EXPECT_EQ(*wallHits, static_cast<int>(walls.size()));

    // Cleared first, so that the true value checked below can only have been set by the finish
    // line.
    Assets.IsLevelWin->SetValue(false);
    auto* finish = level->GetComponentInChildren<CollideWithPlayerController>();
    ASSERT_NE(finish, nullptr);
    finish->OnCollide(car, finish->GetTransform().Position());
    EXPECT_EQ(*finishes, 1);
    EXPECT_TRUE(Assets.IsLevelWin->Value());
    auto* bumper = level->GetComponentInChildren<BasicObstacle>();
    ASSERT_NE(bumper, nullptr);
    bumper->OnCollide(car, bumper->GetTransform().Position());
    EXPECT_EQ(*obstacleHits, 1);
    // The bumper has to stand behind the finish line, or the car would run into it before
    // completing the level.
    EXPECT_GT(bumper->GetTransform().Position().z, finish->GetTransform().Position().z);

    // The road is laid out to the level's size, walled at both sides, and drawn.
    const auto* road = level->GetComponentInChildren<Vostrel::Scripts::Utilities::ModularRoad>();
    ASSERT_NE(road, nullptr);
    EXPECT_GT(road->Length, finish->GetTransform().LocalPosition().z);
    EXPECT_EQ(level->GetComponentsInChildren<Road::RoadWall>().size(), 2u);
    // A scale of 1 would mean that the middle part was never stretched to the road's length.
    EXPECT_GT(road->MiddlePart->GetTransform().LocalScale().z, 1.0f);
    // Everything the car meets is drawn.
    auto drawn = [](const SceneObject& o) {
        for (const auto* r : o.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            // One renderer with both a mesh and a material is enough here. That no single renderer
            // lacks its paint is left to the next test.
            if (r->SharedMesh && r->SharedMaterial()) return true;
        }
        return false;
    };
    EXPECT_TRUE(drawn(road->Object()));
    // The search starts at the finish trigger's parent, because the strip need not lie below the
    // trigger itself.
    EXPECT_TRUE(drawn(finish->GetTransform().Parent()->Object())) << "the finish line's strip";
    EXPECT_TRUE(drawn(bumper->Object()));
    for (const Gate* g : gates) EXPECT_TRUE(drawn(g->Object())) << g->Object().Name();
    for (const Wall* w : walls) {
        // The whole wall and its pieces are checked apart, since a search over the complete wall
        // would be satisfied by either one.
        EXPECT_TRUE(drawn(w->FractureObjectRef->SolidModel->Object())) << w->Object().Name();
        EXPECT_TRUE(drawn(w->FractureObjectRef->FracturesRoot->Object())) << w->Object().Name() << "'s pieces";
    }
    for (const auto* p : level->GetComponentsInChildren<Vostrel::Scripts::Collectibles::CollectibleCore>()) {
        EXPECT_TRUE(drawn(p->Object())) << p->Object().Name();
    }
    for (const auto* l : level->GetComponentsInChildren<Road::RoadWall>()) EXPECT_TRUE(drawn(l->Object()));
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), std::vector<std::string>{});
}

// Whatever a level draws is drawn in its own paint (a renderer without a
// material shows as a plain white shape), and the banner over the finish is
// chequered like a finish flag.
TEST_P(RaceLevelPiecesTest, NothingItDrawsIsLeftUnpainted) {
    LoadLevel(1);
    Engine::Template* level = GetParam() == Which::Tutorial ? Levels.Tutorial[0]
                              : GetParam() == Which::Streets ? Levels.Regular[0]
                              : GetParam() == Which::Canyon  ? Levels.Regular[1]
                              : GetParam() == Which::Highway ? Levels.Regular[2]
                                                             : Levels.Bonus[0];
    SceneObject* copy = App().Copy(*level);
    copy->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    for (const auto* r : copy->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        // A renderer without a mesh has nothing to draw, so it may go without a material. The
        // skinned renderers below get no such exception.
        if (r->SharedMesh) {
            EXPECT_NE(r->SharedMaterial(), nullptr) << r->Object().Name();
        }
    }
    for (const auto* r : copy->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
        EXPECT_NE(r->SharedMaterial(), nullptr) << r->Object().Name();
    }
    auto* finish = copy->GetComponentInChildren<CollideWithPlayerController>();
    ASSERT_NE(finish, nullptr);
    const SceneObject* banner = nullptr;
    // The banner is looked for among the direct children of the finish trigger's parent, so it has
    // to stay beside the trigger and keep its name.
    for (const auto& child : finish->GetTransform().Parent()->Children()) {
        if (child->Object().Name() == "ArchBanner") banner = &child->Object();
    }
    ASSERT_NE(banner, nullptr);
    int light = 0, dark = 0;
    for (const auto* r : banner->GetComponentsInChildren<Engine::MeshRenderer>()) {
        // Red alone stands for brightness, which is enough for a black and white pattern: 0.9
        // counts as light and 0.1 as dark. A missing material counts as white.
        const float l = r->SharedMaterial() ? r->SharedMaterial()->MainColor().r : 1.0f;
        // The conditional picks which of the two counters is raised. At least three light and
        // three dark fields are needed to pass.
        ++(l > 0.5f ? light : dark);
    }
    EXPECT_GT(light, 2);
    EXPECT_GT(dark, 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, RaceLevelPiecesTest,
                         ::testing::Values(Which::Tutorial, Which::Streets, Which::Canyon, Which::Highway,
                                           Which::Bonus),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in test names, so the part up to and
                             // including the first space is cut off: "Level Canyon" becomes
                             // "Canyon".
                             std::string name = RootName(info.param);
                             return name.substr(name.find(' ') + 1);
                         });

}  // namespace
