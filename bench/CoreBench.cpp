// Engine core figures: callback-list invoke, save-store writes and per-frame handler cost.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Log.h"
#include "Engine/Save/SaveStore.h"
#include "Support/TempFolder.h"

namespace {

// Gives both callback benchmarks the same tiny piece of work, so their figures differ mainly by
// the cost of reaching the handler.
struct Sink {
    int Count = 0;
    void Hit() { ++Count; }
};

// One iteration is one Invoke, which makes eight handler calls; divide the reported time by 8 for
// the cost of a single call.
void CallbackListInvoke8(benchmark::State& state) {
    Sink sink;
    Engine::CallbackList<> list;
    for (int i = 0; i < 8; ++i) list.Add(&sink, &Sink::Hit);
    for (auto _ : state) {
        list.Invoke();
        benchmark::DoNotOptimize(sink.Count);
    }
}
BENCHMARK(CallbackListInvoke8);

// The baseline for CallbackListInvoke8: the same eight calls through std::function. The count must
// stay equal in both for the times to compare.
void PlainFunctionVector8(benchmark::State& state) {
    Sink sink;
    std::vector<std::function<void()>> list;
    for (int i = 0; i < 8; ++i) list.emplace_back([&sink] { sink.Hit(); });
    for (auto _ : state) {
        for (auto& f : list) f();
        benchmark::DoNotOptimize(sink.Count);
    }
}
BENCHMARK(PlainFunctionVector8);

void SaveStoreSaveInt(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    TestSupport::TempFolder folder;
    Engine::SaveStore store(folder.Path());
    int v = 0;
    // The value grows on each pass, so no save repeats the number before it.
    for (auto _ : state) store.SaveInt("Balance_Money", ++v);
}
BENCHMARK(SaveStoreSaveInt);

// The baseline for SaveStoreSaveInt, using plain system calls: the value is written to a temporary
// file, synced, and renamed over the target. Syncing before the rename puts the data on its way to
// storage before the target name points at it.
void PlainWriteFsyncRename(benchmark::State& state) {
    TestSupport::TempFolder folder;
    std::filesystem::create_directories(folder.Path());
    std::string target = (folder.Path() / "Balance_Money").string();
    std::string temp = target + ".tmp";
    int v = 0;
    for (auto _ : state) {
        // Three lead bytes precede the decimal digits, so the value 12 makes a file of five bytes.
        std::string bytes = "\xEF\xBB\xBF" + std::to_string(++v);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            state.SkipWithError("open failed");
            break;
        }
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            state.SkipWithError("write failed");
        }
        ::fsync(fd);
        ::close(fd);
        // Both names lie in the same folder, so the rename replaces the target in one step, and
        // the next pass creates the temporary file anew.
        std::rename(temp.c_str(), target.c_str());
    }
}
BENCHMARK(PlainWriteFsyncRename);

// The empty override gives the frame loop a handler to call, so the measurement shows the cost of
// calling rather than of work done.
class Idle : public Engine::Component {
protected:
    void OnFrame() override {}
};

// 1,000 objects with three idle components each; reported per handler call.
void FrameOf3000IdleHandlers(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    TestSupport::TempFolder folder;
    Engine::ApplicationOptions options;
    options.DataFolder = folder.Path();
    Engine::Application app(options);
    app.RegisterScene(0, "Bench", [](Engine::Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            Engine::SceneObject* o = s.CreateObject("O");
            o->AddComponent<Idle>();
            o->AddComponent<Idle>();
            o->AddComponent<Idle>();
        }
    });
    app.LoadSceneNow(0);
    // One frame runs before timing starts, which keeps first-frame work out of the measured loop.
    app.Frame(1.0f / 60.0f);
    for (auto _ : state) app.Frame(1.0f / 60.0f);
    // Inverting the rate turns calls per second into seconds per call: a frame of 60 microseconds
    // gives 60 / 3000 = 0.02 microseconds, or 20 ns. The 3000 must match the 1000 objects times
    // three components created above.
    state.counters["ns_per_handler"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 3000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOf3000IdleHandlers);

}  // namespace
