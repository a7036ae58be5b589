// The race button opens when every car slot holds a part, or when neither the
// money nor the table can fill the car any more; played with a finger on the
// garage with its car panel.
#include "Scripts/Utilities/RaceButtonController.h"

#include <string>
#include <vector>

#include "Scripts/UI/GaragePanelFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace GarageTest {
namespace {

using Utilities::RaceButtonController;

class RaceButton : public GaragePanelFixture {};

TEST_F(RaceButton, WithMoneyToBuyItOpensExactlyWhenTheLastSlotIsFilledAndClosesWhenAPartIsTakenOut) {
    LoadPanelGarage({}, [] { Vostrel::Scripts::Manager::BalanceManager::SetBalance(1000); });
    EXPECT_FALSE(RaceButtonOpen());
    TapRaceButton();
    EXPECT_EQ(EventCount("OnRaceButtonClicked"), 0);

    // A bought part, whatever the spawner gives, goes into its slot.
    G.Buyer->AttemptToBuy();
    RunFrames(60);
    const auto bought = TestSupport::TableParts(Assets);
    ASSERT_EQ(bought.size(), 1u);
    const MergableObjectCategory first = bought[0]->GetCategory();
    DragPartToCar(*bought[0], first);
    ASSERT_EQ(G.Slot(first)->CurrentObject(), bought[0]);
    EXPECT_FALSE(RaceButtonOpen());

    // The other two: one merged from two on the table first.
    std::vector<MergableObjectCategory> rest;
    for (MergableObjectCategory c : {BODY, WHEEL, ENGINE}) {
        if (c != first) rest.push_back(c);
    }
    MergableObject* a = PlacePart(rest[0], 1, {-1.0f, 0, 0});
    MergableObject* b = PlacePart(rest[0], 1, {1.0f, 0, 0});
    ASSERT_TRUE(a && b);
    DragPartTo(*a, b->GetTransform().Position());
    RunSeconds(Options.MergeDelay + 0.5f);
    const auto merged = TestSupport::TableParts(Assets);
    ASSERT_EQ(merged.size(), 1u);
    ASSERT_EQ(merged[0]->GetLevel(), 2);
    DragPartToCar(*merged[0], rest[0]);
    ASSERT_EQ(G.Slot(rest[0])->CurrentObject(), merged[0]);
    EXPECT_FALSE(RaceButtonOpen());

    MergableObject* last = PlacePart(rest[1], 1, {0, 0, 0});
    ASSERT_TRUE(last);
    std::vector<bool> openAtChange;
    G.Slot(rest[1])->OnObjectChanged.Add([&] { openAtChange.push_back(RaceButtonOpen()); });
    DragPartToCar(*last, rest[1]);
    ASSERT_EQ(G.Slot(rest[1])->CurrentObject(), last);
    EXPECT_EQ(openAtChange, std::vector<bool>{true});
    EXPECT_TRUE(RaceButtonOpen());
    TapRaceButton();
    EXPECT_EQ(EventCount("OnRaceButtonClicked"), 1);

    // Taken out of the car onto the table: closed again.
    RunSeconds(0.5f);
    Pointer->Press(TestSupport::CarModelTop(Options, rest[1]));
    EXPECT_FALSE(RaceButtonOpen());
    Pointer->MoveTo(TestSupport::PointerPointForHeldPart({-1.0f, 0.5f, -1.0f}), 12);
    Pointer->Hold(40);
    Pointer->Release();
    RunFrames(30);
    EXPECT_EQ(G.Slot(rest[1])->CurrentObject(), nullptr);
    EXPECT_FALSE(RaceButtonOpen());
    TapRaceButton();
    EXPECT_EQ(EventCount("OnRaceButtonClicked"), 1);
}

// A garage whose three slots come back full opens the button at once; taking
// any one part out closes it.
class RaceButtonFromFullCar : public RaceButton, public ::testing::WithParamInterface<MergableObjectCategory> {};

TEST_P(RaceButtonFromFullCar, IsOpenAtStartAndClosesWhenThatPartIsPickedUp) {
    TestSupport::GarageOptions options;
    options.SlotsStartFilled = true;
    LoadPanelGarage(options);
    EXPECT_TRUE(RaceButtonOpen());

    Pointer->Press(TestSupport::CarModelTop(Options, GetParam()));
    EXPECT_EQ(G.Slot(GetParam())->CurrentObject(), nullptr);
    EXPECT_FALSE(RaceButtonOpen());
    Pointer->Release();
}

INSTANTIATE_TEST_SUITE_P(Slots, RaceButtonFromFullCar, ::testing::Values(BODY, WHEEL, ENGINE),
                         [](const auto& info) { return std::string(PhysicsMergeSystem::CategoryName(info.param)); });

// Without the money for a part the button opens as soon as the table cannot
// fill the car's empty slots, and follows the table, the balance and the
// merge tutorial as they change.
TEST_F(RaceButton, WithoutMoneyItOpensWhileTheTableCannotCompleteTheCar) {
    using Vostrel::Scripts::Manager::BalanceManager;
    LoadPanelGarage();
    ASSERT_EQ(BalanceManager::CurrentBalance(), 0);
    ASSERT_EQ(G.Buyer->GetCost(), 100);
    EXPECT_TRUE(RaceButtonOpen()) << "an empty car, an empty table, no money";

    MergableObject* body = PlacePart(BODY, 1, {-1.0f, 0, 0});
    MergableObject* wheel = PlacePart(WHEEL, 2, {0, 0, 0});
    EXPECT_TRUE(RaceButtonOpen()) << "nothing for the engine slot";
    MergableObject* engine = PlacePart(ENGINE, 1, {1.0f, 0, 0});
    EXPECT_FALSE(RaceButtonOpen()) << "the table completes the car";

    DragPartToCar(*body, BODY);
    DragPartToCar(*wheel, WHEEL);
    EXPECT_FALSE(RaceButtonOpen());
    // The engine taken off the table (a merge elsewhere, say): the car cannot be completed.
    Assets.TableList->RemoveFromList(engine);
    EXPECT_TRUE(RaceButtonOpen());
    // Money for a part: buy first.
    BalanceManager::AddToBalance(100);
    EXPECT_FALSE(RaceButtonOpen());
    BalanceManager::AddToBalance(-1);
    EXPECT_TRUE(RaceButtonOpen());
    // The merge tutorial leads to the slots by itself.
    Assets.IsMergeTutorialActive->SetValue(true);
    EXPECT_FALSE(RaceButtonOpen());
    Assets.IsMergeTutorialActive->SetValue(false);
    EXPECT_TRUE(RaceButtonOpen());
    TapRaceButton();
    EXPECT_EQ(EventCount("OnRaceButtonClicked"), 1);
}

TEST_F(RaceButton, ASlotEntryThatIsGoneIsLoggedOnceAndSkipped) {
    ErrorsExpected = true;
    LoadPanelGarage();
    // A second controller on the same button, following the body slot and an empty entry.
    Engine::SceneObject* object = App().CreateObject("ExtraRaceController");
    object->SetActive(false);
    auto* extra = object->AddComponent<RaceButtonController>();
    extra->Button = P.RaceButton;
    extra->Holders = {Engine::Handle<PhysicsMergeSystem::StatHolder>(), G.Slot(BODY)};
    object->SetActive(true);
    extra->SetEnabled(false);
    extra->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), std::vector<std::string>{RaceButtonController::MISSING_HOLDER_ERROR});
    EXPECT_FALSE(RaceButtonOpen());

    // The body slot alone decides for it.
    P.RaceController->SetEnabled(false);
    MergableObject* body = PlacePart(BODY, 1, {0, 0, 0});
    DragPartToCar(*body, BODY);
    EXPECT_TRUE(RaceButtonOpen());
}

TEST_F(RaceButton, WithoutAButtonItLogsOnceAndTheGarageGoesOn) {
    ErrorsExpected = true;
    LoadPanelGarage({}, [&] { P.RaceController->Button = {}; });
    MergableObject* body = PlacePart(BODY, 1, {0, 0, 0});
    DragPartToCar(*body, BODY);
    EXPECT_EQ(G.Slot(BODY)->CurrentObject(), body);
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), std::vector<std::string>{RaceButtonController::NO_BUTTON_ERROR});
    // The button keeps the state its scene data gave it.
    EXPECT_TRUE(RaceButtonOpen());
}

}  // namespace
}  // namespace GarageTest
