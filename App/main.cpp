// merge-racer: the game's executable.
//   merge-racer --headless [--frames N] [--data-dir DIR]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: merge-racer [--headless] [--frames N] [--data-dir DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::ApplicationOptions options;
    bool headless = false;
    long frames = 60;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || frames < 0) return Usage();
        } else if (arg == "--data-dir" && i + 1 < argc) {
            options.DataFolder = argv[++i];
        } else {
            return Usage();
        }
    }
    if (!headless) {
        std::fprintf(stderr, "merge-racer: the desktop window is not built yet; running headless\n");
    }
    options.Headless = true;

    Engine::Application app(options);
    app.RegisterScene(0, "Empty", [](Engine::Scene&) {});
    app.LoadSceneNow(0);
    std::printf("merge-racer: data folder %s\n", app.DataFolder().string().c_str());
    std::printf("merge-racer: loaded scene 0 (%s)\n", app.ActiveScene()->Name().c_str());
    for (long f = 0; f < frames; ++f) app.Frame(1.0f / 60.0f);
    std::printf("merge-racer: ran %ld frames, %.3f s of game time\n", frames, Engine::Time::GameTime());
    app.Quit();
    std::printf("merge-racer: quit\n");
    return 0;
}
