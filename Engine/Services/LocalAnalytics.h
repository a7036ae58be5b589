#pragma once
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Services/AnalyticsService.h"

namespace Engine {

// The analytics service used when no publisher service is present: it keeps
// every report as one JSON line in <folder>/analytics.jsonl, e.g.
//   {"event":"initialize"}
//   {"event":"level_started","level":3}
//   {"event":"level_failed","level":3}
//   {"event":"level_completed","level":3}
// Lines are appended (the file is created, with its folder, when missing).
// A failed write logs "Analytics write failed: <event>" as an error.
//
// Readiness: Initialize() never makes the service ready by itself; it becomes
// ready on the first Frame() after Initialize(). On that frame the on-ready
// callbacks run once each, in the order they were added, and are dropped.
// A callback added while the service is already ready (also one added by
// another on-ready callback) runs at the next Frame(). A callback that throws
// logs "Analytics on-ready callback failed: <what>" and the others still run.
// A second Initialize() is ignored with the warning
// "Analytics already initialized". Level reports are written whether or not
// the service has been initialised.
class LocalAnalytics final : public AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    explicit LocalAnalytics(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return _folder; }
    std::filesystem::path FilePath() const { return _folder / FILE_NAME; }

    bool IsReady() const override { return _ready; }
    void AddOnReady(std::function<void()> callback) override;
    void Initialize() override;

    void LevelStarted(int level) override;
    void LevelFailed(int level) override;
    void LevelCompleted(int level) override;

    void Frame() override;

private:
    void Report(std::string_view event, int level);
    void AppendLine(std::string_view event, const nlohmann::ordered_json& line);

    std::filesystem::path _folder;
    bool _initialized = false;
    bool _ready = false;
    std::vector<std::function<void()>> _onReady;
};

}  // namespace Engine
