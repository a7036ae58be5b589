// The power bars follow the car's stats: the three ratios and the bars'
// fills, as the player fills and empties the car's slots.
#include "Scripts/UI/CarPowerUI.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Scripts/UI/GaragePanelFixture.h"

namespace GarageTest {
namespace {

using CarSystem::CarStat;
using UI::CarPowerUI;

class CarPower : public GaragePanelFixture {
protected:
    CarStat Ratios() const {
        // The order is speed, weight, acceleration, as in BarFills and Expected. Swapping two
        // entries would compare the wrong stats.
        return {Assets.SpeedRatio->Value(), Assets.WeightRatio->Value(), Assets.AccelerationRatio->Value()};
    }
    // What the bars show: each fill's width as a fraction of its background.
    CarStat BarFills() const {
        // Reads the fill's width setting as a fraction, so it can be compared directly with a
        // ratio between 0 and 1.
        auto width = [](const Vostrel::Scripts::UI::VostrelProgressBar* bar) {
            return bar->Fill->Size().X.Fraction();
        };
        return {width(P.SpeedBar), width(P.WeightBar), width(P.AccelerationBar)};
    }
    // Allows a small rounding difference for each stat, and `where` tells which stage of the test
    // failed.
    static void ExpectNear(const CarStat& actual, const CarStat& expected, const std::string& where) {
        EXPECT_NEAR(actual.TopSpeed, expected.TopSpeed, 1e-5f) << where;
        EXPECT_NEAR(actual.Weight, expected.Weight, 1e-5f) << where;
        EXPECT_NEAR(actual.SpeedIncreaseAcceleration, expected.SpeedIncreaseAcceleration, 1e-5f) << where;
    }
    // The panel's ratios for given stats, against the panel's maxima.
    static CarStat Expected(float speed, float weight, float acceleration) {
        // With maxima of 30, 20 and 4, the empty car's 9.8, 2 and 0.5 become about 0.327, 0.1 and
        // 0.125.
        const CarStat& m = TestSupport::PANEL_MAX_STATS;
        return {speed / m.TopSpeed, weight / m.Weight, acceleration / m.SpeedIncreaseAcceleration};
    }
};

// Base stats (10, 2, 0.5); each part adds its level to speed and weight and 1
// to acceleration; speed loses 0.1 per unit of weight.
TEST_F(CarPower, BarsFollowTheSlotsAsPartsGoInAndComeOut) {
    LoadPanelGarage();
    std::vector<std::string> writes;
    // Subscribed after loading, so only later writes are recorded. `ratio` is captured by value
    // because the loop variable changes with each pass.
    for (auto* ratio : {Assets.SpeedRatio, Assets.WeightRatio, Assets.AccelerationRatio}) {
        ratio->OnValueChanged.Add([&writes, ratio] { writes.push_back(ratio->Name()); });
    }
    // Speed is the base 10 less 0.1 times the weight of 2, which gives 9.8.
    ExpectNear(Ratios(), Expected(9.8f, 2.0f, 0.5f), "empty car");
    ExpectNear(BarFills(), Ratios(), "empty car, bars");

    MergableObject* wheel = PlacePart(WHEEL, 1, {-1.0f, 0, 0});
    DragPartToCar(*wheel, WHEEL);
    // The level 1 wheel raises weight to 3 and acceleration to 1.5; speed is 10 + 1 - 0.3 = 10.7.
    ExpectNear(Ratios(), Expected(10.7f, 3.0f, 1.5f), "wheel 1");
    // Dropping one part must write each ratio exactly once and in this order.
    EXPECT_EQ(writes, (std::vector<std::string>{"SpeedRatio", "WeightRatio", "AccelerationRatio"}));

    MergableObject* body = PlacePart(BODY, 2, {1.0f, 0, 0});
    DragPartToCar(*body, BODY);
    // The level 2 body brings weight to 5, so speed is 10 + 3 - 0.5 = 12.5.
    ExpectNear(Ratios(), Expected(12.5f, 5.0f, 2.5f), "wheel 1, body 2");
    ExpectNear(BarFills(), Ratios(), "wheel 1, body 2, bars");

    RunSeconds(0.5f);
    // Pressing on the part is enough to take it out of the slot. The ratios are checked before the
    // release: 10 + 2 - 0.4 = 11.6 with only the body left.
    Pointer->Press(TestSupport::CarModelTop(Options, WHEEL));
    ExpectNear(Ratios(), Expected(11.6f, 4.0f, 1.5f), "wheel taken out");
    ExpectNear(BarFills(), Ratios(), "wheel taken out, bars");
    Pointer->Release();
}

TEST_F(CarPower, ARestoredCarShowsItsPowerAfterTheFirstFrame) {
    // The three saves must exist before the scene loads. Levels 3, 2 and 1 add 6 to speed and
    // weight and 3 to acceleration, so weight is 8, acceleration 3.5 and speed 16 - 0.8 = 15.2.
    WriteFile("Body_Level_", Bom("{\"Category\":\"Body\",\"Level\":3}"));
    WriteFile("Wheel_Level_", Bom("{\"Category\":\"Wheel\",\"Level\":2}"));
    WriteFile("Engine_Level_", Bom("{\"Category\":\"Engine\",\"Level\":1}"));
    // The ratio is still 0 before the first frame, so the restored values can't have come from
    // loading alone.
    LoadPanelGarage({}, [&] { EXPECT_EQ(Assets.WeightRatio->Value(), 0.0f); });
    // Computed at the end of the first frame.
    ExpectNear(Ratios(), Expected(10.0f + 6.0f - 0.8f, 8.0f, 3.5f), "restored car");
    ExpectNear(BarFills(), Ratios(), "restored car, bars");
}

// The ratio of each stat to its full-scale value, against different maxima,
// on the empty car (stats 9.8, 2, 0.5).
struct RatioCase {
    std::string Name;
    // The full-scale values put into the car's stats before the first frame computes the ratios.
    CarStat Max;
    CarStat Ratios;
};
void PrintTo(const RatioCase& c, std::ostream* os) { *os << c.Name; }

class CarPowerRatios : public CarPower, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(CarPowerRatios, EachRatioIsTheStatOverItsMaximumWithin0To1) {
    LoadPanelGarage({}, [&] { Assets.CarStats->MaxValues = GetParam().Max; });
    ExpectNear(Ratios(), GetParam().Ratios, GetParam().Name);
}

// Within gives 9.8 / 19.6 = 0.5, 2 / 8 = 0.25 and 0.5 / 1 = 0.5. A zero maximum must give 0
// instead of a division by zero, 9.8 / 5 = 1.96 is cut to 1, and a negative quotient is raised to
// 0. Mixed shows that each stat is limited on its own, with 2 / 2 landing exactly on 1.
INSTANTIATE_TEST_SUITE_P(
    Maxima, CarPowerRatios,
    ::testing::Values(RatioCase{"Within", {19.6f, 8.0f, 1.0f}, {0.5f, 0.25f, 0.5f}},
                      RatioCase{"ZeroMaximum", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                      RatioCase{"AboveMaximum", {5.0f, 1.0f, 0.25f}, {1.0f, 1.0f, 1.0f}},
                      RatioCase{"NegativeQuotient", {-10.0f, -1.0f, -4.0f}, {0.0f, 0.0f, 0.0f}},
                      RatioCase{"Mixed", {0.0f, 2.0f, -1.0f}, {0.0f, 1.0f, 0.0f}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CarPower, DisabledAndEnabledAgainItNoLongerFollowsTheSlots) {
    LoadPanelGarage();
    const CarStat before = Ratios();
    P.Power->SetEnabled(false);
    // Enabling again does not bring back the link to the slots; the test pins this down as the
    // expected behaviour.
    P.Power->SetEnabled(true);
    MergableObject* body = PlacePart(BODY, 3, {0, 0, 0});
    DragPartToCar(*body, BODY);
    // Makes sure that the part really went in, so unchanged ratios can't come from a failed drop.
    ASSERT_EQ(G.Slot(BODY)->CurrentObject(), body);
    ExpectNear(Ratios(), before, "after the drop");
}

// Missing pieces are logged once and skipped; the garage goes on.
struct MissingCase {
    std::string Name;
    // Removes one piece from the component after the creation handlers and before the first frame.
    std::function<void(CarPowerUI&)> Break;
    // The complete list of errors expected by the end of the test, in order.
    std::vector<std::string> Errors;
    // Ratios after the first frame, and after a wheel of level 1 went in.
    CarStat AtStart;
    CarStat AfterWheel;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.Name; }

class CarPowerMissing : public CarPower, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(CarPowerMissing, IsLoggedAndSkipped) {
    ErrorsExpected = true;
    const MissingCase& c = GetParam();
    LoadPanelGarage({}, [&] { c.Break(*P.Power); });
    // A further frame, and the drop below, give the component a chance to log the same problem
    // again; the final comparison allows no repeats.
    RunFrames(1);
    ExpectNear(Ratios(), c.AtStart, c.Name + ", at start");
    MergableObject* wheel = PlacePart(WHEEL, 1, {0, 0, 0});
    DragPartToCar(*wheel, WHEEL);
    ASSERT_EQ(G.Slot(WHEEL)->CurrentObject(), wheel);
    ExpectNear(Ratios(), c.AfterWheel, c.Name + ", after the wheel");
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), c.Errors);
}

// The stats of the empty car and of the car with a level 1 wheel, over the panel's maxima of 30,
// 20 and 4.
const CarStat EMPTY{9.8f / 30.0f, 2.0f / 20.0f, 0.5f / 4.0f};
const CarStat WHEEL1{10.7f / 30.0f, 3.0f / 20.0f, 1.5f / 4.0f};

// Without car data no ratio is computed. Without a slot list, or with a list asset that holds
// none, the base stats still show but the wheel adds nothing. Without the speed ratio, that value
// stays 0 while the other two follow the wheel, and the error names the missing field.
INSTANTIATE_TEST_SUITE_P(
    Pieces, CarPowerMissing,
    ::testing::Values(
        MissingCase{"NoCarData", [](CarPowerUI& p) { p.CarData = {}; }, {CarPowerUI::NO_CAR_DATA_ERROR}, {}, {}},
        MissingCase{"NoSlotList", [](CarPowerUI& p) { p.Holders = {}; }, {CarPowerUI::NO_HOLDERS_ERROR}, EMPTY, EMPTY},
        MissingCase{"SlotListWithoutList",
                    [](CarPowerUI& p) {
                        p.Holders = Engine::Application::Current().Assets().Create<CustomRefValue::StatHolderListRef>(
                            "EmptySlots");
                    },
                    {CarPowerUI::NO_HOLDERS_ERROR},
                    EMPTY,
                    EMPTY},
        MissingCase{"NoSpeedRatio",
                    [](CarPowerUI& p) { p.SpeedRatio = {}; },
                    {std::string(CarPowerUI::NO_RATIO_ERROR) + "SpeedRatio"},
                    {0.0f, EMPTY.Weight, EMPTY.SpeedIncreaseAcceleration},
                    {0.0f, WHEEL1.Weight, WHEEL1.SpeedIncreaseAcceleration}}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace GarageTest
