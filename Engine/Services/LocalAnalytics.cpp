/*
 * Writes analytics events as JSON lines and holds readiness back until the next Frame call. Each
 * event goes through AppendLine, which opens the file anew, so no file stays open between events.
 * For readiness, Initialize only sets a flag; Frame turns it into the ready state and then drains
 * the waiting callbacks, so Frame must keep being called for later callbacks to run.
 */
#include "Engine/Services/LocalAnalytics.h"

#include <exception>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "Engine/Core/Log.h"

namespace Engine {

LocalAnalytics::LocalAnalytics(std::filesystem::path folder) : _folder(std::move(folder)) {}

void LocalAnalytics::AddOnReady(std::function<void()> callback) {
    if (callback) {
        _onReady.push_back(std::move(callback));
    }
}

void LocalAnalytics::Initialize() {
    if (_initialized) {
        Log::Warning("Analytics already initialized");
        return;
    }
    _initialized = true;
    AppendLine("initialize", nlohmann::ordered_json{{"event", "initialize"}});
}

void LocalAnalytics::LevelStarted(int level) { Report("level_started", level); }
void LocalAnalytics::LevelFailed(int level) { Report("level_failed", level); }
void LocalAnalytics::LevelCompleted(int level) { Report("level_completed", level); }

void LocalAnalytics::Frame() {
    if (_initialized) {
        _ready = true;
    }
    if (!_ready || _onReady.empty()) {
        return;
    }
    // Callbacks added from inside a callback go to the fresh list and wait
    // for the next frame.
    std::vector<std::function<void()>> callbacks = std::move(_onReady);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly before callbacks
    // can add to it.
    _onReady.clear();
    for (const std::function<void()>& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& exception) {
            Log::Error(std::string("Analytics on-ready callback failed: ") + exception.what());
        } catch (...) {
            Log::Error("Analytics on-ready callback failed: unknown exception");
        }
    }
}

void LocalAnalytics::Report(std::string_view event, int level) {
    AppendLine(event, nlohmann::ordered_json{{"event", event}, {"level", level}});
}

void LocalAnalytics::AppendLine(std::string_view event, const nlohmann::ordered_json& line) {
    std::error_code error;
    // If a missing folder can't be made, the file fails to open and the last check logs it.
    std::filesystem::create_directories(_folder, error);
    std::ofstream out(FilePath(), std::ios::binary | std::ios::app);
    if (out) {
        out << line.dump() << '\n';
        // Flushing now makes a buffered write error show in the stream state before it is tested.
        out.flush();
    }
    if (!out) {
        Log::Error(std::string("Analytics write failed: ") + std::string(event));
    }
}

}  // namespace Engine
