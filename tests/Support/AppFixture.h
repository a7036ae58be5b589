#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

namespace TestSupport {

// A headless application per test: fresh temporary data folder, seeded random,
// fixed frame delta, log capture.
class AppFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    Engine::Application& App() { return *_app; }
    // Tears the application down and starts a fresh one on the same data folder.
    void RestartApp();
    const std::filesystem::path& DataFolder() const { return _folder.Path(); }
    LogCapture& Logs() { return *_logs; }

    void RunFrames(int count, float realDelta = FRAME);
    // Runs whole frames of `realDelta` until at least `seconds` of real time have passed.
    void RunSeconds(float seconds, float realDelta = FRAME);
    // Registers `builder` as scene `index` and loads it at once.
    Engine::Scene& LoadScene(const Engine::SceneBuilder& builder, int index = 0);

    template <class T, class... A>
    T* MakeAsset(const std::string& name, A&&... args) {
        return App().Assets().Create<T>(name, std::forward<A>(args)...);
    }

    std::uint32_t Seed = 12345;

private:
    TempFolder _folder;
    std::unique_ptr<LogCapture> _logs;
    std::unique_ptr<Engine::Application> _app;
};

}  // namespace TestSupport
