// The object pool: reuse, placement before activation, take-back, lend
// generations, and copies that die with their scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Pool/ObjectPool.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// What a copy saw each time it was enabled.
class LendProbe : public Component {
public:
    // A snapshot taken inside OnEnable. It shows what a component can rely on at that moment,
    // which a check made after Lend returns could not tell apart from values set later.
    struct Seen {
        Vector3 Position;
        Quaternion Rotation;
        Transform* Parent;
        bool LentOut;
        std::uint32_t Generation;
    };
    // Gains one entry per activation, so its size counts how often the copy was enabled, and the
    // index picks the lend.
    std::vector<Seen> Enabled;
    int Disabled = 0;

protected:
    void OnEnable() override {
        Transform& t = GetTransform();
        Enabled.push_back({t.Position(), t.Rotation(), t.Parent(), ObjectPool::IsLentOut(Object()),
                           ObjectPool::LendGeneration(Object())});
    }
    void OnDisable() override { ++Disabled; }
};

class ObjectPoolTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        LoadScene([](Scene&) {});
        // The root's height of 7 differs from the positions passed to Lend, so a test can tell the
        // template's own placement from a given one. The child gives the take-back test an object
        // that belongs to a copy but is not its root.
        Part = MakeAsset<Template>("Part", [](Scene& scene) {
            SceneObject* root = scene.CreateObject("Part");
            root->GetTransform().SetLocalPosition({0, 7, 0});
            root->AddComponent<LendProbe>();
            scene.CreateObject("Label", root);
            return root;
        });
        // Carries no LendProbe, which the typed lend needs for its failing case.
        Coin = MakeAsset<Template>("Coin", [](Scene& scene) { return scene.CreateObject("Coin"); });
    }

    Template* Part = nullptr;
    Template* Coin = nullptr;
};

const char* const WARNING = ObjectPool::NOT_LENT_WARNING;

}  // namespace

TEST_F(ObjectPoolTest, ReusesAnInactiveCopyOfTheSameTemplate) {
    SceneObject* first = ObjectPool::Lend(*Part, {1, 0, 0}, Quaternion::Identity());
    ASSERT_NE(first, nullptr);
    SceneObject* second = ObjectPool::Lend(*Part, {2, 0, 0}, Quaternion::Identity());
    EXPECT_NE(first, second) << "both are lent out";
    EXPECT_EQ(ObjectPool::CopyCount(*Part), 2);

    ObjectPool::TakeBack(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(ObjectPool::WaitingCount(*Part), 1);
    // A copy of Part is waiting at this point, but a lend of Coin must not receive it: waiting
    // copies are kept apart by template.
    EXPECT_EQ(ObjectPool::Lend(*Coin, {}, Quaternion::Identity())->Name(), "Coin") << "another template, another copy";
    SceneObject* again = ObjectPool::Lend(*Part, {3, 0, 0}, Quaternion::Identity());
    // The waiting copy is handed out before a new one is made, so the count stays at 2 and nothing
    // is left waiting.
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(ObjectPool::CopyCount(*Part), 2);
    EXPECT_EQ(ObjectPool::WaitingCount(*Part), 0);
}

TEST_F(ObjectPoolTest, CopyIsPlacedBeforeItIsActivated) {
    SceneObject* holder = App().CreateObject("Holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    Quaternion turned = Quaternion::Euler(0, 90, 0);

    SceneObject* copy = ObjectPool::Lend(*Part, {1, 2, 3}, turned);
    auto* probe = copy->GetComponent<LendProbe>();
    // Exactly one activation: a copy that was enabled at the template's place and then moved would
    // have fired OnEnable too early, with position (0, 7, 0).
    ASSERT_EQ(probe->Enabled.size(), 1u);
    EXPECT_EQ(probe->Enabled[0].Position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(Quaternion::ApproxEqual(probe->Enabled[0].Rotation, turned));
    EXPECT_EQ(probe->Enabled[0].Parent, nullptr);
    EXPECT_TRUE(probe->Enabled[0].LentOut);
    EXPECT_EQ(probe->Enabled[0].Generation, 1u);

    ObjectPool::TakeBack(copy);
    copy->GetTransform().SetPosition({-50, 0, 0});  // moved while waiting
    // The position is in world space even under a parent. The holder stands at x = 10, so the
    // copy's local x becomes -6, and the detour through local space is why the comparison is
    // approximate.
    EXPECT_EQ(ObjectPool::Lend(*Part, {4, 5, 6}, Quaternion::Identity(), holder), copy);
    ASSERT_EQ(probe->Enabled.size(), 2u);
    EXPECT_TRUE(Vector3::ApproxEqual(probe->Enabled[1].Position, {4, 5, 6}, 1e-5f));
    EXPECT_EQ(probe->Enabled[1].Parent, &holder->GetTransform());
    EXPECT_TRUE(probe->Enabled[1].LentOut);
    EXPECT_EQ(probe->Enabled[1].Generation, 2u);

    // Lent under a parent without a placement: the template's own local placement.
    ObjectPool::TakeBack(copy);
    EXPECT_EQ(ObjectPool::Lend(*Part, holder), copy);
    // The local position (0, 7, 0) under the holder at (10, 0, 0) gives (10, 7, 0). The reused
    // copy must forget the (4, 5, 6) of its last lend.
    EXPECT_TRUE(Vector3::ApproxEqual(probe->Enabled[2].Position, {10, 7, 0}, 1e-5f));
    // The only other copy is still out, so this one is newly made; both ways of getting a copy
    // must end at the same placement.
    SceneObject* fresh = ObjectPool::Lend(*Part, holder);
    EXPECT_TRUE(Vector3::ApproxEqual(fresh->GetTransform().Position(), {10, 7, 0}, 1e-5f));
}

TEST_F(ObjectPoolTest, LendAtPlacesTheCopyTurnedAsTheTemplateIsBeforeItIsActivated) {
    const Quaternion own = Quaternion::Euler(-90, 0, 0);
    Template* spark = MakeAsset<Template>("Spark", [own](Scene& scene) {
        SceneObject* root = scene.CreateObject("Spark");
        root->GetTransform().SetLocalRotation(own);
        root->AddComponent<LendProbe>();
        return root;
    });
    // LendAt takes a position but no rotation, so the quarter turn about x has to come from the
    // template, and it must be in place when OnEnable runs.
    SceneObject* copy = ObjectPool::LendAt(*spark, {1, 2, 3});
    auto* probe = copy->GetComponent<LendProbe>();
    ASSERT_EQ(probe->Enabled.size(), 1u);
    EXPECT_EQ(probe->Enabled[0].Position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(Quaternion::ApproxEqual(probe->Enabled[0].Rotation, own));
    EXPECT_TRUE(probe->Enabled[0].LentOut);

    ObjectPool::TakeBack(copy);
    copy->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));  // turned while it was out
    EXPECT_EQ(ObjectPool::LendAt(*spark, {4, 5, 6}), copy);
    ASSERT_EQ(probe->Enabled.size(), 2u);
    EXPECT_EQ(probe->Enabled[1].Position, (Vector3{4, 5, 6}));
    // The 45 degree turn given to the copy must not survive into the next lend: the rotation is
    // taken from the template again and not from the copy.
    EXPECT_TRUE(Quaternion::ApproxEqual(probe->Enabled[1].Rotation, own));
}

TEST_F(ObjectPoolTest, TakingBackWhatIsNotLentOutIsIgnoredWithAWarning) {
    SceneObject* copy = ObjectPool::Lend(*Part, {}, Quaternion::Identity());
    auto* probe = copy->GetComponent<LendProbe>();
    ObjectPool::TakeBack(copy);
    EXPECT_EQ(probe->Disabled, 1);
    EXPECT_FALSE(Logs().Has(LogLevel::Warning, WARNING));

    // Taking back twice must neither disable the copy again nor list it as waiting a second time,
    // which would let two borrowers get the same object.
    ObjectPool::TakeBack(copy);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, WARNING));
    EXPECT_EQ(probe->Disabled, 1);
    EXPECT_FALSE(copy->ActiveSelf());

    // Objects the pool never lent, a child of a copy, and nothing at all.
    SceneObject* stranger = App().CreateObject("Stranger");
    ObjectPool::TakeBack(stranger);
    EXPECT_TRUE(stranger->ActiveSelf());
    SceneObject* lent = ObjectPool::Lend(*Part, {}, Quaternion::Identity());
    // Passes the child "Label" of a lent copy. Only the root counts as lent, so the copy stays
    // active and the call is ignored.
    ObjectPool::TakeBack(&lent->GetTransform().GetChild(0)->Object());
    EXPECT_TRUE(lent->ActiveSelf());
    ObjectPool::TakeBack(nullptr);
    // One warning for each refused call: the second take-back, the stranger, the child and the
    // null pointer.
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 4);
}

TEST_F(ObjectPoolTest, LendGenerationCountsTheLendsOfACopy) {
    SceneObject* copy = ObjectPool::Lend(*Part, {}, Quaternion::Identity());
    EXPECT_EQ(ObjectPool::LendGeneration(*copy), 1u);
    EXPECT_TRUE(ObjectPool::IsLentOut(*copy));
    // A holder of a copy can keep this number beside the pointer. The pointer stays the same when
    // the copy is reused, so only a changed number reveals that it now serves someone else.
    std::uint32_t seen = ObjectPool::LendGeneration(*copy);
    ObjectPool::TakeBack(copy);
    EXPECT_FALSE(ObjectPool::IsLentOut(*copy));
    EXPECT_EQ(ObjectPool::LendGeneration(*copy), seen) << "taking back does not count";
    // The one copy of Part is waiting, so this lend reuses it, and its count goes from 1 to 2.
    ObjectPool::Lend(*Part, {}, Quaternion::Identity());
    EXPECT_NE(ObjectPool::LendGeneration(*copy), seen) << "lent again: no longer the copy that was seen";
    EXPECT_EQ(ObjectPool::LendGeneration(*copy), 2u);

    SceneObject* stranger = App().CreateObject("Stranger");
    // Counting starts at 1 with the first lend, which leaves 0 to mean an object that the pool has
    // never lent.
    EXPECT_EQ(ObjectPool::LendGeneration(*stranger), 0u);
    EXPECT_FALSE(ObjectPool::IsPooled(*stranger));
    EXPECT_TRUE(ObjectPool::IsPooled(*copy));
}

TEST_F(ObjectPoolTest, CopiesDestroyedWithTheirSceneLeaveThePoolConsistent) {
    SceneObject* waiting = ObjectPool::Lend(*Part, {}, Quaternion::Identity());
    ObjectPool::Lend(*Part, {}, Quaternion::Identity());
    // One copy is now waiting and the other still lent out, so the scene change has to clear both
    // kinds from the pool's records.
    ObjectPool::TakeBack(waiting);
    EXPECT_EQ(ObjectPool::CopyCount(*Part), 2);

    App().RegisterScene(1, "Next", [](Scene&) {});
    App().LoadScene(1);
    RunFrames(1);
    EXPECT_EQ(ObjectPool::CopyCount(*Part), 0);

    SceneObject* fresh = ObjectPool::Lend(*Part, {1, 1, 1}, Quaternion::Identity());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->GetScene(), App().ActiveScene());
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    // The count belongs to the copy and not to the template, so a new object starts at 1 whatever
    // its predecessors had reached.
    EXPECT_EQ(ObjectPool::LendGeneration(*fresh), 1u);
    EXPECT_EQ(ObjectPool::CopyCount(*Part), 1);

    // A copy destroyed by anyone drops out too, and is not lent again.
    ObjectPool::TakeBack(fresh);
    // Until a frame has run, the object is only marked for destruction, so it still looks like a
    // waiting copy. Lend has to skip it and build another; after the frame only that one is
    // counted.
    App().Destroy(fresh);
    SceneObject* next = ObjectPool::Lend(*Part, {}, Quaternion::Identity());
    EXPECT_NE(next, fresh) << "a copy pending destruction is not reused";
    RunFrames(1);
    EXPECT_EQ(ObjectPool::CopyCount(*Part), 1);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(ObjectPoolTest, AWaitingCopyServesLendsIntoItsOwnSceneOnly) {
    SceneObject* copy = ObjectPool::Lend(*Part, {}, Quaternion::Identity());
    ObjectPool::TakeBack(copy);
    SceneObject* keeper = App().CreateObject("Keeper");
    App().KeepAcrossScenes(keeper);
    // The keeper survives scene changes and lives in a different scene from the waiting copy.
    // Lending under it makes a new copy in the keeper's scene and leaves the waiting one where it
    // is, ready for the last lend.
    SceneObject* underKeeper = ObjectPool::Lend(*Part, {}, Quaternion::Identity(), keeper);
    EXPECT_NE(underKeeper, copy);
    EXPECT_EQ(&underKeeper->GetScene(), &keeper->GetScene());
    EXPECT_EQ(ObjectPool::Lend(*Part, {}, Quaternion::Identity()), copy);
}

TEST_F(ObjectPoolTest, TypedLendReturnsTheComponent) {
    LendProbe* probe = ObjectPool::Lend<LendProbe>(*Part, {1, 0, 0}, Quaternion::Identity());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Object().Name(), "Part");
    // A template without the requested component yields null and an error that callers can see in
    // the log, so the result has to be checked before use.
    EXPECT_EQ(ObjectPool::Lend<LendProbe>(*Coin, {}, Quaternion::Identity()), nullptr);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, ObjectPool::MISSING_COMPONENT_ERROR));
}

TEST_F(ObjectPoolTest, ABrokenTemplateLendsNothing) {
    // Made without a builder function, so there is nothing to create a copy from. The failed lend
    // must not leave an empty entry in the count.
    auto* broken = MakeAsset<Template>("Broken");
    EXPECT_EQ(ObjectPool::Lend(*broken, {}, Quaternion::Identity()), nullptr);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Template 'Broken' has no builder"));
    EXPECT_EQ(ObjectPool::CopyCount(*broken), 0);
}

TEST_F(ObjectPoolTest, ACopyLentAgainStartsFromTheTemplatesScaleColliderIncluded) {
    auto* crate = MakeAsset<Template>("Crate", [](Scene& scene) {
        SceneObject* root = scene.CreateObject("Crate");
        root->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        root->AddComponent<BoxCollider>(Vector3{1, 1, 1});
        auto* body = root->AddComponent<RigidBody>();
        // Kinematic, so gravity does not carry the crate away and the last ray, cast after two
        // more frames, still tests its width at the place where it was lent.
        body->SetKinematic(true);
        return root;
    });
    SceneObject* copy = ObjectPool::Lend(*crate, {0, 0, 0}, Quaternion::Identity());
    // At scale 1.2 the box reaches 0.6 to each side, against 0.25 at the template's scale. The
    // frames that follow let physics take up the larger size before the copy goes back.
    copy->GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
    RunFrames(2);
    ObjectPool::TakeBack(copy);

    ASSERT_EQ(ObjectPool::Lend(*crate, {4, 0, 0}, Quaternion::Identity()), copy);
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    // The box is 0.5 wide again: a ray 0.4 off its centre passes by it.
    EXPECT_TRUE(Physics::Raycast({4.2f, 5, 0}, Vector3::Down()).has_value());
    // This ray is 0.4 off the centre: outside the proper 0.25 but inside the old 0.6, so it would
    // hit a collider that kept its former size. It is cast again after two frames in case a step
    // brings that size back.
    EXPECT_FALSE(Physics::Raycast({4.4f, 5, 0}, Vector3::Down()).has_value());
    RunFrames(2);
    EXPECT_FALSE(Physics::Raycast({4.4f, 5, 0}, Vector3::Down()).has_value());
}

TEST_F(ObjectPoolTest, APooledBodyEntersThePhysicsWorldWhereItIsLent) {
    auto* crate = MakeAsset<Template>("Crate", [](Scene& scene) {
        SceneObject* root = scene.CreateObject("Crate");
        root->AddComponent<BoxCollider>(Vector3{1, 1, 1});
        root->AddComponent<RigidBody>();
        return root;
    });
    SceneObject* copy = ObjectPool::Lend(*crate, {3, 0, 0}, Quaternion::Identity());
    // No frame has run since the lend, so the body must already be in the physics world, at the
    // lent position and not at the template's.
    auto hit = Physics::Raycast({3, 5, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->Collider->Object(), copy);
    RunFrames(30);  // falling
    EXPECT_LT(copy->GetComponent<RigidBody>()->Velocity().y, -1.0f);

    ObjectPool::TakeBack(copy);
    // The copy fell straight down from x = 3, so this ray would meet it wherever it had got to. A
    // miss shows that taking back removes it from queries at once.
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, Vector3::Down()).has_value());
    EXPECT_EQ(ObjectPool::Lend(*crate, {-3, 0, 0}, Quaternion::Identity()), copy);
    // The body was falling faster than 1 unit per second when it went back. That speed must be
    // cleared, or the next borrower would get a copy already in motion.
    EXPECT_EQ(copy->GetComponent<RigidBody>()->Velocity(), Vector3{}) << "starts at rest";
    hit = Physics::Raycast({-3, 5, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->Collider->Object(), copy);
}
