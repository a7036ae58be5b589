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

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Scenes/GameScenes.h"
#include "Scripts/Tutorial/RaceSceneTutorial.h"
#include "Support/AppFixture.h"
#include "Support/PngImage.h"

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

    // Runs the game in its window with a fresh data folder and reads its screenshot.
    PngImage Shoot() {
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
        const fs::path shot = DataFolder() / "garage.png";
        std::vector<std::string> args{MERGE_RACER_PROGRAM, "--seed", "7", "--data-dir", data.string(),
                                      "--screenshot", shot.string() + "@" + std::to_string(SHOT_FRAME)};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const fs::path out = DataFolder() / "stdout";
        const fs::path err = DataFolder() / "stderr";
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

}  // namespace
