// Ghost wheels and ghost engine: placed on the shown body's wheels and engine
// (or as much of it as a car built with gaps has), shown exactly while their
// slot is empty, following the slot levels from the end of the first frame.
#include "Scripts/CarSystem/CarGhostPartSetter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/MeshRenderer.h"
#include "Support/AppFixture.h"

namespace {

using CarSystem::CarGhostPartSetter;
using CarSystem::ModelActivator;
using Engine::SceneObject;
using Engine::Vector3;
using Vostrel::Scripts::ReferenceValue::IntRef;

// Ten units below the wheels and the engine, which stand at height 0. A ghost still found here was
// never placed.
const Vector3 UNPLACED{0.0f, -10.0f, 0.0f};

// How the car under the ghosts is built.
struct CarShape {
    // When false the car keeps its activator, but the ghosts' reference to it stays unset.
    bool BodyActivator = true;
    int BodyLevel = 1;        // the body activator has one model
    // Counted in the order of adding: 1 gives the wheel set activator alone, 2 adds the engine's.
    int PartActivators = 2;   // on the body model: wheel set, engine
    int WheelSetModels = 2;
    int WheelsPerSet = 4;
    int EngineModels = 1;
    // Level k shows model k, so the default is the second wheel set, which tells "the shown set"
    // apart from "the first set". Cases write an empty slot as -1, because an activator that
    // starts with level 0 turns it into 1.
    int WheelLevel = 2;
    int EngineLevel = 1;
};

class CarGhostPartSetterTest : public TestSupport::AppFixture {
protected:
    // Wheel i of wheel set k stands at (10k + i, 0, 0), the engine at (0, 0, 5).
    static Vector3 WheelAt(int set, int wheel) { return {10.0f * static_cast<float>(set) + static_cast<float>(wheel), 0.0f, 0.0f}; }
    // Shared by all engine models, so a match says that the ghost stands on an engine, not on
    // which one.
    static constexpr Vector3 ENGINE_AT{0.0f, 0.0f, 5.0f};

    // Sets the levels, then loads ghosts and car wired to the same level values. It runs no frame:
    // ghosts stay unplaced until the test calls RunFrames, which leaves room to break a reference
    // first.
    void Build(const CarShape& shape) {
        // Kept in a member because the scene callback captures this, not the argument.
        Shape = shape;
        Body = MakeAsset<IntRef>("BodyLevel");
        Wheel = MakeAsset<IntRef>("WheelLevel");
        EngineLevel = MakeAsset<IntRef>("EngineLevel");
        // The levels are in place before the scene loads, so the activators find them in their
        // first frame.
        Body->SetValue(shape.BodyLevel);
        Wheel->SetValue(shape.WheelLevel);
        EngineLevel->SetValue(shape.EngineLevel);
        LoadScene([this](Engine::Scene& s) {
            // The ghosts first: their first frame comes before the car's.
            SceneObject* ghostRoot = s.CreateObject("Ghosts");
            Ghosts = ghostRoot->AddComponent<CarGhostPartSetter>();
            Ghosts->BodyIndex = Body;
            Ghosts->WheelIndex = Wheel;
            Ghosts->EngineIndex = EngineLevel;
            // There are four ghost wheels whatever WheelsPerSet says; a set with two wheels leaves
            // ghosts 2 and 3 unplaced.
            for (int i = 0; i < 4; ++i) {
                SceneObject* g = s.CreateObject("GhostWheel" + std::to_string(i), ghostRoot);
                g->GetTransform().SetPosition(UNPLACED);
                Ghosts->GhostWheels.emplace_back(g->AddComponent<Engine::MeshRenderer>());
            }
            SceneObject* ge = s.CreateObject("GhostEngine", ghostRoot);
            ge->GetTransform().SetPosition(UNPLACED);
            Ghosts->GhostEngine = ge->AddComponent<Engine::MeshRenderer>();

            SceneObject* car = s.CreateObject("Car");
            auto* bodies = car->AddComponent<ModelActivator>();
            bodies->LevelRef = Body;
            SceneObject* body = s.CreateObject("Body01", car);
            bodies->Models.emplace_back(body);
            if (Shape.BodyActivator) Ghosts->VisualCarModelActivator = bodies;
            body->AddComponent<Engine::MeshRenderer>();
            if (Shape.PartActivators >= 1) {
                // Must be added before the engine's activator: the setter tells the two apart by
                // their order on the body, and a single activator counts as the wheel set's.
                auto* sets = body->AddComponent<ModelActivator>();
                sets->LevelRef = Wheel;
                for (int k = 1; k <= Shape.WheelSetModels; ++k) {
                    SceneObject* set = s.CreateObject("Wheels0" + std::to_string(k), body);
                    for (int i = 0; i < Shape.WheelsPerSet; ++i) {
                        SceneObject* w = s.CreateObject("Wheel" + std::to_string(i), set);
                        w->GetTransform().SetPosition(WheelAt(k, i));
                        w->AddComponent<Engine::MeshRenderer>();
                    }
                    sets->Models.emplace_back(set);
                }
            }
            if (Shape.PartActivators >= 2) {
                auto* engines = body->AddComponent<ModelActivator>();
                engines->LevelRef = EngineLevel;
                for (int k = 1; k <= Shape.EngineModels; ++k) {
                    // Engine models get no renderer, unlike the wheels; the ghost engine is placed
                    // by the model's transform all the same.
                    SceneObject* e = s.CreateObject("Engine0" + std::to_string(k), body);
                    e->GetTransform().SetPosition(ENGINE_AT);
                    engines->Models.emplace_back(e);
                }
            }
        });
    }

    // "set <k> x<n>": the ghost wheels stand on the first n wheels of wheel set k
    // (the others unplaced); "none" when no ghost wheel was placed.
    std::string WheelsPlaced() const {
        int set = 0, n = 0;
        for (std::size_t i = 0; i < Ghosts->GhostWheels.size(); ++i) {
            const Vector3 at = Ghosts->GhostWheels[i]->GetTransform().Position();
            if ((at - UNPLACED).Magnitude() < 1e-4f) continue;
            // Covers wheel sets 1 and 2, the most that a shape here builds. A shape with more sets
            // needs a higher bound, or ghosts on set 3 would go uncounted.
            for (int k = 1; k <= 2; ++k) {
                // Requiring i == n counts an unbroken run from wheel 0: if ghost 1 is unplaced,
                // ghost 2 no longer counts and the result ends in x1.
                if ((at - WheelAt(k, static_cast<int>(i))).Magnitude() < 1e-4f && static_cast<int>(i) == n) {
                    // Ghosts spread over both sets give -1, and it sticks, since -1 equals neither
                    // 0 nor a set number. A mixed placement therefore reads "set -1" and matches
                    // no expected text.
                    set = set == 0 || set == k ? k : -1;
                    ++n;
                }
            }
        }
        return n == 0 ? "none" : "set " + std::to_string(set) + " x" + std::to_string(n);
    }
    bool EnginePlaced() const {
        return (Ghosts->GhostEngine->GetTransform().Position() - ENGINE_AT).Magnitude() < 1e-4f;
    }
    std::string ShownGhosts() const {
        int wheels = 0;
        // Checks the handle before asking for Enabled, so a destroyed ghost counts as not shown.
        for (const auto& h : Ghosts->GhostWheels) wheels += h.Get() && h->Enabled() ? 1 : 0;
        return "wheels " + std::to_string(wheels) + (Ghosts->GhostEngine.Get() && Ghosts->GhostEngine->Enabled() ? ", engine" : "");
    }
    // The errors the ghost parts logged, in order.
    std::vector<std::string> GhostErrors() {
        std::vector<std::string> out;
        for (const Engine::LogEntry& e : Logs().Entries()) {
            // "Ghosts" is the object name given in Build, and the two must stay the same or the
            // list comes back empty. The filter keeps out errors logged by the car's own
            // activators, such as a level without a model.
            if (e.Level == Engine::LogLevel::Error && e.Context == "Ghosts") out.push_back(e.Text);
        }
        return out;
    }

    CarShape Shape;
    // These hold slot levels, not scene objects, and are null until Build. Ghosts and activators
    // share them, so one SetValue reaches both.
    IntRef* Body = nullptr;
    IntRef* Wheel = nullptr;
    IntRef* EngineLevel = nullptr;
    CarGhostPartSetter* Ghosts = nullptr;
};

struct ShapeCase {
    const char* Name;
    CarShape Shape;
    const char* Wheels;
    bool Engine;
    // The exact list in the order logged; empty means that the ghosts must log nothing.
    std::vector<std::string> Errors;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.Name; }

// Starts from the whole car and applies one change, so a case names just its gap. The parameter is
// a plain function pointer, which accepts lambdas without captures only.
CarShape With(void (*change)(CarShape&)) {
    CarShape s;
    change(s);
    return s;
}

class GhostPlacement : public CarGhostPartSetterTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(GhostPlacement, PlacesWhatTheCarHasAndLogsEachGap) {
    const ShapeCase& c = GetParam();
    Build(c.Shape);
    // Loading alone must not move the ghosts; placement belongs to the first frame. This also
    // proves that the positions checked below come from that frame.
    EXPECT_EQ(WheelsPlaced(), "none");
    RunFrames(1);
    EXPECT_EQ(WheelsPlaced(), c.Wheels);
    EXPECT_EQ(EnginePlaced(), c.Engine);
    EXPECT_EQ(GhostErrors(), c.Errors);
}

// A gap in the body ends the work with one error, as nothing below it can be found. Wheels and
// engine are independent: a wheel set without models still lets the engine be placed, and the
// reverse. With both activators gone, the wheel error comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, GhostPlacement,
    ::testing::Values(
        ShapeCase{"WholeCarAtTheShownWheelSet", CarShape{}, "set 2 x4", true, {}},
        ShapeCase{"EmptyWheelSlotUsesTheFirstWheelSet", With([](CarShape& s) { s.WheelLevel = -1; }), "set 1 x4",
                  true, {}},
        ShapeCase{"EmptyEngineSlotUsesTheFirstEngine", With([](CarShape& s) { s.EngineLevel = -1; }), "set 2 x4",
                  true, {}},
        ShapeCase{"NoBodyActivator", With([](CarShape& s) { s.BodyActivator = false; }), "none", false,
                  {CarGhostPartSetter::NO_BODY_ACTIVATOR_ERROR}},
        ShapeCase{"BodyShowsNoModel", With([](CarShape& s) { s.BodyLevel = 2; }), "none", false,
                  {CarGhostPartSetter::NO_BODY_MODEL_ERROR}},
        ShapeCase{"BodyWithoutActivators", With([](CarShape& s) { s.PartActivators = 0; }), "none", false,
                  {CarGhostPartSetter::NO_WHEEL_SET_ACTIVATOR_ERROR, CarGhostPartSetter::NO_ENGINE_ACTIVATOR_ERROR}},
        ShapeCase{"BodyWithOnlyTheWheelSetActivator", With([](CarShape& s) { s.PartActivators = 1; }), "set 2 x4",
                  false, {CarGhostPartSetter::NO_ENGINE_ACTIVATOR_ERROR}},
        ShapeCase{"WheelSetWithoutModels", With([](CarShape& s) { s.WheelSetModels = 0; }), "none", true,
                  {CarGhostPartSetter::NO_WHEEL_SET_MODEL_ERROR}},
        ShapeCase{"WheelSetWithTwoWheels", With([](CarShape& s) { s.WheelsPerSet = 2; }), "set 2 x2", true,
                  {CarGhostPartSetter::TOO_FEW_WHEELS_ERROR}},
        ShapeCase{"EngineWithoutModels", With([](CarShape& s) { s.EngineModels = 0; }), "set 2 x4", false,
                  {CarGhostPartSetter::NO_ENGINE_MODEL_ERROR}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.Name); });

struct VisibilityCase {
    const char* Name;
    // Set after the first frame, so the change itself has to switch the ghosts.
    int Wheel, Engine;
    const char* Shown;
};

void PrintTo(const VisibilityCase& c, std::ostream* os) {
    *os << c.Name << " (wheel " << c.Wheel << ", engine " << c.Engine << ")";
}

class GhostVisibility : public CarGhostPartSetterTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(GhostVisibility, AGhostIsShownExactlyWhileItsSlotLevelIsZeroOrBelow) {
    const VisibilityCase& c = GetParam();
    Build({});
    RunFrames(1);
    // The default levels 2 and 1 mean filled slots, so the ghosts begin hidden and the cases with
    // empty slots need a real switch.
    ASSERT_EQ(ShownGhosts(), "wheels 0");
    Wheel->SetValue(c.Wheel);
    EngineLevel->SetValue(c.Engine);
    // No frame runs after SetValue: visibility is updated inside the change notification.
    EXPECT_EQ(ShownGhosts(), c.Shown);
}

// Levels 3 and 5 lie above the two wheel sets and one engine built here, and the ghosts still
// hide. Visibility depends on the level alone, not on whether the car has a model for it.
INSTANTIATE_TEST_SUITE_P(Cases, GhostVisibility,
                         ::testing::Values(VisibilityCase{"BothEmpty", -1, -1, "wheels 4, engine"},
                                           VisibilityCase{"WheelZero", 0, 2, "wheels 4"},
                                           VisibilityCase{"EngineZero", 1, 0, "wheels 0, engine"},
                                           VisibilityCase{"BothFilled", 3, 5, "wheels 0"},
                                           VisibilityCase{"FarBelowZero", -7, -7, "wheels 4, engine"}),
                         [](const ::testing::TestParamInfo<VisibilityCase>& info) {
                             return std::string(info.param.Name);
                         });

// The ghosts start before the car, when the body level is still 0 and no body is shown. Placing
// them right then would log a missing body model; the empty error list shows that they wait until
// the car has had its turn.
TEST_F(CarGhostPartSetterTest, AtTheEndOfTheFirstFrameTheGhostsSeeTheLevelTheCarWroteForZero) {
    CarShape shape;
    shape.BodyLevel = 0;  // the body activator makes it 1 in the first frame, after the ghosts' own start
    shape.WheelLevel = -1;
    Build(shape);
    RunFrames(1);
    EXPECT_EQ(Body->Value(), 1);
    EXPECT_EQ(WheelsPlaced(), "set 1 x4");
    EXPECT_TRUE(GhostErrors().empty());
    EXPECT_EQ(ShownGhosts(), "wheels 4");
}

TEST_F(CarGhostPartSetterTest, FollowsTheSlotLevelsUntilDisabledAndNotAgainOnceEnabledAgain) {
    Build({});
    RunFrames(1);
    Wheel->SetValue(-1);
    EXPECT_EQ(ShownGhosts(), "wheels 4");
    EXPECT_EQ(WheelsPlaced(), "set 2 x4");  // wheels are placed when the body changes, not the wheels
    // The level is 1 already, but SetValue notifies listeners for an equal value too. That places
    // the wheels again, now on the first set because the wheel slot is empty.
    Body->SetValue(1);
    EXPECT_EQ(WheelsPlaced(), "set 1 x4");

    Ghosts->SetEnabled(false);
    Wheel->SetValue(2);
    EngineLevel->SetValue(-1);
    // A setter that still listened would now show "wheels 0, engine" for levels 2 and -1.
    EXPECT_EQ(ShownGhosts(), "wheels 4");
    Ghosts->SetEnabled(true);
    RunFrames(2);
    // Two changes after enabling, ending on a filled slot: a setter that had subscribed again
    // would hide the wheels.
    Wheel->SetValue(-1);
    Wheel->SetValue(2);
    EXPECT_EQ(ShownGhosts(), "wheels 4");
    // Disabling has also removed the ghosts' listener from the body level, and enabling has not
    // put it back.
    EXPECT_EQ(Body->OnValueChanged.Count(), 1u);  // the body activator only
}

TEST_F(CarGhostPartSetterTest, WithoutASlotLevelTheGhostsStayAsTheyAreAndTheGapIsLogged) {
    Build({});
    // Cleared after the load but before the first frame, so the setter meets the gap when it
    // starts.
    Ghosts->WheelIndex.Reset();
    RunFrames(1);
    // The ghost wheels keep the enabled state they were created with, while the engine ghost still
    // obeys its own level of 1 and hides.
    EXPECT_EQ(ShownGhosts(), "wheels 4");
    // Placement does not need WheelIndex: the shown wheel set comes from the activator, which has
    // its own reference to the level.
    EXPECT_EQ(WheelsPlaced(), "set 2 x4");
    const auto errors = GhostErrors();
    // Needed because the loop below would pass on an empty list. The number of messages is left
    // open; what counts is that no other error appears.
    ASSERT_FALSE(errors.empty());
    for (const std::string& e : errors) EXPECT_EQ(e, CarGhostPartSetter::NO_LEVEL_VALUE_ERROR);
}

}  // namespace
