// The garage played with a finger, as a player would: buying, merging on the
// table and in the car, dropping into and taking out of slots, swapping,
// sliding back onto the table, and coming back to a garage restored from its
// save files.
#include <cmath>
#include <map>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Save/SaveStore.h"
#include "GarageFixture.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace GarageTest {
namespace {

using Vostrel::Scripts::Manager::BalanceManager;

// Plays whole finger gestures against a loaded garage and checks what they leave behind: part
// lists, slots, saves, events, haptics and positions. The tests load the garage first, because G,
// Assets and the pointer targets are read from the loaded scene. Parts are then placed, dragged by
// pointer steps, and given frames to run. Logical results such as list membership and saves are
// checked right after the gesture, while merges, drop tweens and slides need their running time
// first. The last test carries the state through the save files into a restarted app.
class GaragePlay : public GarageFixture {};

TEST_F(GaragePlay, BuyingAPartChargesThePriceAndSpawnsItAtTheTierLevel) {
    LoadGarage();
    BalanceManager::SetBalance(1000);
    EXPECT_EQ(G.Buyer->GetCost(), 100);

    // Two purchases in the same frame must both count. The price starts at 100 and grows by 50 a
    // purchase, so 250 is charged and the third would cost 200. The saved purchase count starts at
    // 1, hence 3 afterwards, while the spawn count of the tier starts at 0, hence 2.
    G.Buyer->AttemptToBuy();
    G.Buyer->AttemptToBuy();
    RunFrames(60);

    EXPECT_EQ(BalanceManager::CurrentBalance(), 1000 - 100 - 150);
    EXPECT_EQ(G.Buyer->GetCost(), 200);
    EXPECT_EQ(Saved("BuyObjectCostData"), "3");
    EXPECT_EQ(Saved("ObjSpawnData1"), "2");
    const auto parts = TestSupport::TableParts(Assets);
    ASSERT_EQ(parts.size(), 2u);
    // The test does not fix which categories are bought, so the expected list is built from the
    // parts that came, in table order. It also pins down that the saved order is the list order.
    std::string expected = "[";
    for (const MergableObject* p : parts) {
        EXPECT_EQ(p->GetLevel(), 1);
        EXPECT_TRUE(G.Table->IsInTable(p->GetTransform().Position()));
        EXPECT_TRUE(p->CanDrag());
        // The string starts with one character, the bracket, so the comma is skipped for the first
        // part and written for the later ones.
        if (expected.size() > 1) expected += ",";
        expected += "{\"Category\":\"" + std::string(PhysicsMergeSystem::CategoryName(p->GetCategory())) + "\",\"Level\":1}";
    }
    EXPECT_EQ(Saved("MergeAreaObjList"), expected + "]");
}

// Merging on the table, at normal speed and with game time slowed: the merge
// waits MergeDelay seconds of real time either way.
class GarageMergeOnTable : public GarageFixture, public ::testing::WithParamInterface<float> {};

TEST_P(GarageMergeOnTable, DragOntoAnIdenticalPartMergesAfterMergeDelayOfRealTime) {
    const float timeScale = GetParam();
    LoadGarage();
    MergableObject* a = PlacePart(WHEEL, 1, {-1.0f, 0, 0});
    MergableObject* b = PlacePart(WHEEL, 1, {1.0f, 0, 0});
    ASSERT_TRUE(a && b);
    // Subscribed after both parts are placed, so the sizes recorded belong to the merge alone: 1
    // and 0 as the two sources leave, then 1 as the merged part joins. A merged part added before
    // the sources were gone would give another sequence.
    std::vector<std::size_t> listSizes;
    Assets.TableList->OnValueChanged.Add([&] { listSizes.push_back(Assets.TableList->Count()); });

    Engine::Time::SetScale(timeScale);
    // A slower game clock means a slower follow: hold on longer.
    const int settle = timeScale < 1.0f ? 200 : 40;
    DragPartTo(*a, b->GetTransform().Position(), settle);
    const Engine::Vector3 releasedAt = a->GetTransform().Position();
    EXPECT_TRUE(a->IsMerging());
    EXPECT_TRUE(a->IsMergePending());
    EXPECT_TRUE(b->IsMergePending());

    // Brackets the deadline from both sides: three frames before it both parts must still be
    // listed and no event raised, and four frames later, one past it, the merge must be complete.
    // A delay counted in scaled time would miss this window at 0.25.
    RunSeconds(Options.MergeDelay - 3 * FRAME);
    EXPECT_EQ(TestSupport::TableContents(Assets).size(), 2u);
    EXPECT_EQ(EventCount("OnObjectMerged"), 0);
    RunFrames(4);

    const auto parts = TestSupport::TableParts(Assets);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->Data.Get(), Assets.Data(WHEEL, 2));
    // The result appears where the dragged part was let go, within 0.3 units, and not at some
    // spawn spot. The position was copied at release because the source part is switched off by
    // now.
    EXPECT_LT((parts[0]->GetTransform().Position() - releasedAt).Magnitude(), 0.3f);
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_FALSE(b->Object().ActiveSelf());
    EXPECT_EQ(listSizes, (std::vector<std::size_t>{1, 0, 1}));
    EXPECT_EQ(EventCount("OnObjectMerged"), 1);
    EXPECT_EQ(HapticCount("PlayPreset Success"), 1);
    EXPECT_EQ(Assets.Effects->MergeParticles, 1);
    EXPECT_EQ(Saved("MergeAreaObjList"), "[{\"Category\":\"Wheel\",\"Level\":2}]");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, GarageMergeOnTable, ::testing::Values(1.0f, 0.25f));

TEST_F(GaragePlay, TheMergeEffectIsAPooledBurstOfParticlesThatReturnsWhenItsParticlesHaveDied) {
    LoadGarage();
    // An ASSERT returns from the function it stands in, so this lambda has to return void, and a
    // failed placement ends the lambda and not the test. The x value keeps the two merges on
    // different sides of the table.
    auto mergeOnce = [this](float x) {
        MergableObject* a = PlacePart(WHEEL, 1, {x, 0, -1.0f});
        MergableObject* b = PlacePart(WHEEL, 1, {x, 0, 1.0f});
        ASSERT_TRUE(a && b);
        DragPartTo(*a, b->GetTransform().Position());
        // Stops two frames after the merge is due, while the burst is young enough for all 12
        // particles to be alive in the checks that follow.
        RunSeconds(Options.MergeDelay + 2 * FRAME);
    };
    mergeOnce(-1.0f);
    auto sparks = App().FindAll<Engine::ParticleSystem>();
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->ParticleCount(), 12);
    EXPECT_TRUE(Engine::ObjectPool::IsLentOut(sparks[0]->Object()));
    // One second outlasts the particles. The copy must then be waiting in the pool, so that the
    // second merge finds it there and need not make another.
    RunSeconds(1.0f);
    EXPECT_EQ(sparks[0]->ParticleCount(), 0);
    EXPECT_EQ(Engine::ObjectPool::WaitingCount(*Assets.MergeParticle), 1);
    mergeOnce(1.0f);
    EXPECT_EQ(Engine::ObjectPool::CopyCount(*Assets.MergeParticle), 1);  // the same copy, lent again
    // The pointer found after the first merge is still good here because the pool lends the same
    // copy again. Its 12 particles show that a reused copy bursts anew.
    EXPECT_EQ(sparks[0]->ParticleCount(), 12);
    EXPECT_EQ(Assets.Effects->MergeParticles, 2);
}

TEST_F(GaragePlay, DropOnTheCarGoesIntoTheEmptySlotOfItsCategory) {
    LoadGarage();
    MergableObject* wheel = PlacePart(WHEEL, 3, {0, 0, 0});
    ASSERT_TRUE(wheel);
    std::vector<int> slotChanges;
    // Reads the level at the moment the slot announces its change. The single 3 expected below
    // means that the level is written before listeners are told, and that one drop gives one
    // notification.
    G.Slot(WHEEL)->OnObjectChanged.Add([&] { slotChanges.push_back(Assets.SlotLevels.at(WHEEL)->Value()); });
    Haptic->Clear();

    // Release over the car's wheel model; the drop tween takes 0.35 s.
    Pointer->Press(TestSupport::PartTop(*wheel, Options));
    Pointer->MoveTo(TestSupport::CarModelTop(Options, WHEEL), 12);
    Pointer->Hold(30);
    Pointer->Release();

    // Nothing has run since the release, so these checks hold while the drop tween is still on its
    // way. The slot, the table list, the save and the event are settled at once; the landing
    // position, its haptic and its particles come with the tween's end.
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), wheel);
    EXPECT_EQ(wheel->CurrentDropArea(), G.Slot(WHEEL));
    EXPECT_TRUE(Kinematic(*wheel));
    EXPECT_TRUE(TestSupport::TableParts(Assets).empty());
    EXPECT_EQ(Saved("Wheel_Level_"), "{\"Category\":\"Wheel\",\"Level\":3}");
    EXPECT_EQ(slotChanges, std::vector<int>{3});
    EXPECT_EQ(EventCount("ObjectDroppedOnStatHolder"), 1);
    EXPECT_FALSE(Assets.IsHoldingMergable->Value());
    // Hidden in the slot: the car model shows it.
    EXPECT_FALSE(wheel->Object().GetComponent<Engine::MeshRenderer>()->Enabled());
    EXPECT_FALSE(wheel->LevelLabel->Object().ActiveSelf());
    EXPECT_EQ(HapticCount("PlayPreset MediumImpact"), 0);

    // 0.4 s is just past the 0.35 s of the tween, which is why the impact haptic counted as 0
    // above must be 1 now.
    RunSeconds(0.4f);
    const Engine::Vector3 slotTop = G.Slot(WHEEL)->GetTransform().Position() + Engine::Vector3(0, 0.09f, 0);
    EXPECT_TRUE(Engine::Vector3::ApproxEqual(wheel->GetTransform().Position(), slotTop, 1e-4f));
    EXPECT_EQ(HapticCount("PlayPreset MediumImpact"), 1);
    EXPECT_EQ(Assets.Effects->DropParticles, 1);
    // Turned to the slot's angle, grown (the punch ends where it started, on the way to 1.2).
    EXPECT_NEAR(wheel->GetTransform().EulerAngles().y, 90.0f, 0.01f);
    EXPECT_GT(wheel->GetTransform().LocalScale().x, 1.05f);
}

TEST_F(GaragePlay, ReleasedOverTheCarAtASlotWithAnIdenticalPartMergesIntoTheSlot) {
    LoadGarage();
    MergableObject* inSlot = PlacePart(ENGINE, 2, {0, 0, 0});
    DragPartToCar(*inSlot, ENGINE);
    // Lets the first part's drop tween run out, so that the second part meets a slot at rest.
    RunSeconds(0.5f);
    ASSERT_EQ(G.Slot(ENGINE)->CurrentObject(), inSlot);

    MergableObject* held = PlacePart(ENGINE, 2, {1.0f, 0, -1.0f});
    Pointer->Press(TestSupport::PartTop(*held, Options));
    Pointer->MoveTo(TestSupport::CarModelTop(Options, ENGINE), 12);
    // Hovering over the car with an identical part in the slot starts the merge at once.
    EXPECT_TRUE(held->IsMerging());
    // The merge begun by the hover has to survive the release: letting go must neither cancel it
    // nor send the held part back to the table.
    Pointer->Hold(10);
    Pointer->Release();
    RunSeconds(Options.MergeDelay + 0.1f);

    // Read from the slot again, because the merge puts a new pooled part there. Both sources are
    // inactive afterwards, so the earlier pointers no longer stand for what the slot holds.
    MergableObject* merged = G.Slot(ENGINE)->CurrentObject();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetLevel(), 3);
    EXPECT_EQ(merged->CurrentDropArea(), G.Slot(ENGINE));
    EXPECT_TRUE(Engine::ObjectPool::IsLentOut(merged->Object()));
    EXPECT_FALSE(inSlot->Object().ActiveSelf());
    EXPECT_FALSE(held->Object().ActiveSelf());
    EXPECT_TRUE(TestSupport::TableParts(Assets).empty());
    EXPECT_EQ(Saved("Engine_Level_"), "{\"Category\":\"Engine\",\"Level\":3}");
    EXPECT_EQ(Assets.SlotLevels.at(ENGINE)->Value(), 3);
}

TEST_F(GaragePlay, HoveringWithAnotherLevelOfTheCategorySwapsAtOnce) {
    LoadGarage();
    MergableObject* old = PlacePart(BODY, 1, {0, 0, 0});
    DragPartToCar(*old, BODY);
    RunSeconds(0.5f);
    ASSERT_EQ(G.Slot(BODY)->CurrentObject(), old);

    MergableObject* newer = PlacePart(BODY, 2, {-1.0f, 0, -1.0f});
    // What the slot has saved at each change (the store shows the frame's saves before they reach the disk).
    std::vector<int> saves;
    // Two changes are expected, -1 and then 2. The slot is emptied and saved as empty before the
    // new part is put in, and each save is made before the listeners are told.
    G.Slot(BODY)->OnObjectChanged.Add([&] {
        saves.push_back(Engine::Saves().LoadRecord("Body_Level_", PhysicsMergeSystem::MergableObjectSaveData{}).Level);
    });
    Pointer->Press(TestSupport::PartTop(*newer, Options));
    // No release: the hover over the car swaps.
    Pointer->MoveTo(TestSupport::CarModelTop(Options, ENGINE), 12);

    EXPECT_EQ(G.Slot(BODY)->CurrentObject(), newer);
    EXPECT_FALSE(newer->IsDragging());
    EXPECT_EQ(saves, (std::vector<int>{-1, 2}));
    EXPECT_EQ(Saved("Body_Level_"), "{\"Category\":\"Body\",\"Level\":2}");
    const auto table = TestSupport::TableParts(Assets);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0], old);
    // The part pushed out has to become an ordinary table part again: no drop area, moved by
    // physics, and with its mesh and label shown, since all of these were changed when it went
    // into the slot.
    EXPECT_EQ(old->CurrentDropArea(), nullptr);
    EXPECT_FALSE(Kinematic(*old));
    EXPECT_TRUE(old->Object().GetComponent<Engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(old->LevelLabel->Object().ActiveSelf());

    // The finger is still down although the drag ended with the swap. This late release must not
    // disturb the slot, which is checked once more at the end.
    Pointer->Release();
    RunSeconds(1.5f);
    // Lying outside the table, the old part went back to the nearest point of
    // the table area's edge, and lies there on the table top.
    const Engine::Vector3 p = old->GetTransform().Position();
    EXPECT_NEAR(p.z, Options.TableHalfZ - Options.TableAreaInset, 0.01f);
    EXPECT_NEAR(p.y, Options.PartSize * 0.5f, 0.01f);
    EXPECT_LE(std::fabs(p.x), Options.TableHalfX - Options.TableAreaInset);
    EXPECT_EQ(G.Slot(BODY)->CurrentObject(), newer);
}

TEST_F(GaragePlay, TakingAPartOutOfASlotAndPuttingItOnTheTable) {
    LoadGarage();
    MergableObject* wheel = PlacePart(WHEEL, 2, {0, 0, 0});
    DragPartToCar(*wheel, WHEEL);
    RunSeconds(0.5f);
    // Placed while the wheel is in its slot, so the table list holds the body first. The wheel
    // rejoins at the end when picked up, and the saved table keeps this order.
    MergableObject* other = PlacePart(BODY, 1, {1.5f, 0, 1.5f});
    Haptic->Clear();

    // A finger on the car's wheel model picks the slot's part up.
    Pointer->Press(TestSupport::CarModelTop(Options, WHEEL));
    EXPECT_TRUE(wheel->IsDragging());
    EXPECT_EQ(HapticCount("PlayPreset Soft"), 1);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), nullptr);
    // An emptied slot keeps its record and its category, with level -1 standing for no part. The
    // slot's level value follows it.
    EXPECT_EQ(Saved("Wheel_Level_"), "{\"Category\":\"Wheel\",\"Level\":-1}");
    EXPECT_EQ(Assets.SlotLevels.at(WHEEL)->Value(), -1);
    const auto table = TestSupport::TableParts(Assets);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0], other);
    EXPECT_EQ(table[1], wheel);
    EXPECT_TRUE(Assets.IsHoldingMergable->Value());

    Pointer->MoveTo(TestSupport::PointerPointForHeldPart({-1.0f, 0.5f, -1.0f}), 12);
    // The held part trails the finger, so it gets 40 frames to arrive before the release.
    Pointer->Hold(40);
    Pointer->Release();
    RunFrames(60);
    EXPECT_FALSE(wheel->IsDragging());
    EXPECT_FALSE(Kinematic(*wheel));
    EXPECT_TRUE(G.Table->IsInTable(wheel->GetTransform().Position()));
    EXPECT_NEAR(wheel->GetTransform().Position().x, -1.0f, 0.1f);
    EXPECT_EQ(Saved("MergeAreaObjList"), "[{\"Category\":\"Body\",\"Level\":1},{\"Category\":\"Wheel\",\"Level\":2}]");
}

TEST_F(GaragePlay, ReleasedOutsideTheTableSlidesBackOntoIt) {
    LoadGarage();
    MergableObject* part = PlacePart(ENGINE, 1, {0, 0, 0});
    const Engine::Vector3 outside{1.0f, 0.5f, -3.5f};
    DragPartTo(*part, outside);
    const Engine::Vector3 releasedAt = part->GetTransform().Position();
    ASSERT_FALSE(G.Table->IsInTable(releasedAt));

    // The way back: from the released point at height 0.4 to the nearest table
    // point, at 8 units per second.
    const Engine::Vector3 target = G.Table->GetClosestPoint({releasedAt.x, 0.4f, releasedAt.z});
    // Time is distance over speed: 2 units would take 0.25 s. The part is checked at half that
    // time, when it must still be outside, and two frames after the full time, when it must be in.
    // This tells a steady slide from a jump.
    const float seconds = (target - Engine::Vector3(releasedAt.x, releasedAt.y, releasedAt.z)).Magnitude() / 8.0f;
    RunSeconds(seconds * 0.5f);
    EXPECT_FALSE(G.Table->IsInTable(part->GetTransform().Position()));
    RunSeconds(seconds * 0.5f + 2 * FRAME);
    EXPECT_TRUE(G.Table->IsInTable(part->GetTransform().Position()));
    EXPECT_NEAR(part->GetTransform().Position().z, -(Options.TableHalfZ - Options.TableAreaInset), 0.05f);
    // Once physics has the part again it must stay on the table and not drift out over the edge.
    RunFrames(60);
    EXPECT_TRUE(G.Table->IsInTable(part->GetTransform().Position()));
}

TEST_F(GaragePlay, ReleasedInsideTheTableStaysWherePhysicsPutsIt) {
    LoadGarage();
    MergableObject* part = PlacePart(ENGINE, 1, {0, 0, 0});
    DragPartTo(*part, {-1.5f, 0.5f, 1.5f});
    RunFrames(60);
    const Engine::Vector3 p = part->GetTransform().Position();
    EXPECT_NEAR(p.x, -1.5f, 0.05f);
    EXPECT_NEAR(p.z, 1.5f, 0.05f);
    // The centre of a part lying on the table top is half a part size above height 0.
    EXPECT_NEAR(p.y, Options.PartSize * 0.5f, 0.02f);
}

TEST_F(GaragePlay, APartOfAnotherCategoryReleasedOverTheCarGoesBackToTheTable) {
    LoadGarage();
    MergableObject* engine = PlacePart(ENGINE, 1, {0, 0, 0});
    DragPartToCar(*engine, WHEEL);
    EXPECT_EQ(engine->CurrentDropArea(), nullptr);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject(), nullptr);
    RunSeconds(2.0f);
    EXPECT_TRUE(G.Table->IsInTable(engine->GetTransform().Position()));
    // A refused part must leave the slot untouched to the point that no record is written for it,
    // not even an empty one.
    EXPECT_FALSE(Engine::Saves().HasKey("Wheel_Level_"));
}

TEST_F(GaragePlay, TheStaticListsHearOfEveryPlacementMergeAndSpawn) {
    LoadGarage();
    int placed = 0;
    int merged = 0;
    int spawned = 0;
    MergableObject::ObjectPlaced().Add([&] { ++placed; });
    MergableObject::ObjectMerged().Add([&] { ++merged; });
    PhysicsMergeSystem::MergableObjectSpawner::ObjectSpawned().Add([&] { ++spawned; });
    MergableObject* a = PlacePart(WHEEL, 1, {-1.0f, 0, 0});
    MergableObject* b = PlacePart(WHEEL, 1, {1.0f, 0, 0});
    G.Spawner->SpawnObject();
    // Placing a part through the fixture goes through the spawner's notification too, so two
    // placements and one spawn make 3.
    EXPECT_EQ(spawned, 3);
    DragPartTo(*a, b->GetTransform().Position());
    RunSeconds(Options.MergeDelay + 0.1f);
    EXPECT_EQ(merged, 1);
    // The merged wheel is added behind the spawned part, so it is the last in the list. The
    // placement count stays at 1 because dropping a part on the table to merge does not count as
    // placing it.
    DragPartToCar(*TestSupport::TableParts(Assets).back(), WHEEL);
    EXPECT_EQ(placed, 1);
}

TEST_F(GaragePlay, ComingBackRestoresTheTableAndTheSlotsFromTheSaveFilesByteForByte) {
    LoadGarage();
    BalanceManager::SetBalance(1000);
    G.Buyer->AttemptToBuy();
    G.Buyer->AttemptToBuy();
    RunFrames(40);
    MergableObject* a = PlacePart(WHEEL, 1, {-1.5f, 0, -1.5f});
    MergableObject* b = PlacePart(WHEEL, 1, {1.5f, 0, -1.5f});
    DragPartTo(*a, b->GetTransform().Position());
    RunSeconds(Options.MergeDelay + 0.1f);
    MergableObject* wheel = nullptr;
    // The bought parts are of level 1, so a wheel of level 2 can only be the merged one. It is
    // looked up in the list because the merge does not hand it back.
    for (MergableObject* p : TestSupport::TableParts(Assets)) {
        if (p->GetCategory() == WHEEL && p->GetLevel() == 2) wheel = p;
    }
    ASSERT_NE(wheel, nullptr);
    DragPartToCar(*wheel, WHEEL);
    MergableObject* body = PlacePart(BODY, 3, {0, 0, 1.5f});
    DragPartToCar(*body, BODY);
    RunSeconds(0.5f);

    // The merged wheel and the body have moved into slots, which leaves the two bought parts. The
    // contents are names and levels rather than pointers, so they can be compared after the
    // restart.
    const auto tableBefore = TestSupport::TableContents(Assets);
    ASSERT_EQ(tableBefore.size(), 2u);
    // The player leaves the garage (the balance is saved as its manager goes).
    App().RegisterScene(1, "Elsewhere", [](Engine::Scene&) {});
    App().LoadScene(1);
    RunFrames(1);
    const std::vector<std::string> keys{"MergeAreaObjList", "Body_Level_",   "Wheel_Level_",    "BuyObjectCostData",
                                        "ObjSpawnData1",    "Balance_Money"};

    RestartApp();
    std::map<std::string, std::string> before;
    // Taken from the files before the garage loads again, so that a load which rewrites a file
    // differently shows up in the comparison at the end.
    for (const std::string& key : keys) before[key] = FileBytes(key);
    EXPECT_FALSE(Engine::Saves().HasKey("Engine_Level_"));
    EXPECT_EQ(before["Wheel_Level_"], Bom("{\"Category\":\"Wheel\",\"Level\":2}"));
    EXPECT_EQ(before["Body_Level_"], Bom("{\"Category\":\"Body\",\"Level\":3}"));

    LoadGarage();
    RunFrames(30);
    EXPECT_EQ(TestSupport::TableContents(Assets), tableBefore);
    for (MergableObject* p : TestSupport::TableParts(Assets)) EXPECT_TRUE(G.Table->IsInTable(p->GetTransform().Position()));
    ASSERT_NE(G.Slot(WHEEL)->CurrentObject(), nullptr);
    EXPECT_EQ(G.Slot(WHEEL)->CurrentObject()->GetLevel(), 2);
    ASSERT_NE(G.Slot(BODY)->CurrentObject(), nullptr);
    EXPECT_EQ(G.Slot(BODY)->CurrentObject()->GetLevel(), 3);
    EXPECT_EQ(G.Slot(ENGINE)->CurrentObject(), nullptr);
    EXPECT_EQ(Assets.SlotLevels.at(WHEEL)->Value(), 2);
    EXPECT_EQ(G.Buyer->GetCost(), 200);
    // 1000 less the two prices, 100 and 150. Restoring the parts must charge nothing.
    EXPECT_EQ(BalanceManager::CurrentBalance(), 750);
    for (const std::string& key : keys) EXPECT_EQ(FileBytes(key), before[key]) << key;
}

}  // namespace
}  // namespace GarageTest
