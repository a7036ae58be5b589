#include "Engine/Backend/Window.h"

#include <gtest/gtest.h>

// The PNG reader's implementation lives in this file of the test program.
#define STB_IMAGE_IMPLEMENTATION
#include "Support/PngImage.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/PostProcessProfile.h"
#include "Engine/Render/PostProcessVolume.h"
#include "Engine/Render/Primitives.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/TrailRenderer.h"
#include "Engine/Services/FloatingNumber.h"
#include "Engine/Services/FloatingNumberTemplate.h"
#include "Engine/UI/ClipMask.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Support/AppFixture.h"
#include "Support/RaceHudScene.h"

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
// Opens a window at the phone's half size on the first shot, runs frames in
// it and reads back the last one.
class ShotWindow {
public:
    explicit ShotWindow(std::filesystem::path file) : _file(std::move(file)) {}
    Png Shoot(Application& app, long frames, int width = WIDTH, int height = HEIGHT) {
        if (!_window) {
            WindowOptions options;
            options.Width = width;
            options.Height = height;
            options.FrameCap = 0;
            options.Sound = false;
            std::string error;
            _window = Window::Open(options, error);
            if (!_window) ADD_FAILURE() << "no window: " << error;
        }
        if (!_window) return {};
        _window->ScreenshotAt(_file, _window->PresentedFrames() + frames);
        for (long i = 0; i < frames; ++i) {
            ApplyPoll(app, _window->Poll());
            app.Frame(1.0f / 60.0f);
            _window->Present();
        }
        EXPECT_TRUE(_window->ScreenshotTaken());
        return Png::Load(_file);
    }
    int DrawCalls() const { return _window ? _window->DrawCalls() : 0; }
    void Close() { _window.reset(); }

private:
    std::filesystem::path _file;
    std::unique_ptr<Window> _window;
};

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
            World.push_back(s.CreateObject("Table"));
            World.back()->AddComponent<MeshRenderer>(tableMesh, tableMat);
            for (int i = 0; i < 3; ++i) {
                SceneObject* box = s.CreateObject("Box");
                World.push_back(box);
                box->GetTransform().SetPosition({-2.0f + 2.0f * static_cast<float>(i), 0.6f, 0});
                box->AddComponent<MeshRenderer>(boxMesh, boxMat);
            }

            SceneObject* root = s.CreateObject("Ui");
            root->AddComponent<UiRoot>();
            UiObject = root;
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

    void TearDown() override {
        if (_shots) _shots->Close();
        AppFixture::TearDown();
    }

    // Runs `frames` more frames in the window (opened at the first shot) and
    // reads back the last one.
    Png Screenshot(long frames) {
        if (!_shots) _shots = std::make_unique<ShotWindow>(Shot);
        Png png = _shots->Shoot(App(), frames);
        LastDrawCalls = _shots->DrawCalls();
        return png;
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
    std::vector<SceneObject*> World;  // the table, then the boxes
    SceneObject* UiObject = nullptr;
    int LastDrawCalls = 0;
    std::unique_ptr<ShotWindow> _shots;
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

// Pixels whose colours differ by more than a few steps.
int DifferingPixels(const Png& a, const Png& b) {
    int n = 0;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
            const Vector2 p{static_cast<float>(x), static_cast<float>(y)};
            n += Near(a.At(p), b.At(p), 4.0f / 255.0f) ? 0 : 1;
        }
    return n;
}

// Swaps a box between two places every frame, so a blend with the previous
// picture shows it in both.
class Blinker : public Component {
protected:
    void OnFrame() override {
        Transform& t = GetTransform();
        const Vector3 p = t.Position();
        t.SetPosition({-p.x, p.y, p.z});
    }
};

struct PostCase {
    const char* Name;
    void (*Configure)(PostProcessProfile&);
};

void PrintTo(const PostCase& c, std::ostream* out) { *out << c.Name; }

class WindowPostProcessTest : public WindowTest, public ::testing::WithParamInterface<PostCase> {};

// Weight 0 draws exactly what no volume draws; weight 1 changes the 3-D
// picture and leaves the UI, drawn after it, as it is.
TEST_P(WindowPostProcessTest, WeightOneChangesThePictureAndWeightZeroDoesNot) {
    World.back()->AddComponent<Blinker>();  // the box at x = 2 swaps with x = -2
    const Png plain = Screenshot(6);
    ASSERT_TRUE(plain.Pixels);

    auto* profile = MakeAsset<PostProcessProfile>("Pulse");
    GetParam().Configure(*profile);
    auto* volume = App().ActiveScene()->CreateObject("Volume")->AddComponent<PostProcessVolume>();
    volume->Profile = profile;
    volume->Weight = 0.0f;
    const Png none = Screenshot(6);
    ASSERT_TRUE(none.Pixels);
    EXPECT_EQ(DifferingPixels(plain, none), 0);

    volume->Weight = 1.0f;
    const Png full = Screenshot(6);
    ASSERT_TRUE(full.Pixels);
    EXPECT_GT(DifferingPixels(plain, full), 500);
    const UiRect button = RectOf("Button");
    const Vector2 corner{button.XMin + button.Width() * 0.05f, button.YMin + button.Height() * 0.1f};
    EXPECT_TRUE(Near(full.At(corner), BUTTON, EXACT));
}

INSTANTIATE_TEST_SUITE_P(
    Effects, WindowPostProcessTest,
    ::testing::Values(PostCase{"LensDistortion", [](PostProcessProfile& p) { p.AddLensDistortion()->Intensity = 0.8f; }},
                      PostCase{"MotionBlur", [](PostProcessProfile& p) { p.AddMotionBlur()->Intensity = 1.0f; }}),
    [](const ::testing::TestParamInfo<PostCase>& info) { return std::string(info.param.Name); });

struct LensCase {
    const char* Name;
    float Intensity;
    float Scale;
};

void PrintTo(const LensCase& c, std::ostream* out) { *out << c.Name << ": " << c.Intensity << " x " << c.Scale; }

class WindowLensTest : public WindowTest, public ::testing::WithParamInterface<LensCase> {};

// However the lens bends or zooms, the picture still covers the whole
// screen: no black pixel anywhere along its edges (the sky and the table
// are all the scene shows there).
TEST_P(WindowLensTest, TheBentPictureFillsTheScreen) {
    UiObject->SetActive(false);
    auto* profile = MakeAsset<PostProcessProfile>("Lens");
    LensDistortion* lens = profile->AddLensDistortion();
    lens->Intensity = GetParam().Intensity;
    lens->Scale = GetParam().Scale;
    App().ActiveScene()->CreateObject("Volume")->AddComponent<PostProcessVolume>()->Profile = profile;
    const Png png = Screenshot(3);
    ASSERT_TRUE(png.Pixels);
    int black = 0;
    const auto look = [&](float x, float y) {
        const Color c = png.At({x, y});
        black += c.r + c.g + c.b < 0.05f ? 1 : 0;
    };
    for (int x = 0; x < png.Width; ++x) look(static_cast<float>(x), 0), look(static_cast<float>(x), png.Height - 1.0f);
    for (int y = 0; y < png.Height; ++y) look(0, static_cast<float>(y)), look(png.Width - 1.0f, static_cast<float>(y));
    EXPECT_EQ(black, 0);
}

INSTANTIATE_TEST_SUITE_P(Lenses, WindowLensTest,
                         ::testing::Values(LensCase{"NitroPinch", -0.1f, 1.0f}, LensCase{"FullPinch", -1.0f, 1.0f},
                                           LensCase{"Barrel", 0.8f, 1.0f}, LensCase{"ZoomedOut", 0.0f, 0.5f},
                                           LensCase{"PinchedAndZoomedOut", -0.5f, 0.7f}),
                         [](const ::testing::TestParamInfo<LensCase>& info) { return std::string(info.param.Name); });

struct SkyCase {
    const char* Name;
    bool WithMiddle;
    Color ExpectedAtHalfHeight;
};

void PrintTo(const SkyCase& c, std::ostream* out) { *out << c.Name; }

constexpr Color SKY_TOP{0.1f, 0.2f, 0.9f, 1};
constexpr Color SKY_MIDDLE{0.9f, 0.9f, 0.2f, 1};
constexpr Color SKY_BOTTOM{0.9f, 0.5f, 0.3f, 1};

class WindowSkyTest : public WindowTest, public ::testing::WithParamInterface<SkyCase> {};

// A sky material with a top and a bottom colour is a vertical gradient
// (through the middle colour at half height when it has one).
TEST_P(WindowSkyTest, SkyRunsFromTheBottomColourToTheTopColour) {
    for (SceneObject* o : World) o->SetActive(false);
    UiObject->SetActive(false);
    auto* sky = MakeAsset<Material>("Gradient");
    sky->SetMainColor(SKY);
    sky->SetColor(Material::PropertyId("_TopColor"), SKY_TOP);
    sky->SetColor(Material::PropertyId("_BottomColor"), SKY_BOTTOM);
    if (GetParam().WithMiddle) sky->SetColor(Material::PropertyId("_MiddleColor"), SKY_MIDDLE);
    RenderSettings::SetSkyboxMaterial(sky);

    const Png png = Screenshot(3);
    ASSERT_TRUE(png.Pixels);
    const auto at = [&](float y) {
        const Color c = png.At({static_cast<float>(png.Width) * 0.5f, y});
        return testing::Message() << c.r << " " << c.g << " " << c.b;
    };
    const float top = static_cast<float>(png.Height - 1), half = static_cast<float>(png.Height / 2);
    EXPECT_TRUE(Near(png.At({10, top}), SKY_TOP, EXACT)) << at(top);
    EXPECT_TRUE(Near(png.At({10, 0}), SKY_BOTTOM, EXACT)) << at(0);
    EXPECT_TRUE(Near(png.At({10, half}), GetParam().ExpectedAtHalfHeight, EXACT)) << at(half);
    // One colour across each row.
    EXPECT_TRUE(Near(png.At({static_cast<float>(png.Width - 10), half}), png.At({10, half}), EXACT));
}

INSTANTIATE_TEST_SUITE_P(
    Gradients, WindowSkyTest,
    ::testing::Values(SkyCase{"TopAndBottom", false, Color::Lerp(SKY_BOTTOM, SKY_TOP, 0.5f)},
                      SkyCase{"TopMiddleAndBottom", true, SKY_MIDDLE}),
    [](const ::testing::TestParamInfo<SkyCase>& info) { return std::string(info.param.Name); });

// Texts outside the UI's layout: a text block on an object of the world shows
// centred on the object's point as the main camera sees it; a floating number
// shows there too, or, under a UI root, at its position read as UI pixels.
struct OverlayCase {
    const char* Name;
    bool FloatingNumber;
    bool UnderUi;
    Vector3 At;  // world units, or reference pixels under the UI root
};

void PrintTo(const OverlayCase& c, std::ostream* out) { *out << c.Name; }

class WindowOverlayTest : public WindowTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(WindowOverlayTest, TheTextShowsAtItsPointOnScreen) {
    const OverlayCase& c = GetParam();
    Scene& scene = *App().ActiveScene();
    SceneObject* object = scene.CreateObject("Overlay", c.UnderUi ? UiObject : nullptr);
    object->GetTransform().SetPosition(c.At);
    object->SetActive(false);
    const Png before = Screenshot(2);
    ASSERT_TRUE(before.Pixels);

    object->SetActive(true);
    if (c.FloatingNumber) {
        auto* look = MakeAsset<FloatingNumberTemplate>("Look");
        look->Lifetime = 100;
        look->Rise = Vector3::Zero();
        object->AddComponent<FloatingNumber>()->Show(*look, "+88", Color::Black());
    } else {
        auto* text = object->AddComponent<TextBlock>("88");
        text->SetColor(Color::Black());
        text->SetFontSize(120);
    }
    const Png after = Screenshot(2);
    ASSERT_TRUE(after.Pixels);

    Vector2 point;
    if (c.UnderUi) {
        const float scale = UiObject->GetComponent<UiRoot>()->ScaleFactor();
        point = {c.At.x * scale, c.At.y * scale};
    } else {
        const Vector3 p = Camera::Main()->WorldToScreenPoint(c.At);
        point = {p.x, p.y};
    }
    const auto changed = [&](Vector2 centre, float half) {
        int n = 0;
        for (float y = centre.y - half; y < centre.y + half; y += 1)
            for (float x = centre.x - half; x < centre.x + half; x += 1) {
                const Color a = before.At({x, y}), b = after.At({x, y});
                n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.3f ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(changed(point, 25), 100) << "nothing drawn at " << point.x << " " << point.y;
    EXPECT_EQ(changed({point.x, point.y + 150}, 25), 0) << "drawn away from its point";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WindowOverlayTest,
    ::testing::Values(OverlayCase{"TextOnAWorldObject", false, false, {1.5f, 0.2f, -3}},
                      OverlayCase{"FloatingNumberInTheWorld", true, false, {1.5f, 0.2f, -3}},
                      OverlayCase{"FloatingNumberInTheUi", true, true, {900, 1700, 0}}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.Name); });

// A particle is a soft round puff of its size in world units, in its colour's
// alpha: translucent at its middle, gone at the corners of its square.
TEST_F(WindowTest, AParticleIsASoftTranslucentPuffOfItsSize) {
    for (SceneObject* o : World) o->SetActive(false);
    UiObject->SetActive(false);
    SceneObject* o = App().ActiveScene()->CreateObject("Puff");
    const Vector3 at{0, 2, 0};
    o->GetTransform().SetPosition(at);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->StartSpeed = {0.0f};
    ps->StartSize = {2.0f};
    ps->StartLifetime = {100.0f};
    ps->StartColor = Color(1, 0, 0, 0.6f);
    ps->EmissionEnabled = false;
    ps->Emit(1);
    const Png png = Screenshot(2);
    ASSERT_TRUE(png.Pixels);
    Camera* cam = Camera::Main();
    const Vector3 centre = cam->WorldToScreenPoint(at);
    const Vector3 edge = cam->WorldToScreenPoint(at + cam->GetTransform().Rotation() * Vector3{1, 0, 0});
    const float radius = edge.x - centre.x;  // one world unit across the screen
    ASSERT_GT(radius, 20);
    const Color middle = png.At({centre.x, centre.y});
    EXPECT_GT(middle.r, SKY.r + 0.3f) << "no puff";
    EXPECT_GT(middle.b, 0.15f) << "the puff is opaque";
    // The square's corner and a point just outside its circle show the sky.
    EXPECT_TRUE(Near(png.At({centre.x + radius * 0.8f, centre.y + radius * 0.8f}), SKY, EXACT));
    EXPECT_TRUE(Near(png.At({centre.x + radius * 1.05f, centre.y}), SKY, EXACT));
    // Halfway out it is fainter than in the middle.
    EXPECT_LT(png.At({centre.x + radius * 0.5f, centre.y}).r, middle.r);
}

// A ground trail lies flat at its height, whatever height its points were laid at.
TEST_F(WindowTest, AGroundTrailLiesFlatAtItsHeight) {
    World.front()->SetActive(false);  // no table: the ribbon shows against the sky
    UiObject->SetActive(false);
    SceneObject* o = App().ActiveScene()->CreateObject("Mark");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->Alignment = TrailAlignment::Ground;
    trail->GroundHeight = -1.0f;
    trail->StartWidth = trail->EndWidth = 0.6f;
    trail->StartColor = trail->EndColor = Color::Black();
    trail->Time = 100;
    o->GetTransform().SetPosition({-3, 2, -4});
    Screenshot(1);
    o->GetTransform().SetPosition({-3, 2, 2});
    const Png png = Screenshot(2);
    ASSERT_TRUE(png.Pixels);
    Camera* cam = Camera::Main();
    const Vector3 onGround = cam->WorldToScreenPoint({-3, -1, -1});
    const Vector3 laid = cam->WorldToScreenPoint({-3, 2, -1});
    EXPECT_LT(png.At({onGround.x, onGround.y}).r, 0.1f) << "no mark at its height";
    EXPECT_TRUE(Near(png.At({laid.x, laid.y}), SKY, EXACT)) << "drawn where its points were laid";
    // No wider than its width.
    const Vector3 side = cam->WorldToScreenPoint({-3 + 0.5f, -1, -1});
    EXPECT_TRUE(Near(png.At({side.x, side.y}), SKY, EXACT)) << "wider than its width";
}

// A text on a world object is hidden by what stands in front of it (unless
// it is shown over the world), and shows on the surface it sits on.
struct HiddenTextCase {
    const char* Name;
    Vector3 At;
    bool Shows;
    bool OverTheWorld = false;
};
void PrintTo(const HiddenTextCase& c, std::ostream* out) { *out << c.Name; }

class WindowHiddenTextTest : public WindowTest, public ::testing::WithParamInterface<HiddenTextCase> {};

TEST_P(WindowHiddenTextTest, ATextShowsOnlyWhereNothingStandsInFrontOfIt) {
    const HiddenTextCase& c = GetParam();
    UiObject->SetActive(false);
    Scene& scene = *App().ActiveScene();
    // A wall of 4 x 3 standing across the middle of the table.
    auto* wallMat = MakeAsset<Material>("Wall");
    wallMat->SetMainColor({0.9f, 0.9f, 0.2f, 1});
    SceneObject* wall = scene.CreateObject("Wall");
    wall->GetTransform().SetPosition({0, 1.6f, 0});
    wall->AddComponent<MeshRenderer>(MakeAsset<Mesh>("WallMesh", Primitives::Box({4, 3, 0.3f})), wallMat);
    SceneObject* object = scene.CreateObject("Labelled");
    object->GetTransform().SetPosition(c.At);
    auto* text = object->AddComponent<TextBlock>("22");
    text->SetColor(Color::Black());
    text->SetFontSize(90);
    text->SetShownOverTheWorld(c.OverTheWorld);
    text->SetEnabled(false);
    const Png before = Screenshot(2);
    text->SetEnabled(true);
    const Png after = Screenshot(2);
    ASSERT_TRUE(before.Pixels && after.Pixels);
    const Vector3 p = Camera::Main()->WorldToScreenPoint(c.At);
    int changed = 0;
    for (float y = p.y - 20; y < p.y + 20; y += 1)
        for (float x = p.x - 20; x < p.x + 20; x += 1) changed += Near(before.At({x, y}), after.At({x, y}), 0.1f) ? 0 : 1;
    if (c.Shows) {
        EXPECT_GT(changed, 100) << "the text does not show";
    } else {
        EXPECT_EQ(changed, 0) << "the text shows through what stands in front of it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, WindowHiddenTextTest,
    ::testing::Values(HiddenTextCase{"BehindTheWall", {0, 1.6f, 2.0f}, false},
                      HiddenTextCase{"InFrontOfTheWall", {0, 1.6f, -1.5f}, true},
                      HiddenTextCase{"OnTheWallsFace", {0, 1.6f, -0.16f}, true},
                      HiddenTextCase{"OnTopOfABox", {-2.0f, 1.11f, 0.0f}, true},
                      HiddenTextCase{"BehindTheWallShownOverTheWorld", {0, 1.6f, 2.0f}, true, true}),
    [](const ::testing::TestParamInfo<HiddenTextCase>& info) { return std::string(info.param.Name); });

// The particles of many systems go to the screen in one batch: thirty
// bursting systems take no more draw calls than one.
TEST_F(WindowTest, ParticlesOfManySystemsShareOneDrawCall) {
    auto* smoke = MakeAsset<Material>("Smoke");
    smoke->SetMainColor({0.9f, 0.9f, 0.9f, 1});
    auto addSystem = [&](int i) {
        SceneObject* o = App().ActiveScene()->CreateObject("Burst");
        o->GetTransform().SetPosition({-3.0f + 0.2f * static_cast<float>(i), 2.0f, 0});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->SetSharedMaterial(smoke);
        ps->StartSpeed = {0.0f};
        ps->StartSize = {0.3f};
        ps->EmissionEnabled = false;
        ps->Emit(20);
    };
    const Png without = Screenshot(3);
    const int before = LastDrawCalls;
    addSystem(0);
    const Png one = Screenshot(3);
    const int withOne = LastDrawCalls;
    for (int i = 1; i < 30; ++i) addSystem(i);
    const Png thirty = Screenshot(3);
    ASSERT_TRUE(without.Pixels && one.Pixels && thirty.Pixels);
    EXPECT_EQ(withOne, before + 1);
    EXPECT_EQ(LastDrawCalls, withOne);
    EXPECT_GT(DifferingPixels(one, thirty), 1000) << "the other systems' particles are not drawn";
}

// Opaque renderers of one mesh go to the screen in one batch, each in its own
// colour; a translucent one is drawn on its own after them.
TEST_F(WindowTest, BoxesOfOneMeshShareOneDrawCall) {
    const Png before = Screenshot(3);
    const int calls = LastDrawCalls;
    Mesh* box = World.back()->GetComponent<MeshRenderer>()->SharedMesh.Get();
    ASSERT_NE(box, nullptr);
    constexpr Color YELLOW{0.95f, 0.9f, 0.05f, 1};
    for (int i = 0; i < 30; ++i) {
        auto* paint = MakeAsset<Material>("Paint" + std::to_string(i));
        paint->SetMainColor(i == 7 ? YELLOW : Color::HSVToRGB(static_cast<float>(i) / 30.0f, 0.3f, 0.6f));
        SceneObject* o = App().ActiveScene()->CreateObject("Extra");
        o->GetTransform().SetPosition({-3.5f + 0.25f * static_cast<float>(i), 0.6f, 2.5f});
        o->GetTransform().SetLocalScale({0.2f, 0.6f, 0.2f});
        o->AddComponent<MeshRenderer>(box, paint);
    }
    const Png thirty = Screenshot(3);
    ASSERT_TRUE(before.Pixels && thirty.Pixels);
    EXPECT_EQ(LastDrawCalls, calls);
    const Vector3 yellowTop = Camera::Main()->WorldToScreenPoint({-3.5f + 0.25f * 7, 0.85f, 2.5f});
    const Color seen = thirty.At({yellowTop.x, yellowTop.y});
    EXPECT_GT(seen.r, 2 * seen.b) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_GT(seen.g, 2 * seen.b) << seen.r << " " << seen.g << " " << seen.b;

    auto* glass = MakeAsset<Material>("Glass");
    glass->SetMainColor({1, 1, 1, 0.5f});
    App().ActiveScene()->CreateObject("Glass")->AddComponent<MeshRenderer>(box, glass);
    Screenshot(3);
    EXPECT_EQ(LastDrawCalls, calls + 1);
}


// A renderer whose object is destroyed, or that is switched off, is no longer
// drawn; one switched back on is drawn again.
TEST_F(WindowTest, ARendererGoneOrSwitchedOffIsNotDrawn) {
    auto red = [](Color c) { return c.r > 0.3f && c.r > 3 * c.g; };
    const Png before = Screenshot(2);
    ASSERT_TRUE(before.Pixels);
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    const Vector3 leftTop = cam->WorldToScreenPoint({-2, 1.1f, 0});
    const Vector3 middleTop = cam->WorldToScreenPoint({0, 1.1f, 0});
    EXPECT_TRUE(red(before.At({leftTop.x, leftTop.y})));
    EXPECT_TRUE(red(before.At({middleTop.x, middleTop.y})));

    MeshRenderer* left = World[1]->GetComponent<MeshRenderer>();
    left->SetEnabled(false);
    App().Destroy(World[2]);
    const Png after = Screenshot(2);
    ASSERT_TRUE(after.Pixels);
    EXPECT_FALSE(red(after.At({leftTop.x, leftTop.y})));
    EXPECT_FALSE(red(after.At({middleTop.x, middleTop.y})));

    left->SetEnabled(true);
    const Png again = Screenshot(2);
    ASSERT_TRUE(again.Pixels);
    EXPECT_TRUE(red(again.At({leftTop.x, leftTop.y})));
    EXPECT_FALSE(red(again.At({middleTop.x, middleTop.y})));
}


// The race's speedometer: the needle's pixels turn from the left at 0 to the
// top at 100, and the red arc grows as the highest target speed rises.
class WindowSpeedometerTest : public TestSupport::RaceHudFixture {
protected:
    void SetUp() override {
        RaceHudFixture::SetUp();
        Shots = std::make_unique<ShotWindow>(DataFolder() / "gauge.png");
        TestSupport::RaceHudOptions o;
        o.WithCountDown = false;
        o.WithTutorial = false;
        o.LerpingSpeed = 120;
        o.TopSpeed = 200;
        o.StartFraction = 0.2f;  // a first target speed of 40
        LoadHud(o);
    }
    void TearDown() override {
        Shots.reset();
        RaceHudFixture::TearDown();
    }
    // A point on the needle's line at `degrees` from up (anticlockwise), 3/4 of its length out.
    Vector2 OnNeedle(float degrees) const {
        const UiRect dial = Hud.Dial->ScreenRect();
        const float reach = Hud.NeedleBlock->ScreenRect().Height() * 0.75f;
        const float a = degrees * 3.14159265f / 180.0f;
        return {dial.Center().x - reach * std::sin(a), dial.Center().y + reach * std::cos(a)};
    }
    // Whether the needle's colour shows within two pixels of the point.
    bool NeedleAt(const Png& png, Vector2 p) const {
        for (float dy = -2; dy <= 2; dy += 1)
            for (float dx = -2; dx <= 2; dx += 1)
                if (Near(png.At({p.x + dx, p.y + dy}), Hud.NeedleBlock->GetColor(), 0.1f)) return true;
        return false;
    }
    int RedPixels(const Png& png) const {
        const UiRect dial = Hud.Dial->ScreenRect();
        int n = 0;
        for (float y = dial.YMin; y < dial.YMax; y += 1)
            for (float x = dial.XMin; x < dial.XMax; x += 1) {
                const Color c = png.At({x, y});
                n += c.r > 0.6f && c.g < 0.45f && c.b < 0.4f ? 1 : 0;
            }
        return n;
    }
    std::unique_ptr<ShotWindow> Shots;
};

TEST_F(WindowSpeedometerTest, TheNeedleTurnsWithTheSpeedAndTheArcGrowsWithTheTarget) {
    Hud.SetCarSpeed(0);
    const Png standing = Shots->Shoot(App(), 60);
    ASSERT_TRUE(standing.Pixels);
    EXPECT_TRUE(NeedleAt(standing, OnNeedle(98))) << "no needle at the left at 0 mph";
    EXPECT_FALSE(NeedleAt(standing, OnNeedle(0))) << "a needle at the top at 0 mph";
    const int lowTarget = RedPixels(standing);
    EXPECT_GT(lowTarget, 30) << "no arc up to the target";

    Hud.SetCarSpeed(100);
    Hud.Car->AddToTargetVelocity(120);  // a target of 160
    const Png half = Shots->Shoot(App(), 60);
    ASSERT_TRUE(half.Pixels);
    EXPECT_TRUE(NeedleAt(half, OnNeedle(0))) << "no needle at the top at 100 mph";
    EXPECT_FALSE(NeedleAt(half, OnNeedle(98))) << "the needle stayed at the left";
    EXPECT_GT(RedPixels(half), lowTarget * 3) << "the arc did not grow with the target";
}

}  // namespace
}  // namespace Engine
