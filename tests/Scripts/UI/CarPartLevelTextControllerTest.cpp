// The car slots' labels: their texts and pulse as the slots fill and empty,
// how they follow the car on screen, and what a label without its pieces does.
#include "Scripts/UI/CarPartLevelTextController.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Scene.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Tween/Tweens.h"
#include "Scripts/UI/GaragePanelFixture.h"

namespace GarageTest {
namespace {

using UI::CarPartLevelTextController;
using Vostrel::Scripts::ReferenceValue::IntRef;

// Taken from the controller, so the scale limits below follow any change to the pulse's strength.
constexpr float PUNCH = CarPartLevelTextController::PULSE_PUNCH;

class SlotLabel : public GaragePanelFixture {
protected:
    Engine::TextBlock* Text(MergableObjectCategory c) const { return P.Label(c)->LevelText.Get(); }
    // Reads x alone as the label's scale; EndsTheRunningPulseAtScaleOne compares all three axes.
    float Scale(MergableObjectCategory c) const { return Text(c)->GetTransform().LocalScale().x; }
    // Setting this value changes the label's input directly, without a part having to go into the
    // slot.
    IntRef* Level(MergableObjectCategory c) const { return Assets.SlotLevels.at(c); }
    // The lowest and highest scale of a label over `seconds`.
    std::pair<float, float> ScaleRange(MergableObjectCategory c, float seconds) {
        // Both ends start at the present scale, so the range is valid even if no frame is run.
        float lo = Scale(c), hi = Scale(c);
        // The scale is sampled once per frame, so a peak between two frames is missed. Callers
        // should therefore not demand that the highest value reaches the full punch.
        for (float t = 0; t < seconds; t += FRAME) {
            RunFrames(1);
            lo = std::min(lo, Scale(c));
            hi = std::max(hi, Scale(c));
        }
        return {lo, hi};
    }
    // Where a label's text sits on screen, and where its anchor is seen.
    Engine::Vector2 LabelAt(MergableObjectCategory c) const { return Text(c)->ScreenRect().Center(); }
    // The anchor's world position is projected through the garage camera, and the depth is dropped
    // to compare it with the label's screen position.
    Engine::Vector2 AnchorSeenAt(MergableObjectCategory c) const {
        const Engine::Vector3 p = G.Camera->WorldToScreenPoint(Assets.SlotLabelAnchors.at(c)->Value()->Position());
        return {p.x, p.y};
    }
    // Checks all three labels, each within half a screen unit per axis. `where` names the stage of
    // the test in a failure message.
    void ExpectLabelsOnAnchors(const std::string& where) const {
        for (MergableObjectCategory c : {BODY, WHEEL, ENGINE}) {
            EXPECT_NEAR(LabelAt(c).x, AnchorSeenAt(c).x, 0.5f) << where << ", " << PhysicsMergeSystem::CategoryName(c);
            EXPECT_NEAR(LabelAt(c).y, AnchorSeenAt(c).y, 0.5f) << where << ", " << PhysicsMergeSystem::CategoryName(c);
        }
    }
    Engine::SceneObject* CarModel() { return App().ActiveScene()->FindObject("CarModel"); }
};

// --- text and pulse ----------------------------------------------------------

struct LevelCase {
    int Level;
    std::string Text;
    // Whether a pulse is still running after the second that the test watches.
    bool Pulses;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.Level; }

class SlotLabelText : public SlotLabel, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SlotLabelText, ShowsTheLevelOrAPulsingDropHere) {
    LoadPanelGarage();
    // No frame runs between this and the text check, so the label has to update within the value's
    // change notification.
    Level(WHEEL)->SetValue(GetParam().Level);
    EXPECT_EQ(Text(WHEEL)->Text(), GetParam().Text);
    const auto [lo, hi] = ScaleRange(WHEEL, 1.0f);
    EXPECT_EQ(P.Label(WHEEL)->Pulse().IsActive(), GetParam().Pulses);
    if (GetParam().Pulses) {
        // The peak must pass half the punch to prove a visible swing, and the limits on both sides
        // allow only a rounding error beyond the full punch.
        EXPECT_GT(hi, 1.0f + PUNCH * 0.5f);
        EXPECT_LE(hi, 1.0f + PUNCH + 1e-4f);
        EXPECT_GE(lo, 1.0f - PUNCH - 1e-4f);
    } else {
        // Exact comparison is intended: without a pulse nothing may touch the scale.
        EXPECT_EQ(lo, 1.0f);
        EXPECT_EQ(hi, 1.0f);
    }
}

// Zero and negative levels both mean an empty slot, and 1 is the lowest level that shows as a
// number.
INSTANTIATE_TEST_SUITE_P(Levels, SlotLabelText,
                         ::testing::Values(LevelCase{-1, "DROP HERE!", true}, LevelCase{0, "DROP HERE!", true},
                                           LevelCase{1, "LEVEL 1", false}, LevelCase{12, "LEVEL 12", false}),
                         [](const auto& info) {
                             // A test name may not contain a minus sign, so -1 becomes "Minus1"
                             // while 12 becomes "Level12".
                             const int l = info.param.Level;
                             return l < 0 ? "Minus" + std::to_string(-l) : "Level" + std::to_string(l);
                         });

TEST_F(SlotLabel, PartsDroppedByThePlayerShowTheirLevels) {
    LoadPanelGarage();
    for (MergableObjectCategory c : {BODY, WHEEL, ENGINE}) EXPECT_EQ(Text(c)->Text(), "DROP HERE!");
    MergableObject* wheel = PlacePart(WHEEL, 3, {0, 0, 0});
    // This goes through the slot itself, unlike the tests that set the level value directly.
    DragPartToCar(*wheel, WHEEL);
    EXPECT_EQ(Text(WHEEL)->Text(), "LEVEL 3");
    EXPECT_EQ(Scale(WHEEL), 1.0f);
    // Filling one slot must leave the other labels' text and pulse as they were.
    EXPECT_EQ(Text(BODY)->Text(), "DROP HERE!");
    EXPECT_TRUE(P.Label(BODY)->Pulse().IsActive());
}

TEST_F(SlotLabel, TwoEmptyLevelsInARowLeaveExactlyOnePulse) {
    LoadPanelGarage();
    RunSeconds(0.3f);
    // Both values mean empty, so each change refreshes the label while a pulse from before is
    // running.
    Level(WHEEL)->SetValue(0);
    Level(WHEEL)->SetValue(-1);
    RunSeconds(0.3f);
    // KillTarget returns how many tweens it ended on the transform. A count above 1 would mean
    // that a refresh started a new pulse without ending the old one, and the two would fight over
    // the scale.
    EXPECT_EQ(Engine::Tweens::KillTarget(Text(WHEEL)->GetTransform()), 1);
}

// Every refresh ends the running pulse with its completion and puts the label
// back at scale 1, so the label never stays swollen or shrunk, and a new pulse
// swings about the label's rest size.
struct RefreshCase {
    std::string Name;
    // Done to the wheel label while its pulse runs.
    void (*Refresh)(SlotLabel&, const TestSupport::GarageAssets&, Engine::TextBlock&);
    // True where the wheel slot is still empty after the refresh, so that a new pulse must have
    // started.
    bool PulsesAfter;
};
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.Name; }

class SlotLabelRefresh : public SlotLabel, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(SlotLabelRefresh, EndsTheRunningPulseAtScaleOne) {
    LoadPanelGarage();
    RunSeconds(0.3f);
    // Stops the test if the pulse happens to be at rest size, because the check for scale 1 below
    // would then prove nothing.
    ASSERT_NE(Scale(WHEEL), 1.0f);
    // Keeps a handle to the old pulse, since after the refresh the label's Pulse() may refer to a
    // new one.
    const Engine::TweenHandle before = P.Label(WHEEL)->Pulse();

    GetParam().Refresh(*this, Assets, *Text(WHEEL));
    // Checked before another frame runs, so the reset has to happen in the refresh itself and not
    // in a later update.
    EXPECT_EQ(Text(WHEEL)->GetTransform().LocalScale(), Engine::Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(before.IsActive());
    EXPECT_EQ(P.Label(WHEEL)->Pulse().IsActive(), GetParam().PulsesAfter);

    // Watches long enough to show that a new pulse swings about 1, or that a filled slot's label
    // stays still.
    const auto [lo, hi] = ScaleRange(WHEEL, 2.5f);
    if (GetParam().PulsesAfter) {
        EXPECT_GT(hi, 1.0f + PUNCH * 0.5f);
        EXPECT_LE(hi, 1.0f + PUNCH + 1e-4f);
        EXPECT_GE(lo, 1.0f - PUNCH - 1e-4f);
    } else {
        EXPECT_EQ(lo, 1.0f);
        EXPECT_EQ(hi, 1.0f);
    }
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// RefreshCase. TheBodyChanges leaves the wheel's own level alone: a change of the body's level
// also refreshes the wheel label, which restarts its pulse.
INSTANTIATE_TEST_SUITE_P(
    Refreshes, SlotLabelRefresh,
    ::testing::Values(
        RefreshCase{"APartGoesIn", [](SlotLabel&, const TestSupport::GarageAssets& a,
                                      Engine::TextBlock&) { a.SlotLevels.at(WHEEL)->SetValue(2); },
                    false},
        RefreshCase{"EmptyAgain", [](SlotLabel&, const TestSupport::GarageAssets& a,
                                     Engine::TextBlock&) { a.SlotLevels.at(WHEEL)->SetValue(0); },
                    true},
        RefreshCase{"TheBodyChanges", [](SlotLabel&, const TestSupport::GarageAssets& a,
                                         Engine::TextBlock&) { a.SlotLevels.at(BODY)->SetValue(-1); },
                    true},
        RefreshCase{"EmptyAgainWhileScaledElsewhere",
                    [](SlotLabel&, const TestSupport::GarageAssets& a, Engine::TextBlock& text) {
                        // The pulse is ended first so that it can't overwrite the scale set next.
                        // With no pulse left to complete, the refresh must itself put the scale
                        // back from 0.5 to 1.
                        Engine::Tweens::KillTarget(text.GetTransform());
                        text.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
                        a.SlotLevels.at(WHEEL)->SetValue(-1);
                    },
                    true}),
    [](const auto& info) { return info.param.Name; });

// --- following the car -------------------------------------------------------

TEST_F(SlotLabel, FollowsTheCarUnlessAPartIsHeld) {
    LoadPanelGarage();
    ExpectLabelsOnAnchors("at start");
    // Turning the model carries the anchors along, and the labels must catch up within one frame.
    CarModel()->GetTransform().SetRotation(Engine::Quaternion::Euler({0.0f, 40.0f, 0.0f}));
    RunFrames(1);
    ExpectLabelsOnAnchors("car turned");

    MergableObject* part = PlacePart(ENGINE, 1, {0, 0, -1.0f});
    Pointer->Press(TestSupport::PartTop(*part, Options));
    Pointer->MoveTo(TestSupport::PointerPointForHeldPart({0.5f, 0.5f, -0.5f}), 6);
    // Without a part really in hand, the labels would go on following and the checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(Assets.IsHoldingMergable->Value());
    // The labels' positions at the start of the hold, in the order body, wheel, engine; the loop
    // below reads them back in the same order.
    std::vector<Engine::Vector2> held;
    for (MergableObjectCategory c : {BODY, WHEEL, ENGINE}) held.push_back(LabelAt(c));
    // The car turns while the part is held, so the anchors move away under labels that must stay
    // put.
    CarModel()->GetTransform().SetRotation(Engine::Quaternion::Euler({0.0f, -30.0f, 0.0f}));
    Pointer->Hold(10);
    int i = 0;
    for (MergableObjectCategory c : {BODY, WHEEL, ENGINE}) {
        // The pulse scales the text about its centre: the centre stays within rounding.
        EXPECT_NEAR(LabelAt(c).x, held[i].x, 0.01f);
        EXPECT_NEAR(LabelAt(c).y, held[i].y, 0.01f);
        ++i;
    }
    // Proves that the anchor did move away on screen. Otherwise labels that stay still would also
    // pass while following the car.
    EXPECT_GT(std::abs(LabelAt(WHEEL).x - AnchorSeenAt(WHEEL).x), 10.0f);

    Pointer->Release();
    ASSERT_FALSE(Assets.IsHoldingMergable->Value());
    // No extra frame is run here, so the labels must be back on their anchors as soon as the
    // release is done.
    ExpectLabelsOnAnchors("first frame after the release");
}

TEST_F(SlotLabel, OnTheDisplayedCarTheyTurnWithASwipe) {
    TestSupport::GarageOptions options;
    options.WithCarDisplay = true;
    LoadPanelGarage(options);
    ExpectLabelsOnAnchors("at start");
    const Engine::Vector2 wheelBefore = LabelAt(WHEEL);

    // A horizontal swipe across the screen beyond the car, over the power bars.
    Pointer->Press({-2.5f, 0.0f, 6.8f});
    Pointer->MoveTo({2.0f, 0.0f, 6.8f}, 10);
    Pointer->Release();
    // Compares the wheel anchor with its place on the unturned car, the top of the model plus the
    // anchor's rise. It stops the test if the swipe did not turn the car.
    ASSERT_GT(Engine::Vector3::Distance(Assets.SlotLabelAnchors.at(WHEEL)->Value()->Position(),
                                        TestSupport::CarModelTop(Options, WHEEL) +
                                            Engine::Vector3(0.0f, TestSupport::PANEL_LABEL_ANCHOR_RISE, 0.0f)),
              0.1f);
    // The label itself must have moved visibly; sitting on its anchor alone would not show that
    // the swipe had an effect.
    EXPECT_GT((LabelAt(WHEEL) - wheelBefore).Magnitude(), 10.0f);
    ExpectLabelsOnAnchors("after the swipe");
}

// --- missing pieces ----------------------------------------------------------

TEST_F(SlotLabel, WithoutAnAnchorItIsLoggedOnceUntilTheAnchorIsBack) {
    ErrorsExpected = true;
    // The anchor is cleared before the first frame, so the label never gets a position from it.
    LoadPanelGarage({}, [&] { Assets.SlotLabelAnchors.at(WHEEL)->SetToNull(); });
    RunFrames(30);
    // The block keeps its default position: without a target the label is not moved, though its
    // text still works.
    EXPECT_EQ(P.Label(WHEEL)->Object().GetComponent<Engine::UiBlock>()->Position(), Engine::Length3());
    EXPECT_EQ(Text(WHEEL)->Text(), "DROP HERE!");
    // The whole error log is compared, so 30 frames may leave this one entry and no other error.
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error),
              std::vector<std::string>{CarPartLevelTextController::NO_TARGET_ERROR});

    // The new anchor is a child of the car model, and setting it into the asset is enough for the
    // label to follow again.
    Engine::SceneObject* anchor = App().CreateObject("NewWheelAnchor", CarModel());
    anchor->GetTransform().SetPosition({-1.0f, 2.0f, Options.CarZ});
    Assets.SlotLabelAnchors.at(WHEEL)->SetValue(&anchor->GetTransform());
    RunFrames(1);
    ExpectLabelsOnAnchors("anchor back");

    // The asset is not cleared here, so an anchor that was destroyed must count as missing too.
    // The second log entry shows that the anchor's return made the label ready to report again.
    App().Destroy(anchor);
    RunFrames(30);
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{CarPartLevelTextController::NO_TARGET_ERROR,
                                        CarPartLevelTextController::NO_TARGET_ERROR}));
}

TEST_F(SlotLabel, WithoutACameraEachLabelLogsOnceAndStillShowsItsText) {
    ErrorsExpected = true;
    TestSupport::GarageOptions options;
    options.WithCamera = false;
    LoadPanelGarage(options);
    RunFrames(30);
    // One entry for each of the three labels, not one per frame.
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error),
              std::vector<std::string>(3, CarPartLevelTextController::NO_CAMERA_ERROR));
    Level(ENGINE)->SetValue(4);
    EXPECT_EQ(Text(ENGINE)->Text(), "LEVEL 4");
}

TEST_F(SlotLabel, WithoutItsOwnUiBlockItIsLoggedOnceAndStillShowsItsText) {
    ErrorsExpected = true;
    LoadPanelGarage();
    Engine::SceneObject* object = App().CreateObject("LooseLabel");
    // The object stays inactive while its fields are filled, so the component doesn't start with
    // missing pieces other than the UI block under test.
    object->SetActive(false);
    auto* label = object->AddComponent<CarPartLevelTextController>();
    label->PartLevel = Level(WHEEL);
    label->IsBodyPart = true;
    label->TargetTransform = Assets.SlotLabelAnchors.at(WHEEL);
    // The text sits on a child object, so the label's own object has no UI block.
    label->LevelText = App().CreateObject("LooseText", object)->AddComponent<Engine::TextBlock>();
    object->SetActive(true);
    RunFrames(30);
    EXPECT_EQ(label->LevelText->Text(), "DROP HERE!");
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error),
              std::vector<std::string>{CarPartLevelTextController::NO_BLOCK_ERROR});
}

TEST_F(SlotLabel, WithoutATextBlockItIsLoggedOnceAndStillFollowsTheCar) {
    ErrorsExpected = true;
    LoadPanelGarage({}, [&] { P.Label(ENGINE)->LevelText = {}; });
    // Two level changes in a row both need the missing text, yet the error may appear only once.
    Level(ENGINE)->SetValue(2);
    Level(ENGINE)->SetValue(-1);
    RunFrames(5);
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error),
              std::vector<std::string>{CarPartLevelTextController::NO_TEXT_ERROR});
    // A position other than the default shows that following the car doesn't depend on the text.
    EXPECT_NE(P.Label(ENGINE)->Object().GetComponent<Engine::UiBlock>()->Position(), Engine::Length3());
}

TEST_F(SlotLabel, WithoutItsLevelValuesItIsLoggedAndFollowsNothing) {
    ErrorsExpected = true;
    LoadPanelGarage({}, [&] {
        // The wheel label loses its own level, while the engine label loses only the body's level;
        // each reports a different error.
        P.Label(WHEEL)->PartLevel = {};
        P.Label(ENGINE)->BodyPart = {};
    });
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{CarPartLevelTextController::NO_LEVEL_ERROR,
                                        CarPartLevelTextController::NO_BODY_LEVEL_ERROR}));
    // With no level to read, the wheel label's text is never filled in, not even with the call to
    // drop a part.
    EXPECT_EQ(Text(WHEEL)->Text(), "");
    // The engine label still follows its own slot, and only it.
    Level(ENGINE)->SetValue(2);
    EXPECT_EQ(Text(ENGINE)->Text(), "LEVEL 2");
    // The engine label has no link to the body's level any more, so this change must leave both
    // texts as they are.
    Level(BODY)->SetValue(-1);
    EXPECT_EQ(Text(ENGINE)->Text(), "LEVEL 2");
    EXPECT_EQ(Text(WHEEL)->Text(), "");
    // Placement needs no level values, so all three labels still sit on their anchors.
    ExpectLabelsOnAnchors("without level values");
}

}  // namespace
}  // namespace GarageTest
