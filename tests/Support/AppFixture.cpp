/*
 * Gives each test its own application and log capture, and drives it by whole frames or by loaded
 * scenes.
 */
#include "Support/AppFixture.h"

#include <cmath>

namespace TestSupport {

void AppFixture::SetUp() {
    _logs = std::make_unique<LogCapture>();
    RestartApp();
}

void AppFixture::TearDown() {
    // The application goes first, so anything it logs while shutting down still finds the capture
    // alive.
    _app.reset();
    _logs.reset();
}

void AppFixture::RestartApp() {
    _app.reset();
    Engine::ApplicationOptions options;
    options.DataFolder = _folder.Path();
    options.Seed = Seed;
    options.Headless = true;
    _app = std::make_unique<Engine::Application>(options);
}

void AppFixture::RunFrames(int count, float realDelta) {
    for (int i = 0; i < count; ++i) _app->Frame(realDelta);
}

void AppFixture::RunSeconds(float seconds, float realDelta) {
    // The small slack absorbs float error: 0.5 s at 1/60 stays 30 frames even if the division
    // lands just above 30.
    int frames = static_cast<int>(std::ceil(seconds / realDelta - 1e-4f));
    RunFrames(frames, realDelta);
}

Engine::Scene& AppFixture::LoadScene(const Engine::SceneBuilder& builder, int index) {
    _app->RegisterScene(index, "Scene" + std::to_string(index), builder);
    _app->LoadSceneNow(index);
    return *_app->ActiveScene();
}

}  // namespace TestSupport
