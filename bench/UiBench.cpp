// UI layer figures: layout and one hit test of a screen of 500 blocks (a tree
// five levels deep, fixed and percentage lengths mixed, images and texts)
// after one screen size change, against the same work in a frame where
// nothing changed. Layout is redone only after a change, so the unchanged
// frame costs the change check and the hit test.
#include <benchmark/benchmark.h>

#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Engine/UI/UiSystem.h"
#include "Support/TempFolder.h"

namespace {

using namespace Engine;

// Blocks per level: 4, 16, 48, 144, 288 (500 in all).
constexpr int FANOUT[] = {4, 4, 3, 3, 2};

class UiScreen {
public:
    UiScreen() {
        Log::SetEcho(false);
        ApplicationOptions options;
        options.DataFolder = _folder.Path();
        _app = std::make_unique<Application>(options);
        Screen::SetSize(1242, 2688);
        SceneObject* root = _app->CreateObject("Root");
        root->AddComponent<UiRoot>();
        Build(root, 0);
        UiSystem::Update();
    }
    int Count() const { return _count; }

private:
    void Build(SceneObject* parent, int level) {
        if (level >= 5) return;
        for (int i = 0; i < FANOUT[level]; ++i) {
            SceneObject* o = _app->CreateObject("Block", parent);
            const int n = _count++;
            UiBlock* b = level == 4 && n % 3 == 0 ? static_cast<UiBlock*>(o->AddComponent<TextBlock>("42"))
                                                   : static_cast<UiBlock*>(o->AddComponent<ImageBlock>());
            const float share = 100.0f / static_cast<float>(FANOUT[level]);
            if (n % 2 == 0) {
                b->SetSize(Length3::Percent(share, 80));
                b->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Center});
                b->SetPosition({Length::Percent(share * static_cast<float>(i)), Length::Fixed(0)});
            } else {
                b->SetSize({Length::Fixed(120.0f / static_cast<float>(level + 1)), Length::Percent(60)});
                b->SetMargins({Length::Fixed(4), Length::Percent(2), Length::Fixed(4), Length::Fixed(4)});
                b->SetAlignment({HorizontalAlignment::Right, VerticalAlignment::Top});
            }
            Build(o, level + 1);
        }
    }

    TestSupport::TempFolder _folder;
    std::unique_ptr<Application> _app;
    int _count = 0;
};

constexpr Vector2 POINT{400, 1300};

void UiLayoutAndHitTestAfterSizeChange(benchmark::State& state) {
    UiScreen screen;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        Screen::SetSize(wide ? 1440 : 1242, 2688);
        benchmark::DoNotOptimize(UiSystem::Update());
        benchmark::DoNotOptimize(UiSystem::HitTest(POINT));
    }
    state.counters["blocks"] = screen.Count();
}
BENCHMARK(UiLayoutAndHitTestAfterSizeChange);

void UiLayoutAndHitTestWithoutChange(benchmark::State& state) {
    UiScreen screen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UiSystem::Update());
        benchmark::DoNotOptimize(UiSystem::HitTest(POINT));
    }
    state.counters["blocks"] = screen.Count();
}
BENCHMARK(UiLayoutAndHitTestWithoutChange);

}  // namespace
