// race-soak [RACES [MAX_GROWTH_KB]]: plays RACES races in a row (default 500) through the
// real game, headless, in this process: a fresh data folder with both
// tutorials done and the car's three slots filled, the loading scene, then
// for each race a tap on the garage's race button, the race until the car
// stops and the garage again. Prints the resident size after race 20 and
// after the last race, and their difference. Exits 1 when a race does not
// start or does not come back to the garage, or when MAX_GROWTH_KB is given
// and the size grew by more than that from race 20 to the last race.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "App/PointerScript.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Scene.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Scenes/GameScenes.h"
#include "Support/TempFolder.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int SETTLE_FRAMES = 60;
constexpr int MAX_RACE_FRAMES = 60 * 600;
constexpr int REFERENCE_RACE = 20;

// One save file in the game's own form: a byte-order mark, then compact JSON.
void WriteSave(const std::filesystem::path& folder, const std::string& key, const std::string& json) {
    std::ofstream out(folder / key, std::ios::binary);
    out << "\xEF\xBB\xBF" << json;
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long g_frames = 0;

int ActiveScene(const Engine::Application& app) {
    const Engine::Scene* scene = app.ActiveScene();
    return scene ? scene->BuildIndex() : -1;
}

// Runs frames until the scene is active; false when it is not within `limit` frames.
bool RunUntil(Engine::Application& app, int scene, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (ActiveScene(app) == scene) return true;
        app.Frame(FRAME);
        ++g_frames;
    }
    return ActiveScene(app) == scene;
}

void RunFrames(Engine::Application& app, int frames) {
    for (int i = 0; i < frames; ++i) {
        app.Frame(FRAME);
        ++g_frames;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int races = 500;
    if (argc > 1) races = std::atoi(argv[1]);
    long maxGrowth = -1;
    if (argc > 2) maxGrowth = std::atol(argv[2]);
    if (races < 1 || argc > 3 || (argc > 2 && maxGrowth < 0)) {
        std::fprintf(stderr, "usage: race-soak [RACES [MAX_GROWTH_KB]]  (RACES at least 1)\n");
        return 2;
    }
    Engine::Log::SetEcho(false);
    TestSupport::TempFolder folder;
    WriteSave(folder.Path(), "IsRaceSceneTutorialComplete", "true");
    WriteSave(folder.Path(), "IsMergeSceneTutorialComplete", "true");
    WriteSave(folder.Path(), "Body_Level_", R"({"Category":"Body","Level":2})");
    WriteSave(folder.Path(), "Engine_Level_", R"({"Category":"Engine","Level":2})");
    WriteSave(folder.Path(), "Wheel_Level_", R"({"Category":"Wheel","Level":2})");

    Engine::ScriptedPointer::Clear();
    Engine::ApplicationOptions options;
    options.DataFolder = folder.Path();
    options.Headless = true;
    options.Seed = 3;
    auto app = std::make_unique<Engine::Application>(options);
    Scenes::RegisterGameScenes(*app);
    app->LoadSceneNow(Scenes::LOADING_SCENE);

    const Engine::Vector2 raceButton = Scenes::RaceButtonCentre();
    App::PointerStep tap;
    tap.Action = App::PointerStep::Kind::Tap;
    tap.X = raceButton.x;
    tap.Y = raceButton.y;

    long reference = 0;
    long last = 0;
    for (int race = 1; race <= races; ++race) {
        if (!RunUntil(*app, Scenes::GARAGE_SCENE, MAX_RACE_FRAMES)) {
            std::fprintf(stderr, "race-soak: race %d: the garage did not open\n", race - 1);
            return 1;
        }
        RunFrames(*app, SETTLE_FRAMES);
        if (race > 1) {
            last = ResidentKb();
            if (race - 1 == REFERENCE_RACE) reference = last;
        }
        App::QueuePointerStep(tap, FRAME);
        if (!RunUntil(*app, Scenes::RACE_SCENE, SETTLE_FRAMES)) {
            std::fprintf(stderr, "race-soak: race %d: the race button did not start a race\n", race);
            return 1;
        }
    }
    if (!RunUntil(*app, Scenes::GARAGE_SCENE, MAX_RACE_FRAMES)) {
        std::fprintf(stderr, "race-soak: race %d: the garage did not open\n", races);
        return 1;
    }
    RunFrames(*app, SETTLE_FRAMES);
    last = ResidentKb();
    if (races == REFERENCE_RACE) reference = last;

    std::printf("played %d races in %ld frames (%.0f s of play)\n", races, g_frames, static_cast<double>(g_frames) * FRAME);
    if (races >= REFERENCE_RACE) std::printf("resident after race %d: %ld KB\n", REFERENCE_RACE, reference);
    std::printf("resident after race %d: %ld KB\n", races, last);
    if (races > REFERENCE_RACE) std::printf("growth from race %d to race %d: %ld KB\n", REFERENCE_RACE, races, last - reference);
    if (maxGrowth >= 0 && races > REFERENCE_RACE && last - reference > maxGrowth) {
        std::printf("race-soak: grew by more than %ld KB\n", maxGrowth);
        return 1;
    }
    return 0;
}
