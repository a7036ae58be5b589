/*
 * Holds back a scene load until analytics is ready. A service that is ready at creation leads
 * straight to LoadGameScene; otherwise a callback is registered, initialisation is requested and
 * OnAnalyticsReady does the load. Both paths set _readyHandled, so a repeated ready report starts
 * no second load.
 */
#include "Vostrel/Scripts/Utilities/LoadingScreen.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Time.h"
#include "Engine/Save/SaveStore.h"
#include "Engine/Services/AnalyticsService.h"

namespace Vostrel::Scripts::Utilities {

void LoadingScreen::OnCreate() {
    Engine::AnalyticsService& analytics = Engine::Application::Current().Analytics();
    if (analytics.IsReady()) {
        _readyHandled = true;
        LoadGameScene();
        return;
    }
    // The service may outlive this component: the callback only holds a handle.
    Engine::Handle<LoadingScreen> self(this);
    // Registered before Initialize, so a service that becomes ready during that call already has
    // the callback.
    analytics.AddOnReady([self] {
        if (LoadingScreen* screen = self.Get()) screen->OnAnalyticsReady();
    });
    analytics.Initialize();
}

void LoadingScreen::OnFirstFrame() { Engine::Time::SetTargetFrameRate(START_FRAME_RATE); }

void LoadingScreen::OnAnalyticsReady() {
    if (_readyHandled || PendingDestroy()) return;
    _readyHandled = true;
    LoadGameScene();
}

void LoadingScreen::LoadGameScene() {
    Engine::Application& app = Engine::Application::Current();
    bool tutorialComplete = app.Saves().LoadBool(IS_RACE_SCENE_TUTORIAL_COMPLETE, false);
    // With the default indices both outcomes load scene 2.
    app.LoadScene(tutorialComplete ? SceneToLoad : RaceTutorialTargetSceneIndex);
}

}  // namespace Vostrel::Scripts::Utilities
