// The car-model links to the slots: taps, forwarding, and a link without a slot.
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Scripts/DragAndDropSystem/DraggableLinker.h"
#include "Scripts/PhysicsMergeSystem/GarageFixture.h"

namespace GarageTest {
namespace {

using DragAndDropSystem::DraggableLinker;

class DraggableLinkerTest : public GarageFixture {};

TEST_F(DraggableLinkerTest, FindsTheSlotOfItsCategoryBeforeItsFirstFrame) {
    LoadGarage();
    for (MergableObjectCategory c : {BODY, ENGINE, WHEEL}) EXPECT_EQ(G.Linker(c)->GetTargetStatHolder(), G.Slot(c));
}

TEST_F(DraggableLinkerTest, ATapPicksUpTheSlotsPartOutsideTheTutorialOnly) {
    LoadGarage();
    // An empty slot: nothing.
    Pointer->Tap(TestSupport::CarModelTop(Options, ENGINE));
    EXPECT_FALSE(Assets.IsHoldingMergable->Value());

    MergableObject* engine = PartInSlot(ENGINE, 2);
    // The linker starts the drag itself, so the part is picked up below even though its own drags
    // are switched off.
    engine->SetDragActivity(false);  // not asked by the linker
    Assets.IsMergeTutorialActive->SetValue(true);
    Pointer->Press(TestSupport::CarModelTop(Options, ENGINE));
    EXPECT_FALSE(engine->IsDragging());
    EXPECT_EQ(G.Slot(ENGINE)->CurrentObject(), engine);
    // The press has to end before the flag changes, so that the next one counts as a new tap.
    Pointer->Release();

    Assets.IsMergeTutorialActive->SetValue(false);
    Pointer->Press(TestSupport::CarModelTop(Options, ENGINE));
    EXPECT_TRUE(engine->IsDragging());
    // The slot is emptied when the drag starts, not when the part is dropped somewhere else.
    EXPECT_EQ(G.Slot(ENGINE)->CurrentObject(), nullptr);
    Pointer->Release();
}

TEST_F(DraggableLinkerTest, DropAreaOperationsGoToItsSlot) {
    LoadGarage();
    MergableObject* wheel = PlacePart(WHEEL, 1, {0, 0, 0});
    DraggableLinker* linker = G.Linker(WHEEL);
    EXPECT_FALSE(linker->HasObject());
    linker->DropObject(wheel);
    // HasObject answers for the slot while HeldDraggable answers for the linker, so the two can
    // disagree. Ask the slot for the part.
    EXPECT_TRUE(linker->HasObject());
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), wheel);
    EXPECT_EQ(linker->HeldDraggable(), nullptr);  // the linker itself holds nothing
    linker->RemoveObject();
    EXPECT_FALSE(G.Slot(WHEEL)->HasObject());
    // An emptied slot is saved as a record with level -1; its file is not deleted.
    EXPECT_EQ(Saved("Wheel_Level_"), "{\"Category\":\"Wheel\",\"Level\":-1}");
}

TEST_F(DraggableLinkerTest, WithoutASlotOfItsCategoryItLogsAnErrorAndDoesNothing) {
    // Without this the fixture's TearDown would fail the test for the error the linker logs.
    ErrorsExpected = true;
    LoadGarage();
    Engine::SceneObject* o = App().CreateObject("Spoiler");
    o->SetLayer(TestSupport::GarageOptions::CAR_LAYER);
    o->GetTransform().SetPosition({2.2f, 0.5f, 4.5f});
    o->AddComponent<Engine::RigidBody>()->SetKinematic(true);
    o->AddComponent<Engine::BoxCollider>(Engine::Vector3(0.6f, 1.0f, 0.6f));
    // A list of its own with no slots in it. The garage's list has an engine slot, which the
    // linker would find.
    auto* list = MakeAsset<CustomRefValue::StatHolderListRef>("NoSlots");
    auto* linker = o->AddComponent<DraggableLinker>();
    linker->StatHoldersRef = list;
    linker->TargetCategory = ENGINE;
    // The linker's fields must be set before this frame, by whose end it has looked for its slot
    // and logged.
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "DraggableLinker has no car slot of category Engine"));
    EXPECT_EQ(linker->GetTargetStatHolder(), nullptr);

    MergableObject* engine = PlacePart(ENGINE, 1, {0, 0, 0});
    linker->DropObject(engine);
    EXPECT_FALSE(linker->HasObject());
    linker->RemoveObject();
    Pointer->Tap({2.2f, 1.0f, 4.5f});
    // A part released over it is not dropped anywhere.
    DragPartTo(*engine, {2.2f, 1.0f, 4.5f});
    EXPECT_EQ(engine->CurrentDropArea(), nullptr);
    // The garage's real engine slot must stay empty too: the linker does not fall back to a slot
    // outside its list.
    EXPECT_EQ(G.Slot(ENGINE)->CurrentObject(), nullptr);
}

}  // namespace
}  // namespace GarageTest
