// Each renderer's own material instances, and when a renderer is drawn.
#include "Engine/Render/Renderer.h"

#include <gtest/gtest.h>

#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Primitives.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Checks how renderers that share one material asset come to own separate instances of it. Asking
// a renderer for its material makes a copy, puts it in the slot and leaves the asset and other
// renderers alone. SetUp gives the asset a tint and a gloss, so a test can tell a copied value
// from a changed one. The remaining tests cover a destroyed material and visibility.
class RendererTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        // The override hides the fixture's own set-up, which has to run before an asset can be
        // made.
        AppFixture::SetUp();
        Shared = MakeAsset<Material>("Paint");
        Shared->SetColor(TINT, Color::Red());
        Shared->SetFloat(GLOSS, 0.5f);
    }
    MeshRenderer* MakeRenderer(const std::string& name) {
        auto* r = App().CreateObject(name)->AddComponent<MeshRenderer>(MakeAsset<Mesh>("Box", Primitives::Box()), Shared);
        return r;
    }
    const int TINT = Material::PropertyId("_Tint");
    const int GLOSS = Material::PropertyId("_Gloss");
    Material* Shared = nullptr;
};

TEST_F(RendererTest, InstancesChangeOneRendererOnly) {
    MeshRenderer* a = MakeRenderer("A");
    MeshRenderer* b = MakeRenderer("B");
    Material* own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, Shared);
    EXPECT_EQ(own->Source(), Shared);
    EXPECT_EQ(own->GetColor(TINT), Color::Red());
    own->SetColor(TINT, Color::Blue());
    EXPECT_EQ(Shared->GetColor(TINT), Color::Red());
    EXPECT_EQ(b->SharedMaterial(), Shared);
    // The instance has taken the slot, so even the shared getter now returns it.
    EXPECT_EQ(a->SharedMaterial(), own);
    EXPECT_EQ(a->GetMaterial(), own);  // taken once
    EXPECT_EQ(a->InstanceCount(), 1);
}

TEST_F(RendererTest, AnInstanceShownAgainIsTheSameObject) {
    MeshRenderer* r = MakeRenderer("A");
    // Both slots hold the same material, yet each gets an instance of its own.
    r->SetSharedMaterials({Shared, Shared});
    const std::vector<Material*> first = r->Materials();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    first[0]->SetFloat(GLOSS, 0.9f);
    Material* other = MakeAsset<Material>("Chrome");
    r->SetMaterials({other, other});
    const std::vector<Material*> swapped = r->Materials();
    EXPECT_EQ(swapped[0]->Source(), other);
    // The renderer knows these as its own instances and makes no copies of them, so the count
    // stays at 2 for Shared plus 2 for Chrome.
    r->SetMaterials(first);
    EXPECT_EQ(r->Materials(), first);
    EXPECT_EQ(r->Materials()[0]->GetFloat(GLOSS), 0.9f);
    EXPECT_EQ(r->InstanceCount(), 4);
}

TEST_F(RendererTest, ASlotWhoseMaterialIsGoneReadsAsNothing) {
    MeshRenderer* r = MakeRenderer("A");
    App().Assets().Destroy(Shared);
    EXPECT_EQ(r->SharedMaterial(), nullptr);
    EXPECT_EQ(r->GetMaterial(), nullptr);
    // The slot itself remains and still counts, though both getters return null.
    EXPECT_EQ(r->MaterialCount(), 1);
}

TEST_F(RendererTest, IsVisibleWhileOnAndActive) {
    MeshRenderer* r = MakeRenderer("A");
    EXPECT_TRUE(r->IsVisible());
    r->SetEnabled(false);
    EXPECT_FALSE(r->IsVisible());
    // Enabled again first, so that the inactive object alone hides the renderer.
    r->SetEnabled(true);
    r->Object().SetActive(false);
    EXPECT_FALSE(r->IsVisible());
}

}  // namespace
