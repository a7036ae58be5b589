/*
 * Checks how a wall swaps its solid model for loose pieces, and how those pieces are later taken
 * away. The wall tests load a race scene through LoadWall, set off Burst, let time run and compare
 * the pieces with the positions recorded at load, so LoadWall has to come first. The removal tests
 * repeat this at several time scales, because the waiting and the shrinking run on different
 * clocks. The authoring tests build a small wall by hand instead and look at the preparation: what
 * the check accepts and what Initialize puts right.
 */
#include "Vostrel/Scripts/Utilities/FractureObject.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Support/AppFixture.h"
#include "Support/RaceFixture.h"
#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

using Engine::LogLevel;
using Engine::RigidBody;
using Engine::SceneObject;
using Engine::Vector3;
using TestSupport::RaceOptions;
using Vostrel::Scripts::TimeSystem::TimescaleManager;
using Vostrel::Scripts::Utilities::FractureObject;

namespace {

constexpr float FORCE = 400.0f;
constexpr float RADIUS = 10.0f;

class FractureObjectTest : public TestSupport::RaceFixture {
protected:
    // Loads the race and takes its only wall. Start is recorded before any burst and is appended
    // to without being cleared, so call this once per test.
    void LoadWall(RaceOptions o = {}) {
        LoadRace(o);
        ASSERT_EQ(R.Walls.size(), 1u);
        Wall = R.Walls.front();
        Pieces = TestSupport::WallPieces(*Wall);
        for (RigidBody* p : Pieces) Start.push_back(p->GetTransform().Position());
    }
    // The blast is centred on the wall's foot, below the pieces, which is why they are expected to
    // fly upwards and outwards.
    void Burst(float force = FORCE) { Wall->Explode(TestSupport::WallFoot(*Wall), force, RADIUS); }

    // Counts by the active state in the hierarchy, so pieces under a hidden root count as hidden
    // even if they are active themselves.
    int Shown() const {
        int n = 0;
        for (RigidBody* p : Pieces) n += p->Object().ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    // Straight-line distance of piece i from where it stood at load.
    float Moved(std::size_t i) const { return Vector3::Distance(Pieces[i]->GetTransform().Position(), Start[i]); }

    FractureObject* Wall = nullptr;
    std::vector<RigidBody*> Pieces;
    // Start[i] belongs to Pieces[i]; keep both in the same order.
    std::vector<Vector3> Start;
};

TEST_F(FractureObjectTest, APreparedWallBurstsIntoItsPieces) {
    LoadWall();
    ASSERT_EQ(Pieces.size(), 8u);
    EXPECT_TRUE(Wall->SolidModel->Object().ActiveInHierarchy());
    EXPECT_EQ(Shown(), 0) << "prepared: the pieces wait hidden";
    RunFrames(5);

    Burst();
    // No frame has run since the burst: model and pieces must change places within the call
    // itself.
    EXPECT_FALSE(Wall->SolidModel->Object().ActiveInHierarchy());
    EXPECT_EQ(Shown(), 8);
    RunSeconds(0.3f);
    for (std::size_t i = 0; i < Pieces.size(); ++i) {
        EXPECT_FALSE(Pieces[i]->IsKinematic()) << Pieces[i]->Object().Name();
        EXPECT_GT(Moved(i), 0.3f) << Pieces[i]->Object().Name();
        // Pushed away from the wall's foot: outwards along x, upwards.
        const Vector3 p = Pieces[i]->GetTransform().Position();
        EXPECT_GT(p.y, Start[i].y) << Pieces[i]->Object().Name();
        // Absolute values, since the pieces fly off to both sides of x = 0.
        EXPECT_GT(std::abs(p.x), std::abs(Start[i].x)) << Pieces[i]->Object().Name();
    }
}

TEST_F(FractureObjectTest, AZeroForceOnlyReleasesThePieces) {
    LoadWall();
    Burst(0.0f);
    RunSeconds(0.3f);
    for (std::size_t i = 0; i < Pieces.size(); ++i) {
        EXPECT_FALSE(Pieces[i]->IsKinematic());
        // Even without a push the pieces must be handed over to physics; only the distance they
        // travel differs from a real burst.
        EXPECT_TRUE(Pieces[i]->InWorld());
        EXPECT_LT(Moved(i), 0.15f) << "settling on the road and on each other, no push";
    }
}

TEST_F(FractureObjectTest, PiecesScaledOnReleaseWhenAsked) {
    LoadWall();
    // Set after loading but before the burst, since the scale is applied on release. The check
    // follows with no frame in between.
    Wall->SetScaleAfterFractured = true;
    Wall->TargetUniformScale = 0.5f;
    Burst();
    for (RigidBody* p : Pieces) EXPECT_EQ(p->GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(FractureObjectTest, WithoutDestroyPiecesThePiecesStayForGood) {
    RaceOptions o;
    o.DestroyPieces = false;
    LoadWall(o);
    Burst();
    // Well beyond the 3 s delay and the 0.2 s shrink that would otherwise have removed the pieces.
    RunSeconds(10.0f);
    EXPECT_EQ(Shown(), 8);
    for (RigidBody* p : Pieces) {
        EXPECT_FALSE(p->IsKinematic());
        EXPECT_EQ(p->GetTransform().LocalScale(), Vector3(1, 1, 1));
    }
}

// ---- The removal: PieceDestroyDelay real seconds, then a 0.2 s shrink on game time ----

class FractureRemoval : public FractureObjectTest, public ::testing::WithParamInterface<float> {};

INSTANTIATE_TEST_SUITE_P(TimeScales, FractureRemoval, ::testing::Values(1.0f, 0.5f, 2.0f),
                         [](const auto& info) {
                             // Test names may not contain a decimal point, so the scale is written
                             // in tenths: 0.5 becomes Scale5Tenths and 2.0 becomes Scale20Tenths.
                             return "Scale" + std::to_string(static_cast<int>(info.param * 10)) + "Tenths";
                         });

// Three looks at one timeline: just before the delay ends, during the shrink and after it. At
// scale 0.5 the shrink takes 0.2 / 0.5 = 0.4 real seconds, so the pieces are gone at about 3.4 s;
// at scale 2 it takes 0.1 s and they are gone at about 3.1 s. Margins of a few frames keep the
// looks clear of the exact boundaries.
TEST_P(FractureRemoval, ShrinksAwayAfterTheRealDelayOnGameTime) {
    const float scale = GetParam();
    LoadWall();
    Burst();
    // Changed after the burst has started the delay, which must still last 3 real seconds.
    TimescaleManager::SetTimescale(scale);
    const float frame = FRAME;
    RunSeconds(3.0f - 2 * frame);
    EXPECT_EQ(Shown(), 8);
    for (RigidBody* p : Pieces) {
        EXPECT_FALSE(p->IsKinematic()) << "still under physics";
        EXPECT_EQ(p->GetTransform().LocalScale(), Vector3(1, 1, 1));
    }
    // The real delay has passed at every scale; the shrink (0.2 s of game time) has not.
    const float shrinkReal = 0.2f / scale;
    // Ends four frames short of the full delay plus shrink, as two were already held back above.
    // At scale 2 the shrink lasts only six frames, so this look falls about two frames into it.
    RunSeconds(shrinkReal - 2 * frame);
    EXPECT_EQ(Shown(), 8);
    for (RigidBody* p : Pieces) EXPECT_TRUE(p->IsKinematic()) << "stopped for the shrink";
    // Four frames to reach the calculated end and four to spare.
    RunSeconds(8 * frame);
    EXPECT_EQ(Shown(), 0);
    for (RigidBody* p : Pieces) {
        // Removed pieces are not destroyed: they stay under the root, inactive and scaled to zero.
        EXPECT_EQ(p->GetTransform().Parent(), Wall->FracturesRoot.Get());
        EXPECT_EQ(p->GetTransform().LocalScale(), Vector3(0, 0, 0));
    }
    // The scale is set through a static call, so it is put back to 1 before the test ends.
    TimescaleManager::SetTimescale(1.0f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(FractureObjectTest, APieceDestroyedOnTheWayTakesItsCallsWithIt) {
    LoadWall();
    Burst();
    RunSeconds(1.0f);
    // The first piece goes during its delay, at 1 s; the second goes at 3.1 s, halfway through the
    // shrink that runs from 3.0 to 3.2 s. Neither a waiting nor a running step may touch a
    // destroyed piece.
    App().Destroy(&Pieces[0]->Object());
    RunSeconds(2.1f);  // the others are shrinking now
    App().Destroy(&Pieces[1]->Object());
    RunSeconds(1.0f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    int shown = 0;
    // Walks the root's children because Pieces still lists the two destroyed ones. ActiveSelf asks
    // whether each piece was hidden itself, whatever the state of its parents.
    for (Engine::Transform* child : Wall->FracturesRoot->Children()) shown += child->Object().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(Wall->FracturesRoot->ChildCount(), 6);
    EXPECT_EQ(shown, 0);
}

// Does not use LoadWall, because the root has to be taken away while the scene is being built,
// before the wall looks for it.
TEST_F(FractureObjectTest, AWallWithoutARootLogsAndOnlyHidesItsModel) {
    Assets = TestSupport::MakeRaceAssets(App());
    TestSupport::SaveRaceCar(1, 1, 1);
    Engine::SceneBuilder race = TestSupport::RaceSceneBuilder(Assets);
    LoadScene([race](Engine::Scene& s) {
        race(s);
        // Runs after the race builder, when the walls exist.
        for (const auto& o : s.Objects()) {
            if (auto* f = o->GetComponent<FractureObject>()) f->FracturesRoot = nullptr;
        }
    });
    EXPECT_TRUE(Logs().Has(LogLevel::Error, FractureObject::NO_ROOT_ERROR));
    FractureObject* wall = TestSupport::FindRace(App()).Walls.front();
    wall->Explode(TestSupport::WallFoot(*wall), FORCE, RADIUS);
    // Longer than delay and shrink together, so a removal step started by mistake would have had
    // time to run.
    RunSeconds(4.0f);
    EXPECT_FALSE(wall->SolidModel->Object().ActiveSelf());
}

// ---- Authoring ----

class FractureAuthoringTest : public TestSupport::AppFixture {
protected:
    // A solid model and a hidden root of three pieces, each with a kinematic
    // body and a convex collider unless the case takes one away.
    FractureObject* Build(bool withSolid, int movingPiece = -1, int pieceWithoutCollider = -1, int barePiece = -1) {
        FractureObject* made = nullptr;
        LoadScene([&](Engine::Scene& s) {
            SceneObject* o = s.CreateObject("Wall");
            SceneObject* solid = s.CreateObject("Solid", o);
            SceneObject* root = s.CreateObject("Pieces", o);
            root->SetActive(false);
            for (int i = 0; i < 3; ++i) {
                SceneObject* p = s.CreateObject("Piece " + std::to_string(i), root);
                p->GetTransform().SetLocalPosition({static_cast<float>(i) * 2.0f, 5.0f, 0.0f});
                // A bare piece gets neither body nor collider.
                if (i == barePiece) continue;
                p->AddComponent<RigidBody>()->SetKinematic(i != movingPiece);
                if (i != pieceWithoutCollider) {
                    // Four corners form a tetrahedron, the simplest solid a convex collider can
                    // have; the index list stays empty.
                    p->AddComponent<Engine::MeshCollider>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                                          std::vector<int>{}, true);
                }
            }
            made = o->AddComponent<FractureObject>();
            if (withSolid) made->SolidModel = &solid->GetTransform();
            made->FracturesRoot = &root->GetTransform();
        });
        return made;
    }
};

struct CheckCase {
    std::string Name;
    bool WithSolid;
    int Moving, WithoutCollider, Bare;
    bool Expected;  // from an unprepared start
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.Name; }

class FractureCheck : public FractureAuthoringTest, public ::testing::WithParamInterface<CheckCase> {};

// Each failing case spoils a single thing, so one bad piece among three is enough to fail the
// check. In the last case the pieces are all in order and only the solid model is missing.
INSTANTIATE_TEST_SUITE_P(Cases, FractureCheck,
                         ::testing::Values(CheckCase{"EveryPiecePrepared", true, -1, -1, -1, true},
                                           CheckCase{"OnePieceMoving", true, 1, -1, -1, false},
                                           CheckCase{"OnePieceWithoutCollider", true, -1, 2, -1, false},
                                           CheckCase{"OnePieceWithoutBody", true, -1, -1, 0, false},
                                           CheckCase{"NoSolidModelChangesNothing", false, -1, -1, -1, false}),
                         [](const auto& info) { return info.param.Name; });

TEST_P(FractureCheck, ReportsThePreparation) {
    const CheckCase& c = GetParam();
    FractureObject* f = Build(c.WithSolid, c.Moving, c.WithoutCollider, c.Bare);
    // Even a well-prepared wall reports NOT READY until the check has been run.
    EXPECT_EQ(f->InitializationStatus(), "NOT READY");
    f->CheckIfInitialized();
    EXPECT_EQ(f->IsInitialized(), c.Expected);
    EXPECT_EQ(f->InitializationStatus(), c.Expected ? "OK" : "NOT READY");
}

TEST_F(FractureAuthoringTest, InitializePreparesEveryPieceAndHidesTheRoot) {
    // Each piece starts with a different gap: piece 0 is not kinematic, piece 1 has no collider
    // and piece 2 has neither body nor collider.
    FractureObject* f = Build(true, 0, 1, 2);
    Engine::Transform* root = f->FracturesRoot.Get();
    // Shows the pieces and hides the model for one frame, the reverse of the prepared state. The
    // root is then hidden again, so Initialize has to reach pieces under an inactive parent and
    // switch the model back on.
    root->Object().SetActive(true);
    f->SolidModel->Object().SetActive(false);
    RunFrames(1);
    root->Object().SetActive(false);
    f->Initialize();
    EXPECT_TRUE(f->IsInitialized());
    EXPECT_EQ(f->InitializationStatus(), "OK");
    EXPECT_TRUE(f->SolidModel->Object().ActiveSelf());
    EXPECT_FALSE(root->Object().ActiveSelf());
    for (Engine::Transform* piece : root->Children()) {
        auto* body = piece->Object().GetComponent<RigidBody>();
        auto* collider = piece->Object().GetComponent<Engine::MeshCollider>();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_TRUE(collider->Convex());
    }
    // The separate check must agree with what Initialize reported.
    f->CheckIfInitialized();
    EXPECT_TRUE(f->IsInitialized());
}

}  // namespace
