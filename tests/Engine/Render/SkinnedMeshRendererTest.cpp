// Blend-shape weights bend the mesh; an index the mesh lacks is refused.
#include "Engine/Render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include "Engine/Render/Primitives.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

class SkinnedMeshRendererTest : public TestSupport::AppFixture {
protected:
    // Builds an object named Gate with a small plane and a single blend shape that shifts each
    // vertex by 1 along z at full weight. Index 0 is thus the one valid blend-shape index in the
    // tests that use this mesh.
    SkinnedMeshRenderer* MakeGate() {
        MeshData data = Primitives::Plane(2, 2);
        data.BlendShapes.push_back({"Bend", std::vector<Vector3>(data.Positions.size(), {0, 0, 1})});
        auto* r = App().CreateObject("Gate")->AddComponent<SkinnedMeshRenderer>();
        r->SharedMesh = MakeAsset<Mesh>("GateMesh", data);
        return r;
    }
};

TEST_F(SkinnedMeshRendererTest, WeightsStartAtZeroAndMoveTheVertices) {
    SkinnedMeshRenderer* r = MakeGate();
    EXPECT_EQ(r->GetBlendShapeWeight(0), 0.0f);
    // The first vertex rests at z = -1. Weights run on a scale of 100, so 50 adds half the shift
    // (-1 + 0.5 = -0.5) and 100 adds all of it (-1 + 1 = 0).
    EXPECT_EQ(r->BlendedPositions()[0].z, -1.0f);
    r->SetBlendShapeWeight(0, 50.0f);
    EXPECT_EQ(r->GetBlendShapeWeight(0), 50.0f);
    EXPECT_NEAR(r->BlendedPositions()[0].z, -0.5f, 1e-6f);
    r->SetBlendShapeWeight(0, 100.0f);
    EXPECT_NEAR(r->BlendedPositions()[0].z, 0.0f, 1e-6f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(SkinnedMeshRendererTest, AnIndexTheMeshLacksIsRefused) {
    SkinnedMeshRenderer* r = MakeGate();
    // With one shape on the mesh, 1 is the first index past the end; the three refusals log one
    // error apiece.
    for (int index : {-1, 1, 1000}) r->SetBlendShapeWeight(index, 100.0f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 3);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, SkinnedMeshRenderer::NO_BLEND_SHAPE_ERROR));
    EXPECT_EQ(r->GetBlendShapeWeight(1), 0.0f);
    // Without a mesh even index 0 is refused, which takes the error count from 3 to 4.
    r->SharedMesh.Reset();
    r->SetBlendShapeWeight(0, 1.0f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 4);
    EXPECT_TRUE(r->BlendedPositions().empty());
}

}  // namespace

namespace {

TEST_F(SkinnedMeshRendererTest, BoundVerticesFollowTheirBonesAndTheRestTheRenderer) {
    MeshData data = Primitives::Plane(2, 2);  // four vertices
    data.VertexBones = {0, 0, -1, 5};         // bone 5 does not exist
    auto* r = App().CreateObject("Doll")->AddComponent<SkinnedMeshRenderer>();
    r->SharedMesh = MakeAsset<Mesh>("DollMesh", data);
    r->GetTransform().SetPosition({0, 10, 0});
    SceneObject* arm = App().CreateObject("Arm");
    arm->GetTransform().SetPosition({5, 0, 0});
    // One bone makes 0 the sole valid bone index, so the vertices marked -1 and 5 both fall back
    // to the renderer's transform.
    r->Bones = {&arm->GetTransform()};
    std::vector<Vector3> world = r->WorldPositions();
    ASSERT_EQ(world.size(), 4u);
    // A bound vertex takes the arm's offset alone; the renderer's own 10 in y is not added on top.
    EXPECT_EQ(world[0], data.Positions[0] + Vector3(5, 0, 0));
    EXPECT_EQ(world[2], data.Positions[2] + Vector3(0, 10, 0));
    EXPECT_EQ(world[3], data.Positions[3] + Vector3(0, 10, 0));
    // The test leaves Bones as it is. Once the arm is gone, vertex 0 must move with the renderer
    // instead.
    App().Destroy(arm);
    RunFrames(1);
    EXPECT_EQ(r->WorldPositions()[0], data.Positions[0] + Vector3(0, 10, 0));
}

}  // namespace
