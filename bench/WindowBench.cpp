// The window's frame at 621×1344: 30 boxes on a table under a sky, and a UI
// of a few buttons with labels. One step is a whole frame: the game's own
// frame (Application::Frame) and the drawing (Window::Present, with the
// buffer swap). The counters split a step into the two shares. Run it under
// a virtual display with software GL, as the window test does:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1400x24" window-bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "Engine/Backend/Window.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Primitives.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Support/TempFolder.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

void BM_WindowFrame(benchmark::State& state) {
    Log::SetEcho(false);
    TestSupport::TempFolder folder;
    ApplicationOptions options;
    options.DataFolder = folder.Path();
    Application app(options);

    WindowOptions windowOptions;
    windowOptions.FrameCap = 0;
    windowOptions.Sound = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(windowOptions, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    app.RegisterScene(0, "Boxes", [&](Scene& s) {
        auto* sky = app.Assets().Create<Material>("Sky");
        sky->SetMainColor({0.3f, 0.5f, 0.9f, 1});
        RenderSettings::SetSkyboxMaterial(sky);
        RenderSettings::SetFog(true);
        RenderSettings::SetFogDensity(0.02f);
        auto* cam = s.CreateObject("Camera")->AddComponent<Camera>();
        cam->TaggedMain = true;
        cam->GetTransform().SetPosition({0, 9, -9});
        cam->GetTransform().LookAt({0, 0, 1});
        auto* table = app.Assets().Create<Material>("Table");
        table->SetMainColor({0.5f, 0.35f, 0.2f, 1});
        auto* tableMesh = app.Assets().Create<Mesh>("TableMesh", Primitives::Box({8, 0.2f, 12}));
        s.CreateObject("Table")->AddComponent<MeshRenderer>(tableMesh, table);
        auto* box = app.Assets().Create<Mesh>("Box", Primitives::Box({0.9f, 0.9f, 0.9f}));
        for (int i = 0; i < 30; ++i) {
            auto* mat = app.Assets().Create<Material>("Part" + std::to_string(i));
            mat->SetMainColor(Color::HSVToRGB(static_cast<float>(i) / 30.0f, 0.7f, 0.9f));
            SceneObject* part = s.CreateObject("Part");
            part->GetTransform().SetPosition({-2.5f + static_cast<float>(i % 5) * 1.25f, 0.55f,
                                              -4.0f + static_cast<float>(i / 5) * 1.5f});
            part->GetTransform().SetEulerAngles({0, static_cast<float>(i) * 12.0f, 0});
            part->AddComponent<MeshRenderer>(box, mat);
        }
        SceneObject* root = s.CreateObject("Ui");
        root->AddComponent<UiRoot>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* button = s.CreateObject("Button", root);
            auto* image = button->AddComponent<ImageBlock>();
            image->SetColor({1, 0.8f, 0.1f, 1});
            image->SetSize(Length3::Fixed(360, 160));
            image->SetAlignment({static_cast<HorizontalAlignment>(i), VerticalAlignment::Bottom});
            s.CreateObject("Label", button)->AddComponent<TextBlock>("Buy 1,250");
        }
    });
    app.LoadSceneNow(0);
    for (int i = 0; i < 10; ++i) {  // warm up: the meshes and the font go to the GPU
        ApplyPoll(app, window->Poll());
        app.Frame(1.0f / 60.0f);
        window->Present();
    }

    double game = 0, draw = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        ApplyPoll(app, window->Poll());
        app.Frame(1.0f / 60.0f);
        const Clock::time_point t1 = Clock::now();
        window->Present();
        const Clock::time_point t2 = Clock::now();
        game += std::chrono::duration<double, std::milli>(t1 - t0).count();
        draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = game / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["game_share"] = game / (game + draw);
    app.Quit();
}
BENCHMARK(BM_WindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
