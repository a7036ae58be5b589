// Where a mesh renderer's mesh lies in the world.
#include "Engine/Render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "Engine/Render/Primitives.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Checks that a renderer's world bounds are those of its mesh carried through the object's
// transform, and shrink to a point without a mesh.
class MeshRendererTest : public TestSupport::AppFixture {
protected:
    MeshRenderer* MakeRenderer(const std::string& name) {
        return App().CreateObject(name)->AddComponent<MeshRenderer>(MakeAsset<Mesh>("Box", Primitives::Box()));
    }
};

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransform) {
    MeshRenderer* r = MakeRenderer("A");
    r->GetTransform().SetPosition({3, 0, 0});
    // The default box has sides of 1, so scaling x by 2 makes it 2 wide while y stays 1.
    r->GetTransform().SetLocalScale({2, 1, 1});
    const Bounds b = r->WorldBounds();
    EXPECT_NEAR(b.Center.x, 3.0f, 1e-5f);
    EXPECT_NEAR(b.Size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.Size().y, 1.0f, 1e-5f);
}

TEST_F(MeshRendererTest, WithoutAMeshItsBoundsAreAPointAtTheObject) {
    // No mesh is passed, so the position alone must supply the centre, with a size of zero.
    auto* r = App().CreateObject("Empty")->AddComponent<MeshRenderer>();
    r->GetTransform().SetPosition({1, 2, 3});
    EXPECT_EQ(r->WorldBounds().Center, Vector3(1, 2, 3));
    EXPECT_EQ(r->WorldBounds().Size(), Vector3(0, 0, 0));
}

}  // namespace
