// The car slots: restore, save, drop and removal rules.
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Pool/ObjectPool.h"
#include "GarageFixture.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

namespace GarageTest {
namespace {

using PhysicsMergeSystem::StatHolder;

// Loads a garage and fills or empties its three category slots by save file, direct drop and
// pointer, then checks that the slot's current part, the level variable in Assets.SlotLevels, the
// saved record and the raised events agree. A save file or start value must be in place between
// MakeAssets and LoadMadeGarage, because the slots restore themselves during loading; tests with
// nothing to prepare call LoadGarage. Level -1 means an empty slot in both the record and the
// variable.
class StatHolderTest : public GarageFixture {};

TEST_F(StatHolderTest, OnFirstStartEachSlotGetsALevelOnePartOfItsCategory) {
    TestSupport::GarageOptions options;
    options.SlotsStartFilled = true;
    LoadGarage(options);
    // Default parts raise the same drop event as a player's drop, one for each of the three
    // categories.
    EXPECT_EQ(EventCount("ObjectDroppedOnStatHolder"), 3);
    for (MergableObjectCategory c : {BODY, ENGINE, WHEEL}) {
        StatHolder* slot = G.Slot(c);
        MergableObject* part = slot->CurrentObject();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Data.Get(), Assets.Data(c, 1));
        // The record is compared as whole text, so member order and the absence of spaces and a
        // trailing newline matter too.
        EXPECT_EQ(Saved(slot->GetSaveKey()), "{\"Category\":\"" + std::string(PhysicsMergeSystem::CategoryName(c)) + "\",\"Level\":1}");
        EXPECT_EQ(Assets.SlotLevels.at(c)->Value(), 1);
        EXPECT_FALSE(Visible(*part));
    }
    EXPECT_EQ(G.Slot(WHEEL)->StatNameLabel->Text(), "Wheel");
    // Haptics and particles belong to the drop sequence, so they are counted after 0.4 s of
    // running instead of straight after loading.
    RunSeconds(0.4f);
    EXPECT_EQ(HapticCount("PlayPreset MediumImpact"), 3);
    EXPECT_EQ(Assets.Effects->DropParticles, 3);
    EXPECT_TRUE(TestSupport::TableParts(Assets).empty());
}

TEST_F(StatHolderTest, ASavedEmptySlotStaysEmptyAndWritesNothing) {
    MakeAssets();
    // Level -1 is a readable record of an empty slot, which differs from having no record: the
    // slot must respect it and not fall back.
    WriteFile("Wheel_Level_", Bom("{\"Category\":\"Wheel\",\"Level\":-1}"));
    // 7 is a marker that no restore of this file would produce, so a write of -1 or 0 during
    // loading would show up below.
    Assets.SlotLevels.at(WHEEL)->SetValue(7);
    LoadMadeGarage();
    RunFrames(5);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), nullptr);
    EXPECT_EQ(Assets.SlotLevels.at(WHEEL)->Value(), 7);
    EXPECT_EQ(EventCount("ObjectDroppedOnStatHolder"), 0);
    EXPECT_FALSE(Engine::Saves().HasKey("Body_Level_"));  // no default part without ActivateDefaultObject
}

// Bad slot files: the restore falls back to the rule for a slot without a record.
struct SlotFileCase {
    // Becomes part of the test's name through the generator at the end of the suite, so it has to
    // be unique and limited to letters and digits.
    const char* Name;
    // Written to the file as it stands. Some cases begin with a UTF-8 byte order mark and some do
    // not; AnotherCategory has none and its level 3 is still read.
    std::string Content;
    bool Filled;           // ActivateDefaultObject
    int ExpectedLevel;     // -1: empty
    // Holds the text in front of the save key; the test appends "Wheel_Level_" before comparing.
    const char* Warning;   // the slot's own warning, or nullptr
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SlotFileCase; without it a failure would print the struct's raw bytes.
void PrintTo(const SlotFileCase& c, std::ostream* os) { *os << c.Name; }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadSlotFile : public StatHolderTest, public ::testing::WithParamInterface<SlotFileCase> {};

TEST_P(BadSlotFile, TheSlotStartsWithTheNoRecordRule) {
    const SlotFileCase& c = GetParam();
    TestSupport::GarageOptions options;
    options.SlotsStartFilled = c.Filled;
    MakeAssets(options);
    WriteFile("Wheel_Level_", c.Content);
    LoadMadeGarage();
    RunFrames(2);
    MergableObject* part = G.Slot(WHEEL)->CurrentObject();
    if (c.ExpectedLevel < 0) {
        EXPECT_EQ(part, nullptr);
    } else {
        ASSERT_NE(part, nullptr);
        // Matters for AnotherCategory: the record says Body level 3, yet the wheel slot must hold
        // a wheel of level 3.
        EXPECT_EQ(part->GetCategory(), WHEEL);
        EXPECT_EQ(part->GetLevel(), c.ExpectedLevel);
    }
    // What the slot says is what it does: exactly one warning of its own.
    std::vector<std::string> aboutTheSlot;
    for (const std::string& w : Logs().Texts(Engine::LogLevel::Warning)) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        // Warnings from other parts of the scene are left out and cannot upset the count.
        if (w.rfind("Car slot", 0) == 0) aboutTheSlot.push_back(w);
    }
    const std::vector<std::string> expected =
        c.Warning ? std::vector<std::string>{std::string(c.Warning) + "Wheel_Level_"} : std::vector<std::string>{};
    // Comparing whole lists checks text and number at once: a repeated warning fails, and a null
    // Warning requires silence.
    EXPECT_EQ(aboutTheSlot, expected);
}

// Two causes are told apart: a record that cannot be read, and a readable one whose level the
// library lacks, such as 9 or 0. Each has one text for a slot that falls back to a default part
// and an EMPTY text for a slot that stays empty, so Filled and Warning must be changed together.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSlotFile,
    ::testing::Values(
        SlotFileCase{"LevelTheLibraryLacks", "\xEF\xBB\xBF{\"Category\":\"Wheel\",\"Level\":9}", true, 1,
                     StatHolder::UNKNOWN_LEVEL_WARNING},
        SlotFileCase{"LevelTheLibraryLacksNoDefault", "\xEF\xBB\xBF{\"Category\":\"Wheel\",\"Level\":9}", false, -1,
                     StatHolder::UNKNOWN_LEVEL_EMPTY_WARNING},
        SlotFileCase{"LevelZero", "\xEF\xBB\xBF{\"Category\":\"Wheel\",\"Level\":0}", true, 1,
                     StatHolder::UNKNOWN_LEVEL_WARNING},
        SlotFileCase{"Truncated", "\xEF\xBB\xBF{\"Category\":\"Whe", true, 1, StatHolder::UNREADABLE_WARNING},
        SlotFileCase{"Garbage", "not a record at all", false, -1, StatHolder::UNREADABLE_EMPTY_WARNING},
        SlotFileCase{"GarbageWithADefault", "not a record at all", true, 1, StatHolder::UNREADABLE_WARNING},
        SlotFileCase{"UnknownCategory", "{\"Category\":\"Spoiler\",\"Level\":2}", true, 1, StatHolder::UNREADABLE_WARNING},
        SlotFileCase{"LevelAsText", "{\"Category\":\"Wheel\",\"Level\":\"2\"}", true, 1, StatHolder::UNREADABLE_WARNING},
        SlotFileCase{"AList", "[1,2]", true, 1, StatHolder::UNREADABLE_WARNING},
        SlotFileCase{"Empty", "", true, 1, StatHolder::UNREADABLE_WARNING},
        // The slot's own category decides the part; the record gives the level.
        SlotFileCase{"AnotherCategory", "{\"Category\":\"Body\",\"Level\":3}", true, 3, nullptr},
        // A missing member keeps its blank value: level 0, which the library lacks.
        SlotFileCase{"LevelMissing", "{\"Category\":\"Wheel\"}", false, -1, StatHolder::UNKNOWN_LEVEL_EMPTY_WARNING}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StatHolderTest, ListenersOfTheDropEventStillSeeThePreviousLevel) {
    LoadGarage();
    std::vector<int> seen;
    Engine::SceneObject* listenerObject = App().CreateObject("Listener");
    // The object stays inactive until Event is assigned, so the listener first becomes active with
    // its event in place.
    listenerObject->SetActive(false);
    auto* listener = listenerObject->AddComponent<Vostrel::Scripts::ScriptableEvent::GameEventListener>();
    listener->Event = Assets.DroppedOnSlot;
    listenerObject->SetActive(true);
    listener->Response.AddStatic([&] { seen.push_back(Assets.SlotLevels.at(WHEEL)->Value()); });
    PartInSlot(WHEEL, 2);
    MergableObject* higher = PlacePart(WHEEL, 4, {1.0f, 0, 0});
    higher->DropToArea(G.Slot(WHEEL));
    // The first drop raises the event while the variable is still 0, then writes 2. The second
    // drop first removes that part, which writes -1, then raises the event and finally writes 4.
    EXPECT_EQ(seen, (std::vector<int>{0, -1}));  // before the first drop, then after the swap's removal
    EXPECT_EQ(Assets.SlotLevels.at(WHEEL)->Value(), 4);
}

TEST_F(StatHolderTest, FailingObserversOfTheSlotStopNeitherItsSaveNorTheMoveBetweenTableAndSlot) {
    LoadGarage();
    MergableObject* wheel = PlacePart(WHEEL, 2, {0, 0, 0});
    // One failing observer sits on each notification the move passes through. If a failure
    // escaped, the steps after it, such as the save or leaving the table list, would be skipped.
    FailingObserverOf(Assets.SlotLevels.at(WHEEL)->OnValueChanged);
    FailingObserverOf(G.Slot(WHEEL)->OnObjectChanged);
    FailingObserverOf(Assets.IsHoldingMergable->OnValueChanged);

    DragPartToCar(*wheel, WHEEL);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), wheel);
    EXPECT_EQ(wheel->CurrentDropArea(), G.Slot(WHEEL));
    EXPECT_EQ(Assets.SlotLevels.at(WHEEL)->Value(), 2);
    EXPECT_EQ(Saved("Wheel_Level_"), "{\"Category\":\"Wheel\",\"Level\":2}");
    EXPECT_TRUE(TestSupport::TableParts(Assets).empty());
    EXPECT_EQ(Saved("MergeAreaObjList"), "[]");
    EXPECT_FALSE(Assets.IsHoldingMergable->Value());
    RunSeconds(0.5f);
    EXPECT_GT(wheel->GetTransform().LocalScale().x, 1.15f);  // the slot's drop sequence ran

    // And out again.
    Pointer->Press(TestSupport::CarModelTop(Options, WHEEL));
    EXPECT_TRUE(wheel->IsDragging());
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), nullptr);
    EXPECT_EQ(Saved("Wheel_Level_"), "{\"Category\":\"Wheel\",\"Level\":-1}");
    EXPECT_EQ(TestSupport::TableParts(Assets), std::vector<MergableObject*>{wheel});
    EXPECT_EQ(Saved("MergeAreaObjList"), "[{\"Category\":\"Wheel\",\"Level\":2}]");
    Pointer->Release();  // over the car: back into the slot
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), wheel);
    EXPECT_EQ(Saved("Wheel_Level_"), "{\"Category\":\"Wheel\",\"Level\":2}");
    // Two pick-ups and two releases wrote the holding flag; two drops and a
    // removal wrote the level and told the change list.
    EXPECT_EQ(Thrower->Calls, 4 + 3 + 3);
    ExpectOnlyThrowerFailures();
}

TEST_F(StatHolderTest, RemovingFromAnEmptySlotDoesNothing) {
    LoadGarage();
    int changes = 0;
    G.Slot(ENGINE)->OnObjectChanged.Add([&] { ++changes; });
    // Removal from a filled slot writes -1, so a surviving 4 shows that the call returned before
    // touching the variable.
    Assets.SlotLevels.at(ENGINE)->SetValue(4);
    G.Slot(ENGINE)->RemoveObject();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Assets.SlotLevels.at(ENGINE)->Value(), 4);
    EXPECT_FALSE(Engine::Saves().HasKey("Engine_Level_"));
}

TEST_F(StatHolderTest, ADropIntoAFilledSlotFirstSendsItsPartToTheTable) {
    LoadGarage();
    MergableObject* first = PartInSlot(BODY, 1);
    MergableObject* second = PlacePart(BODY, 4, {1.0f, 0, 0});
    std::vector<int> levels;
    // Reads the level inside the notification, so the list shows the order of events: -1 from the
    // first part's removal, then 4 from the new part. Unlike the drop event, this one comes after
    // the level is written.
    G.Slot(BODY)->OnObjectChanged.Add([&] { levels.push_back(Assets.SlotLevels.at(BODY)->Value()); });

    second->DropToArea(G.Slot(BODY));

    EXPECT_EQ(levels, (std::vector<int>{-1, 4}));
    EXPECT_EQ(G.Slot(BODY)->CurrentObject(), second);
    // The displaced part must be a full table part again: no drop area, moved by physics, visible
    // and listed.
    EXPECT_EQ(first->CurrentDropArea(), nullptr);
    EXPECT_FALSE(Kinematic(*first));
    EXPECT_TRUE(Visible(*first));
    const auto table = TestSupport::TableParts(Assets);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0], first);
    EXPECT_EQ(Saved("Body_Level_"), "{\"Category\":\"Body\",\"Level\":4}");
    // After two seconds the part has to lie inside the table area or at its positive z edge,
    // TableHalfZ minus TableAreaInset, within 0.01.
    RunSeconds(2.0f);
    EXPECT_TRUE(G.Table->IsInTable(first->GetTransform().Position()) ||
                std::fabs(first->GetTransform().Position().z - (Options.TableHalfZ - Options.TableAreaInset)) < 0.01f);
}

TEST_F(StatHolderTest, OnlyPartsOfTheSlotsCategoryCanBeDropped) {
    LoadGarage();
    MergableObject* wheel = PlacePart(WHEEL, 1, {0, 0, 0});
    EXPECT_TRUE(G.Slot(WHEEL)->CanDropObject(wheel));
    EXPECT_FALSE(G.Slot(BODY)->CanDropObject(wheel));
    // Null is a legal question with the answer false, so callers need no check of their own.
    EXPECT_FALSE(G.Slot(BODY)->CanDropObject(nullptr));
    // The key is the category name followed by "_Level_". Changing the pattern would orphan
    // existing save files as well as the names written out in these tests.
    EXPECT_EQ(G.Slot(BODY)->GetSaveKey(), "Body_Level_");
    EXPECT_EQ(G.Slot(ENGINE)->GetCategory(), ENGINE);
}

TEST_F(StatHolderTest, ADroppedDraggableThatIsNoPartIsIgnored) {
    LoadGarage();
    // A draggable of another kind: the slot records it but reacts to nothing.
    class Other : public DragAndDropSystem::DraggableCore {
    protected:
        void OnStartDragging() override {}
        void OnStopDragging() override {}
        void OnFoundCarPart() override {}
    };
    auto* other = App().CreateObject("Other")->AddComponent<Other>();
    int changes = 0;
    G.Slot(BODY)->OnObjectChanged.Add([&] { ++changes; });
    // Calls DropObject directly, without asking CanDropObject first, to reach the branch for a
    // draggable that is no part.
    G.Slot(BODY)->DropObject(other);
    // HasObject answers for any draggable while CurrentObject answers for parts only, so a true
    // HasObject does not promise a non-null CurrentObject.
    EXPECT_TRUE(G.Slot(BODY)->HasObject());
    EXPECT_EQ(G.Slot(BODY)->CurrentObject(), nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Engine::Saves().HasKey("Body_Level_"));
}

}  // namespace
}  // namespace GarageTest
