/*
 * Holds on-ready callbacks until the double is ready and then runs them from SetReady or Frame,
 * and prints reports for gtest messages.
 */
#include "Support/FakeAnalytics.h"

#include <utility>

namespace TestSupport {

void FakeAnalytics::SetReady(bool ready) {
    _ready = ready;
    if (_ready) {
        RunPending();
    }
}

void FakeAnalytics::AddOnReady(std::function<void()> callback) {
    // An empty callback still counts as a call but is never queued.
    ++_addOnReadyCalls;
    if (callback) {
        _onReady.push_back(std::move(callback));
    }
}

void FakeAnalytics::Frame() {
    if (_ready) {
        RunPending();
    }
}

void FakeAnalytics::RunPending() {
    // The queue is emptied before the loop, so a callback may add another one without disturbing
    // the iteration; the new one waits for the next run.
    std::vector<std::function<void()>> callbacks = std::move(_onReady);
    _onReady.clear();
    for (const std::function<void()>& callback : callbacks) {
        callback();
    }
}

std::ostream& operator<<(std::ostream& out, FakeAnalytics::ReportKind kind) {
    switch (kind) {
        case FakeAnalytics::ReportKind::LevelStarted: return out << "LevelStarted";
        case FakeAnalytics::ReportKind::LevelFailed: return out << "LevelFailed";
        case FakeAnalytics::ReportKind::LevelCompleted: return out << "LevelCompleted";
    }
    return out << "?";
}

std::ostream& operator<<(std::ostream& out, const FakeAnalytics::Report& report) {
    return out << report.Kind << '(' << report.Level << ')';
}

}  // namespace TestSupport
