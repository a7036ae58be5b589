// Projection, frustum and lookup of the main camera.
#include "Engine/Render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Input/Screen.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Math/Quaternion.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

constexpr float EPS = 1e-4f;

// Checks each component on its own, so a failure names the axis that is off. Pixel results pass a
// wider eps, as float error grows with values up to 2688.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = EPS) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class CameraTest : public TestSupport::AppFixture {
protected:
    Camera* MakeCamera(const std::string& name, Vector3 position = {}, Vector3 euler = {}) {
        SceneObject* o = App().CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

}  // namespace

TEST_F(CameraTest, MainIsTheFirstActiveCameraTaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // Made before the others yet never returned: the tag decides, and creation order only ranks
    // the tagged cameras.
    Camera* untagged = MakeCamera("untagged");
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    first->TaggedMain = true;
    second->TaggedMain = true;
    EXPECT_EQ(Camera::Main(), first);
    // An inactive object and, further down, a disabled component both take a camera out of the
    // lookup.
    first->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)untagged;
}

TEST_F(CameraTest, ADestroyedMainCameraGivesWayToTheNextAndANewOneComesLast) {
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    first->TaggedMain = true;
    second->TaggedMain = true;
    App().Destroy(&first->Object());
    EXPECT_EQ(Camera::Main(), second);  // pending destruction already
    RunFrames(1);
    EXPECT_EQ(Camera::Main(), second);
    Camera* third = MakeCamera("third");
    third->TaggedMain = true;
    EXPECT_EQ(Camera::Main(), second);
    // Only the component goes this time, not its object, and the lookup must notice that too.
    App().Destroy(second);
    RunFrames(1);
    EXPECT_EQ(Camera::Main(), third);
}

TEST_F(CameraTest, TheFirstLiveStackedCameraServesTheUi) {
    Camera* main = MakeCamera("main");
    EXPECT_EQ(main->UiCamera(), main);
    Camera* gone = MakeCamera("gone");
    Camera* ui = MakeCamera("ui");
    main->Stack = {gone, ui};
    EXPECT_EQ(main->UiCamera(), gone);
    // The stack still lists the destroyed camera, so UiCamera has to skip that entry and move on
    // to the next.
    App().Destroy(&gone->Object());
    RunFrames(1);
    EXPECT_EQ(main->UiCamera(), ui);
}

TEST_F(CameraTest, WorldToViewportFollowsTheFieldOfViewAndAspect) {
    Camera* cam = MakeCamera("cam");
    // Half of a 60 degree vertical field of view. At depth 10 the visible half height is 10 *
    // 0.5774 = 5.774 and the half width 5.774 * 0.462 = 2.668, so the points below lie exactly on
    // an edge.
    const float tanV = std::tan(30.0f * Math::Deg2Rad);
    const float aspect = 1242.0f / 2688.0f;
    ExpectNear(cam->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
    ExpectNear(cam->WorldToViewportPoint({0, 10 * tanV, 10}), {0.5f, 1.0f, 10});
    ExpectNear(cam->WorldToViewportPoint({-10 * tanV * aspect, 0, 10}), {0.0f, 0.5f, 10});
    ExpectNear(cam->WorldToScreenPoint({0, -10 * tanV, 10}), {621.0f, 0.0f, 10}, 1e-2f);
}

TEST_F(CameraTest, ConversionsFollowTheCameraTransform) {
    // Turned to look along +x from (5, 0, 0).
    Camera* cam = MakeCamera("cam", {5, 0, 0}, {0, 90, 0});
    ExpectNear(cam->WorldToViewportPoint({15, 0, 0}), {0.5f, 0.5f, 10});
    // Its right is world -z.
    EXPECT_GT(cam->WorldToViewportPoint({15, 0, -1}).x, 0.5f);
    // The middle pixel of a 1242 x 2688 screen, so the ray follows the view axis. Rays start at
    // the near distance of 0.3, hence x = 5 + 0.3.
    const Ray centre = cam->ScreenPointToRay({621, 1344});
    ExpectNear(centre.Direction, {1, 0, 0});
    ExpectNear(centre.Origin, {5.3f, 0, 0});  // on the near plane
}

TEST_F(CameraTest, ScreenRaysAndViewportPointsRoundTrip) {
    Camera* cam = MakeCamera("cam", {1, 2, 3}, {20, -35, 0});
    // Two opposite screen corners and a point between them; z is the depth along the view axis,
    // not the distance from the camera.
    const Vector3 screenPoints[] = {{0, 0, 4}, {1242, 2688, 9}, {300, 2000, 50}};
    for (Vector3 s : screenPoints) {
        const Vector3 world = cam->ScreenToWorldPoint(s);
        ExpectNear(cam->WorldToScreenPoint(world), s, 2e-2f);
        const Ray ray = cam->ScreenPointToRay({s.x, s.y});
        // Measured from the ray's own origin on the near plane, not from the camera position. The
        // depths 4, 9 and 50 all lie beyond that plane, so the direction cannot flip.
        const Vector3 toWorld = (world - ray.Origin).Normalized();
        ExpectNear(ray.Direction, toWorld, 1e-3f);
    }
    ExpectNear(cam->ScreenToViewportPoint({621, 672, 3}), {0.5f, 0.25f, 3});
    ExpectNear(cam->ViewportToScreenPoint({0.5f, 0.25f, 3}), {621, 672, 3});
}

TEST_F(CameraTest, FrustumPlanesFaceIntoTheView) {
    Camera* cam = MakeCamera("cam", {0, 1, 0}, {0, 45, 0});
    const auto planes = cam->FrustumPlanes();
    const Vector3 inside = cam->ViewportToWorldPoint({0.3f, 0.7f, 20});
    for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint(inside), 0.0f);
    // Each plane separates a point just beyond its edge.
    const Vector3 outside[6] = {cam->ViewportToWorldPoint({-0.1f, 0.5f, 20}), cam->ViewportToWorldPoint({1.1f, 0.5f, 20}),
                                cam->ViewportToWorldPoint({0.5f, -0.1f, 20}), cam->ViewportToWorldPoint({0.5f, 1.1f, 20}),
                                cam->ViewportToWorldPoint({0.5f, 0.5f, 0.1f}), cam->ViewportToWorldPoint({0.5f, 0.5f, 1100})};
    for (int i = 0; i < 6; ++i) {
        EXPECT_LT(planes[static_cast<std::size_t>(i)].GetDistanceToPoint(outside[i]), 0.0f) << "plane " << i;
    }
}

TEST_F(CameraTest, BoxTestCountsInsideAndCrossingAsVisible) {
    Camera* cam = MakeCamera("cam");
    // Set after the camera was made, so the cases also need the aspect to be read at the time of
    // the test.
    Screen::SetSize(1000, 1000);  // square view: the edges at depth 10 sit at x = +-10 tan 30
    const float edge = 10.0f * std::tan(30.0f * Math::Deg2Rad);  // 5.7735
    struct Case {
        const char* Name;
        Vector3 Centre;
        bool Visible;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"crossing the left edge", {-edge - 0.3f, 0, 10}, true},
        {"just off the left edge", {-edge - 1.2f, 0, 10}, false},
        {"crossing the top edge", {0, edge + 0.3f, 10}, true},
        {"straddling the near plane", {0, 0, 0.2f}, true},
        {"beyond the far plane", {0, 0, 1001}, false},
        {"crossing the far plane", {0, 0, 1000.4f}, true},
    };
    for (const Case& c : cases) {
        // The boxes are 1 wide, so they reach 0.5 from the centre. At 1.2 off the edge the near
        // side is at 6.47, still outside the 6.06 edge at the box's far depth of 10.5. A centre at
        // 1000.4 starts at 999.9 and is visible; one at 1001 starts at 1000.5 and is not.
        EXPECT_EQ(cam->IsVisible(Bounds(c.Centre, Vector3::One())), c.Visible) << c.Name;
    }
}

TEST_F(CameraTest, AScreenWithoutHeightKeepsConversionsFinite) {
    Camera* cam = MakeCamera("cam");
    Screen::SetSize(0, 0);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
    const Vector3 v = cam->ScreenToViewportPoint({10, 10, 1});
    EXPECT_EQ(v, Vector3(0, 0, 1));
    // Depth 0 lies in the camera's own plane, where a plain perspective divide would divide by
    // zero.
    const Vector3 onPlane = cam->WorldToViewportPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
}
