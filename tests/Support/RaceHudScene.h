#pragma once
// The race HUD scene (Scenes/RaceHud.h) with a fixture that loads it.
#include <memory>
#include <string>

#include "Scenes/RaceHud.h"
#include "Support/AppFixture.h"

namespace TestSupport {
using namespace Scenes;

// A fresh application per test with the HUD's assets.
class RaceHudFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Assets = std::make_unique<RaceHudAssets>(App());
    }
    void TearDown() override {
        Assets.reset();
        AppFixture::TearDown();
    }
    // Loads the HUD scene at once (build index 0).
    void LoadHud(RaceHudOptions options = {}) { LoadScene(RaceHudScene(*Assets, Hud, options)); }
    // How many errors with exactly this text were logged.
    int ErrorCount(const std::string& text) {
        int n = 0;
        for (const std::string& t : Logs().Texts(Engine::LogLevel::Error)) n += t == text ? 1 : 0;
        return n;
    }

    std::unique_ptr<RaceHudAssets> Assets;
    RaceHud Hud;
};

}  // namespace TestSupport
