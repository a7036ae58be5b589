#pragma once
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::Utilities {

// The loading scene's start-up: waits until the publisher's analytics service
// is ready (asking it to initialise when it is not), sets the target frame
// rate to 60 before its first frame, and then loads the first game scene.
class LoadingScreen : public Engine::Component {
public:
    // Save-store flag written once the race tutorial has been played.
    static constexpr const char* IS_RACE_SCENE_TUTORIAL_COMPLETE = "IsRaceSceneTutorialComplete";
    static constexpr int START_FRAME_RATE = 60;

    // Build index loaded when the race tutorial is complete.
    int SceneToLoad = 2;
    // Build index loaded while the race tutorial is not complete.
    int RaceTutorialTargetSceneIndex = 2;

    // Requests the load of SceneToLoad or RaceTutorialTargetSceneIndex, by the
    // saved tutorial flag (false when never saved). The load replaces every
    // loaded scene at the end of the frame.
    void LoadGameScene();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    // Runs the scene load the first time the analytics service reports ready.
    void OnAnalyticsReady();

    bool _readyHandled = false;
};

}  // namespace Vostrel::Scripts::Utilities
