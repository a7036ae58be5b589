// The mergeable part: pick-up rules, lending, the merge window and the other
// rules of its pick-up, hover and release.
#include <string>
#include <vector>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Pool/ObjectPool.h"
#include "GarageFixture.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Scripts/DragAndDropSystem/DraggableLinker.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"

namespace GarageTest {
namespace {

using Engine::ObjectPool;
using Engine::Vector3;

// Base of the part tests. Most tests place parts, act through the pointer or directly on a part,
// and run the simulation past the merge delay before they look at the table, the slots and the
// pool.
class MergableObjectTest : public GarageFixture {
protected:
    // a dragged onto b: the merge starts at the release.
    void StartTableMerge(MergableObject& a, MergableObject& b) {
        // Both parts must have the same category and a level below the library's top, or no merge
        // starts. The helper returns void because the ASSERT macros return from the function they
        // stand in.
        DragPartTo(a, b.GetTransform().Position());
        ASSERT_TRUE(a.IsMergePending());
        ASSERT_TRUE(b.IsMergePending());
    }
    Vector3 CarModelTopAt(MergableObjectCategory c) const { return TestSupport::CarModelTop(Options, c); }
    // No slot holds a part that is not out of the pool.
    void ExpectSlotsHoldLiveParts() {
        // Checks activity and lending separately, because a slot could point at a part that was
        // switched off or at one already back in the pool. Empty slots are skipped.
        for (const auto& [category, slot] : G.SlotOf) {
            if (MergableObject* held = slot->CurrentObject()) {
                EXPECT_TRUE(held->Object().ActiveInHierarchy()) << PhysicsMergeSystem::CategoryName(category);
                EXPECT_TRUE(ObjectPool::IsLentOut(held->Object())) << PhysicsMergeSystem::CategoryName(category);
            }
        }
    }
};

// ------------------------------------------------------------------ pick-up rules

struct TutorialCase {
    const char* Name;
    MergableObjectCategory Category;
    // True puts the part into its car slot, false lays it on the table. Wheels appear both ways,
    // because the tutorial lets go only of the one on the table.
    bool InSlot;
    // The expected outcome, which also decides whether the holding flag may be written at all.
    bool PickedUp;
};
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.Name; }

class TutorialPickUp : public MergableObjectTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialPickUp, DuringTheMergeTutorialOnlyAWheelOnTheTableIsPickedUp) {
    const TutorialCase& c = GetParam();
    LoadGarage();
    // The part is put in place before the tutorial flag is set, so the setup is done under the
    // normal rules.
    MergableObject* part = c.InSlot ? PartInSlot(c.Category, 1) : PlacePart(c.Category, 1, {0, 0, 0});
    ASSERT_TRUE(part);
    Assets.IsMergeTutorialActive->SetValue(true);
    // A part in a slot may already be hidden, so a refused pick-up is compared with the state
    // before it, not with being visible.
    const bool visibleBefore = Visible(*part);
    // Counts notifications, not just the final value: a refused pick-up must not touch the holding
    // flag, while an accepted one reports it exactly once.
    int holdingWrites = 0;
    Assets.IsHoldingMergable->OnValueChanged.Add([&] { ++holdingWrites; });

    part->StartDragging();

    EXPECT_EQ(part->IsDragging(), c.PickedUp);
    EXPECT_EQ(Assets.IsHoldingMergable->Value(), c.PickedUp);
    EXPECT_EQ(holdingWrites, c.PickedUp ? 1 : 0);
    if (!c.PickedUp) {
        EXPECT_EQ(Visible(*part), visibleBefore);
        // A refused part keeps its place: the slot's wheel still has its drop area, and a part on
        // the table still has none.
        EXPECT_EQ(part->CurrentDropArea() != nullptr, c.InSlot);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialPickUp,
                         ::testing::Values(TutorialCase{"WheelOnTable", WHEEL, false, true},
                                           TutorialCase{"BodyOnTable", BODY, false, false},
                                           TutorialCase{"EngineOnTable", ENGINE, false, false},
                                           TutorialCase{"WheelInSlot", WHEEL, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MergableObjectTest, APointerDownWithoutDragPermissionStartsNothing) {
    LoadGarage();
    MergableObject* part = PlacePart(BODY, 1, {0, 0, 0});
    part->SetDragActivity(false);
    Pointer->Press(TestSupport::PartTop(*part, Options));
    EXPECT_FALSE(part->IsDragging());
    EXPECT_FALSE(Assets.IsHoldingMergable->Value());
    Pointer->Release();
    // The same press at the same part succeeds once the permission is back, which shows that the
    // first one failed because of the permission and not because it missed.
    part->SetDragActivity(true);
    Pointer->Press(TestSupport::PartTop(*part, Options));
    EXPECT_TRUE(part->IsDragging());
    EXPECT_TRUE(Kinematic(*part));
}

TEST_F(MergableObjectTest, APartLentAgainIsResetButKeepsItsDragPermission) {
    LoadGarage();
    // A part in a slot differs from a fresh one in several ways, hidden and tied to a drop area
    // among them, so the reset has something to undo.
    MergableObject* part = PartInSlot(WHEEL, 2);
    ASSERT_FALSE(Visible(*part));
    part->SetDragActivity(false);
    // The slot lets go first; otherwise it would go on pointing at a part that is back in the
    // pool.
    G.Slot(WHEEL)->RemoveObject();
    ObjectPool::TakeBack(&part->Object());
    // Set after the part went back, so the text "2" found later can only have been written by the
    // next lending.
    part->LevelLabel->SetText("stale");

    auto* again = ObjectPool::Lend<MergableObject>(*Assets.Data(WHEEL, 2)->Template, {1, 1, 1},
                                                   Engine::Quaternion::Identity());
    // The pool must hand out the very same object, or the checks below would look at a fresh copy
    // and prove nothing about the reset.
    ASSERT_EQ(again, part);
    EXPECT_EQ(part->LevelLabel->Text(), "2");
    EXPECT_FALSE(Kinematic(*part));
    EXPECT_EQ(part->CurrentDropArea(), nullptr);
    EXPECT_FALSE(part->IsMerging());
    EXPECT_TRUE(Visible(*part));
    EXPECT_FALSE(part->CanDrag());
}

// ------------------------------------------------------------------ the merge window

TEST_F(MergableObjectTest, PartsOfAPendingMergeRefusePickUpByPointerAndByLinker) {
    TestSupport::GarageOptions options;
    // The window has to stay open for all the presses below, on the table and then in the car.
    options.MergeDelay = 2.0f;
    LoadGarage(options);
    MergableObject* a = PlacePart(WHEEL, 1, {-1.0f, 0, 0});
    MergableObject* b = PlacePart(WHEEL, 1, {1.0f, 0, 0});
    StartTableMerge(*a, *b);
    RunFrames(30);  // a has fallen onto b

    for (MergableObject* p : {a, b}) {
        Pointer->Press(TestSupport::PartTop(*p, Options));
        EXPECT_FALSE(p->IsDragging());
        EXPECT_FALSE(Assets.IsHoldingMergable->Value());
        Pointer->Release();
    }

    // In the car: the slot's part merging with a held one cannot be tapped out.
    MergableObject* inSlot = PartInSlot(ENGINE, 1);
    MergableObject* held = PlacePart(ENGINE, 1, {0, 0, -1.5f});
    Pointer->Press(TestSupport::PartTop(*held, Options));
    Pointer->MoveTo(TestSupport::CarModelTop(Options, ENGINE), 12);
    // Checked before the release: hovering with an equal part over the car is enough to start a
    // merge with the slot's part.
    ASSERT_TRUE(inSlot->IsMergePending());
    Pointer->Release();
    // A tap on the car model normally reaches the slot's part. While the merge is pending it must
    // neither lift the part nor empty the slot.
    Pointer->Tap(TestSupport::CarModelTop(Options, ENGINE));
    EXPECT_FALSE(inSlot->IsDragging());
    EXPECT_EQ(G.Slot(ENGINE)->CurrentObject(), inSlot);

    RunSeconds(2.1f);
    EXPECT_EQ(G.Slot(ENGINE)->CurrentObject()->GetLevel(), 2);
    ExpectSlotsHoldLiveParts();
    // One merge of the two wheels on the table and one of the two engines in the car.
    EXPECT_EQ(EventCount("OnObjectMerged"), 2);
}

TEST_F(MergableObjectTest, AThirdIdenticalPartCannotMergeWithAPendingPartner) {
    TestSupport::GarageOptions options;
    options.MergeDelay = 2.0f;
    LoadGarage(options);
    MergableObject* a = PlacePart(BODY, 1, {-1.5f, 0, 0});
    MergableObject* b = PlacePart(BODY, 1, {0.0f, 0, 0});
    // Same category and level as the other two, so only the pending merge of a and b keeps it from
    // merging.
    MergableObject* c = PlacePart(BODY, 1, {1.5f, 0, 1.5f});
    StartTableMerge(*a, *b);
    RunFrames(30);

    DragPartTo(*c, b->GetTransform().Position());
    EXPECT_FALSE(c->IsMerging());
    EXPECT_FALSE(c->IsMergePending());
    // Runs past the 2 second delay so the first merge can finish. The third part must still be
    // there, separate and at level 1.
    RunSeconds(2.1f);

    std::vector<int> levels;
    for (MergableObject* p : TestSupport::TableParts(Assets)) levels.push_back(p->GetLevel());
    EXPECT_EQ(levels, (std::vector<int>{1, 2}));  // c, then the merged part
    EXPECT_TRUE(c->Object().ActiveSelf());
    EXPECT_EQ(EventCount("OnObjectMerged"), 1);
}

// The partner is the part dragged onto, the merger the dragged one. In the two LentAgain cases the
// same object is active again when the merge is due, so checking that it is active would not
// reveal the interruption.
enum class Interruption { PartnerTakenBack, PartnerLentAgain, MergerTakenBack, MergerLentAgain };
void PrintTo(Interruption i, std::ostream* os) {
    static const char* const NAMES[] = {"PartnerTakenBack", "PartnerLentAgain", "MergerTakenBack", "MergerLentAgain"};
    *os << NAMES[static_cast<int>(i)];
}

class MergeInterrupted : public MergableObjectTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(MergeInterrupted, TheCompletionGivesUpWhenAPartWasTakenBackOrLentAgain) {
    LoadGarage();
    MergableObject* a = PlacePart(WHEEL, 3, {-1.0f, 0, 0});
    MergableObject* b = PlacePart(WHEEL, 3, {1.0f, 0, 0});
    StartTableMerge(*a, *b);

    const Interruption what = GetParam();
    MergableObject* gone = what == Interruption::PartnerTakenBack || what == Interruption::PartnerLentAgain ? b : a;
    MergableObject* kept = gone == a ? b : a;
    // Taking a part back to the pool is kept apart from the table list, so the test removes the
    // entry itself before the part leaves.
    Assets.TableList->RemoveFromList(gone);
    ObjectPool::TakeBack(&gone->Object());
    if (what == Interruption::PartnerLentAgain || what == Interruption::MergerLentAgain) {
        auto* again = ObjectPool::Lend<MergableObject>(*Assets.Data(WHEEL, 3)->Template, {0, 1, -1.5f},
                                                       Engine::Quaternion::Identity());
        // The address is unchanged although this is a new loan. The pending merge therefore has to
        // recognise the interruption by something other than the pointer.
        ASSERT_EQ(again, gone);
        Assets.TableList->AddToList(again);
    }
    RunSeconds(Options.MergeDelay + 0.2f);

    EXPECT_EQ(EventCount("OnObjectMerged"), 0);
    // Two level-3 wheels would give level 4. No copy of that template exists, so the completion
    // gave up before creating the merged part.
    EXPECT_EQ(ObjectPool::CopyCount(*Assets.Data(WHEEL, 4)->Template), 0);
    EXPECT_FALSE(kept->IsMergePending());
    EXPECT_FALSE(kept->IsMerging());
    EXPECT_TRUE(kept->Object().ActiveSelf());
    const bool lentAgain = what == Interruption::PartnerLentAgain || what == Interruption::MergerLentAgain;
    // A part lent again belongs to its new use, and the abandoned merge must not switch it off.
    // One that was only taken back stays inactive.
    EXPECT_EQ(gone->Object().ActiveSelf(), lentAgain);
    EXPECT_FALSE(gone->IsMergePending());
    EXPECT_EQ(TestSupport::TableParts(Assets).size(), lentAgain ? 2u : 1u);
    // Released from the merge, the kept part can be picked up again.
    kept->StartDragging();
    EXPECT_TRUE(kept->IsDragging());
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeInterrupted,
                         ::testing::Values(Interruption::PartnerTakenBack, Interruption::PartnerLentAgain,
                                           Interruption::MergerTakenBack, Interruption::MergerLentAgain));

TEST_F(MergableObjectTest, AHoverOverTheCarDoesNotSwapOutAPendingSlotPart) {
    TestSupport::GarageOptions options;
    options.MergeDelay = 1.5f;
    LoadGarage(options);
    // Level 2, the same as merger, so those two merge. The other engine has level 1 and would
    // normally swap places with the slot's part on a hover.
    MergableObject* inSlot = PartInSlot(ENGINE, 2);
    MergableObject* merger = PlacePart(ENGINE, 2, {-1.0f, 0, -1.0f});
    MergableObject* other = PlacePart(ENGINE, 1, {1.0f, 0, -1.0f});
    Pointer->Press(TestSupport::PartTop(*merger, Options));
    Pointer->MoveTo(TestSupport::CarModelTop(Options, ENGINE), 12);
    ASSERT_TRUE(inSlot->IsMergePending());
    // The merging part, let go over the car, does not drop anywhere.
    Pointer->Release();
    EXPECT_EQ(merger->CurrentDropArea(), nullptr);

    // Another engine hovering over the car during the window finds no slot to swap with.
    Pointer->Press(TestSupport::PartTop(*other, Options));
    Pointer->MoveTo(TestSupport::CarModelTop(Options, ENGINE), 12);
    EXPECT_TRUE(other->IsDragging());
    EXPECT_EQ(G.Slot(ENGINE)->CurrentObject(), inSlot);
    // Brings the engine back over the table before the release, so that it is not let go over the
    // car, where its slot is still busy.
    Pointer->MoveTo(TestSupport::PointerPointForHeldPart({1.0f, 0.5f, -1.0f}), 12);
    Pointer->Hold(20);
    Pointer->Release();

    // Part of the 1.5 second window has already passed during the pointer moves, so this wait
    // reaches the end of the merge. Two level-2 engines give level 3.
    RunSeconds(1.5f);
    ASSERT_NE(G.Slot(ENGINE)->CurrentObject(), nullptr);
    EXPECT_EQ(G.Slot(ENGINE)->CurrentObject()->GetLevel(), 3);
    EXPECT_EQ(other->CurrentDropArea(), nullptr);
    ExpectSlotsHoldLiveParts();
}

TEST_F(MergableObjectTest, AFailingTableListObserverDuringAMergeLosesNoPart) {
    LoadGarage();
    MergableObject* a = PlacePart(WHEEL, 1, {-1.0f, 0, 0});
    MergableObject* b = PlacePart(WHEEL, 1, {1.0f, 0, 0});
    // Added after both parts were placed, so the calls counted below come from the merge and not
    // from the setup.
    FailingObserverOf(Assets.TableList->OnValueChanged);
    StartTableMerge(*a, *b);
    RunSeconds(Options.MergeDelay + 0.1f);

    // Both parts went back to the pool, the merged part is the one listed.
    for (MergableObject* p : {a, b}) {
        // The removals notify the failing observer before the merged part is added. The merge must
        // nevertheless return both old parts and finish its remaining steps.
        EXPECT_FALSE(ObjectPool::IsLentOut(p->Object()));
        EXPECT_FALSE(p->IsMergePending());
    }
    const auto table = TestSupport::TableParts(Assets);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0]->Data.Get(), Assets.Data(WHEEL, 2));
    EXPECT_TRUE(ObjectPool::IsLentOut(table[0]->Object()));
    EXPECT_EQ(EventCount("OnObjectMerged"), 1);
    EXPECT_EQ(Thrower->Calls, 3);  // remove, remove, add
    ExpectOnlyThrowerFailures();

    // The merged part can be played with.
    table[0]->StartDragging();
    EXPECT_TRUE(table[0]->IsDragging());
    table[0]->StopDragging();

    // Loading again shows what was saved: the merged wheel must have reached the file even though
    // an observer failed while the list changed.
    RestartApp();
    Thrower = nullptr;
    LoadGarage();
    RunFrames(30);
    EXPECT_EQ(TestSupport::TableContents(Assets), (std::vector<std::pair<std::string, int>>{{"Wheel", 2}}));
}

// ------------------------------------------------------------------ hover

TEST_F(MergableObjectTest, APartTakenOutOfASlotCanBeDroppedBackInTheSameDrag) {
    LoadGarage();
    MergableObject* wheel = PartInSlot(WHEEL, 2);
    Pointer->Press(TestSupport::CarModelTop(Options, WHEEL));
    ASSERT_TRUE(wheel->IsDragging());
    // A small move that stays over the wheel's model but makes the held part follow, so the hover
    // check runs before the release.
    Pointer->MoveTo(TestSupport::CarModelTop(Options, WHEEL) + Vector3(0.1f, 0, 0.1f), 10);
    EXPECT_EQ(wheel->DropInfo(), nullptr);  // the hover met no slot holding the part itself
    Pointer->Release();
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), wheel);
    EXPECT_EQ(Saved("Wheel_Level_"), "{\"Category\":\"Wheel\",\"Level\":2}");
    // Leaving the slot and coming back within one drag must not leave an entry for the wheel on
    // the table.
    EXPECT_TRUE(TestSupport::TableParts(Assets).empty());
}

TEST_F(MergableObjectTest, APartTakenOutOfASlotCanMergeInTheSameDrag) {
    LoadGarage();
    MergableObject* wheel = PartInSlot(WHEEL, 2);
    // Same category and level as the slot's wheel, so the two merge into level 3 on the table.
    MergableObject* onTable = PlacePart(WHEEL, 2, {0.5f, 0, 0.5f});
    Pointer->Press(TestSupport::CarModelTop(Options, WHEEL));
    ASSERT_TRUE(wheel->IsDragging());
    Pointer->MoveTo(TestSupport::PointerPointForHeldPart(onTable->GetTransform().Position()), 12);
    // The held part trails the pointer, so it is given time to arrive over the other wheel before
    // the release.
    Pointer->Hold(40);
    Pointer->Release();
    EXPECT_TRUE(wheel->IsMerging());
    RunSeconds(Options.MergeDelay + 0.1f);
    const auto contents = TestSupport::TableContents(Assets);
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0], std::make_pair(std::string("Wheel"), 3));
    // The slot stays empty: the wheel left it at the press, and the merge result belongs to the
    // table.
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), nullptr);
}

TEST_F(MergableObjectTest, TheHoverHandlerRunsOnlyWhileThePartIsDragged) {
    LoadGarage();
    MergableObject* inSlot = PartInSlot(BODY, 1);
    // The levels differ, 1 in the slot and 2 on the table, so a hover that did run would swap the
    // two instead of merging them.
    MergableObject* lying = PlacePart(BODY, 2, {0, 0, 0});
    // The pointer over the car, a follow step of a part that is not held: no swap.
    Pointer->MoveTo(TestSupport::CarModelTop(Options, BODY));
    lying->FollowTargetPosition(0.0f);
    // Calling the hover's handler directly shows that the handler itself refuses a part that is
    // not being dragged.
    lying->OnFoundCarPart();
    EXPECT_EQ(G.Slot(BODY)->CurrentObject(), inSlot);
    EXPECT_EQ(lying->CurrentDropArea(), nullptr);

    // A pick-up with the pointer already over the car (as a car linker starts
    // one): its jump runs no hover; the swap waits for the first dragged frame.
    lying->StartDragging();
    EXPECT_TRUE(lying->IsDragging());
    EXPECT_EQ(G.Slot(BODY)->CurrentObject(), inSlot);
    RunFrames(1);
    EXPECT_EQ(G.Slot(BODY)->CurrentObject(), lying);
    // The swapped-out part must lose its drop area as well, otherwise two parts would claim the
    // same slot.
    EXPECT_EQ(inSlot->CurrentDropArea(), nullptr);
}

TEST_F(MergableObjectTest, APairAtTheTopOfTheLibraryIsNoMergePartner) {
    LoadGarage();
    // The library has no data above MaxLevel, so a merge of two such parts would have no result to
    // create.
    const int top = Options.MaxLevel;
    MergableObject* a = PlacePart(WHEEL, top, {-1.0f, 0, 0});
    MergableObject* b = PlacePart(WHEEL, top, {1.0f, 0, 0});
    DragPartTo(*a, b->GetTransform().Position());
    EXPECT_FALSE(a->IsMerging());
    EXPECT_FALSE(b->IsMergePending());
    // Waits as if a merge had started, to show that none completes late.
    RunSeconds(1.0f);
    EXPECT_EQ(TestSupport::TableParts(Assets).size(), 2u);

    // Over the car, with a top-level wheel in the slot: the slot's part stays
    // hidden and the drag goes on without the release steps.
    MergableObject* inSlot = PartInSlot(WHEEL, top);
    Pointer->Press(TestSupport::PartTop(*a, Options));
    Pointer->MoveTo(TestSupport::CarModelTop(Options, WHEEL), 12);
    Pointer->Hold(5);
    EXPECT_TRUE(a->IsDragging());
    EXPECT_TRUE(Assets.IsHoldingMergable->Value());
    EXPECT_FALSE(Visible(*inSlot));
    EXPECT_FALSE(a->IsMerging());
    Pointer->Release();
    // The slot's wheel stays and the held one gets no drop area: an equal pair is not swapped, and
    // at the top level it is not merged either.
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), inSlot);
    EXPECT_EQ(a->CurrentDropArea(), nullptr);
    EXPECT_EQ(EventCount("OnObjectMerged"), 0);
}

// ------------------------------------------------------------------ pick-up kills running moves

TEST_F(MergableObjectTest, PickingUpDuringTheDropMoveKillsItAndItsEffects) {
    LoadGarage();
    MergableObject* wheel = PlacePart(WHEEL, 1, {0, 0, 0});
    DragPartToCar(*wheel, WHEEL);
    ASSERT_EQ(G.Slot(WHEEL)->CurrentObject(), wheel);
    // Clears what the drop has triggered so far, so the check below counts only feedback that
    // comes after this point.
    Haptic->Clear();
    RunFrames(3);  // the 0.35 s drop move is under way
    Pointer->Press(TestSupport::CarModelTop(Options, WHEEL));
    ASSERT_TRUE(wheel->IsDragging());
    const Vector3 finger{-1.0f, 0.0f, -1.0f};
    Pointer->MoveTo(finger, 10);
    // Outlasts the 0.35 s drop move. Had it survived the pick-up, its haptic and particles would
    // have fired by now and the wheel would be pulled to the slot.
    Pointer->Hold(40);
    EXPECT_EQ(HapticCount("PlayPreset MediumImpact"), 0);
    EXPECT_EQ(Assets.Effects->DropParticles, 0);
    // A held part rests at the pointer's position plus its own drag offset; any leftover move
    // would show as a distance from there.
    EXPECT_TRUE(Vector3::ApproxEqual(wheel->GetTransform().Position(), finger + wheel->DragOffset(), 0.01f));
    Pointer->Release();
}

TEST_F(MergableObjectTest, APartPickedOutOfItsSlotDuringTheDropPunchComesBackAtItsTemplatesScale) {
    LoadGarage();
    MergableObject* wheel = PlacePart(WHEEL, 1, {0, 0, 0});
    // Drops the wheel directly into the slot, so the frames counted below start at the beginning
    // of the drop.
    wheel->DropToArea(G.Slot(WHEEL));
    // The punch runs from 0.15 s to 0.4 s: picked up now, the slot's 0.2 s way
    // back to scale 1 would end before it, and its end would grow the part again.
    RunFrames(10);
    Pointer->Press(TestSupport::CarModelTop(Options, WHEEL));
    ASSERT_TRUE(wheel->IsDragging());
    Pointer->MoveTo(TestSupport::PointerPointForHeldPart({0.5f, 0.5f, -0.5f}), 10);
    Pointer->Hold(40);
    Pointer->Release();
    // Longer than both scale animations, so a leftover one would have finished and left its mark
    // on the scale.
    RunSeconds(1.0f);
    EXPECT_TRUE(Vector3::ApproxEqual(wheel->GetTransform().LocalScale(), {1, 1, 1}, 1e-4f));
}

TEST_F(MergableObjectTest, APartThatSatInASlotIsLentAgainAtItsTemplatesScaleColliderIncluded) {
    LoadGarage();
    MergableObject* inSlot = PartInSlot(ENGINE, 1);
    // Makes sure the part really is enlarged in the slot; without that, finding scale 1 later
    // would say nothing about the reset.
    ASSERT_GT(inSlot->GetTransform().LocalScale().x, 1.15f);
    // A merge consumes the slot's part while it is grown to the slot's scale.
    MergableObject* held = PlacePart(ENGINE, 1, {0, 0, -1.5f});
    DragPartToCar(*held, ENGINE);
    RunSeconds(Options.MergeDelay + 0.1f);
    // The merge must have sent the slot's engine back to the pool, since the next placement is
    // meant to reuse it.
    ASSERT_FALSE(ObjectPool::IsLentOut(inSlot->Object()));

    MergableObject* again = PlacePart(ENGINE, 1, {1.0f, 0, 1.0f});
    ASSERT_EQ(again, inSlot);
    EXPECT_TRUE(Vector3::ApproxEqual(again->GetTransform().LocalScale(), {1, 1, 1}, 1e-4f));
    const auto* box = again->Object().GetComponent<Engine::BoxCollider>();
    // The collider is checked apart from the transform: at scale 1 its box must measure PartSize
    // on each side. One still sized for the slot would be larger.
    EXPECT_TRUE(Vector3::ApproxEqual(box->Bounds().Size(), Vector3(1, 1, 1) * Options.PartSize, 1e-3f));
    // It lies on the table top at its own size.
    EXPECT_NEAR(again->GetTransform().Position().y, Options.PartSize * 0.5f, 0.02f);
}

TEST_F(MergableObjectTest, PickingUpDuringTheWayBackToTheTableKillsIt) {
    LoadGarage();
    MergableObject* part = PlacePart(BODY, 1, {0, 0, 0});
    // Released off the table and away from the car, so the part has to travel back by itself.
    DragPartTo(*part, {0.0f, 0.5f, -3.8f});
    RunFrames(2);  // on its way back
    // The part must still be outside the table area, otherwise the way back would be over and the
    // press would interrupt nothing.
    ASSERT_FALSE(G.Table->IsInTable(part->GetTransform().Position()));
    Pointer->Press(TestSupport::PartTop(*part, Options));
    ASSERT_TRUE(part->IsDragging());
    const Vector3 finger{1.5f, 0.0f, 0.5f};
    Pointer->MoveTo(finger, 6);
    Pointer->Hold(40);
    // The part follows the finger to a new place. A return move still running would draw it
    // towards the table's edge instead.
    EXPECT_TRUE(Vector3::ApproxEqual(part->GetTransform().Position(), finger + part->DragOffset(), 0.01f));
    Pointer->Release();
}

// ------------------------------------------------------------------ drop targets

// A release with no hover before it (no follow step ran since the pick-up):
// the probe alone finds the car.
class ReleaseWithoutHover : public MergableObjectTest {
protected:
    // Setting the position directly skips the follow step that would look for targets, so
    // StopDragging has to find the drop target from this position alone.
    void ReleaseAt(MergableObject& part, Vector3 at) {
        part.StartDragging();
        ASSERT_TRUE(part.IsDragging());
        part.GetTransform().SetPosition(at);
        part.StopDragging();
    }
};

TEST_F(ReleaseWithoutHover, ThePartReachesItsSlotThroughTheCarModelsLink) {
    LoadGarage();
    MergableObject* wheel = PlacePart(WHEEL, 2, {0, 0, 0});
    // Above the wheel model: the overlap finds nothing, the cast down meets the model.
    ReleaseAt(*wheel, CarModelTopAt(WHEEL) + Vector3(0, 0.2f, 0));
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), wheel);
    EXPECT_EQ(wheel->CurrentDropArea(), G.Slot(WHEEL));
    // The target found is the collider on the car model's link. The slot is reached through that
    // link and not hit itself.
    EXPECT_EQ(wheel->DropInfo(), G.Linker(WHEEL)->Object().GetComponent<Engine::Collider>());
    EXPECT_EQ(Saved("Wheel_Level_"), "{\"Category\":\"Wheel\",\"Level\":2}");
    EXPECT_TRUE(TestSupport::TableParts(Assets).empty());
}

TEST_F(ReleaseWithoutHover, AnotherCategorysEmptySlotFoundFirstMeansNothingDrops) {
    LoadGarage();
    // A link to the empty wheel slot just above the engine model.
    Engine::SceneObject* above = App().CreateObject("WheelLinkAboveTheEngine");
    above->SetLayer(TestSupport::GarageOptions::CAR_LAYER);
    above->GetTransform().SetPosition(CarModelTopAt(ENGINE) + Vector3(0, 0.3f, 0));
    // A body is required because a collider without one is not accepted as a drop target.
    // Kinematic keeps it hanging above the engine.
    above->AddComponent<Engine::RigidBody>()->SetKinematic(true);
    above->AddComponent<Engine::BoxCollider>(Vector3(0.8f, 0.4f, 1.2f));
    auto* link = above->AddComponent<DragAndDropSystem::DraggableLinker>();
    link->StatHoldersRef = Assets.Slots;
    link->TargetCategory = WHEEL;
    // Gives the link a frame to find its slot; the assertion that follows confirms it before the
    // test relies on it.
    RunFrames(1);
    ASSERT_EQ(link->GetTargetStatHolder(), G.Slot(WHEEL));

    MergableObject* engine = PlacePart(ENGINE, 1, {0, 0, 0});
    // Inside the wheel link; the engine model (with its own empty slot) lies right below.
    ReleaseAt(*engine, CarModelTopAt(ENGINE) + Vector3(0, 0.3f, 0));
    // The first target found decides. It is recorded even though its slot takes wheels, and the
    // search does not go on to the engine model below.
    EXPECT_EQ(engine->DropInfo(), above->GetComponent<Engine::Collider>());
    EXPECT_EQ(engine->CurrentDropArea(), nullptr);
    EXPECT_EQ(G.Slot(ENGINE)->CurrentObject(), nullptr);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), nullptr);
    RunSeconds(2.0f);
    // Back at the nearest point of the table area's edge, on the table top.
    const Vector3 p = engine->GetTransform().Position();
    // The car stands beyond the table's far z side, so the nearest allowed point lies on that
    // edge, moved inwards by the inset. The height is half a part because the part lies on the
    // table top.
    EXPECT_NEAR(p.z, Options.TableHalfZ - Options.TableAreaInset, 0.01f);
    EXPECT_NEAR(p.y, Options.PartSize * 0.5f, 0.01f);
    EXPECT_FALSE(Engine::Saves().HasKey("Engine_Level_"));
}

TEST_F(MergableObjectTest, ADropTargetWithoutARigidBodyIsNoCandidate) {
    LoadGarage();
    // A car-layer collider with a linker of the empty wheel slot, but no rigid body.
    Engine::SceneObject* loose = App().CreateObject("LooseLinker");
    // Layer, collider and linker match those of a working target, which leaves the missing rigid
    // body as the only reason for refusal.
    loose->SetLayer(TestSupport::GarageOptions::CAR_LAYER);
    loose->GetTransform().SetPosition({2.0f, 0.5f, 4.5f});
    loose->AddComponent<Engine::BoxCollider>(Vector3(0.6f, 1.0f, 0.6f));
    auto* linker = loose->AddComponent<DragAndDropSystem::DraggableLinker>();
    linker->StatHoldersRef = Assets.Slots;
    linker->TargetCategory = WHEEL;
    RunFrames(1);
    // Proves that the link does lead to the empty wheel slot, so the failed drop below cannot come
    // from a link without a target.
    ASSERT_EQ(linker->GetTargetStatHolder(), G.Slot(WHEEL));

    MergableObject* wheel = PlacePart(WHEEL, 1, {0, 0, 0});
    Pointer->Press(TestSupport::PartTop(*wheel, Options));
    Pointer->MoveTo({2.0f, 1.0f, 4.5f}, 12);
    // Keeps the wheel hovering at the target, so both the hover and the later release get the
    // chance to find it.
    Pointer->Hold(20);
    Pointer->Release();
    EXPECT_EQ(wheel->CurrentDropArea(), nullptr);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), nullptr);
    // Stays null, unlike in the case of a link to another category's slot: this collider was not
    // even recorded as a target.
    EXPECT_EQ(wheel->DropInfo(), nullptr);
}

}  // namespace
}  // namespace GarageTest
