// The window's frame at 621×1344. One step is a whole frame: the game's own
// frame (Application::Frame) and the drawing (Window::Present, with the
// buffer swap). The counters split a step into the two shares, and give the
// median frame.
//  - Window/Garage: the game's own garage scene (physics, game scripts, UI)
//    with 30 parts resting on the table and a complete car.
//  - Window/RaceBurst: the race test scene with 30 walls of 5 x 4 pieces
//    (each piece drawn as a box) that all burst in the first frame, pushed
//    from their feet as a car hitting them at 40 would; each wall throws 60
//    particles and trails behind 4 of its pieces; the camera looks down the
//    road over every wall; a motion blur pulse is on. BURST_FRAMES frames of
//    1/60 s of the pieces flying, falling and landing.
// Run it under a virtual display with software GL, as the window test does:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1400x24" window-bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Backend/Window.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/PostProcessProfile.h"
#include "Engine/Render/PostProcessVolume.h"
#include "Engine/Render/Primitives.h"
#include "Engine/Render/TrailRenderer.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Engine/Save/SaveStore.h"
#include "Scenes/GameScenes.h"
#include "Scenes/RaceTrack.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "Support/RaceCrashScene.h"
#include "Support/RaceScene.h"
#include "Support/TempFolder.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

// Runs the measured frames: poll, the game's frame, the drawing.
struct FrameTimes {
    // Game and Draw are running sums in milliseconds over all steps, while Frames keeps each
    // step's total because a median can't be had from a sum.
    double Game = 0, Draw = 0;
    std::vector<double> Frames;

    // Three clock readings split one step. Polling and the application's frame fall between t0 and
    // t1 and count as game time, and Present falls between t1 and t2 and counts as drawing. The
    // sums and the push into Frames come after t2, so they are not part of the reported time.
    void Step(benchmark::State& state, Application& app, Window& window) {
        const Clock::time_point t0 = Clock::now();
        ApplyPoll(app, window.Poll());
        app.Frame(1.0f / 60.0f);
        const Clock::time_point t1 = Clock::now();
        window.Present();
        const Clock::time_point t2 = Clock::now();
        Game += std::chrono::duration<double, std::milli>(t1 - t0).count();
        Draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
        Frames.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        // The library takes seconds here, unlike the milliseconds kept above, and uses the value
        // only for benchmarks registered with UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }

    // Call this once after the loop: it sorts Frames in place, so the order of the frames is lost.
    // The median is the element at half the size, so 150 frames give index 75, the 76th shortest.
    // The lower bounds of 1 and 1e-9 keep the divisions defined when no frame was measured.
    void Report(benchmark::State& state, const Window& window) {
        const double n = static_cast<double>(std::max<std::size_t>(Frames.size(), 1));
        state.counters["game_ms"] = Game / n;
        state.counters["draw_ms"] = Draw / n;
        state.counters["game_share"] = Game / std::max(Game + Draw, 1e-9);
        std::sort(Frames.begin(), Frames.end());
        state.counters["median_ms"] = Frames.empty() ? 0.0 : Frames[Frames.size() / 2];
        state.counters["draw_calls"] = window.DrawCalls();
    }
};

// Returns null when no window opens, after marking the benchmark as skipped with the reason. The
// caller must then return before its measuring loop, since Step and Report take a window by
// reference.
std::unique_ptr<Window> OpenBenchWindow(benchmark::State& state) {
    WindowOptions windowOptions;
    windowOptions.FrameCap = 0;
    windowOptions.Sound = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(windowOptions, error);
    if (!window) state.SkipWithError(("no window: " + error).c_str());
    return window;
}

// The game's own garage as a returning player finds it: both tutorials done,
// a car of level-1 parts in its slots and GARAGE_PARTS parts resting on the
// table, the balance and the buy and race buttons on screen.
constexpr int GARAGE_PARTS = 30;

void BM_WindowFrame(benchmark::State& state) {
    Log::SetEcho(false);
    TestSupport::TempFolder folder;
    ApplicationOptions options;
    options.DataFolder = folder.Path();
    options.Headless = false;
    Application app(options);

    std::unique_ptr<Window> window = OpenBenchWindow(state);
    if (!window) return;
    Saves().SaveBool("IsRaceSceneTutorialComplete", true);
    Saves().SaveBool("IsMergeSceneTutorialComplete", true);
    Saves().SaveInt("Balance_Money", 5000);
    Saves().SaveInt("CurrentLevel", 2);
    Scenes::SaveRaceCar(1, 1, 1);
    std::vector<PhysicsMergeSystem::MergableObjectSaveData> table;
    for (int i = 0; i < GARAGE_PARTS; ++i) {
        table.emplace_back(1 + (i / 3) % 3, static_cast<PhysicsMergeSystem::MergableObjectCategory>(i % 3));
    }
    Saves().SaveList("MergeAreaObjList", table);
    Scenes::RegisterGameScenes(app);
    app.LoadSceneNow(Scenes::GARAGE_SCENE);
    for (int i = 0; i < 120; ++i) {  // the parts settle; the meshes and the font go to the GPU
        ApplyPoll(app, window->Poll());
        app.Frame(1.0f / 60.0f);
        window->Present();
    }

    FrameTimes times;
    for (auto _ : state) times.Step(state, app, *window);
    times.Report(state, *window);
    state.counters["parts"] = static_cast<double>(app.FindAll<PhysicsMergeSystem::MergableObject>().size());
    app.Quit();
}
BENCHMARK(BM_WindowFrame)->Name("Window/Garage")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

constexpr int WALLS = 30;
constexpr float FIRST_WALL_Z = 60.0f;
constexpr float WALL_SPACING = 10.0f;
constexpr float BURST_FORCE = 80.0f;
constexpr float BURST_RADIUS = 10.0f;
// At 1/60 s a frame this is 2.5 s, less than the StartLifetime of 3 that Dress gives the
// particles.
constexpr int BURST_FRAMES = 150;
constexpr int PARTICLES_PER_WALL = 60;
constexpr int TRAILS_PER_WALL = 4;

// Replaces the default wall positions with an even row: wall 0 at z = 60, wall 1 at 70, wall 29 at
// 350. Each wall has 5 * 4 = 20 pieces, so 600 pieces burst in all. The camera is kept from
// following the car because the benchmark places it itself.
TestSupport::RaceCrashOptions BurstRace() {
    TestSupport::RaceCrashOptions o;
    o.Race.WallZ.clear();
    for (int i = 0; i < WALLS; ++i) o.Race.WallZ.push_back(FIRST_WALL_Z + static_cast<float>(i) * WALL_SPACING);
    o.Race.WallColumns = 5;
    o.Race.WallRows = 4;
    o.CameraFollowsCar = false;
    return o;
}

// What the window draws of the race test scene: the road, the car, each
// wall's solid model and pieces as boxes, a particle burst and a few trails per wall.
struct RaceLook {
    // These pointers are borrowed from the application's asset registry. Nothing here deletes
    // them, so a copy of the struct shares the same meshes and materials.
    Mesh* Unit = nullptr;
    Mesh* Road = nullptr;
    Mesh* Piece = nullptr;
    Material* RoadPaint = nullptr;
    Material* Smoke = nullptr;
    std::vector<Material*> WallPaint;

    // The road and piece boxes take their sizes from the race options, so a change there also
    // changes what is drawn.
    RaceLook(Application& app, const TestSupport::RaceOptions& o) {
        AssetRegistry& assets = app.Assets();
        Unit = assets.Create<Mesh>("UnitBox", Primitives::Box({1, 1, 1}));
        Road = assets.Create<Mesh>("RoadBox", Primitives::Box({o.RoadHalfWidth * 2.0f, 1.0f, o.RoadLength + 10.0f}));
        Piece = assets.Create<Mesh>("PieceBox", Primitives::Box(o.PieceSize));
        RoadPaint = assets.Create<Material>("RoadPaint");
        RoadPaint->SetMainColor({0.3f, 0.3f, 0.34f, 1});
        Smoke = assets.Create<Material>("Smoke");
        Smoke->SetMainColor({0.9f, 0.85f, 0.8f, 0.8f});
        for (int i = 0; i < WALLS; ++i) {
            WallPaint.push_back(assets.Create<Material>("WallPaint" + std::to_string(i)));
            WallPaint.back()->SetMainColor(Color::HSVToRGB(static_cast<float>(i) / WALLS, 0.6f, 0.9f));
        }
    }

    // Wraps a scene builder in another one. The result first runs the given builder, then looks up
    // the objects it made by name and adds renderers, trails and particle systems, so the names
    // here must match those of the race scene.
    SceneBuilder Dress(SceneBuilder race, int walls) const {
        // The returned builder keeps this copy, so it doesn't depend on the RaceLook it came from.
        const RaceLook look = *this;
        return [race, look, walls](Scene& s) {
            race(s);
            s.FindObject("Road")->AddComponent<MeshRenderer>(look.Road, look.RoadPaint);
            s.FindObject("CarModel")->AddComponent<MeshRenderer>(look.Unit, look.WallPaint[0]);
            for (int i = 0; i < walls; ++i) {
                SceneObject* wall = s.FindObject("Wall " + std::to_string(i));
                Material* paint = look.WallPaint[static_cast<std::size_t>(i) % look.WallPaint.size()];
                int trails = 0;
                for (Transform* part : wall->GetTransform().Children()) {
                    if (part->Object().Name() == "SolidModel") part->Object().AddComponent<MeshRenderer>(look.Unit, paint);
                    if (part->Object().Name() != "Pieces") continue;
                    for (Transform* piece : part->Children()) {
                        piece->Object().AddComponent<MeshRenderer>(look.Piece, paint);
                        // The counter is declared outside the loop over the pieces and grows after
                        // the comparison, so pieces 0 to 3 of a wall get a trail and later ones
                        // only a renderer. That makes 30 * 4 = 120 trails.
                        if (trails++ >= TRAILS_PER_WALL) continue;
                        auto* trail = piece->Object().AddComponent<TrailRenderer>();
                        trail->Time = 0.6f;
                        trail->StartWidth = 0.3f;
                        trail->StartColor = paint->MainColor();
                        trail->EndColor = Color(1, 1, 1, 0);
                    }
                }
                auto* burst = wall->AddComponent<ParticleSystem>();
                burst->SetSharedMaterial(look.Smoke);
                // The system neither plays when enabled nor emits by itself, so the warm-up frames
                // stay free of smoke until the benchmark calls Emit.
                burst->PlayOnEnable = false;
                burst->EmissionEnabled = false;
                burst->SimulationSpace = ParticleSpace::World;
                burst->StartLifetime = {3.0f};
                burst->StartSpeed = {6.0f};
                burst->StartSize = {0.4f};
                burst->GravityModifier = 1.0f;
                burst->ShapeRadius = 1.0f;
                // A fixed seed for each wall, different from its neighbours', keeps the bursts
                // varied but the same in every run.
                burst->RandomSeed = static_cast<std::uint32_t>(i + 1);
            }
        };
    }
};

void BM_WindowRaceBurst(benchmark::State& state) {
    Log::SetEcho(false);
    TestSupport::TempFolder folder;
    ApplicationOptions options;
    options.DataFolder = folder.Path();
    Application app(options);
    std::unique_ptr<Window> window = OpenBenchWindow(state);
    if (!window) return;

    const TestSupport::RaceCrashAssets assets = TestSupport::MakeRaceCrashAssets(app, BurstRace());
    const RaceLook look(app, assets.Options.Race);
    TestSupport::SaveRaceCar(1, 1, 1);
    app.RegisterScene(0, "Race", look.Dress(TestSupport::RaceCrashSceneBuilder(assets), WALLS));
    auto* pulse = app.Assets().Create<PostProcessProfile>("BurstPulse");
    pulse->AddMotionBlur()->Intensity = 0.5f;
    app.LoadSceneNow(0);
    // A frame of zero length runs the loaded scene once without advancing its time, before the
    // walls are looked up.
    app.Frame(0.0f);
    const TestSupport::Race race = TestSupport::FindRace(app);
    // Fewer walls would measure a lighter scene under the same name, and the lines below use the
    // main camera without another check.
    if (race.Walls.size() != static_cast<std::size_t>(WALLS) || !Camera::Main()) {
        state.SkipWithError("the race has not all its walls, or no camera");
        return;
    }
    // From z = 20 the last wall, at z = 350, is about 331 units away, well inside the far plane of
    // 500.
    Camera::Main()->GetTransform().SetPosition({0.0f, 22.0f, 20.0f});
    Camera::Main()->GetTransform().LookAt({0.0f, 0.0f, 150.0f});
    Camera::Main()->FarClipPlane = 500.0f;
    app.ActiveScene()->CreateObject("Pulse")->AddComponent<PostProcessVolume>()->Profile = pulse;
    for (int i = 0; i < 5; ++i) {  // warm up: the meshes and the font go to the GPU
        ApplyPoll(app, window->Poll());
        app.Frame(1.0f / 60.0f);
        window->Present();
    }

    // The walls burst only after the warm-up, so the first measured step is the first frame with
    // flying pieces. The Explode and Emit calls themselves lie outside the measured time. Together
    // the walls emit 30 * 60 = 1800 particles.
    for (auto* wall : race.Walls) {
        wall->Explode(TestSupport::WallFoot(*wall), BURST_FORCE, BURST_RADIUS);
        wall->Object().GetComponent<ParticleSystem>()->Emit(PARTICLES_PER_WALL);
    }
    FrameTimes times;
    for (auto _ : state) times.Step(state, app, *window);
    times.Report(state, *window);
    // Both totals are taken after the last measured frame, so they describe the end of the burst
    // and not its peak.
    int particles = 0;
    for (const ParticleSystem* ps : app.FindAll<ParticleSystem>()) particles += ps->ParticleCount();
    int trailPoints = 0;
    for (const TrailRenderer* t : app.FindAll<TrailRenderer>()) trailPoints += t->PositionCount();
    state.counters["particles"] = particles;
    state.counters["trail_points"] = trailPoints;
    app.Quit();
}
// The burst happens once per call and each step shows a later moment of it. The fixed iteration
// count therefore keeps the averages comparable, since a longer run would mix in more frames of
// pieces at rest.
BENCHMARK(BM_WindowRaceBurst)
    ->Name("Window/RaceBurst")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BURST_FRAMES);

}  // namespace

BENCHMARK_MAIN();
