// Crashable walls on the crash race: the crash bursts the wall's pre-cut
// pieces with the car's speed, and may slow the game down for a moment.
#include "Scripts/CrashableObjects/Wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/RigidBody.h"
#include "Support/RaceCrashFixture.h"

using CrashableObjects::Wall;
using Engine::LogLevel;
using Engine::RigidBody;
using Engine::Vector3;
using TestSupport::CrashWallSetup;
using TestSupport::RaceCrashOptions;

namespace {

class WallTest : public TestSupport::RaceCrashFixture {
protected:
    static RaceCrashOptions Walls(std::vector<float> z, std::vector<CrashWallSetup> setups = {}) {
        RaceCrashOptions o;
        o.Race.WallZ = std::move(z);
        o.Walls = std::move(setups);
        return o;
    }
    std::vector<RigidBody*> Pieces(const Wall& w) const { return TestSupport::WallPieces(*w.FractureObjectRef); }
    int Shown(const Wall& w) const {
        int n = 0;
        for (RigidBody* p : Pieces(w)) n += p->Object().ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    // The car as a contact hands it over, at the wall's foot.
    void Hit(Wall& w) { w.OnCollide(R.Car->GetTransform(), w.GetTransform().Position()); }
};

TEST_F(WallTest, TheCarBurstsTheWallAndItsPiecesShrinkAway) {
    LoadCrashRace(Walls({40.0f}));
    ASSERT_EQ(C.Walls.size(), 1u);
    Wall* w = C.Walls[0];
    const int pieces = static_cast<int>(Pieces(*w).size());
    ASSERT_EQ(pieces, 8);
    EXPECT_EQ(Shown(*w), 0);
    Go();
    ASSERT_TRUE(RunUntil([&] { return w->IsColliding(); }));
    EXPECT_FALSE(w->FractureObjectRef->SolidModel->Object().ActiveInHierarchy());
    EXPECT_EQ(Shown(*w), pieces);
    RunSeconds(0.5f);
    for (RigidBody* p : Pieces(*w)) {
        EXPECT_FALSE(p->IsKinematic()) << p->Object().Name();
        EXPECT_GT(p->GetTransform().Position().y, 0.0f) << p->Object().Name();
    }
    RunSeconds(3.5f);  // 3 real seconds, then the 0.2 s shrink
    EXPECT_EQ(Shown(*w), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// The crash pushes with the published speed x FracturePower from below the
// wall at height 0, radius 10: its pieces move exactly as those of a wall
// burst by hand with those numbers, and not as with another force or centre.
TEST_F(WallTest, AHitAtSpeed40ExplodesWithForce80FromTheGroundBelowTheWall) {
    LoadCrashRace(Walls({60.0f, 200.0f, 340.0f, 480.0f}));
    ASSERT_EQ(C.Walls.size(), 4u);
    for (Wall* w : C.Walls) {
        Vector3 p = w->GetTransform().Position();
        p.y = 1.0f;  // raised, so the centre at height 0 differs from the wall's own
        w->GetTransform().SetPosition(p);
    }
    RunFrames(2);
    Assets.CurrentCarSpeed->SetValue(40.0f);  // the car stands: nothing else writes the speed
    Hit(*C.Walls[0]);
    auto foot = [](const Wall& w) { return Vector3(w.GetTransform().Position().x, 0.0f, w.GetTransform().Position().z); };
    C.Walls[1]->FractureObjectRef->Explode(foot(*C.Walls[1]), 80.0f, 10.0f);
    C.Walls[2]->FractureObjectRef->Explode(foot(*C.Walls[2]), 40.0f, 10.0f);
    C.Walls[3]->FractureObjectRef->Explode(C.Walls[3]->GetTransform().Position(), 80.0f, 10.0f);
    RunFrames(3);

    const auto crashed = Pieces(*C.Walls[0]);
    const auto same = Pieces(*C.Walls[1]);
    const auto weaker = Pieces(*C.Walls[2]);
    const auto higher = Pieces(*C.Walls[3]);
    float weakerGap = 0, higherGap = 0;
    for (std::size_t i = 0; i < crashed.size(); ++i) {
        const Vector3 v = crashed[i]->Velocity();
        // Within 2 %: the pieces of different walls settle on the road a little differently.
        const Vector3 w = same[i]->Velocity();
        EXPECT_LT(Vector3::Distance(v, w), 0.02f * w.Magnitude() + 1e-3f) << i;
        weakerGap = std::max(weakerGap, Vector3::Distance(v, weaker[i]->Velocity()));
        higherGap = std::max(higherGap, Vector3::Distance(v, higher[i]->Velocity()));
    }
    EXPECT_GT(weakerGap, 0.1f);
    EXPECT_GT(higherGap, 0.1f);
}

TEST_F(WallTest, ASlowMotionWallBurstsSlowsTheGameAndReturnsItToExactlyOne) {
    CrashWallSetup slow;
    slow.SlowMotion = true;
    LoadCrashRace(Walls({40.0f}, {slow}));
    Wall* w = C.Walls[0];
    Go();
    ASSERT_TRUE(RunUntil([&] { return w->IsColliding(); }));
    EXPECT_EQ(Shown(*w), 8);
    RunSeconds(1.5f);
    EXPECT_NEAR(Engine::Time::Scale(), 0.1f, 1e-4f);
    RunSeconds(25.0f);
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
    EXPECT_EQ(Engine::Time::PhysicsStep(), 0.02f);
    EXPECT_EQ(Shown(*w), 0) << "the pieces' removal runs on real time through the slow motion";
}

TEST_F(WallTest, AWallWithoutItsFractureObjectLogsAndStillCrashes) {
    LoadCrashRace(Walls({40.0f}));
    Wall* w = C.Walls[0];
    w->FractureObjectRef = nullptr;
    auto hits = std::make_shared<int>(0);
    w->OnHit.Add([hits] { ++*hits; });
    Go();
    ASSERT_TRUE(RunUntil([&] { return w->IsColliding(); }));
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{Wall::NO_FRACTURE_ERROR});
    EXPECT_EQ(*hits, 1);
}

TEST_F(WallTest, AForceThatIsNotANumberCountsAsNoPush) {
    CrashWallSetup wild;
    wild.FracturePower = std::numeric_limits<float>::infinity();
    LoadCrashRace(Walls({60.0f}, {wild}));
    Wall* w = C.Walls[0];
    RunFrames(2);
    Assets.CurrentCarSpeed->SetValue(40.0f);
    Hit(*w);
    RunSeconds(0.5f);
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{Wall::BAD_FORCE_ERROR});
    for (RigidBody* p : Pieces(*w)) {
        EXPECT_FALSE(p->IsKinematic());
        const Vector3 at = p->GetTransform().Position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << p->Object().Name();
        EXPECT_LT(p->Velocity().Magnitude(), 2.0f) << "released, not pushed";
    }
}

}  // namespace
