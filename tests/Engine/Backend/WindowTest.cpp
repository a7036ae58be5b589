#include "Engine/Backend/Window.h"

#include <gtest/gtest.h>

// The PNG reader's implementation lives in this file of the test program.
#define STB_IMAGE_IMPLEMENTATION
#include "Support/PngImage.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "Engine/Core/Scene.h"
#include "Engine/Input/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Primitives.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/UI/ClipMask.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Support/AppFixture.h"

namespace Engine {
namespace {

using TestSupport::Near;
using Png = TestSupport::PngImage;

constexpr int WIDTH = 621;
constexpr int HEIGHT = 1344;
constexpr Color SKY{0.2f, 0.4f, 0.8f, 1};
constexpr Color TABLE{0.1f, 0.8f, 0.2f, 1};
constexpr Color BOX{0.9f, 0.1f, 0.1f, 1};
constexpr Color BUTTON{1.0f, 0.85f, 0.0f, 1};
constexpr Color DIAL{0.6f, 0.0f, 0.8f, 1};

struct Point {
    const char* Name;
    Vector2 Where;  // as a fraction of a rectangle
    const char* Rect;
    Color Expected;
};

// A small scene, drawn in a window under a virtual display with software GL:
// a table with boxes under a blue sky, a button with a label, a half-filled
// dial and a clipped strip; the screenshot of a fixed frame is checked.
class WindowTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Shot = DataFolder() / "shot.png";
        LoadScene([this](Scene& s) {
            auto* sky = MakeAsset<Material>("Sky");
            sky->SetMainColor(SKY);
            RenderSettings::SetSkyboxMaterial(sky);
            auto* cam = s.CreateObject("Camera")->AddComponent<Camera>();
            cam->TaggedMain = true;
            cam->GetTransform().SetPosition({0, 6, -10});
            cam->GetTransform().LookAt({0, 0, 0});

            auto* tableMat = MakeAsset<Material>("Table");
            tableMat->SetMainColor(TABLE);
            auto* boxMat = MakeAsset<Material>("Box");
            boxMat->SetMainColor(BOX);
            auto* tableMesh = MakeAsset<Mesh>("TableMesh", Primitives::Box({8, 0.2f, 8}));
            auto* boxMesh = MakeAsset<Mesh>("BoxMesh", Primitives::Box({1, 1, 1}));
            s.CreateObject("Table")->AddComponent<MeshRenderer>(tableMesh, tableMat);
            for (int i = 0; i < 3; ++i) {
                SceneObject* box = s.CreateObject("Box");
                box->GetTransform().SetPosition({-2.0f + 2.0f * static_cast<float>(i), 0.6f, 0});
                box->AddComponent<MeshRenderer>(boxMesh, boxMat);
            }

            SceneObject* root = s.CreateObject("Ui");
            root->AddComponent<UiRoot>();
            SceneObject* button = s.CreateObject("Button", root);
            Button = button->AddComponent<ImageBlock>();
            Button->SetColor(BUTTON);
            Button->SetSize(Length3::Fixed(500, 200));
            Button->SetAlignment({HorizontalAlignment::Center, VerticalAlignment::Bottom});
            Button->SetPosition(Length3::Fixed(0, 100));
            Label = s.CreateObject("Label", button)->AddComponent<TextBlock>("BUY");
            Label->SetColor(Color::Black());
            Label->SetFontSize(120);

            Dial = s.CreateObject("Dial", root)->AddComponent<ImageBlock>();
            Dial->SetColor(DIAL);
            Dial->SetSize(Length3::Fixed(300, 300));
            Dial->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Top});
            Dial->SetRadialFill({true, 180, 0});  // from up, anticlockwise: the left half

            SceneObject* strip = s.CreateObject("Strip", root);
            Strip = strip->AddComponent<ImageBlock>();
            Strip->SetColor(Color::Clear());
            Strip->SetSize(Length3::Fixed(200, 300));
            Strip->SetAlignment({HorizontalAlignment::Right, VerticalAlignment::Top});
            strip->AddComponent<ClipMask>();
            Inside = s.CreateObject("Inside", strip)->AddComponent<ImageBlock>();
            Inside->SetColor(Color::White());
            Inside->SetSize(Length3::Fixed(600, 100));  // wider than the strip that clips it
        });
    }

    Png Screenshot(long frame) {
        WindowOptions options;
        options.Width = WIDTH;
        options.Height = HEIGHT;
        options.FrameCap = 0;
        options.Sound = false;
        std::string error;
        std::unique_ptr<Window> window = Window::Open(options, error);
        if (!window) ADD_FAILURE() << "no window: " << error;
        if (!window) return {};
        window->ScreenshotAt(Shot, frame);
        RunOptions run;
        run.Frames = frame + 2;
        run.FixedDelta = FRAME;
        Engine::RunFrames(App(), *window, run);
        EXPECT_TRUE(window->ScreenshotTaken());
        return Png::Load(Shot);
    }

    UiRect RectOf(const char* name) const {
        const std::string n = name;
        if (n == "Button") return Button->ScreenRect();
        if (n == "Label") return Label->ScreenRect();
        if (n == "Dial") return Dial->ScreenRect();
        if (n == "Strip") return Strip->ScreenRect();
        if (n == "Inside") return Inside->ScreenRect();
        return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    }

    std::filesystem::path Shot;
    ImageBlock* Button = nullptr;
    TextBlock* Label = nullptr;
    ImageBlock* Dial = nullptr;
    ImageBlock* Strip = nullptr;
    ImageBlock* Inside = nullptr;
};

constexpr float EXACT = 3.0f / 255.0f;

// Flat colours the drawing must keep exactly, at points of the laid-out UI.
const Point FLAT_POINTS[] = {
    {"SkyAboveTheTable", {0.5f, 0.995f}, "Screen", SKY},
    {"ButtonCorner", {0.05f, 0.1f}, "Button", BUTTON},
    {"DialsFilledLeftHalf", {0.25f, 0.5f}, "Dial", DIAL},
    {"ClippedChildInsideTheMask", {0.5f, 0.5f}, "Strip", Color::White()},
};

TEST_F(WindowTest, ScreenshotShowsTheWorldAndTheUi) {
    const Png png = Screenshot(5);
    ASSERT_TRUE(png.Pixels) << "the screenshot cannot be read back";
    ASSERT_EQ(png.Width, WIDTH);
    ASSERT_EQ(png.Height, HEIGHT);

    for (const Point& p : FLAT_POINTS) {
        SCOPED_TRACE(p.Name);
        const UiRect r = RectOf(p.Rect);
        const Color c = png.At({r.XMin + r.Width() * p.Where.x, r.YMin + r.Height() * p.Where.y});
        EXPECT_TRUE(Near(c, p.Expected, EXACT)) << c.r << " " << c.g << " " << c.b;
    }

    // The wedge the dial leaves out and the clipped child's overhang show what lies behind.
    const UiRect dial = RectOf("Dial");
    EXPECT_FALSE(Near(png.At({dial.XMin + dial.Width() * 0.75f, dial.Center().y}), DIAL, 0.1f));
    const UiRect strip = RectOf("Strip");
    EXPECT_FALSE(Near(png.At({strip.XMin - 10, strip.Center().y}), Color::White(), 0.1f));

    // The boxes and the table are shaded in their own hue.
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    const Vector3 boxTop = cam->WorldToScreenPoint({0, 1.1f, 0});
    const Color box = png.At({boxTop.x, boxTop.y});
    EXPECT_GT(box.r, 0.3f);
    EXPECT_GT(box.r, 3 * box.g) << box.r << " " << box.g << " " << box.b;
    const Vector3 tableTop = cam->WorldToScreenPoint({3, 0.1f, -3});
    const Color table = png.At({tableTop.x, tableTop.y});
    EXPECT_GT(table.g, 0.3f);
    EXPECT_GT(table.g, 3 * table.r) << table.r << " " << table.g << " " << table.b;

    // The label is written in black on the button: dark pixels within it, none around it.
    const UiRect label = RectOf("Button");
    int dark = 0;
    for (float y = label.YMin + 1; y < label.YMax - 1; y += 1)
        for (float x = label.XMin + 1; x < label.XMax - 1; x += 1) dark += png.At({x, y}).r < 0.2f ? 1 : 0;
    EXPECT_GT(dark, 200);
    EXPECT_LT(dark, static_cast<int>(label.Width() * label.Height() / 2));
}

}  // namespace
}  // namespace Engine
