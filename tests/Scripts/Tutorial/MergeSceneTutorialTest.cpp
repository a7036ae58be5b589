// The garage's first-visit merge tutorial, played with a finger: the money
// for one part and a free wheel, the hand that shows the merge and then the
// way into the wheel slot, the files it leaves, and a tutorial that was left
// half-way and starts again.
#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Transform.h"
#include "Engine/Pool/ObjectPool.h"
#include "Scripts/PhysicsMergeSystem/GarageFixture.h"
#include "Support/GarageTutorial.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/UI/Buyer.h"

namespace GarageTest {
namespace {

using Engine::Vector3;
using Tutorial::MergeSceneTutorial;
using Vostrel::Scripts::Manager::BalanceManager;
using Contents = std::vector<std::pair<std::string, int>>;

float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float lengthSquared = Vector3::Dot(ab, ab);
    const float t = lengthSquared > 0.0f ? std::clamp(Vector3::Dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Magnitude();
}

class MergeTutorialTest : public GarageFixture {
protected:
    // A garage with the tutorial (the car's slots start with level-1 parts
    // unless told otherwise); one frame runs, at whose end the tutorial starts.
    void LoadTutorialGarage(bool slotsFilled = true,
                            const std::function<void(TestSupport::GarageTutorialAssets&)>& configure = {}) {
        TestSupport::GarageOptions options;
        options.WithTutorial = true;
        options.SlotsStartFilled = slotsFilled;
        MakeAssets(options);
        if (configure) configure(Assets.Tutorial);
        LoadMadeGarage();
        T = TestSupport::FindGarageTutorial(App());
    }

    MergeSceneTutorial* Tutorial() const { return T.Tutorial; }
    Engine::SceneObject* Hand() const { return T.Hand.Get(); }
    bool HandShown() const { return Hand() && Hand()->ActiveSelf(); }

    // The buy button's click, then the time the hand takes to come on.
    void BuyAndWaitForTheHand() {
        G.Buyer->AttemptToBuy();
        RunSeconds(MergeSceneTutorial::HAND_SHOW_DELAY);
        RunFrames(2);
    }

    // The two wheels of the tutorial, settled; the hand sweeps between them.
    std::vector<MergableObject*> PlayToTheHand() {
        RunFrames(40);
        BuyAndWaitForTheHand();
        RunSeconds(1.3f);  // the first sweep started while the bought wheel was still falling
        return TestSupport::TableParts(Assets);
    }

    // The second wheel dragged onto the first; the merged wheel, settled.
    MergableObject* MergeTheWheels(const std::vector<MergableObject*>& wheels) {
        DragPartTo(*wheels[1], wheels[0]->GetTransform().Position());
        RunSeconds(Options.MergeDelay + 2 * FRAME);
        const auto parts = TestSupport::TableParts(Assets);
        RunSeconds(1.3f);
        return parts.empty() ? nullptr : parts.back();
    }

    Engine::Transform& WheelSlotLabel() const { return G.Slot(WHEEL)->StatNameLabel->GetTransform(); }

    // Over two seconds of frames the hand is shown in every frame, stays on
    // the line from `from` to `to` (each raised by the hand's offset) and
    // reaches both ends.
    void ExpectHandSweeps(const Engine::Transform& from, const Engine::Transform& to) {
        const Vector3 a = from.Position() + MergeSceneTutorial::HandOffset();
        const Vector3 b = to.Position() + MergeSceneTutorial::HandOffset();
        // One frame's step of the sweep: the frame that places the hand at the start also moves it once.
        const float step = (b - a).Magnitude() / 60.0f * 1.5f + 1e-3f;
        float nearestA = std::numeric_limits<float>::max();
        float nearestB = nearestA;
        for (int i = 0; i < 130; ++i) {
            RunFrames(1);
            ASSERT_TRUE(HandShown()) << "frame " << i;
            const Vector3 p = Hand()->GetTransform().Position();
            ASSERT_LT(DistanceToSegment(p, a, b), 1e-3f) << "frame " << i;
            nearestA = std::min(nearestA, (p - a).Magnitude());
            nearestB = std::min(nearestB, (p - b).Magnitude());
        }
        EXPECT_LT(nearestA, step);
        EXPECT_LT(nearestB, 1e-3f);
    }

    bool HandStaysHidden(int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            if (HandShown()) return false;
        }
        return true;
    }

    // The player quits the game (the balance is saved then) and starts it again.
    void QuitAndRestart() {
        App().Quit();
        RestartApp();
    }

    // A press and a release at a point of the table where nothing lies.
    void PressOnTheTable() { Pointer->Press({1.8f, 0.0f, -1.8f}); }

    TestSupport::GarageTutorial T;
};

TEST_F(MergeTutorialTest, AFirstVisitPlaysTheMergeTutorialToItsEnd) {
    LoadTutorialGarage();

    // The end of the first frame: money for one part, level 2 saved, a free wheel.
    EXPECT_TRUE(Assets.IsMergeTutorialActive->Value());
    EXPECT_EQ(G.Buyer->GetCost(), 100);
    EXPECT_EQ(BalanceManager::CurrentBalance(), 100);
    EXPECT_EQ(Assets.Tutorial.CurrentLevel->Value(), 2);
    EXPECT_EQ(FileBytes("CurrentLevel"), Bom("2"));
    ASSERT_EQ(TestSupport::TableContents(Assets), (Contents{{"Wheel", 1}}));
    MergableObject* first = TestSupport::TableParts(Assets)[0];
    EXPECT_EQ(first->GetTransform().Position().x, 0.0f);
    EXPECT_FALSE(first->CanDrag());
    EXPECT_FALSE(HandShown());
    RunFrames(40);

    // Before the hand shows, the free wheel cannot be picked up.
    Pointer->Press(TestSupport::PartTop(*first, Options));
    EXPECT_FALSE(first->IsDragging());
    EXPECT_FALSE(Assets.IsHoldingMergable->Value());
    Pointer->Release();

    // The second part is bought with exactly that money; the hand comes 0.2 s later.
    G.Buyer->AttemptToBuy();
    EXPECT_EQ(BalanceManager::CurrentBalance(), 0);
    ASSERT_EQ(TestSupport::TableContents(Assets), (Contents{{"Wheel", 1}, {"Wheel", 1}}));
    MergableObject* second = TestSupport::TableParts(Assets)[1];
    EXPECT_EQ(second->GetTransform().Position().x, -0.45f);
    RunSeconds(MergeSceneTutorial::HAND_SHOW_DELAY - 2 * FRAME);
    EXPECT_FALSE(HandShown());
    RunFrames(3);
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(first->CanDrag());
    EXPECT_TRUE(second->CanDrag());

    // The hand sweeps from the first wheel to the second.
    RunSeconds(1.3f);
    ExpectHandSweeps(first->GetTransform(), second->GetTransform());

    // Holding the finger down hides the hand; letting go shows it again, still sweeping.
    PressOnTheTable();
    EXPECT_FALSE(HandShown());
    Pointer->Hold(20);
    EXPECT_FALSE(HandShown());
    Pointer->Release();
    const Vector3 before = Hand()->GetTransform().Position();
    RunFrames(1);
    EXPECT_TRUE(HandShown());
    EXPECT_FALSE(Vector3::ApproxEqual(Hand()->GetTransform().Position(), before, 1e-5f));

    // The merge: the hand now sweeps from the merged wheel to the wheel slot,
    // not from the level-1 wheel that sits in the slot.
    MergableObject* merged = MergeTheWheels({first, second});
    ASSERT_EQ(TestSupport::TableContents(Assets), (Contents{{"Wheel", 2}}));
    ASSERT_NE(merged, nullptr);
    MergableObject* slotWheel = G.Slot(WHEEL)->CurrentObject();
    ASSERT_NE(slotWheel, nullptr);
    EXPECT_EQ(Tutorial()->Target(0), &merged->GetTransform());
    EXPECT_EQ(Tutorial()->Target(1), &WheelSlotLabel());
    EXPECT_TRUE(merged->CanDrag());
    ExpectHandSweeps(merged->GetTransform(), WheelSlotLabel());

    // Into the wheel slot: the slot's old wheel goes to the table, the hand goes off for good.
    DragPartToCar(*merged, WHEEL);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), merged);
    EXPECT_EQ(FileBytes("Wheel_Level_"), Bom("{\"Category\":\"Wheel\",\"Level\":2}"));
    EXPECT_FALSE(merged->CanDrag());
    EXPECT_FALSE(Tutorial()->IsHandActive());
    EXPECT_TRUE(HandStaysHidden(120));
    EXPECT_EQ(TestSupport::TableContents(Assets), (Contents{{"Wheel", 1}}));

    // Nothing comes out of the car while the tutorial runs.
    Pointer->Tap(TestSupport::CarModelTop(Options, WHEEL));
    Pointer->Tap(TestSupport::CarModelTop(Options, BODY));
    RunFrames(30);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), merged);
    EXPECT_NE(G.Slot(BODY)->CurrentObject(), nullptr);
    EXPECT_FALSE(Assets.IsHoldingMergable->Value());
    // The table is saved while the tutorial runs, as at any other time.
    EXPECT_EQ(FileBytes("MergeAreaObjList"), Bom("[{\"Category\":\"Wheel\",\"Level\":1}]"));

    // The race button ends the tutorial: the flag and the table are saved.
    Assets.Tutorial.TutorialDone->Raise();
    EXPECT_FALSE(Assets.IsMergeTutorialActive->Value());
    EXPECT_EQ(FileBytes("IsMergeSceneTutorialComplete"), Bom("true"));
    EXPECT_EQ(FileBytes("MergeAreaObjList"), Bom("[{\"Category\":\"Wheel\",\"Level\":1}]"));

    // Quitting saves the balance.
    QuitAndRestart();
    EXPECT_EQ(FileBytes("Balance_Money"), Bom("0"));
    EXPECT_EQ(FileBytes("CurrentLevel"), Bom("2"));
    EXPECT_EQ(FileBytes("BuyObjectCostData"), Bom("2"));

    // The next visit: the tutorial removes itself and leaves balance, level and table alone.
    LoadTutorialGarage();
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_FALSE(Assets.IsMergeTutorialActive->Value());
    EXPECT_EQ(BalanceManager::CurrentBalance(), 0);
    EXPECT_EQ(Assets.Tutorial.CurrentLevel->Value(), 2);
    EXPECT_EQ(TestSupport::TableContents(Assets), (Contents{{"Wheel", 1}}));
    EXPECT_TRUE(TestSupport::TableParts(Assets)[0]->CanDrag());
    RunFrames(60);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(FileBytes("CurrentLevel"), Bom("2"));
    EXPECT_EQ(FileBytes("MergeAreaObjList"), Bom("[{\"Category\":\"Wheel\",\"Level\":1}]"));
}

TEST_F(MergeTutorialTest, APartDroppedIntoASlotBeforeTheMergeLeavesTheHandRunning) {
    LoadTutorialGarage(false);
    const auto wheels = PlayToTheHand();
    ASSERT_EQ(wheels.size(), 2u);
    DragPartToCar(*wheels[1], WHEEL);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), wheels[1]);
    EXPECT_TRUE(Tutorial()->IsHandActive());
    RunFrames(1);
    EXPECT_TRUE(HandShown());
}

// The game ends the tutorial with the first part put into a slot, merged or
// not: the hand goes away with it.
TEST_F(MergeTutorialTest, CompletingTheTutorialPutsARunningHandAway) {
    LoadTutorialGarage(false);
    const auto wheels = PlayToTheHand();
    ASSERT_EQ(wheels.size(), 2u);
    DragPartToCar(*wheels[1], WHEEL);
    ASSERT_TRUE(Tutorial()->IsHandActive());

    Assets.Tutorial.TutorialDone->Raise();
    EXPECT_FALSE(Tutorial()->IsHandActive());
    EXPECT_TRUE(HandStaysHidden(150));
}

// The wheel the tutorial kept in its slot is the player's again once the
// tutorial is over: taken out onto the table, a finger picks it up.
TEST_F(MergeTutorialTest, TheWheelKeptInItsSlotCanBePickedUpAfterTheTutorial) {
    LoadTutorialGarage(false);
    MergableObject* merged = MergeTheWheels(PlayToTheHand());
    ASSERT_NE(merged, nullptr);
    DragPartToCar(*merged, WHEEL);
    ASSERT_EQ(G.Slot(WHEEL)->CurrentObject(), merged);
    EXPECT_FALSE(merged->CanDrag());
    Assets.Tutorial.TutorialDone->Raise();
    RunSeconds(0.5f);

    // A tap on the car's wheel takes it out; it goes back onto the table.
    Pointer->Drag(TestSupport::CarModelTop(Options, WHEEL), TestSupport::PointerPointForHeldPart({1.0f, 0.5f, -1.0f}));
    RunSeconds(1.0f);
    ASSERT_EQ(G.Slot(WHEEL)->CurrentObject(), nullptr);
    ASSERT_EQ(TestSupport::TableParts(Assets), std::vector<MergableObject*>{merged});

    Pointer->Press(TestSupport::PartTop(*merged, Options));
    Pointer->Hold(30);
    EXPECT_TRUE(merged->IsDragging());
    Pointer->Release();
}

// What the tutorial finds at the first visit: the level and the money the
// player already has are kept, with a level manager in the garage or without.
struct FirstVisitCase {
    const char* Name;
    bool WithLevelManager;
    int SavedLevel;    // 0: none saved
    int SavedBalance;  // -1: none saved
    int ExpectedLevel;
    int ExpectedBalance;
};
void PrintTo(const FirstVisitCase& c, std::ostream* os) { *os << c.Name; }

class FirstVisit : public MergeTutorialTest, public ::testing::WithParamInterface<FirstVisitCase> {};

TEST_P(FirstVisit, KeepsTheLevelAndTheMoneyThePlayerHas) {
    const FirstVisitCase& c = GetParam();
    if (c.SavedLevel > 0) Engine::Saves().SaveInt("CurrentLevel", c.SavedLevel);
    if (c.SavedBalance >= 0) Engine::Saves().SaveInt("Balance_Money", c.SavedBalance);
    LoadTutorialGarage(true, [&](TestSupport::GarageTutorialAssets& t) { t.WithLevelManager = c.WithLevelManager; });

    EXPECT_EQ(Assets.Tutorial.CurrentLevel->Value(), c.ExpectedLevel);
    EXPECT_EQ(FileBytes("CurrentLevel"), Bom(std::to_string(c.ExpectedLevel)));
    EXPECT_EQ(BalanceManager::CurrentBalance(), c.ExpectedBalance);
    // The step goes on: the free wheel is spawned.
    EXPECT_EQ(TestSupport::TableContents(Assets), (Contents{{"Wheel", 1}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstVisit,
    ::testing::Values(FirstVisitCase{"NewPlayer", true, 0, -1, 2, 100},
                      FirstVisitCase{"NewPlayerWithoutLevelManager", false, 0, -1, 2, 100},
                      FirstVisitCase{"AfterTheRaceTutorial", true, 3, 350, 3, 350},
                      FirstVisitCase{"AfterTheRaceTutorialWithoutLevelManager", false, 4, 420, 4, 420},
                      FirstVisitCase{"LessMoneyThanOnePart", true, 1, 40, 2, 100}),
    [](const auto& info) { return std::string(info.param.Name); });

// A tutorial left half-way (the game quit), maybe a race in between, then
// the garage again: the tutorial starts over, nothing the player had is lost
// and nothing is given twice (the free wheel and the parts paid for lie on the
// table; a merged wheel takes the tutorial on at its drop), and it runs to its end.
enum class LeftAt { AfterBuying, AfterMerging, AfterPlacing };

struct InterruptedCase {
    const char* Name;
    LeftAt Stage;
    int RaceLevel;    // 0: no race in between
    int RaceBalance;  // the balance after that race
    int ExpectedLevel;
    int ExpectedBalance;
    Contents ExpectedTable;  // after the restart
    enum { ShowsThePair, BuysThenShowsThePair, ShowsTheDrop } Then;
};
void PrintTo(const InterruptedCase& c, std::ostream* os) { *os << c.Name; }

class InterruptedTutorial : public MergeTutorialTest, public ::testing::WithParamInterface<InterruptedCase> {};

TEST_P(InterruptedTutorial, StartsAgainKeepingLevelBalanceAndPartsAndRunsToItsEnd) {
    const InterruptedCase& c = GetParam();
    LoadTutorialGarage();
    const auto wheels = PlayToTheHand();
    ASSERT_EQ(wheels.size(), 2u);
    if (c.Stage != LeftAt::AfterBuying) {
        MergableObject* merged = MergeTheWheels(wheels);
        ASSERT_NE(merged, nullptr);
        if (c.Stage == LeftAt::AfterPlacing) DragPartToCar(*merged, WHEEL);
    }
    const std::string wheelSlot = FileBytes("Wheel_Level_");

    QuitAndRestart();
    EXPECT_EQ(FileBytes("Balance_Money"), Bom("0"));
    if (c.RaceLevel > 0) {
        Engine::Saves().SaveInt("CurrentLevel", c.RaceLevel);
        Engine::Saves().SaveInt("Balance_Money", c.RaceBalance);
    }

    LoadTutorialGarage();
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_TRUE(Assets.IsMergeTutorialActive->Value());
    EXPECT_EQ(Assets.Tutorial.CurrentLevel->Value(), c.ExpectedLevel);
    EXPECT_EQ(FileBytes("CurrentLevel"), Bom(std::to_string(c.ExpectedLevel)));
    EXPECT_EQ(BalanceManager::CurrentBalance(), c.ExpectedBalance);
    EXPECT_EQ(FileBytes("Wheel_Level_"), wheelSlot);
    EXPECT_EQ(TestSupport::TableContents(Assets), c.ExpectedTable);

    RunFrames(40);
    const int price = G.Buyer->GetCost();
    EXPECT_EQ(price, 150);
    if (c.Then == InterruptedCase::ShowsTheDrop) {
        // The merge was made: the hand sweeps from the merged wheel to its slot.
        RunSeconds(1.0f);
        EXPECT_TRUE(HandShown());
        ASSERT_NE(Tutorial()->Target(0), nullptr);
        auto* merged = Tutorial()->Target(0)->Object().GetComponent<MergableObject>();
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->GetLevel(), 2);
        DragPartToCar(*merged, WHEEL);
        RunSeconds(Options.MergeDelay);
        EXPECT_FALSE(Tutorial()->IsHandActive());
        EXPECT_EQ(BalanceManager::CurrentBalance(), c.ExpectedBalance);
        Assets.Tutorial.TutorialDone->Raise();
        EXPECT_EQ(FileBytes("IsMergeSceneTutorialComplete"), Bom("true"));
        return;
    }
    // The tutorial plays on: the money buys the second part where the pair is
    // not kept already, and the hand shows a merge of two identical wheels.
    if (c.Then == InterruptedCase::BuysThenShowsThePair) {
        BuyAndWaitForTheHand();
        EXPECT_EQ(BalanceManager::CurrentBalance(), c.ExpectedBalance - price);
    } else {
        RunSeconds(MergeSceneTutorial::HAND_SHOW_DELAY);
        RunFrames(2);
        EXPECT_EQ(BalanceManager::CurrentBalance(), c.ExpectedBalance);
    }
    EXPECT_TRUE(HandShown());
    ASSERT_NE(Tutorial()->Target(0), nullptr);
    ASSERT_NE(Tutorial()->Target(1), nullptr);
    auto* from = Tutorial()->Target(0)->Object().GetComponent<MergableObject>();
    auto* to = Tutorial()->Target(1)->Object().GetComponent<MergableObject>();
    ASSERT_TRUE(from && to);
    EXPECT_TRUE(from->IsIdenticalTo(to));

    // The merge the hand shows, then into the wheel slot: the hand goes off.
    RunSeconds(1.0f);
    MergableObject* merged = MergeTheWheels({to, from});
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(Tutorial()->IsMerged());
    DragPartToCar(*merged, WHEEL);
    RunSeconds(Options.MergeDelay);
    EXPECT_FALSE(Tutorial()->IsHandActive());
    EXPECT_GE(Assets.SlotLevels.at(WHEEL)->Value(), 2);
    Assets.Tutorial.TutorialDone->Raise();
    EXPECT_EQ(FileBytes("IsMergeSceneTutorialComplete"), Bom("true"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptedTutorial,
    // The second purchase costs 150. The slot's level-1 wheel went to the table
    // when the merged one took its place. Kept level-1 wheels are not given again:
    // after buying, the pair is on the table and nothing is given or paid.
    ::testing::Values(InterruptedCase{"AfterBuying", LeftAt::AfterBuying, 0, 0, 2, 0,
                                      Contents{{"Wheel", 1}, {"Wheel", 1}}, InterruptedCase::ShowsThePair},
                      InterruptedCase{"AfterMergingThenARace", LeftAt::AfterMerging, 3, 80, 3, 80, Contents{{"Wheel", 2}},
                                      InterruptedCase::ShowsTheDrop},
                      InterruptedCase{"AfterPlacingThenARace", LeftAt::AfterPlacing, 4, 420, 4, 420,
                                      Contents{{"Wheel", 1}}, InterruptedCase::BuysThenShowsThePair}),
    [](const auto& info) { return std::string(info.param.Name); });

// The race tutorial paid 1420; three wheels bought in the merge tutorial, then
// a quit before any merge: the 450 paid come back as the three wheels.
TEST_F(MergeTutorialTest, PartsPaidForInTheTutorialSurviveAQuit) {
    Engine::Saves().SaveInt("Balance_Money", 1420);
    LoadTutorialGarage(false);
    RunFrames(40);
    for (int i = 0; i < 3; ++i) {
        G.Buyer->AttemptToBuy();
        RunSeconds(0.5f);
    }
    EXPECT_EQ(BalanceManager::CurrentBalance(), 1420 - 100 - 150 - 200);
    EXPECT_EQ(TestSupport::TableContents(Assets).size(), 4u);

    QuitAndRestart();
    LoadTutorialGarage(false);
    EXPECT_EQ(BalanceManager::CurrentBalance(), 970);
    // The free wheel and the three bought ones; the tutorial started over gives no second free wheel.
    EXPECT_EQ(TestSupport::TableContents(Assets), (Contents{{"Wheel", 1}, {"Wheel", 1}, {"Wheel", 1}, {"Wheel", 1}}));
    EXPECT_EQ(G.Buyer->GetCost(), 250);
}

// A tutorial started again after its merge gives no free wheel: the merged
// wheel is the only part on the table, the hand points it to its slot, and
// once the tutorial ends every part is the player's to pick up.
TEST_F(MergeTutorialTest, ATutorialStartedAgainAfterItsMergeGivesNoFreeWheelAndEndsAtTheDrop) {
    LoadTutorialGarage(false);
    MergeTheWheels(PlayToTheHand());
    QuitAndRestart();
    LoadTutorialGarage(false);
    RunFrames(40);
    ASSERT_EQ(TestSupport::TableContents(Assets), (Contents{{"Wheel", 2}}));
    MergableObject* kept = TestSupport::TableParts(Assets)[0];
    EXPECT_TRUE(kept->CanDrag());
    DragPartToCar(*kept, WHEEL);
    ASSERT_EQ(G.Slot(WHEEL)->CurrentObject(), kept);
    Assets.Tutorial.TutorialDone->Raise();
    RunSeconds(0.5f);
    EXPECT_FALSE(Assets.IsMergeTutorialActive->Value());
}

// The hand sweeps only between two live targets; otherwise it hides.
TEST_F(MergeTutorialTest, TheHandHidesWhenAWheelItPointsAtGoesBackToThePool) {
    LoadTutorialGarage();
    const auto wheels = PlayToTheHand();
    ASSERT_EQ(wheels.size(), 2u);
    ASSERT_TRUE(HandShown());
    Engine::ObjectPool::TakeBack(&wheels[1]->Object());
    RunFrames(1);
    EXPECT_FALSE(HandShown());
    const Vector3 at = Hand()->GetTransform().Position();
    EXPECT_TRUE(HandStaysHidden(90));
    EXPECT_TRUE(Vector3::ApproxEqual(Hand()->GetTransform().Position(), at, 1e-6f));
}

TEST_F(MergeTutorialTest, WithoutAWheelSlotAnchorTheHandHidesAfterTheMerge) {
    LoadTutorialGarage(true, [](TestSupport::GarageTutorialAssets& t) { t.WithWheelSlotAnchor = false; });
    const auto wheels = PlayToTheHand();
    ASSERT_EQ(wheels.size(), 2u);
    MergableObject* merged = MergeTheWheels(wheels);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(Tutorial()->Target(0), &merged->GetTransform());
    EXPECT_EQ(Tutorial()->Target(1), nullptr);
    EXPECT_TRUE(HandStaysHidden(90));
    // The merged wheel still goes into its slot, and that ends the hand.
    DragPartToCar(*merged, WHEEL);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), merged);
    EXPECT_FALSE(Tutorial()->IsHandActive());
}

// A tutorial whose scene data lacks a piece says so and runs the rest.
struct MissingPieceCase {
    const char* Name;
    bool WithBuyButton;
    bool WithLevel;
    bool WithHand;
    std::string Error;
};
void PrintTo(const MissingPieceCase& c, std::ostream* os) { *os << c.Name; }

class MissingPiece : public TestSupport::AppFixture, public ::testing::WithParamInterface<MissingPieceCase> {};

TEST_P(MissingPiece, IsLoggedAndTheTutorialGoesOn) {
    const MissingPieceCase& c = GetParam();
    using Vostrel::Scripts::ReferenceValue::BoolRef;
    using Vostrel::Scripts::ReferenceValue::IntRef;
    using Vostrel::Scripts::ScriptableEvent::GameEvent;
    auto* flag = MakeAsset<BoolRef>("IsMergeTutorialActive");
    auto* level = MakeAsset<IntRef>("CurrentLevel");
    auto* spawnItem = MakeAsset<GameEvent>("SpawnItem");
    auto* buttonRef = MakeAsset<CustomRefValue::BuyerRef>("BuyButton");
    BalanceManager::SetBalance(70);
    int spawnRequests = 0;
    MergeSceneTutorial* tutorial = nullptr;
    LoadScene([&](Engine::Scene& s) {
        auto* button = s.CreateObject("BuyButton")->AddComponent<Vostrel::Scripts::UI::Buyer>();
        button->HasFixedCost = true;
        button->FixedCost = 120;
        if (c.WithBuyButton) buttonRef->SetValue(button);
        Engine::SceneObject* hand = s.CreateObject("Hand");
        hand->SetActive(false);
        Engine::SceneObject* o = s.CreateObject("MergeTutorial");
        tutorial = o->AddComponent<MergeSceneTutorial>();
        tutorial->IsTutorialActive = flag;
        tutorial->BodyPartBuyButton = buttonRef;
        if (c.WithLevel) tutorial->CurrentLevel = level;
        if (c.WithHand) tutorial->HandCursor = hand;
        tutorial->SpawnItem = spawnItem;
        auto* listener = o->AddComponent<Vostrel::Scripts::ScriptableEvent::GameEventListener>();
        listener->Event = spawnItem;
        listener->Response.AddStatic([&spawnRequests] { ++spawnRequests; });
    });
    RunFrames(1);

    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), std::vector<std::string>{c.Error});
    EXPECT_TRUE(flag->Value());
    EXPECT_EQ(spawnRequests, 1);
    EXPECT_EQ(BalanceManager::CurrentBalance(), c.WithBuyButton ? 120 : 70);
    EXPECT_EQ(Engine::Saves().HasKey("CurrentLevel"), c.WithLevel);
    // Two spawns later the hand would come on; without one the tutorial still goes on.
    tutorial->OnSpawnPart();
    tutorial->OnSpawnPart();
    RunSeconds(0.5f);
    EXPECT_TRUE(tutorial->IsHandActive());
    tutorial->CompleteTutorial();
    EXPECT_FALSE(flag->Value());
    EXPECT_TRUE(Engine::Saves().LoadBool(MergeSceneTutorial::IS_MERGE_SCENE_TUTORIAL_COMPLETE, false));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingPiece,
    ::testing::Values(MissingPieceCase{"NoBuyButton", false, true, true, MergeSceneTutorial::NO_BUY_BUTTON_ERROR},
                      MissingPieceCase{"NoLevelAsset", true, false, true, MergeSceneTutorial::NO_LEVEL_ERROR},
                      MissingPieceCase{"NoHand", true, true, false, MergeSceneTutorial::NO_HAND_ERROR}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace GarageTest
