// Ray, overlap and sphere-cast queries over a table of placed colliders, and
// the colliders' own bounds and nearest points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Physics.h"
#include "PhysicsTestScene.h"

using namespace Engine;

namespace {

// The shift is done unsigned because layer 31, which G uses, lands in the sign bit: its mask is
// the negative number -2147483648. LAYER_BIT(3) is 8.
constexpr int LAYER_BIT(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
// Flips the mask, so ALL_BUT(3) is ~8 = -9: every layer's bit but that of layer 3.
constexpr int ALL_BUT(int layer) { return ~LAYER_BIT(layer); }
// NaN makes every ordering comparison false, so a check such as "radius < 0" alone would let it
// through. The queries have to refuse it explicitly.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// The placed colliders:
//   A  box 1      at (0, 0, 0)     layer 0
//   B  box 1      at (0, 0, 5)     layer 3
//   C  box 1      at (0, 0, 10)    layer 0, trigger
//   D  box 2      at (5, 0, 0)     layer 0, on a rigid body without gravity
//   E  sphere 0.5 at (-5, 0, 0)    layer 4
//   F  box 1      at (0, 0, -5)    layer 0, turned 45 degrees about y
//   G  sphere 0.5 at (0, -5, 0)    layer 31
class QueryTest : public PhysicsTest::PhysicsFixture {
protected:
    // The base has to run first, as it loads the empty scene in which the objects are placed. The
    // expected names and distances in the tests below are worked out from these positions, so
    // moving an object means recomputing them.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Box("A", {0, 0, 0}, {1, 1, 1});
        Box("B", {0, 0, 5}, {1, 1, 1}, false, 3);
        Box("C", {0, 0, 10}, {1, 1, 1})->GetComponent<BoxCollider>()->SetTrigger(true);
        SceneObject* d = Box("D", {5, 0, 0}, {2, 2, 2}, true);
        // D would otherwise fall away from its place in the tests that run frames.
        Body(d)->SetUseGravity(false);
        Ball("E", {-5, 0, 0}, 0.5f, false, 4);
        Box("F", {0, 0, -5}, {1, 1, 1})->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
        Ball("G", {0, -5, 0}, 0.5f, false, 31);
    }

    // No collider gives the empty name, which is also how the ray table writes "no hit".
    static std::string NameOf(const Collider* c) { return c ? c->Object().Name() : ""; }
};

}  // namespace

// Each row is one ray, given with the name, distance and normal it should report. Rows that differ
// in a single argument stand next to each other, so a failure points at the mask, the reach or the
// trigger mode.
TEST_F(QueryTest, RaycastReportsTheNearestHitAllowedByMaskAndTriggerMode) {
    struct Case {
        Vector3 Origin, Direction;
        float MaxDistance;
        int Mask;
        QueryTriggerMode Triggers;
        std::string Expected;  // empty: no hit
        float Distance;
        Vector3 Normal;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // F's corner points toward the ray and lies at z = -5 - 0.7071 = -5.7071 for x = 0. The face
    // runs back at 45 degrees, so at x = 0.2 it is at -5.5071, which is 2.4929 from the start at z
    // = -8.
    const float faceF = 8 - 5.5071068f;  // the turned box's face at x = 0.2
    // With B masked out the ray goes on to the trigger C, at 9.5 - 2 = 7.5, so UseGlobal hits
    // triggers by default. Reaches of 2.0 and 2.51 lie on either side of B's face at 2.5. The
    // direction (0, -3, 0) still gives 4.5, so distance is in world units and not in multiples of
    // the direction. A ray that starts inside A does not report A. The last four rows, with a zero
    // or NaN direction and a NaN or negative reach, must simply miss.
    const Case cases[] = {
        {{0, 0, -2}, {0, 0, 1}, inf, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "A", 1.5f, {0, 0, -1}},
        {{0, 0, 2}, {0, 0, 1}, inf, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "B", 2.5f, {0, 0, -1}},
        {{0, 0, 2}, {0, 0, 1}, inf, ALL_BUT(3), QueryTriggerMode::UseGlobal, "C", 7.5f, {0, 0, -1}},
        {{0, 0, 2}, {0, 0, 1}, inf, ALL_BUT(3), QueryTriggerMode::Ignore, "", 0, {}},
        {{0, 0, 2}, {0, 0, 1}, 2.0f, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "", 0, {}},
        {{0, 0, 2}, {0, 0, 1}, 2.51f, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "B", 2.5f, {0, 0, -1}},
        {{0, 5, 0}, {0, -3, 0}, inf, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "A", 4.5f, {0, 1, 0}},
        {{5, 5, 0}, {0, -1, 0}, inf, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "D", 4.0f, {0, 1, 0}},
        {{-5, 5, 0}, {0, -1, 0}, inf, LAYER_BIT(4), QueryTriggerMode::UseGlobal, "E", 4.5f, {0, 1, 0}},
        {{-5, 5, 0}, {0, -1, 0}, inf, ALL_BUT(4), QueryTriggerMode::UseGlobal, "", 0, {}},
        {{0.2f, 0, -8}, {0, 0, 1}, inf, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "F", faceF,
         {0.70710678f, 0, -0.70710678f}},
        {{0, -10, 0}, {0, 1, 0}, inf, LAYER_BIT(31), QueryTriggerMode::UseGlobal, "G", 4.5f, {0, -1, 0}},
        {{0, -10, 0}, {0, 1, 0}, inf, ALL_BUT(31), QueryTriggerMode::UseGlobal, "A", 9.5f, {0, -1, 0}},
        {{0, 0, 0}, {0, 0, 1}, inf, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "B", 4.5f, {0, 0, -1}},  // starts inside A
        {{0, 0, 2}, {0, 0, 0}, inf, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "", 0, {}},
        {{0, 0, 2}, {0, 0, NaN}, inf, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "", 0, {}},
        {{0, 0, 2}, {0, 0, 1}, NaN, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "", 0, {}},
        {{0, 0, 2}, {0, 0, 1}, -1, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, "", 0, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        auto hit = Physics::Raycast(c.Origin, c.Direction, c.MaxDistance, c.Mask, c.Triggers);
        if (c.Expected.empty()) {
            // If something was hit after all, the message names it; the null case keeps the
            // message itself from reading an empty result.
            EXPECT_FALSE(hit.has_value()) << NameOf(hit ? hit->Collider : nullptr);
            continue;
        }
        // Must be an ASSERT, as the lines below read through the optional.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(NameOf(hit->Collider), c.Expected);
        EXPECT_NEAR(hit->Distance, c.Distance, 1e-4f);
        // The direction may have any length, so it is normalised before the point is rebuilt from
        // the distance.
        Vector3 dir = c.Direction.Normalized();
        EXPECT_TRUE(Vector3::ApproxEqual(hit->Point, c.Origin + dir * c.Distance, 1e-4f));
        EXPECT_TRUE(Vector3::ApproxEqual(hit->Normal, c.Normal, 1e-4f));
        // Compares addresses: the hit must refer to the object's own transform and not to a copy.
        EXPECT_EQ(hit->Transform, &hit->Collider->Object().GetTransform());
    }
}

// From z = 8 the trigger C is the one thing ahead, so hit or miss depends on the trigger setting
// alone. The second ray shows that an explicit mode overrides the global one.
TEST_F(QueryTest, GlobalTriggerSettingDecidesForUseGlobal) {
    Physics::SetQueriesHitTriggers(false);
    auto hit = Physics::Raycast({0, 0, 8}, {0, 0, 1});
    EXPECT_FALSE(hit.has_value());
    hit = Physics::Raycast({0, 0, 8}, {0, 0, 1}, 10, Physics::ALL_LAYERS, QueryTriggerMode::Collide);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(NameOf(hit->Collider), "C");
}

TEST_F(QueryTest, RaycastIgnoringSkipsTheCastersOwnColliders) {
    // A car at x = 20 (a body with a box) with a bumper box in front of it
    // and a sensor trigger on the bumper, all its own; then a gate trigger
    // and a wall that are not.
    SceneObject* car = Box("Car", {20, 0, 0}, {1, 1, 1}, true);
    Body(car)->SetUseGravity(false);
    SceneObject* bumper = App().CreateObject("Bumper", car);
    // Along z the near faces end up at -0.5 for the car, 0.75 for the bumper, 1.75 for the sensor,
    // 3.75 for the gate and 5.5 for the wall. The expected distances are these less the ray's
    // start.
    bumper->GetTransform().SetLocalPosition({0, 0, 1});
    bumper->AddComponent<BoxCollider>(Vector3(1, 1, 0.5f));
    SceneObject* sensor = App().CreateObject("Sensor", bumper);
    // Local to the bumper, so the sensor's centre is at z = 2 in the world.
    sensor->GetTransform().SetLocalPosition({0, 0, 1});
    sensor->AddComponent<BoxCollider>(Vector3(1, 1, 0.5f))->SetTrigger(true);
    Box("Gate", {20, 0, 4}, {1, 1, 0.5f})->GetComponent<BoxCollider>()->SetTrigger(true);
    Box("Wall", {20, 0, 6}, {1, 1, 1});
    const Transform& carT = car->GetTransform();
    const Transform& bumperT = bumper->GetTransform();

    struct Case {
        const char* Name;
        const Transform* Caster;  // null: a plain ray
        Vector3 Origin;
        QueryTriggerMode Triggers;
        std::string Expected;
        float Distance;
    };
    // What is passed over goes by the hierarchy and not by the rigid body. The car as caster
    // leaves out itself and everything below it, whereas the bumper as caster leaves out its own
    // box and the sensor, and still meets the car at -0.5 + 3 = 2.5.
    const Case cases[] = {
        {"a plain ray from inside the car meets its bumper", nullptr, {20, 0, 0}, QueryTriggerMode::Collide, "Bumper",
         0.75f},
        {"the car's bumper and sensor are passed, the gate is not", &carT, {20, 0, 0}, QueryTriggerMode::Collide, "Gate",
         3.75f},
        {"triggers ignored, the wall", &carT, {20, 0, 0}, QueryTriggerMode::Ignore, "Wall", 5.5f},
        {"from behind, the car itself is passed too", &carT, {20, 0, -3}, QueryTriggerMode::Ignore, "Wall", 8.5f},
        {"the bumper's own colliders only: the car is met", &bumperT, {20, 0, -3}, QueryTriggerMode::Collide, "Car",
         2.5f},
        {"the bumper's own colliders only: its sensor is passed", &bumperT, {20, 0, 0}, QueryTriggerMode::Collide,
         "Gate", 3.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto hit = c.Caster ? Physics::RaycastIgnoring(*c.Caster, c.Origin, {0, 0, 1}, 20, Physics::ALL_LAYERS, c.Triggers)
                            : Physics::Raycast(c.Origin, {0, 0, 1}, 20, Physics::ALL_LAYERS, c.Triggers);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(NameOf(hit->Collider), c.Expected);
        EXPECT_NEAR(hit->Distance, c.Distance, 1e-4f);
    }
    // What is left out is only what the caster owns: the same query still
    // answers nothing beyond its reach and refuses a zero direction.
    EXPECT_FALSE(Physics::RaycastIgnoring(carT, {20, 0, 0}, {0, 0, 1}, 3.5f).has_value());
    EXPECT_FALSE(Physics::RaycastIgnoring(carT, {20, 0, 0}, {0, 0, 0}).has_value());
}

TEST_F(QueryTest, OverlapSphereListsNearestFirstUpToTheBuffer) {
    struct Case {
        Vector3 Centre;
        float Radius;
        int Capacity;
        int Mask;
        QueryTriggerMode Triggers;
        std::vector<std::string> Expected;
    };
    // From z = 2.4 A's face is 1.9 away and B's is 2.1, so a radius of 2.2 takes both, A first,
    // and a buffer of one keeps the nearer. D's face is 0.5 from x = 3.5, between the radii 0.6
    // and 0.4. F is reached thanks to its turn: its corner is at x = 0.7071, 0.19 away, where an
    // unturned face would be 0.4 away. With radius 100 and room for three, A (0), D (4) and F
    // (4.29) win over B, E and G, all at 4.5.
    const Case cases[] = {
        {{0, 0, 0}, 0.1f, 5, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {"A"}},
        {{0, 0, 2.4f}, 2.2f, 5, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {"A", "B"}},
        {{0, 0, 2.4f}, 2.2f, 1, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {"A"}},  // the buffer's limit
        {{0, 0, 2.4f}, 2.2f, 5, ALL_BUT(0), QueryTriggerMode::UseGlobal, {"B"}},
        {{0, 0, 7.4f}, 2.2f, 5, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {"B", "C"}},
        {{0, 0, 7.4f}, 2.2f, 5, Physics::ALL_LAYERS, QueryTriggerMode::Ignore, {"B"}},
        {{3.5f, 0, 0}, 0.6f, 5, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {"D"}},
        {{3.5f, 0, 0}, 0.4f, 5, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {}},
        {{0.9f, 0, -5}, 0.25f, 5, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {"F"}},  // reaches the turned corner
        {{0, 20, 0}, 1, 5, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {}},
        {{0, 0, 0}, 100, 3, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {"A", "D", "F"}},
        {{0, 0, 0}, 100, 0, Physics::ALL_LAYERS, QueryTriggerMode::UseGlobal, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // Five null slots whatever the capacity, so that a write past the returned count shows up
        // in the check at the end of the loop.
        Collider* buffer[5] = {};
        int n = Physics::OverlapSphereNonAlloc(c.Centre, c.Radius, buffer, c.Capacity, c.Mask, c.Triggers);
        std::vector<std::string> names;
        for (int k = 0; k < n; ++k) names.push_back(NameOf(buffer[k]));
        EXPECT_EQ(names, c.Expected);
        for (int k = n; k < 5; ++k) EXPECT_EQ(buffer[k], nullptr) << "written past the count";
    }
}

TEST_F(QueryTest, SphereCastListsEachColliderOnceNearestFirst) {
    struct Case {
        Vector3 Origin;
        float Radius;
        Vector3 Direction;
        float MaxDistance;
        int Capacity;
        QueryTriggerMode Triggers;
        std::vector<std::string> Expected;
        std::vector<float> Distances;
    };
    // Distance is how far the sphere's centre travels until its surface touches: A's face is 1.5
    // ahead, less the radius 0.25, which gives 1.25. For two spheres of radius 0.5 the centres
    // stop 1 apart, so E is met after 5 - 1 = 4. A sphere that already touches A at the start
    // reports it at distance 0, unlike a ray that starts inside a box.
    const Case cases[] = {
        {{0, 0, -2}, 0.25f, {0, 0, 1}, 20, 5, QueryTriggerMode::UseGlobal, {"A", "B", "C"}, {1.25f, 6.25f, 11.25f}},
        {{0, 0, -2}, 0.25f, {0, 0, 1}, 20, 2, QueryTriggerMode::UseGlobal, {"A", "B"}, {1.25f, 6.25f}},
        {{0, 0, -2}, 0.25f, {0, 0, 1}, 20, 5, QueryTriggerMode::Ignore, {"A", "B"}, {1.25f, 6.25f}},
        {{0, 0, -2}, 0.25f, {0, 0, 1}, 5, 5, QueryTriggerMode::UseGlobal, {"A"}, {1.25f}},
        {{0, 0, 0.6f}, 0.25f, {0, 0, 1}, 20, 5, QueryTriggerMode::Ignore, {"A", "B"}, {0, 3.65f}},  // starts touching A
        {{-5, 5, 0}, 0.5f, {0, -1, 0}, 10, 5, QueryTriggerMode::UseGlobal, {"E"}, {4.0f}},
        {{5, 5, 0}, 0.5f, {0, -1, 0}, 10, 5, QueryTriggerMode::UseGlobal, {"D"}, {3.5f}},
        {{5, 5, 0}, 0.5f, {0, 1, 0}, 10, 5, QueryTriggerMode::UseGlobal, {}, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        RaycastHit buffer[5];
        int n = Physics::SphereCastNonAlloc(c.Origin, c.Radius, c.Direction, buffer, c.Capacity, c.MaxDistance,
                                            Physics::ALL_LAYERS, c.Triggers);
        std::vector<std::string> names;
        for (int k = 0; k < n; ++k) names.push_back(NameOf(buffer[k].Collider));
        // An ASSERT, because the loop below uses the count to index the expected distances, which
        // match the names one for one.
        ASSERT_EQ(names, c.Expected);
        for (int k = 0; k < n; ++k) EXPECT_NEAR(buffer[k].Distance, c.Distances[static_cast<std::size_t>(k)], 0.01f);
    }
}

// A refused query answers 0 and logs an error instead of throwing, so a caller that ignores the
// log just sees no hits.
TEST_F(QueryTest, BadQueryInputIsRefusedWithAnError) {
    Collider* buffer[2];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, nullptr, 2), 0);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Physics: a query was given no buffer"));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, -1, buffer, 2), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({NaN, 0, 0}, 1, buffer, 2), 0);
    RaycastHit hits[2];
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, -2}, NaN, {0, 0, 1}, hits, 2), 0);
    // One error each for the null buffer, the negative radius, the NaN centre and the NaN radius.
    // The zero direction comes after this count, so the test fixes its result but not whether it
    // is logged.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 4);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Physics: a sphere query needs a finite centre and a radius of 0 or more"));
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, -2}, 0.1f, {0, 0, 0}, hits, 2), 0);
}

TEST_F(QueryTest, CollidersLeaveTheWorldWhenDisabledOrDestroyed) {
    SceneObject* a = App().ActiveScene()->FindObject("A");
    auto* box = a->GetComponent<BoxCollider>();
    // The ray ends at y = -1. It covers A, whose top is at 0.5, but stops short of G at -4.5,
    // which would otherwise be hit once A is gone.
    auto down = [] { return Physics::Raycast({0, 5, 0}, Vector3::Down(), 6); };
    ASSERT_TRUE(down().has_value());
    box->SetEnabled(false);
    // No frame has run since the switch, so the change must already count for the very next query.
    EXPECT_FALSE(down().has_value());
    box->SetEnabled(true);
    EXPECT_TRUE(down().has_value());
    a->SetActive(false);
    EXPECT_FALSE(down().has_value());
    a->SetActive(true);
    App().Destroy(a);
    // Destruction, unlike disabling, is given a frame before it is checked.
    RunFrames(1);
    EXPECT_FALSE(down().has_value());
}

TEST_F(QueryTest, TheTransformsScaleAppliesToShapes) {
    SceneObject* big = Box("Big", {20, 0, 0}, {1, 1, 1});
    // Half the height 1 times the scale 4 puts the top at y = 2.
    big->GetTransform().SetLocalScale({2, 4, 2});
    SceneObject* ball = Ball("Ball", {30, 0, 0}, 0.5f);
    // An uneven scale: the ball's top is expected at 0.5 * 3 = 1.5.
    ball->GetTransform().SetLocalScale({1, 3, 1});
    auto hit = Physics::Raycast({20, 10, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Point.y, 2.0f, 1e-4f);
    hit = Physics::Raycast({30, 10, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Point.y, 1.5f, 1e-4f);
    // A scale written later is taken in before the next query.
    big->GetTransform().SetLocalScale({2, 1, 2});
    hit = Physics::Raycast({20, 10, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Point.y, 0.5f, 1e-4f);
}

TEST_F(QueryTest, BoundsAndClosestPoints) {
    Scene& scene = *App().ActiveScene();
    auto* a = scene.FindObject("A")->GetComponent<BoxCollider>();
    auto* e = scene.FindObject("E")->GetComponent<SphereCollider>();
    auto* f = scene.FindObject("F")->GetComponent<BoxCollider>();

    // Bounds stay aligned with the world axes, so the turned box needs larger ones: 0.5 * cos 45 +
    // 0.5 * sin 45 = 0.7071 along x and z, while y keeps its 0.5.
    Bounds fb = f->Bounds();
    EXPECT_TRUE(Vector3::ApproxEqual(fb.Center, {0, 0, -5}, 1e-5f));
    EXPECT_TRUE(Vector3::ApproxEqual(fb.Extents, {0.70710678f, 0.5f, 0.70710678f}, 1e-5f));
    EXPECT_EQ(e->Bounds().Extents, (Vector3{0.5f, 0.5f, 0.5f}));

    struct Case {
        const Collider* Shape;
        Vector3 From, Expected;
    };
    // Outside a box the point is clamped on each axis, so (2, 3, -4) goes to A's corner (0.5, 0.5,
    // -0.5). A point inside a solid shape comes back unchanged and is not pushed out to the
    // surface.
    const Case cases[] = {
        {a, {2, 0, 0}, {0.5f, 0, 0}},
        {a, {2, 3, -4}, {0.5f, 0.5f, -0.5f}},
        {a, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}},  // inside: the point itself
        {e, {-5, 3, 0}, {-5, 0.5f, 0}},
        {e, {-5, 0.1f, 0}, {-5, 0.1f, 0}},
        {f, {0, 0, -8}, {0, 0, -5 - 0.70710678f}},  // the turned box's corner
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Vector3::ApproxEqual(cases[i].Shape->ClosestPoint(cases[i].From), cases[i].Expected, 1e-4f));
    }

    SceneObject* hullObject = Object("Hull", {10, 0, 0});
    std::vector<Vector3> cube;
    // The three low bits of i choose the sign on x, y and z, which gives the eight corners once
    // each; i = 5 is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // No triangle indices are given, so the solid has to come from the points alone.
    auto* hull = hullObject->AddComponent<MeshCollider>(cube, std::vector<int>{}, true);
    EXPECT_TRUE(Vector3::ApproxEqual(hull->ClosestPoint({13, 0.2f, 0}), {10.5f, 0.2f, 0}, 1e-3f));
    EXPECT_EQ(hull->ClosestPoint({10.1f, 0, 0}), (Vector3{10.1f, 0, 0}));
    EXPECT_TRUE(Vector3::ApproxEqual(hull->Bounds().Extents, {0.5f, 0.5f, 0.5f}, 1e-6f));

    SceneObject* quadObject = Object("Quad", {0, 20, 0});
    // Both triangles are wound so that the cross product of their edges points up, toward the side
    // the ray below comes from.
    auto* quad = quadObject->AddComponent<MeshCollider>(
        std::vector<Vector3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, std::vector<int>{0, 2, 1, 0, 3, 2},
        false);
    EXPECT_TRUE(Vector3::ApproxEqual(quad->ClosestPoint({0.3f, 25, -0.4f}), {0.3f, 20, -0.4f}, 1e-5f));
    // Beyond the rim the nearest point lies on the edge at x = 1, not on the plane extended past
    // it.
    EXPECT_TRUE(Vector3::ApproxEqual(quad->ClosestPoint({3, 20, 0}), {1, 20, 0}, 1e-5f));
    auto hit = Physics::Raycast({0.3f, 25, -0.4f}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider, quad);
    EXPECT_NEAR(hit->Distance, 5.0f, 1e-3f);
}

TEST_F(QueryTest, ShapeAndTriggerChangesAfterEntryAreSeenByTheNextQuery) {
    // Lets the collider settle into the running world first, so that the later changes are made to
    // an existing shape.
    RunFrames(2);
    BoxCollider* a = nullptr;
    for (BoxCollider* c : App().FindAll<BoxCollider>()) {
        if (NameOf(c) == "A") a = c;
    }
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(Physics::Raycast({1.5f, 5, 0}, Vector3::Down()).has_value());
    // The half width grows from 0.5 to 2, so the ray at x = 1.5, which missed before, now meets A
    // with no frame run in between.
    a->SetSize({4, 1, 4});
    auto hit = Physics::Raycast({1.5f, 5, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(NameOf(hit->Collider), "A");
    a->SetTrigger(true);
    // As a trigger the same box must miss under Ignore and still be found under Collide, which
    // shows that it has changed its kind and not left the world.
    EXPECT_FALSE(Physics::Raycast({1.5f, 5, 0}, Vector3::Down(), 100, ~0, QueryTriggerMode::Ignore).has_value());
    EXPECT_TRUE(Physics::Raycast({1.5f, 5, 0}, Vector3::Down(), 100, ~0, QueryTriggerMode::Collide).has_value());
}
