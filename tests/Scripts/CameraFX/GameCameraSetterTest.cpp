/*
 * Loads the race effects, reports wall hits through OnHitWall and compares the camera offsets
 * after a set time with points between the start and wall framings. The first hit moves both
 * offsets and also hands the new follow offset to the nitro camera as the place to return to;
 * later hits change nothing. Two further tests take away one of the two cameras and expect the
 * other half of the work to go on.
 */
#include "Scripts/CameraFX/GameCameraSetter.h"

#include <gtest/gtest.h>

#include <ostream>

#include "Engine/Core/Time.h"
#include "Scripts/CameraFX/CameraFxFixture.h"

namespace CameraFxTests {
namespace {

struct ReframeCase {
    const char* Name;
    float TimeScale;
    float RealSeconds;
    // Real seconds x scale / 0.6: at scale 0.1, 3 real seconds are 0.3 s of game time, which is
    // 0.5 of the way.
    float Fraction;  // of the way to the wall-hit framing
};
void PrintTo(const ReframeCase& c, std::ostream* os) {
    *os << c.Name << ": scale " << c.TimeScale << ", " << c.RealSeconds << " s -> " << c.Fraction;
}

class GameCameraSetterTest : public CameraFxFixture, public ::testing::WithParamInterface<ReframeCase> {};

// Linear over 0.6 s of game time.
TEST_P(GameCameraSetterTest, FirstWallHitReframesTheCamera) {
    LoadEffects();
    Engine::Time::SetScale(GetParam().TimeScale);
    Fx.GameCamera->OnHitWall();
    Run(GetParam().RealSeconds);
    ExpectNear(Follow(), Lerp(O().StartFollowOffset, O().WallFollowOffset, GetParam().Fraction));
    ExpectNear(Aim(), Lerp(O().StartAimOffset, O().WallAimOffset, GetParam().Fraction));
}

INSTANTIATE_TEST_SUITE_P(Reframe, GameCameraSetterTest,
                         ::testing::Values(ReframeCase{"HalfWay", 1.0f, 0.3f, 0.5f}, ReframeCase{"There", 1.0f, 0.6f, 1.0f},
                                           ReframeCase{"Stays", 1.0f, 2.0f, 1.0f},
                                           ReframeCase{"SlowMotionTenthWay", 0.1f, 0.6f, 0.1f},
                                           ReframeCase{"SlowMotionHalfWay", 0.1f, 3.0f, 0.5f},
                                           ReframeCase{"SlowMotionThere", 0.1f, 6.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

class GameCameraWallTest : public CameraFxFixture {};

TEST_F(GameCameraWallTest, SecondWallHitChangesNothing) {
    LoadEffects();
    Fx.GameCamera->OnHitWall();
    Run(1.0f);
    EXPECT_EQ(Fx.NosCamera->DefaultOffset(), O().WallFollowOffset);
    // Something else moves the camera and the nitro framing afterwards.
    const Engine::Vector3 moved{1.0f, 2.0f, -3.0f};
    Fx.Camera->FollowOffset = moved;
    Fx.NosCamera->SetDefaultOffset(moved);
    // If this hit started the move again, the offsets set by hand above would be overwritten.
    Fx.GameCamera->OnHitWall();
    Run(1.0f);
    EXPECT_EQ(Follow(), moved);
    EXPECT_EQ(Aim(), O().WallAimOffset);
    EXPECT_EQ(Fx.NosCamera->DefaultOffset(), moved);
}

TEST_F(GameCameraWallTest, WithoutCameraLogsAndStillSetsTheNitroReturn) {
    LoadEffects();
    Engine::SceneObject* o = App().CreateObject("NoCamera");
    // Kept inactive until the fields are set, so the setter becomes active with its nitro camera
    // already assigned.
    o->SetActive(false);
    auto* setter = o->AddComponent<CameraFX::GameCameraSetter>();
    setter->CameraFollowOffset = {5.0f, 5.0f, 5.0f};
    setter->NosCamera = Fx.NosCamera;
    o->SetActive(true);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CameraFX::GameCameraSetter::NO_CAMERA_ERROR));
    setter->OnHitWall();
    Run(1.0f);
    // The scene's own camera must stay put: the setter does not fall back on it.
    EXPECT_EQ(Follow(), O().StartFollowOffset);
    EXPECT_EQ(Fx.NosCamera->DefaultOffset(), Engine::Vector3(5.0f, 5.0f, 5.0f));
}

TEST_F(GameCameraWallTest, WithoutNitroCameraLogsAndStillReframes) {
    LoadEffects();
    // Cleared after loading, so the hit itself has to cope with the missing nitro camera.
    Fx.GameCamera->NosCamera = nullptr;
    Fx.GameCamera->OnHitWall();
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CameraFX::GameCameraSetter::NO_NOS_CAMERA_ERROR));
    Run(0.6f);
    ExpectNear(Follow(), O().WallFollowOffset);
}

}  // namespace
}  // namespace CameraFxTests
