#pragma once
#include <functional>

namespace Engine {

// The publisher's analytics service as the game sees it: initialisation at
// start-up, a readiness test with on-ready callbacks, and level reports.
// The application calls Frame() once per frame so that an implementation can
// finish work that it may not do inside the caller's call.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual bool IsReady() const = 0;
    // Runs the callback once, when the service is (or becomes) ready.
    virtual void AddOnReady(std::function<void()> callback) = 0;
    virtual void Initialize() = 0;

    virtual void LevelStarted(int level) = 0;
    virtual void LevelFailed(int level) = 0;
    virtual void LevelCompleted(int level) = 0;

    // Called once per frame by the application.
    virtual void Frame() {}
};

}  // namespace Engine
