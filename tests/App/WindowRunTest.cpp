// The built merge-racer in its window under a virtual display with software
// GL: a fresh game whose race tutorial is done opens on the garage, and the
// screenshot of a fixed frame shows the sky, the table and the buttons with
// their labels and the price, in dark letters on light faces. Where the table and the buttons lie is read from the same
// garage loaded headless in this process (the window is half the reference
// screen, so every point scales by the screenshot's size).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Backend/Backend.h"
#include "Engine/Backend/Window.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Screen.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Save/SaveStore.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Scenes/GameScenes.h"
#include "Scripts/ResourceGiver/MoneyResource.h"
#include "Scripts/Tutorial/RaceSceneTutorial.h"
#include "Support/AppFixture.h"
#include "Support/PngImage.h"
#include "Scripts/Tutorial/MergeSceneTutorial.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/Utilities/FractureObject.h"
#include "Vostrel/Scripts/Utilities/SkyboxDetail.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Engine::Color;
using Engine::UiRect;
using Engine::Vector2;
using TestSupport::Near;
using TestSupport::PngImage;

constexpr long SHOT_FRAME = 30;
// The sky the garage is drawn under (it sets no sky of its own).
constexpr Color GARAGE_SKY{0.19f, 0.3f, 0.47f, 1};

// Runs the built game in its window on `data` with the seed and reads the
// screenshot of frame `frame` (written into `folder`).
// With a script, the game plays it in the window.
PngImage ShootGame(const fs::path& folder, const fs::path& data, const std::string& seed, long frame,
                   const fs::path& script = {}) {
    const fs::path shot = folder / ("shot-" + std::to_string(frame) + ".png");
    std::vector<std::string> args{MERGE_RACER_PROGRAM, "--seed", seed, "--data-dir", data.string(),
                                  "--screenshot", shot.string() + "@" + std::to_string(frame)};
    if (!script.empty()) {
        args.push_back("--script");
        args.push_back(script.string());
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const fs::path out = folder / "stdout";
    const fs::path err = folder / "stderr";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return {};
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "merge-racer ended with status " << status;
    return PngImage::Load(shot);
}

class GarageWindowTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Scenes::RegisterGameScenes(App());
        App().LoadSceneNow(Scenes::GARAGE_SCENE);
        RunFrames(2);
        const Engine::SceneObject* buy = App().ActiveScene()->FindObject("BuyButtonFace");
        ASSERT_NE(buy, nullptr);
        BuyFace = buy->GetComponent<Engine::ImageBlock>()->ScreenRect();
        const Engine::SceneObject* race = App().ActiveScene()->FindObject("RaceButton");
        ASSERT_NE(race, nullptr);
        RaceFace = race->GetComponent<Engine::ImageBlock>()->ScreenRect();
        ASSERT_NE(Engine::Camera::Main(), nullptr);
        const Engine::Vector3 table = Engine::Camera::Main()->WorldToScreenPoint({-1.8f, 0.0f, -1.8f});
        TablePoint = {table.x, table.y};
    }

    // Runs the game in its window with a prepared data folder and reads its screenshot.
    PngImage Shoot(long frame = SHOT_FRAME, const fs::path& script = {}) {
        const fs::path data = DataFolder() / "game";
        fs::create_directories(data);
        // The race tutorial is done, as the save store writes it: the game starts in the garage.
        std::ofstream(data / Tutorial::RaceSceneTutorial::IS_RACE_SCENE_TUTORIAL_COMPLETE, std::ios::binary)
            << "\xEF\xBB\xBFtrue";
        // A car of level-1 parts: the race button can be pressed.
        for (const char* category : {"Body", "Wheel", "Engine"}) {
            std::ofstream(data / (std::string(category) + "_Level_"), std::ios::binary)
                << "\xEF\xBB\xBF{\"Category\":\"" << category << "\",\"Level\":1}";
        }
        return ShootGame(DataFolder(), data, "7", frame, script);
    }

    // A point of the headless screen, on the screenshot.
    Vector2 OnShot(const PngImage& png, Vector2 p) const {
        return {p.x * static_cast<float>(png.Width) / static_cast<float>(Engine::Screen::Width()),
                p.y * static_cast<float>(png.Height) / static_cast<float>(Engine::Screen::Height())};
    }
    UiRect OnShot(const PngImage& png, const UiRect& r) const {
        const Vector2 a = OnShot(png, Vector2{r.XMin, r.YMin}), b = OnShot(png, Vector2{r.XMax, r.YMax});
        return {a.x, a.y, b.x, b.y};
    }

    UiRect BuyFace, RaceFace;
    Vector2 TablePoint;
};

// Dark pixels inside a rectangle (away from its edges): letters written on a light face.
int DarkPixels(const PngImage& png, const UiRect& r) {
    int dark = 0;
    for (float y = r.YMin + 2; y < r.YMax - 2; y += 1)
        for (float x = r.XMin + 2; x < r.XMax - 2; x += 1) {
            const Color c = png.At({x, y});
            dark += c.r + c.g + c.b < 1.0f ? 1 : 0;
        }
    return dark;
}

TEST_F(GarageWindowTest, TheGarageShowsItsSkyTableAndButtons) {
    const PngImage png = Shoot();
    ASSERT_TRUE(png) << "no screenshot";
    ASSERT_EQ(png.Width, 621);
    ASSERT_EQ(png.Height, 1344);
    EXPECT_GE(png.ColourCount(), 6) << "the picture is all but blank";

    const Color sky = png.At({png.Width * 0.5f, png.Height * 0.97f});
    EXPECT_TRUE(Near(sky, GARAGE_SKY, 3.0f / 255)) << sky.r << " " << sky.g << " " << sky.b;

    // The table is wood: red over green over blue, well lit.
    const Color table = png.At(OnShot(png, TablePoint));
    EXPECT_GT(table.r, 0.3f);
    EXPECT_GT(table.r, table.g * 1.2f) << table.r << " " << table.g << " " << table.b;
    EXPECT_GT(table.g, table.b * 1.2f) << table.r << " " << table.g << " " << table.b;

    // The buttons' faces show in their corners, light, and their labels in
    // dark letters within: "Buy" on the buy face's upper half and the price
    // on its lower half, "Race" on the race face.
    const UiRect buy = OnShot(png, BuyFace);
    const UiRect race = OnShot(png, RaceFace);
    const float middle = buy.Center().y;
    const struct {
        const char* Name;
        UiRect Face;
        UiRect Letters;
    } labels[] = {{"Buy", buy, {buy.XMin, middle, buy.XMax, buy.YMax}},
                  {"Price", buy, {buy.XMin, buy.YMin, buy.XMax, middle}},
                  {"Race", race, race}};
    for (const auto& label : labels) {
        SCOPED_TRACE(label.Name);
        const Color corner = png.At({label.Face.XMin + 3, label.Face.YMin + 3});
        EXPECT_FALSE(Near(corner, sky, 0.1f)) << "the button is missing";
        EXPECT_GT(corner.r + corner.g + corner.b, 1.5f) << "the face is too dark for dark letters";
        const int dark = DarkPixels(png, label.Letters);
        EXPECT_GT(dark, 60) << "the label is not readable";
        EXPECT_LT(dark, static_cast<int>(label.Letters.Width() * label.Letters.Height() / 3));
    }
}

// A script plays in the window, its points scaled from the phone screen to
// the window: a finger held on the buy button shrinks its face to 95 %
// about its middle, so the face's corner shows what lies behind it.
TEST_F(GarageWindowTest, AScriptedFingerHeldOnTheBuyButtonShrinksItsFace) {
    const fs::path script = DataFolder() / "hold.txt";
    std::ofstream(script) << "wait " << SHOT_FRAME << "\npress " << BuyFace.Center().x << " " << BuyFace.Center().y
                          << "\n";
    const PngImage png = Shoot(SHOT_FRAME + 5, script);
    ASSERT_TRUE(png) << "no screenshot";
    const UiRect buy = OnShot(png, BuyFace);
    const Color face{1.0f, 0.78f, 0.2f, 1.0f};  // the buy button's face colour
    const Color corner = png.At({buy.XMin + 3, buy.YMin + 3});
    EXPECT_FALSE(Near(corner, face, 0.1f)) << corner.r << " " << corner.g << " " << corner.b;
    const Color inside = png.At({buy.XMin + 12, buy.YMin + 12});
    EXPECT_TRUE(Near(inside, face, 0.05f)) << inside.r << " " << inside.g << " " << inside.b;
}

// On a display of 1080 lines the window opens smaller, in the phone's shape,
// and shows the whole garage: the balance and both buttons. (Its own test run
// gives it such a display and sets MERGE_RACER_SMALL_DISPLAY.)
TEST_F(GarageWindowTest, TheWholeGarageShowsOnASmallDisplay) {
    if (!std::getenv("MERGE_RACER_SMALL_DISPLAY")) GTEST_SKIP() << "needs the run with a 1080-line display";
    const PngImage png = Shoot();
    ASSERT_TRUE(png) << "no screenshot";
    EXPECT_LE(png.Height, 1080);
    EXPECT_NEAR(static_cast<float>(png.Width) / static_cast<float>(png.Height), 621.0f / 1344.0f, 0.005f);
    const Engine::SceneObject* balance = App().ActiveScene()->FindObject("Balance");
    ASSERT_NE(balance, nullptr);
    const Color sky = png.At({png.Width * 0.5f, png.Height * 0.97f});
    for (const UiRect& face : {OnShot(png, BuyFace), OnShot(png, RaceFace)}) {
        EXPECT_GE(face.YMin, 0);
        EXPECT_LE(face.YMax, static_cast<float>(png.Height));
        const Color corner = png.At({face.XMin + 3, face.YMin + 3});
        EXPECT_FALSE(Near(corner, sky, 0.1f)) << "a button is missing";
        EXPECT_GT(DarkPixels(png, face), 30) << "a button's label is missing";
    }
    for (const Engine::TextBlock* text : balance->GetComponentsInChildren<Engine::TextBlock>()) {
        const UiRect r = OnShot(png, text->ScreenRect());
        EXPECT_GE(r.YMin, 0);
        EXPECT_LE(r.YMax, static_cast<float>(png.Height)) << "the balance is cut off";
    }
}

// The garage in a window a third of the phone's half size (opened so, or
// resized so by the player): a click on the buy button buys a part.
struct SmallWindowCase {
    const char* Name;
    bool Resized;
};
void PrintTo(const SmallWindowCase& c, std::ostream* out) { *out << c.Name; }

class SmallGarageWindowTest : public TestSupport::AppFixture, public ::testing::WithParamInterface<SmallWindowCase> {};

TEST_P(SmallGarageWindowTest, AClickOnTheBuyButtonBuysAPart) {
    using Vostrel::Scripts::Manager::BalanceManager;
    // A garage past both tutorials, with money for a part.
    App().Saves().SaveBool(Tutorial::RaceSceneTutorial::IS_RACE_SCENE_TUTORIAL_COMPLETE, true);
    App().Saves().SaveBool(Tutorial::MergeSceneTutorial::IS_MERGE_SCENE_TUTORIAL_COMPLETE, true);
    App().Saves().SaveInt(BalanceManager::BALANCE_SAVE_KEY, 100000);
    Engine::WindowOptions options;
    options.FrameCap = 0;
    options.Sound = false;
    if (!GetParam().Resized) options.Width = 207, options.Height = 448;
    std::string error;
    std::unique_ptr<Engine::Window> window = Engine::Window::Open(options, error);
    ASSERT_TRUE(window) << "no window: " << error;
    if (GetParam().Resized) window->Resize(207, 448);
    auto step = [&] {
        Engine::ApplyPoll(App(), window->Poll());
        App().Frame(FRAME);
        window->Present();
    };
    Scenes::RegisterGameScenes(App());
    App().LoadSceneNow(Scenes::LOADING_SCENE);
    for (int i = 0; i < 600 && App().ActiveScene()->BuildIndex() != Scenes::GARAGE_SCENE; ++i) step();
    ASSERT_EQ(App().ActiveScene()->BuildIndex(), Scenes::GARAGE_SCENE);
    for (int i = 0; i < 30; ++i) step();
    int w = 0, h = 0;
    window->WindowSize(w, h);
    ASSERT_EQ(w, 207);
    ASSERT_EQ(h, 448);
    ASSERT_EQ(Engine::Screen::Width(), 207);  // the game's screen is the window's drawing area

    // The middle of the buy button's face, in the window's own units (origin top left).
    const Engine::SceneObject* face = App().ActiveScene()->FindObject("BuyButtonFace");
    ASSERT_NE(face, nullptr);
    const Vector2 middle = face->GetComponent<Engine::ImageBlock>()->ScreenRect().Center();
    const int x = static_cast<int>(middle.x * static_cast<float>(w) / static_cast<float>(Engine::Screen::Width()));
    const int y = h - static_cast<int>(middle.y * static_cast<float>(h) / static_cast<float>(Engine::Screen::Height()));
    const long long before = BalanceManager::CurrentBalance();
    using Mouse = Engine::Window::MouseAction;
    window->PushMouse(Mouse::Press, x, y);
    step();
    window->PushMouse(Mouse::Release, x, y);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_LT(BalanceManager::CurrentBalance(), before) << "the click at " << x << ", " << y << " bought nothing";
}

INSTANTIATE_TEST_SUITE_P(Windows, SmallGarageWindowTest,
                         ::testing::Values(SmallWindowCase{"OpenedSmall", false}, SmallWindowCase{"ResizedSmall", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The race tutorial of a fresh game, driven with no finger (seed 3), in its
// window: once a few seconds after "GO!" and once just after the car has
// burst the level's wall. The frames, and where the road, the speedometer and
// the wall lie, come from the same game played headless in this process
// (frame n of the window is the n-th 1/60 s frame from the loading scene).
constexpr int RACE_SEED = 3;
constexpr long DRIVE_SECONDS_AFTER_START = 6;  // the count-down takes about 3.5 s
constexpr long FRAMES_AFTER_BURST = 4;
constexpr long MAX_RACE_FRAMES = 60 * 60;
constexpr Color ROAD_GREY{0.32f, 0.32f, 0.34f, 1};
constexpr Color BRICK{0.72f, 0.33f, 0.22f, 1};

struct RaceShot {
    long Frame = 0;
    Vector2 Road;       // a point of the road just below the car
    UiRect Wall;        // the wall's screen area (the burst shot)
    Color SkyTop;
};

class RaceWindowTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        Seed = RACE_SEED;
        AppFixture::SetUp();
        Scenes::RegisterGameScenes(App());
        App().LoadSceneNow(Scenes::LOADING_SCENE);
        long frame = 0;
        auto step = [&] {
            RunFrames(1);
            ++frame;
        };
        while (frame < MAX_RACE_FRAMES && App().ActiveScene()->BuildIndex() != Scenes::RACE_SCENE) step();
        ASSERT_EQ(App().ActiveScene()->BuildIndex(), Scenes::RACE_SCENE);
        const long raceStart = frame;
        while (frame < raceStart + 60 * DRIVE_SECONDS_AFTER_START) step();
        Drive = Capture(frame);
        const Engine::SceneObject* gauge = App().ActiveScene()->FindObject("Speedometer");
        ASSERT_NE(gauge, nullptr);
        Gauge = gauge->GetComponent<Engine::ImageBlock>()->ScreenRect();

        Vostrel::Scripts::Utilities::FractureObject* wall = nullptr;
        for (auto* f : App().FindAll<Vostrel::Scripts::Utilities::FractureObject>(true))
            if (f->Object().Name() == "Wall 0") wall = f;
        ASSERT_NE(wall, nullptr);
        ASSERT_NE(wall->FracturesRoot.Get(), nullptr);
        const Engine::Vector3 wallFoot = wall->GetTransform().Position();
        while (frame < MAX_RACE_FRAMES && !wall->FracturesRoot->Object().ActiveInHierarchy()) step();
        ASSERT_TRUE(wall->FracturesRoot->Object().ActiveInHierarchy()) << "the car never burst the wall";
        const long burst = frame;
        while (frame < burst + FRAMES_AFTER_BURST) step();
        Burst = Capture(frame);
        // The wall stood 4 x 2 pieces of 1: its area around its foot, a margin for the flying pieces.
        const Engine::Camera* cam = Engine::Camera::Main();
        const Engine::Vector3 a = cam->WorldToScreenPoint(wallFoot + Engine::Vector3(-3.0f, 0.0f, 0.0f));
        const Engine::Vector3 b = cam->WorldToScreenPoint(wallFoot + Engine::Vector3(3.0f, 3.0f, 0.0f));
        Burst.Wall = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    RaceShot Capture(long frame) {
        RaceShot shot;
        shot.Frame = frame;
        const Engine::SceneObject* car = App().ActiveScene()->FindObject("Car");
        const Engine::Camera* cam = Engine::Camera::Main();
        if (!car || !cam) {
            ADD_FAILURE() << "no car or no camera";
            return shot;
        }
        const Engine::Vector3 below = car->GetTransform().Position();
        const Engine::Vector3 road = cam->WorldToScreenPoint({below.x, 0.0f, below.z - 2.5f});
        shot.Road = {road.x, road.y};
        const Engine::Material* sky = Engine::RenderSettings::SkyboxMaterial();
        if (sky) shot.SkyTop = sky->GetColor(Vostrel::Scripts::Utilities::SkyboxDetail::TopColor());
        return shot;
    }

    PngImage Shoot(long frame) {
        const fs::path data = DataFolder() / ("game-" + std::to_string(frame));
        fs::create_directories(data);
        return ShootGame(DataFolder(), data, std::to_string(RACE_SEED), frame);
    }

    RaceShot Drive, Burst;
    UiRect Gauge;
};

Vector2 ToShot(const PngImage& png, Vector2 p) {
    return {p.x * static_cast<float>(png.Width) / static_cast<float>(Engine::Screen::Width()),
            p.y * static_cast<float>(png.Height) / static_cast<float>(Engine::Screen::Height())};
}
UiRect ToShot(const PngImage& png, const UiRect& r) {
    const Vector2 a = ToShot(png, Vector2{r.XMin, r.YMin}), b = ToShot(png, Vector2{r.XMax, r.YMax});
    return {a.x, a.y, b.x, b.y};
}

// Pixels inside a rectangle for which `pick` holds.
template <class Pick>
int Count(const PngImage& png, const UiRect& r, Pick pick) {
    int n = 0;
    for (float y = std::max(r.YMin, 0.0f); y < std::min(r.YMax, static_cast<float>(png.Height)); y += 1)
        for (float x = std::max(r.XMin, 0.0f); x < std::min(r.XMax, static_cast<float>(png.Width)); x += 1)
            n += pick(png.At({x, y})) ? 1 : 0;
    return n;
}

bool Grey(Color c) {
    return std::abs(c.r - c.g) < 0.06f && std::abs(c.g - c.b) < 0.08f && c.r > 0.12f && c.r < 0.7f;
}

// What both race shots show: the sky of the level at the top, the road's
// grey below the car, the speedometer's dark dial and its red limiter.
void ExpectRaceView(const PngImage& png, const RaceShot& shot, const UiRect& gaugeRect) {
    ASSERT_TRUE(png) << "no screenshot";
    EXPECT_GE(png.ColourCount(), 8) << "the picture is all but blank";
    const Color sky = png.At({png.Width * 0.5f, png.Height - 2.0f});
    EXPECT_TRUE(Near(sky, shot.SkyTop, 0.03f)) << sky.r << " " << sky.g << " " << sky.b;
    const Color road = png.At(ToShot(png, shot.Road));
    EXPECT_TRUE(Grey(road)) << road.r << " " << road.g << " " << road.b << " at " << shot.Road.x << " "
                            << shot.Road.y << ", frame " << shot.Frame;
    EXPECT_LT(std::abs(road.r - ROAD_GREY.r), 0.2f) << road.r;

    const UiRect gauge = ToShot(png, gaugeRect);
    // The round dial, just above its lowest point.
    const Color dial = png.At({gauge.Center().x, gauge.YMin + gauge.Height() * 0.06f});
    EXPECT_LT(dial.r + dial.g + dial.b, 0.9f) << "the dial is missing";
    EXPECT_GT(dial.b, dial.r) << dial.r << " " << dial.g << " " << dial.b;
    const int limiter = Count(png, gauge, [](Color c) { return c.r > 0.45f && c.r > c.g * 1.6f && c.r > c.b * 1.6f; });
    EXPECT_GT(limiter, 30) << "the limiter does not show";
}

TEST_F(RaceWindowTest, TheCarDrivesOnTheRoadUnderTheLevelsSky) {
    const PngImage png = Shoot(Drive.Frame);
    ExpectRaceView(png, Drive, Gauge);
}

TEST_F(RaceWindowTest, TheBurstWallsPiecesFlyInItsPlace) {
    const PngImage png = Shoot(Burst.Frame);
    ExpectRaceView(png, Burst, Gauge);
    const UiRect wall = ToShot(png, Burst.Wall);
    const int bricks = Count(png, wall, [](Color c) { return Near(c, BRICK, 0.18f); });
    EXPECT_GT(bricks, 40) << "no pieces of the wall in its place";
}


// The game played in its window in this process, with the mouse as a
// player's: a fresh game's race tutorial (seed 3) driven to a point, then
// screenshots of what the player sees.
class PlayedRaceWindowTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        Seed = RACE_SEED;
        AppFixture::SetUp();
        Engine::WindowOptions options;
        options.FrameCap = 0;
        options.Sound = false;
        std::string error;
        Window = Engine::Window::Open(options, error);
        ASSERT_TRUE(Window) << "no window: " << error;
        Shot = DataFolder() / "played.png";
        Scenes::RegisterGameScenes(App());
        App().LoadSceneNow(Scenes::LOADING_SCENE);
        for (long i = 0; i < MAX_RACE_FRAMES && App().ActiveScene()->BuildIndex() != Scenes::RACE_SCENE; ++i) Step();
        ASSERT_EQ(App().ActiveScene()->BuildIndex(), Scenes::RACE_SCENE);
    }
    void TearDown() override {
        Window.reset();
        AppFixture::TearDown();
    }
    void Step() {
        Engine::ApplyPoll(App(), Window->Poll());
        App().Frame(FRAME);
        Window->Present();
    }
    void Steps(long frames) {
        for (long i = 0; i < frames; ++i) Step();
    }
    PngImage Shoot() {
        Window->ScreenshotAt(Shot, Window->PresentedFrames() + 1);
        Step();
        EXPECT_TRUE(Window->ScreenshotTaken());
        return PngImage::Load(Shot);
    }
    // The car's middle on the screen (screen pixels).
    Vector2 CarOnScreen() {
        const Engine::SceneObject* car = App().ActiveScene()->FindObject("Car");
        const Engine::Vector3 p = Engine::Camera::Main()->WorldToScreenPoint(car->GetTransform().Position() +
                                                                            Engine::Vector3(0.0f, 0.3f, 0.0f));
        return {p.x, p.y};
    }
    // The screen area of the car (its body is about 2 wide and 1.3 high).
    UiRect CarBox() {
        const Engine::Vector3 at = App().ActiveScene()->FindObject("Car")->GetTransform().Position();
        const Engine::Camera* cam = Engine::Camera::Main();
        const Engine::Vector3 a = cam->WorldToScreenPoint(at + Engine::Vector3(-0.9f, -0.4f, 0.0f));
        const Engine::Vector3 b = cam->WorldToScreenPoint(at + Engine::Vector3(0.9f, 0.8f, 0.0f));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // The colour of the car's body: the first drawn renderer below the car.
    Color CarColour() {
        const Engine::SceneObject* car = App().ActiveScene()->FindObject("Car");
        for (const Engine::MeshRenderer* r : car->GetComponentsInChildren<Engine::MeshRenderer>())
            if (r->IsVisible() && r->SharedMaterial()) return r->SharedMaterial()->MainColor();
        ADD_FAILURE() << "the car draws nothing";
        return Color::White();
    }

    std::unique_ptr<Engine::Window> Window;
    fs::path Shot;
};

// Whether a pixel shows the car's hue: the car colour's strongest channel is
// the pixel's too, by a clear margin (shading changes how bright, not which).
bool LikeTheCar(Color pixel, Color car) {
    const float channels[3] = {pixel.r, pixel.g, pixel.b};
    const float own[3] = {car.r, car.g, car.b};
    const int strongest = static_cast<int>(std::max_element(own, own + 3) - own);
    for (int i = 0; i < 3; ++i)
        if (i != strongest && !(channels[strongest] > channels[i] * 1.3f + 0.05f)) return false;
    return true;
}

TEST_F(PlayedRaceWindowTest, AHardSwipeLeavesTheCarInSight) {
    Steps(60 * DRIVE_SECONDS_AFTER_START);
    // A fast swipe across most of the window's width, held there.
    int w = 0, h = 0;
    Window->WindowSize(w, h);
    using Mouse = Engine::Window::MouseAction;
    Window->PushMouse(Mouse::Press, w / 2, h * 2 / 3);
    Step();
    for (int i = 1; i <= 6; ++i) {
        Window->PushMouse(Mouse::Move, w / 2 + (w * 2 / 5) * i / 6, h * 2 / 3);
        Step();
    }
    for (const long wait : {4L, 10L, 20L}) {
        SCOPED_TRACE(testing::Message() << wait << " frames into the swipe");
        Steps(wait);
        const PngImage png = Shoot();
        ASSERT_TRUE(png);
        const Vector2 car = ToShot(png, CarOnScreen());
        const Color body = CarColour();
        const UiRect around{car.x - 30, car.y - 15, car.x + 30, car.y + 15};
        const int seen = Count(png, around, [&](Color c) { return LikeTheCar(c, body); });
        EXPECT_GT(seen, static_cast<int>(around.Width() * around.Height() * 0.7f))
            << "the car is hidden at " << car.x << " " << car.y;
        const int white = Count(png, {0, 0, static_cast<float>(png.Width), static_cast<float>(png.Height)},
                                [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; });
        EXPECT_LT(white, png.Width * png.Height / 50) << "white covers the picture";
    }
    Window->PushMouse(Mouse::Release, w / 2 + w * 2 / 5, h * 2 / 3);
    Step();
}

// While nitro pulses the picture (lens pinch and blur), the picture still
// reaches every edge of the window.
TEST_F(PlayedRaceWindowTest, NitroLeavesNoBlackBorder) {
    auto* nitro = App().Assets().Find<Vostrel::Scripts::ReferenceValue::BoolRef>("IsNosActive");
    ASSERT_NE(nitro, nullptr);
    Steps(60 * 4);  // "GO!"
    nitro->SetValue(true);  // as a collected bottle starts it
    for (const long wait : {6L, 24L, 40L}) {
        SCOPED_TRACE(testing::Message() << wait << " frames into nitro");
        Steps(wait);
        const PngImage png = Shoot();
        ASSERT_TRUE(png);
        int black = 0;
        const auto look = [&](float x, float y) {
            const Color c = png.At({x, y});
            black += c.r + c.g + c.b < 0.06f ? 1 : 0;
        };
        for (int x = 0; x < png.Width; ++x) look(static_cast<float>(x), 0), look(static_cast<float>(x), png.Height - 1.0f);
        for (int y = 0; y < png.Height; ++y) look(0, static_cast<float>(y)), look(png.Width - 1.0f, static_cast<float>(y));
        EXPECT_EQ(black, 0);
    }
}


// The money a gate throws when the car crashes through it never covers the car.
TEST_F(PlayedRaceWindowTest, AGatesBurstOfCoinsLeavesTheCarInSight) {
    const auto thrown = [this] { return App().FindAll<ResourceGiver::MoneyResource>().size(); };
    for (long i = 0; i < MAX_RACE_FRAMES && thrown() == 0; ++i) Step();
    ASSERT_GT(thrown(), 0u) << "the car never crashed through a gate";
    for (int shot = 1; shot <= 5; ++shot) {
        SCOPED_TRACE(testing::Message() << 4 * shot << " frames after the burst");
        Steps(3);
        const PngImage png = Shoot();
        ASSERT_TRUE(png);
        const UiRect around = ToShot(png, CarBox());
        const int gold = Count(png, around, [](Color c) { return c.r > 0.6f && c.g > 0.45f && c.b < 0.3f; });
        EXPECT_LT(gold, static_cast<int>(around.Width() * around.Height() * 0.1f)) << "coins cover the car: " << gold;
    }
}

}  // namespace


