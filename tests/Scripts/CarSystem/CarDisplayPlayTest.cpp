// The garage car as the player sees it: the models of the slot levels, ghost
// parts exactly where a slot is empty, the turntable under a swipe, and a
// garage whose car data does not fit its saves.
#include <cmath>
#include <ostream>
#include <string>

#include "Scripts/PhysicsMergeSystem/GarageFixture.h"
#include "Support/GarageCarDisplay.h"

namespace GarageTest {
namespace {

using CarSystem::CarGhostPartSetter;
using CarSystem::ModelActivator;
using Engine::Vector3;

class CarDisplayPlay : public GarageFixture {
protected:
    static TestSupport::GarageOptions DisplayOptions() {
        TestSupport::GarageOptions o;
        o.WithCarDisplay = true;
        return o;
    }
    // Saves the slot of a category at a level (-1: empty) before the garage loads.
    void SaveSlot(MergableObjectCategory c, int level) {
        const std::string name(PhysicsMergeSystem::CategoryName(c));
        WriteFile(name + "_Level_", Bom("{\"Category\":\"" + name + "\",\"Level\":" + std::to_string(level) + "}"));
    }
    void LoadCar() {
        LoadMadeGarage();
        RunFrames(1);
        Car = TestSupport::FindCarDisplay(App());
    }

    // Every ghost wheel stands on wheel i of the shown body's wheel places,
    // the ghost engine on the body's engine place (both turn with the car).
    void ExpectGhostsPlacedOn(int bodyLevel) const {
        const Engine::Transform& car = Car.VisualCar->GetTransform();
        for (std::size_t i = 0; i < Car.Ghosts->GhostWheels.size(); ++i) {
            const Vector3 at = Car.Ghosts->GhostWheels[i]->GetTransform().Position();
            EXPECT_NEAR((at - car.TransformPoint(TestSupport::WheelPlace(bodyLevel, static_cast<int>(i)))).Magnitude(),
                        0.0f, 1e-4f)
                << "ghost wheel " << i;
        }
        const Vector3 engine = Car.Ghosts->GhostEngine->GetTransform().Position();
        EXPECT_NEAR((engine - car.TransformPoint(TestSupport::EnginePlace(bodyLevel))).Magnitude(), 0.0f, 1e-4f);
    }

    // A horizontal swipe across the screen beyond the car, away from parts and slots.
    float Swipe(float fromX, float toX) {
        const Vector3 from{fromX, 0.0f, 6.8f}, to{toX, 0.0f, 6.8f};
        Pointer->Press(from);
        Pointer->MoveTo(to, 10);
        Pointer->Release();
        return TestSupport::PointerDriver::ToScreen(to).x - TestSupport::PointerDriver::ToScreen(from).x;
    }

    TestSupport::CarDisplay Car;
};

// The slot saves a garage starts from, and the car it shows.
struct SlotCase {
    const char* Name;
    int Body, Wheel, Engine;  // saved levels, -1 empty, 0 for no save
    bool StartFilled;
    const char* Shown;
    const char* Ghosts;
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << c.Name << " (body " << c.Body << ", wheel " << c.Wheel << ", engine " << c.Engine << ")";
}

class CarDisplayForSlots : public CarDisplayPlay, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(CarDisplayForSlots, TheCarShowsTheSlotLevelsAndGhostsExactlyForEmptySlots) {
    const SlotCase& c = GetParam();
    TestSupport::GarageOptions options = DisplayOptions();
    options.SlotsStartFilled = c.StartFilled;
    MakeAssets(options);
    if (c.Body != 0) SaveSlot(BODY, c.Body);
    if (c.Wheel != 0) SaveSlot(WHEEL, c.Wheel);
    if (c.Engine != 0) SaveSlot(ENGINE, c.Engine);
    LoadCar();

    EXPECT_EQ(Car.Shown(), c.Shown);
    EXPECT_EQ(Car.ShownGhosts(), c.Ghosts);
    ASSERT_NE(Car.Body->GetActiveModel(), nullptr);
    ExpectGhostsPlacedOn(TestSupport::BodyLevelOf(Car.Body->GetActiveModel()->Name()));
    // What the race car reads: the shown body's wheel set, its wheels front pair first.
    const ModelActivator* wheels = Car.PartActivator(ModelActivator::WHEEL_SET_ACTIVATOR);
    ASSERT_NE(wheels, nullptr);
    ASSERT_NE(wheels->GetActiveOrFirstModel(), nullptr);
    EXPECT_EQ(wheels->GetActiveOrFirstModel()->GetTransform().GetChild(0)->Object().Name(), "WheelFL");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarDisplayForSlots,
    ::testing::Values(SlotCase{"FirstVisitEmptySlots", 0, 0, 0, false, "Frame||", "wheels 4, engine"},
                      SlotCase{"FirstVisitDefaultParts", 0, 0, 0, true, "Body01|Wheels01x4|Engine01", "wheels 0"},
                      SlotCase{"SavedEmptySlots", -1, -1, -1, true, "Frame||", "wheels 4, engine"},
                      SlotCase{"MixedLevels", 3, 2, 4, false, "Body03|Wheels02x4|Engine04", "wheels 0"},
                      SlotCase{"TopLevels", 5, 5, 5, false, "Body05|Wheels05x4|Engine05", "wheels 0"},
                      SlotCase{"NoWheels", 2, -1, 5, false, "Body02||Engine05", "wheels 4"},
                      SlotCase{"NoEngine", 5, 1, -1, false, "Body05|Wheels01x4|", "wheels 0, engine"},
                      SlotCase{"NoBody", -1, 3, 2, false, "Frame|Wheels03x4|Engine02", "wheels 0"}),
    [](const ::testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.Name); });

TEST_F(CarDisplayPlay, AWheelDraggedIntoTheEmptySlotIsShownAndTheGhostsHideUntilItIsTakenOut) {
    MakeAssets(DisplayOptions());
    SaveSlot(BODY, 2);
    SaveSlot(ENGINE, 1);
    LoadCar();
    ASSERT_EQ(Car.Shown(), "Body02||Engine01");
    ASSERT_EQ(Car.ShownGhosts(), "wheels 4");
    ExpectGhostsPlacedOn(2);

    MergableObject* wheel = PlacePart(WHEEL, 3, {-1.0f, 0.0f, 0.0f});
    ASSERT_NE(wheel, nullptr);
    DragPartToCar(*wheel, WHEEL);
    ASSERT_EQ(G.Slot(WHEEL)->CurrentObject(), wheel);
    EXPECT_EQ(Car.Shown(), "Body02|Wheels03x4|Engine01");
    EXPECT_EQ(Car.ShownGhosts(), "wheels 0");

    Pointer->Drag(TestSupport::CarModelTop(Options, WHEEL), TestSupport::PointerPointForHeldPart({1.0f, 0.0f, 0.0f}));
    ASSERT_EQ(G.Slot(WHEEL)->CurrentObject(), nullptr);
    EXPECT_EQ(Car.Shown(), "Body02||Engine01");
    EXPECT_EQ(Car.ShownGhosts(), "wheels 4");
}

TEST_F(CarDisplayPlay, ANewBodyInTheSlotCarriesTheGhostsToItsOwnWheelAndEnginePlacesOnTheTurnedCar) {
    MakeAssets(DisplayOptions());
    SaveSlot(BODY, 1);
    LoadCar();
    ASSERT_EQ(Car.Shown(), "Body01||");
    ExpectGhostsPlacedOn(1);
    Swipe(-2.0f, 1.0f);
    ASSERT_GT(std::fabs(Car.Yaw()), 20.0f);

    MergableObject* body = PlacePart(BODY, 4, {1.0f, 0.0f, 0.0f});
    ASSERT_NE(body, nullptr);
    DragPartToCar(*body, BODY);
    ASSERT_EQ(G.Slot(BODY)->CurrentObject(), body);
    EXPECT_EQ(Car.Shown(), "Body04||");
    EXPECT_EQ(Car.ShownGhosts(), "wheels 4, engine");
    ExpectGhostsPlacedOn(4);
}

TEST_F(CarDisplayPlay, ASwipeTurnsTheCarWithItsGhostsByTheSwipeTimesTheSpeed) {
    MakeAssets(DisplayOptions());
    SaveSlot(BODY, 3);
    LoadCar();
    const float dx = Swipe(-2.5f, 2.0f);
    ASSERT_GT(dx, 100.0f);
    EXPECT_NEAR(Car.Yaw(), dx * Assets.CarDisplay.RotateSpeed, 0.05f);
    ExpectGhostsPlacedOn(3);  // the ghosts are the car's: they turned with it

    const float back = Swipe(2.0f, 0.0f);
    EXPECT_NEAR(Car.Yaw(), (dx + back) * Assets.CarDisplay.RotateSpeed, 0.05f);
    // The turn is about the up axis only.
    EXPECT_NEAR(Car.VisualCar->GetTransform().Up().y, 1.0f, 1e-5f);
}

TEST_F(CarDisplayPlay, DraggingAPartAcrossTheScreenDoesNotTurnTheCar) {
    LoadGarage(DisplayOptions());
    Car = TestSupport::FindCarDisplay(App());
    MergableObject* part = PlacePart(ENGINE, 1, {-1.5f, 0.0f, -1.0f});
    ASSERT_NE(part, nullptr);
    bool heldWhileMoving = false;
    Assets.IsHoldingMergable->OnValueChanged.Add([&] { heldWhileMoving |= Assets.IsHoldingMergable->Value(); });
    DragPartTo(*part, {1.5f, 0.0f, -1.0f});
    EXPECT_TRUE(heldWhileMoving);
    EXPECT_GT(part->GetTransform().Position().x, 1.0f);
    EXPECT_NEAR(Car.Yaw(), 0.0f, 1e-5f);
    // Once the part is down, a swipe turns the car again.
    const float dx = Swipe(-2.5f, 2.0f);
    EXPECT_NEAR(Car.Yaw(), dx * Assets.CarDisplay.RotateSpeed, 0.05f);
}

TEST_F(CarDisplayPlay, DuringTheMergeTutorialASwipeDoesNotTurnTheCar) {
    LoadGarage(DisplayOptions());
    Car = TestSupport::FindCarDisplay(App());
    Assets.IsMergeTutorialActive->SetValue(true);
    Swipe(-2.5f, 2.0f);
    EXPECT_NEAR(Car.Yaw(), 0.0f, 1e-5f);
    Assets.IsMergeTutorialActive->SetValue(false);
    const float dx = Swipe(-2.5f, 2.0f);
    EXPECT_NEAR(Car.Yaw(), dx * Assets.CarDisplay.RotateSpeed, 0.05f);
}

// Car data that does not fit the saves: logged, and the garage plays on.
TEST_F(CarDisplayPlay, ACarModelListShorterThanTheSlotLevelsShowsNothingThereAndLogsIt) {
    ErrorsExpected = true;
    MakeAssets(DisplayOptions());
    Assets.CarDisplay.ModelCount[BODY] = 3;
    Assets.CarDisplay.ModelCount[WHEEL] = 2;
    SaveSlot(BODY, 4);
    SaveSlot(WHEEL, 3);
    SaveSlot(ENGINE, 1);
    LoadCar();
    EXPECT_EQ(Car.Shown(), "||");
    EXPECT_EQ(Car.ShownGhosts(), "wheels 0");
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, std::string(ModelActivator::NO_MODEL_FOR_LEVEL_ERROR) + "4"));
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CarGhostPartSetter::NO_BODY_MODEL_ERROR));

    // A body the list has: it shows, with the engine; its wheel set list still lacks level 3.
    MergableObject* body = PlacePart(BODY, 2, {1.0f, 0.0f, 0.0f});
    ASSERT_NE(body, nullptr);
    DragPartToCar(*body, BODY);
    EXPECT_EQ(Car.Shown(), "Body02||Engine01");
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, std::string(ModelActivator::NO_MODEL_FOR_LEVEL_ERROR) + "3"));
    ExpectGhostsPlacedOn(2);  // the wheel ghosts stand at the first wheel set's wheels
    for (const std::string& e : Logs().Texts(Engine::LogLevel::Error)) {
        EXPECT_TRUE(e.rfind(ModelActivator::NO_MODEL_FOR_LEVEL_ERROR, 0) == 0 || e == CarGhostPartSetter::NO_BODY_MODEL_ERROR)
            << e;
    }
}

TEST_F(CarDisplayPlay, ASavedLevelAboveTheLibraryShowsWhatTheSlotHolds) {
    TestSupport::GarageOptions options = DisplayOptions();
    options.SlotsStartFilled = true;
    MakeAssets(options);
    SaveSlot(BODY, 9);
    SaveSlot(WHEEL, 7);
    LoadCar();
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Warning,
                           std::string(PhysicsMergeSystem::StatHolder::UNKNOWN_LEVEL_WARNING) + "Body_Level_"));
    EXPECT_EQ(G.Slot(BODY)->CurrentObject()->GetLevel(), 1);
    EXPECT_EQ(Car.Shown(), "Body01|Wheels01x4|Engine01");
    EXPECT_EQ(Car.ShownGhosts(), "wheels 0");
}

TEST_F(CarDisplayPlay, MissingGhostRenderersAreLoggedAndTheOtherGhostsStillFollowTheSlots) {
    ErrorsExpected = true;
    MakeAssets(DisplayOptions());
    SaveSlot(BODY, 1);
    SaveSlot(WHEEL, 1);
    SaveSlot(ENGINE, 1);
    LoadCar();
    App().Destroy(Car.Ghosts->GhostWheels[2].Get());
    App().Destroy(Car.Ghosts->GhostEngine.Get());
    RunFrames(1);

    G.Slot(WHEEL)->RemoveObject();
    G.Slot(ENGINE)->RemoveObject();
    EXPECT_EQ(Car.ShownGhosts(), "wheels 3");
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CarGhostPartSetter::NO_GHOST_WHEEL_ERROR));
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CarGhostPartSetter::NO_GHOST_ENGINE_ERROR));
    EXPECT_EQ(Car.Shown(), "Body01||");
}

}  // namespace
}  // namespace GarageTest
