/*
 * Drives the race effects through skids and checks the tyre marks, the smoke and the object pool
 * behind them. A typical test loads the scene, starts the race and then turns the car body by
 * hand; the skid effect reacts on a following frame, so a frame has to run between a change of yaw
 * and its check. When a skid ends, its marks stay on the road and go back to the pool 5 s later,
 * and several tests step to either side of that moment.
 */
#include "Scripts/CarFX/CarSkidFX.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Render/TrailRenderer.h"
#include "Support/RaceEffectsFixture.h"

namespace {

using Engine::ObjectPool;
using Engine::TrailRenderer;
using TestSupport::RaceEffectsFixture;
using TestSupport::RaceEffectsOptions;

class SkidFixture : public RaceEffectsFixture {
protected:
    // Writes the whole local rotation of the body, so pitch and roll become 0 as well.
    void Yaw(float degrees) { Fx.CarBody->SetLocalEulerAngles({0.0f, degrees, 0.0f}); }

    // Skid marks a renderer draws now.
    std::vector<TrailRenderer*> DrawnMarks() {
        std::vector<TrailRenderer*> out;
        for (TrailRenderer* t : App().FindAll<TrailRenderer>())
            if (t->IsVisible()) out.push_back(t);
        return out;
    }
    // The smoke emitters at the back wheels.
    std::vector<Engine::ParticleSystem*> Smoke() {
        // Looks at the direct children of each wheel, in wheel order. A wheel without an emitter
        // adds nothing, so an empty result means that no smoke was attached, not that its rate is
        // 0.
        std::vector<Engine::ParticleSystem*> out;
        for (Engine::SceneObject* wheel : Fx.BackWheels)
            for (Engine::Transform* child : wheel->GetTransform().Children())
                if (auto* p = child->Object().GetComponent<Engine::ParticleSystem>()) out.push_back(p);
        return out;
    }
};

// Name ends up in the gtest test name, so it has to be unique in the list and made of letters,
// digits or underscores.
struct YawCase {
    const char* Name;
    float Yaw;
    bool Skids;
    float SmokeRate;
};
// gtest finds this overload by argument-dependent lookup and prints it in failure messages instead
// of the raw bytes.
void PrintTo(const YawCase& c, std::ostream* os) { *os << c.Name << ": yaw " << c.Yaw; }

class CarSkidYawTest : public SkidFixture, public ::testing::WithParamInterface<YawCase> {};

TEST_P(CarSkidYawTest, MarksAndSmokeFollowTheYaw) {
    LoadEffects();
    Go();
    RunFrames(1);
    Yaw(GetParam().Yaw);
    RunFrames(2);
    EXPECT_EQ(DrawnMarks().size(), GetParam().Skids ? 2u : 0u);
    const auto smoke = Smoke();
    // The emitters exist without a skid too: driving straight shows as a rate of 0, not as missing
    // smoke.
    ASSERT_EQ(smoke.size(), 2u);
    for (auto* p : smoke) EXPECT_FLOAT_EQ(p->RateOverDistance, GetParam().SmokeRate);
}

// A skid needs more than 5 degrees to either side, and the rate is a quarter of the angle with the
// fraction dropped: 30 / 4 = 7.5 gives 7. Angles past 180 count the short way round, so 350 is 10
// degrees (2.5 gives 2) and 184 is 176 degrees (44).
INSTANTIATE_TEST_SUITE_P(
    Yaws, CarSkidYawTest,
    ::testing::Values(YawCase{"Straight", 0.0f, false, 0.0f}, YawCase{"ExactlyFive", 5.0f, false, 0.0f},
                      YawCase{"JustOverFive", 5.01f, true, 1.0f}, YawCase{"LeftThirty", -30.0f, true, 7.0f},
                      YawCase{"ReadAs350", 350.0f, true, 2.0f}, YawCase{"Sideways", 90.0f, true, 22.0f},
                      YawCase{"NearlyBackwards", 178.5f, true, 44.0f}, YawCase{"Backwards", 180.0f, true, 45.0f},
                      // A whole smoke rate at a multiple of 4 degrees, whatever the yaw reads back as.
                      YawCase{"Eight", 8.0f, true, 2.0f}, YawCase{"Twelve", 12.0f, true, 3.0f},
                      YawCase{"Hundred", 100.0f, true, 25.0f}, YawCase{"LeftHundredThirtySix", -136.0f, true, 34.0f},
                      YawCase{"ReadAs184", 184.0f, true, 44.0f}),
    [](const auto& info) { return std::string(info.param.Name); });

class CarSkidTest : public SkidFixture {};

TEST_F(CarSkidTest, NothingBeforeTheBackWheelsAreAnnounced) {
    RaceEffectsOptions o;
    o.AnnounceWheels = false;
    LoadEffects(o);
    Go();
    Yaw(30.0f);
    RunFrames(10);
    EXPECT_TRUE(App().FindAll<TrailRenderer>(true).empty());
    EXPECT_TRUE(Smoke().empty());

    // The body is still turned by 30 degrees here, so the late announcement alone has to bring up
    // marks and smoke on the next frame.
    Fx.Announcer->Announce();
    RunFrames(1);
    EXPECT_EQ(DrawnMarks().size(), 2u);
    EXPECT_EQ(Smoke().size(), 2u);
}

TEST_F(CarSkidTest, MarksStartAtTheBackWheelsAndStayOnTheRoadAfterTheSkid) {
    LoadEffects();
    Go();
    RunFrames(1);
    Yaw(20.0f);
    RunFrames(1);
    auto marks = DrawnMarks();
    ASSERT_EQ(marks.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_LT(Engine::Vector3::Distance(marks[i]->GetTransform().Position(), Fx.BackWheels[i]->GetTransform().Position()),
                  1e-4f);
        // During the skid a mark is a sibling of its wheel, not a child of it.
        EXPECT_EQ(marks[i]->GetTransform().Parent(), Fx.BackWheels[i]->GetTransform().Parent());
    }
    Run(1.0f);
    Yaw(0.0f);
    RunFrames(1);
    // Taken one frame after the skid ended; from here on the mark must not move, while the wheel
    // has to get more than 1 unit away.
    const Engine::Vector3 left = marks[0]->GetTransform().Position();
    const int points = marks[0]->PositionCount();
    EXPECT_GT(points, 2);
    Run(2.0f);  // the car drives on
    // No parent means that the mark was detached from the car, which would otherwise carry it
    // along.
    EXPECT_EQ(marks[0]->GetTransform().Parent(), nullptr);
    EXPECT_LT(Engine::Vector3::Distance(marks[0]->GetTransform().Position(), left), 1e-4f);
    EXPECT_TRUE(marks[0]->IsVisible());
    EXPECT_GT(Engine::Vector3::Distance(Fx.BackWheels[0]->GetTransform().Position(), left), 1.0f);
}

class CarSkidReturnTest : public SkidFixture, public ::testing::WithParamInterface<float> {};

// The marks go back to the pool 5 s of real time after the skid, whatever the game's time scale.
TEST_P(CarSkidReturnTest, MarksGoBackFiveRealSecondsAfterTheSkid) {
    LoadEffects();
    Go();
    RunFrames(1);
    Yaw(15.0f);
    Run(0.5f);
    const auto marks = DrawnMarks();
    ASSERT_EQ(marks.size(), 2u);
    // Set before the car straightens, so the whole wait for the return runs at the scale under
    // test.
    Engine::Time::SetScale(GetParam());
    Yaw(0.0f);
    RunFrames(1);
    // The frame above plus 4.95 s is just short of the 5 s; the further 0.1 s crosses it. A wait
    // in game time would already be over at scale 2 and far from over at scale 0.1.
    Run(4.95f);
    for (TrailRenderer* m : marks) {
        EXPECT_TRUE(ObjectPool::IsLentOut(m->Object()));
        EXPECT_TRUE(m->IsVisible());
    }
    Run(0.1f);
    for (TrailRenderer* m : marks) {
        EXPECT_FALSE(ObjectPool::IsLentOut(m->Object()));
        EXPECT_FALSE(m->Object().ActiveInHierarchy());
        // A returned mark must be empty, or its next user would start with the old line.
        EXPECT_EQ(m->PositionCount(), 0);
    }
}

// Test names cannot hold a decimal point, hence the factor 10: 0.1 becomes Scale1 and 2.0 becomes
// Scale20.
INSTANTIATE_TEST_SUITE_P(TimeScales, CarSkidReturnTest, ::testing::Values(1.0f, 0.1f, 2.0f),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param * 10)); });

TEST_F(CarSkidTest, SecondSkidDrawsWithFreshMarks) {
    LoadEffects();
    Go();
    RunFrames(1);
    Yaw(15.0f);
    Run(0.5f);
    const auto first = DrawnMarks();
    Yaw(0.0f);
    Run(1.0f);
    Yaw(-15.0f);
    RunFrames(1);
    std::vector<TrailRenderer*> second;
    // Only about 1 s has passed since the first skid, so its marks are still visible and
    // DrawnMarks returns both pairs; leaving out the first pair keeps the new one.
    for (TrailRenderer* m : DrawnMarks())
        if (m != first[0] && m != first[1]) second.push_back(m);
    ASSERT_EQ(second.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_LT(Engine::Vector3::Distance(second[i]->GetTransform().Position(), Fx.BackWheels[i]->GetTransform().Position()),
                  1e-4f);
    Run(4.1f);  // 5 s after the first skid ended
    for (TrailRenderer* m : first) EXPECT_FALSE(ObjectPool::IsLentOut(m->Object()));
    for (TrailRenderer* m : second) EXPECT_TRUE(m->IsVisible());
}

TEST_F(CarSkidTest, SceneUnloadedBeforeTheReturnLeavesNothingBehind) {
    LoadEffects();
    Go();
    RunFrames(1);
    Yaw(15.0f);
    Run(0.5f);
    Yaw(0.0f);
    RunFrames(1);
    LoadScene([](Engine::Scene& s) { s.CreateObject("Menu"); }, 1);
    // Runs past the 5 s, so a return still pending from the unloaded scene would come due here and
    // show up as a leftover copy or a log entry.
    Run(6.0f);
    EXPECT_EQ(ObjectPool::CopyCount(*FxAssets.SkidTrail), 0);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 0);
}

TEST_F(CarSkidTest, MarkLentAgainBeforeItsReturnIsLeftToItsNewUser) {
    LoadEffects();
    Go();
    RunFrames(1);
    Yaw(15.0f);
    Run(0.5f);
    const auto marks = DrawnMarks();
    Yaw(0.0f);
    RunFrames(1);
    // Someone else gives the marks back early and lends them for their own use.
    for (TrailRenderer* m : marks) ObjectPool::TakeBack(&m->Object());
    Engine::SceneObject* again = ObjectPool::Lend(*FxAssets.SkidTrail);
    // The pool hands out one of the two copies just given back, so this object is one that the
    // skid effect still has a return pending for.
    ASSERT_TRUE(again == &marks[0]->Object() || again == &marks[1]->Object());
    Run(1.0f);
    const TrailRenderer* trail = again->GetComponent<TrailRenderer>();
    ASSERT_GT(trail->PositionCount(), 0);
    // The birth time of the oldest point reveals a clearing: a trail that was emptied and grew
    // again would begin with a later point.
    const double firstPoint = trail->Points().front().BirthTime;
    // Together with the second above this passes the 5 s at which the skid's own return comes due.
    Run(5.0f);
    EXPECT_TRUE(ObjectPool::IsLentOut(*again));
    ASSERT_GT(trail->PositionCount(), 0);
    EXPECT_EQ(trail->Points().front().BirthTime, firstPoint);  // never cleared
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 0);
}

TEST_F(CarSkidTest, WithoutRotateControllerLogsAndStaysIdle) {
    LoadEffects();
    Engine::SceneObject* o = App().CreateObject("LooseSkid");
    // Kept inactive until both templates are set, so that the rotate controller is the one thing
    // missing when the component starts.
    o->SetActive(false);
    auto* skid = o->AddComponent<CarFX::CarSkidFX>();
    skid->SkidTrailTemplate = FxAssets.SkidTrail;
    skid->SmokeParticle = FxAssets.Smoke;
    o->SetActive(true);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CarFX::CarSkidFX::NO_ROTATE_CONTROLLER_ERROR));
    o->GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    RunFrames(5);
    EXPECT_FALSE(skid->IsActive());
    // The car has not skidded in this test, yet its two copies exist already; a third would come
    // from the loose component.
    EXPECT_EQ(ObjectPool::CopyCount(*FxAssets.SkidTrail), 2);  // the car's own marks only
}

struct MissingCase {
    const char* Name;
    bool WithTrail;
    bool WithSmoke;
    const char* Error;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.Name; }

class CarSkidMissingTemplateTest : public SkidFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(CarSkidMissingTemplateTest, LogsAtCreationAndSkidsWithWhatItHas) {
    RaceEffectsOptions o;
    o.WithSkidTrail = GetParam().WithTrail;
    o.WithSmoke = GetParam().WithSmoke;
    LoadEffects(o);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, GetParam().Error));
    // Counted after loading, so the comparison at the end shows that neither the skid nor the
    // return after it logs the missing template again.
    const int errors = Logs().Count(Engine::LogLevel::Error);
    Go();
    RunFrames(1);
    Yaw(30.0f);
    Run(0.5f);
    EXPECT_EQ(DrawnMarks().size(), GetParam().WithTrail ? 2u : 0u);
    EXPECT_EQ(Smoke().size(), GetParam().WithSmoke ? 2u : 0u);
    Yaw(0.0f);
    // Long enough to include the return of the marks 5 s after the skid.
    Run(6.0f);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), errors);
}

INSTANTIATE_TEST_SUITE_P(Templates, CarSkidMissingTemplateTest,
                         ::testing::Values(MissingCase{"NoTrail", false, true, CarFX::CarSkidFX::NO_TRAIL_ERROR},
                                           MissingCase{"NoSmoke", true, false, CarFX::CarSkidFX::NO_SMOKE_ERROR}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
