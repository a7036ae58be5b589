// The screen-space root: its camera for conversions, its scale, and the order of several roots.
#include <gtest/gtest.h>

#include "Engine/Input/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Engine/UI/UiSystem.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Checks a screen-space root in small scenes on a 1242 x 2688 screen: the camera it converts with,
// the scale its reference height gives, and how sort order ranks two roots. The tests load a
// scene, keep raw pointers to the components made in it, then change public fields and ask again,
// so answers must follow the current field values, not those at load. The screen size is set
// before a scene loads because the expected numbers derive from it.
class UiRootTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Screen::SetSize(1242, 2688);
    }
    static Camera* AddCamera(Scene& s, const char* name, bool main) {
        auto* c = s.CreateObject(name)->AddComponent<Camera>();
        c->TaggedMain = main;
        return c;
    }
};

TEST_F(UiRootTest, ConvertsWithItsOwnCameraElseTheMainCamerasFirstStackedOneElseTheMainOne) {
    Camera* main = nullptr;
    Camera* stacked = nullptr;
    Camera* own = nullptr;
    UiRoot* root = nullptr;
    LoadScene([&](Scene& s) {
        main = AddCamera(s, "Main", true);
        stacked = AddCamera(s, "Overlay", false);
        own = AddCamera(s, "Own", false);
        root = s.CreateObject("Root")->AddComponent<UiRoot>();
    });
    EXPECT_EQ(root->UiCamera(), main);
    main->Stack.push_back(stacked);
    EXPECT_EQ(root->UiCamera(), stacked);
    root->Camera = own;
    EXPECT_EQ(root->UiCamera(), own);
    // 310.5 / 1242 and 672 / 2688 are both exactly 0.25, so comparing floats for equality works
    // here.
    EXPECT_EQ(root->ScreenToViewport({310.5f, 672}), (Vector2{0.25f, 0.25f}));
    // Disabling the main camera also rules out the camera stacked on it. Without a camera,
    // conversion still divides by the screen size: 2016 / 2688 = 0.75.
    main->SetEnabled(false);
    root->Camera = nullptr;
    EXPECT_EQ(root->UiCamera(), nullptr);
    EXPECT_EQ(root->ScreenToViewport({621, 2016}), (Vector2{0.5f, 0.75f}));
}

TEST_F(UiRootTest, TheReferenceHeightSetsTheScale) {
    UiRoot* root = nullptr;
    LoadScene([&](Scene& s) { root = s.CreateObject("Root")->AddComponent<UiRoot>(); });
    EXPECT_EQ(root->ScaleFactor(), 1.0f);
    root->ReferenceHeight = 1344;
    EXPECT_EQ(root->ScaleFactor(), 2.0f);
    // Scale 2688 / 1344 = 2, so the width is 1242 / 2 = 621.
    EXPECT_EQ(root->ReferenceRect(), (UiRect{0, 0, 621, 1344}));
}

TEST_F(UiRootTest, AHigherSortOrderDrawsLaterAndTakesPressesFirst) {
    UiRoot* back = nullptr;
    UiRoot* front = nullptr;
    LoadScene([&](Scene& s) {
        for (const char* name : {"Front", "Back"}) {
            SceneObject* o = s.CreateObject(name);
            (name[0] == 'F' ? front : back) = o->AddComponent<UiRoot>();
            s.CreateObject(std::string(name) + " image", o)->AddComponent<ImageBlock>();
        }
    });
    front->SortOrder = 1;
    EXPECT_EQ(UiSystem::HitTest({600, 600})->Object().Name(), "Front image");
    EXPECT_EQ(UiSystem::DrawList().back().Element->Object().Name(), "Front image");
    front->SortOrder = -1;
    EXPECT_EQ(UiSystem::HitTest({600, 600})->Object().Name(), "Back image");
    front->SetEnabled(false);
    // Two images were loaded; the one under the disabled root drops out.
    EXPECT_EQ(UiSystem::DrawList().size(), 1u);
}

}  // namespace
