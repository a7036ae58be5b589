// The merge table's area test and the slot collector.
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/BoxCollider.h"
#include "Scripts/CustomRefValues/StatHolderListRef.h"
#include "Scripts/PhysicsMergeSystem/MergeTable.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Scripts/PhysicsMergeSystem/StatHolderListSetter.h"
#include "Support/AppFixture.h"

namespace {

using Engine::Vector3;
using PhysicsMergeSystem::MergeTable;
using PhysicsMergeSystem::StatHolder;

// Checks which points a merge table counts as its own, and how a slot collector fills a shared
// list asset. Table() loads a scene with one object whose box collider serves as the table's area,
// so the area tests differ only in size, rotation and probe points. The missing-area test and the
// collector test build their own scenes, because they need an unset collider and a small
// hierarchy.
class MergeTableTest : public TestSupport::AppFixture {
protected:
    MergeTable* Table(Vector3 size, Engine::Quaternion rotation = Engine::Quaternion::Identity()) {
        MergeTable* table = nullptr;
        // The callback has to run before LoadScene returns, since the pointer it fills through the
        // capture is returned straight after.
        LoadScene([&](Engine::Scene& s) {
            Engine::SceneObject* o = s.CreateObject("Table");
            o->GetTransform().SetRotation(rotation);
            table = o->AddComponent<MergeTable>();
            table->AreaCollider = o->AddComponent<Engine::BoxCollider>(size);
        });
        return table;
    }
};

TEST_F(MergeTableTest, APointOnAFaceOfTheBoundsIsOnTheTable) {
    MergeTable* table = Table({4, 2, 6});
    struct Case {
        Vector3 Point;
        bool Inside;
    };
    // Size 4 x 2 x 6 around the origin gives half extents 2, 1 and 3. {2, 1, 3} is therefore
    // exactly a corner and counts as inside, while 0.001 beyond a single face is outside.
    const Case cases[] = {{{0, 0, 0}, true},      {{2, 0, 0}, true},       {{2, 1, 3}, true},
                          {{-2, -1, -3}, true},   {{2.001f, 0, 0}, false}, {{0, 1.001f, 0}, false},
                          {{0, 0, -3.001f}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(table->IsInTable(c.Point), c.Inside) << c.Point.x << " " << c.Point.y << " " << c.Point.z;
    }
    // A point outside is clamped axis by axis: x goes from 5 to 2, y and z stay. A point already
    // inside comes back unchanged.
    EXPECT_TRUE(Vector3::ApproxEqual(table->GetClosestPoint({5, 0.5f, 1}), {2, 0.5f, 1}));
    EXPECT_TRUE(Vector3::ApproxEqual(table->GetClosestPoint({1, 0, 1}), {1, 0, 1}));
}

TEST_F(MergeTableTest, ARotatedBoxIsTestedByItsEnclosingBounds) {
    // A 2 x 2 x 2 box turned 45 degrees about y reaches sqrt(2) along x and z.
    MergeTable* table = Table({2, 2, 2}, Engine::Quaternion::Euler({0, 45, 0}));
    // sqrt(2) is about 1.414, so 1.4 passes on both axes and 1.45 fails.
    EXPECT_TRUE(table->IsInTable({1.4f, 0, 1.4f}));  // a corner of the bounds, outside the box itself
    EXPECT_FALSE(table->IsInTable({1.45f, 0, 0}));
}

TEST_F(MergeTableTest, WithoutAnAreaItLogsAnError) {
    MergeTable* table = nullptr;
    LoadScene([&](Engine::Scene& s) { table = s.CreateObject("Table")->AddComponent<MergeTable>(); });
    EXPECT_FALSE(table->IsInTable({0, 0, 0}));
    // With no area to clamp to, the input point is returned as it is.
    EXPECT_TRUE(Vector3::ApproxEqual(table->GetClosestPoint({1, 2, 3}), {1, 2, 3}));
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, MergeTable::NO_AREA_ERROR));
}

TEST_F(MergeTableTest, TheSlotCollectorKeepsHierarchyOrderAndEmptiesTheListFirst) {
    auto* list = MakeAsset<CustomRefValue::StatHolderListRef>("Slots");
    int notes = 0;
    list->OnValueChanged.Add([&] { ++notes; });
    std::vector<StatHolder*> expected;
    // Runs once per load and refills expected each time, because the second scene has new
    // components and the old pointers no longer apply.
    const auto build = [&](Engine::Scene& s) {
        expected.clear();
        Engine::SceneObject* root = s.CreateObject("Car");
        root->AddComponent<PhysicsMergeSystem::StatHolderListSetter>()->AllStatHolders = list;
        Engine::SceneObject* a = s.CreateObject("A", root);
        Engine::SceneObject* inner = s.CreateObject("Inner", a);
        Engine::SceneObject* b = s.CreateObject("B", root);
        Engine::SceneObject* off = s.CreateObject("Off", root);
        off->SetActive(false);
        Engine::SceneObject* disabled = s.CreateObject("Disabled", root);
        auto* sa = a->AddComponent<StatHolder>();
        auto* si = inner->AddComponent<StatHolder>();
        auto* sb = b->AddComponent<StatHolder>();
        off->AddComponent<StatHolder>();
        disabled->AddComponent<StatHolder>()->SetEnabled(false);
        // The order is parent, its child, then the next sibling. The inactive object's holder and
        // the disabled holder are left out.
        expected = {sa, si, sb};
    };
    LoadScene(build);
    ASSERT_TRUE(list->Value());
    std::vector<StatHolder*> got;
    for (const auto& h : *list->Value()) got.push_back(h.Get());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(notes, 2);  // the clear finds no list yet: creation and append

    // The list asset outlives the first scene. Without the clear it would now hold six entries
    // instead of three.
    LoadScene(build, 1);
    got.clear();
    for (const auto& h : *list->Value()) got.push_back(h.Get());
    EXPECT_EQ(got, expected);
}

}  // namespace
