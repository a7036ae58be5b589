// The trail lays points as its object moves and lets them go after Time seconds.
#include "Engine/Render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

class TrailRendererTest : public TestSupport::AppFixture {
protected:
    TrailRenderer* MakeTrail() {
        auto* t = App().CreateObject("Skid")->AddComponent<TrailRenderer>();
        t->Time = 1.0f;
        t->MinVertexDistance = 0.5f;
        return t;
    }
    // The position is set before the frame runs, so that frame already sees the new place. A step
    // of 0.125 has an exact binary form, so eight of them add up to exactly one second.
    void MoveAndRun(TrailRenderer* t, float x) {
        t->GetTransform().SetPosition({x, 0, 0});
        RunFrames(1, 0.125f);
    }
};

TEST_F(TrailRendererTest, LaysAPointPerMinVertexDistanceAndDropsThemAfterTime) {
    TrailRenderer* t = MakeTrail();
    MoveAndRun(t, 0.0f);
    MoveAndRun(t, 0.25f);  // too close to the last point
    // Distance counts from the last point laid, at 0, not from the skipped 0.25. A gap equal to
    // MinVertexDistance is enough.
    MoveAndRun(t, 0.5f);
    MoveAndRun(t, 1.5f);
    ASSERT_EQ(t->PositionCount(), 3);
    EXPECT_EQ(t->GetPosition(1), Vector3(0.5f, 0, 0));
    EXPECT_EQ(t->GetPosition(2), Vector3(1.5f, 0, 0));
    RunFrames(5, 0.125f);  // the first point is a second old
    EXPECT_EQ(t->PositionCount(), 2);
    // The second point came two frames after the first, so it also reaches one second two frames
    // later.
    RunFrames(2, 0.125f);
    EXPECT_EQ(t->PositionCount(), 1);
}

TEST_F(TrailRendererTest, NotEmittingLaysNothingAndClearRemovesEverything) {
    TrailRenderer* t = MakeTrail();
    MoveAndRun(t, 0.0f);
    t->Emitting = false;
    MoveAndRun(t, 2.0f);
    EXPECT_EQ(t->PositionCount(), 1);
    t->Clear();
    EXPECT_EQ(t->PositionCount(), 0);
}

TEST_F(TrailRendererTest, SwitchedOffItKeepsItsPointsWhereTheyLie) {
    TrailRenderer* t = MakeTrail();
    MoveAndRun(t, 0.0f);
    MoveAndRun(t, 1.0f);
    t->SetEnabled(false);
    // The jump from 1 to 5 neither lays a point nor drags the old ones along.
    MoveAndRun(t, 5.0f);
    ASSERT_EQ(t->PositionCount(), 2);
    EXPECT_EQ(t->GetPosition(1), Vector3(1.0f, 0, 0));
}

TEST_F(TrailRendererTest, WidthNarrowsWithAge) {
    TrailRenderer* t = MakeTrail();
    t->StartWidth = 0.4f;
    t->EndWidth = 0.0f;
    EXPECT_FLOAT_EQ(t->WidthAt(0.0f), 0.4f);
    EXPECT_FLOAT_EQ(t->WidthAt(0.5f), 0.2f);
    // Past the end of its life the width stays at EndWidth; a plain linear formula would give 0.4
    // * (1 - 3) = -0.8.
    EXPECT_FLOAT_EQ(t->WidthAt(3.0f), 0.0f);
}

}  // namespace
