// Tween layer figures: one frame of 10,000 float tweens (out-quadratic, 1 s,
// looping so that every frame steps all of them), against the header-only
// tweeny library stepping 10,000 equivalent tweens in the same program run.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/Tweens.h"
#include "Support/TempFolder.h"

namespace {

constexpr int TWEENS = 10000;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAME_MS = 16;

// Our tweens, stepped either by the application's frame (which runs the tween
// stage) or by the tween stage alone.
void OurTweens10000(benchmark::State& state, bool throughFrame) {
    Engine::Log::SetEcho(false);
    TestSupport::TempFolder folder;
    Engine::ApplicationOptions options;
    options.DataFolder = folder.Path();
    Engine::Application app(options);
    std::vector<float> values(TWEENS, 0.0f);
    for (int i = 0; i < TWEENS; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        Engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
            .SetEase(Engine::Ease::OutQuad)
            .SetLoops(-1);
    }
    Engine::TweenManager& manager = Engine::TweenManager::Current();
    auto step = [&] {
        if (throughFrame) {
            app.Frame(FRAME);
        } else {
            manager.Update(FRAME, FRAME);
        }
    };
    step();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * TWEENS,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(OurTweens10000, Frame, true);
BENCHMARK_CAPTURE(OurTweens10000, Update, false);

// Baseline: tweeny, stepped by 16 ms, value stored, rewound when it reaches the end.
void Tweeny10000Step(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TWEENS);
    for (int i = 0; i < TWEENS; ++i) {
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(1000).via(tweeny::easing::quadraticOut));
    }
    std::vector<float> values(TWEENS, 0.0f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            tweeny::tween<float>& t = tweens[i];
            values[i] = t.step(FRAME_MS);
            if (t.progress() >= 1.0f) t.seek(0);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * TWEENS,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Tweeny10000Step);

}  // namespace
