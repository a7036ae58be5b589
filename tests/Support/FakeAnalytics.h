#pragma once
#include <functional>
#include <ostream>
#include <vector>

#include "Engine/Services/AnalyticsService.h"

namespace TestSupport {

// Analytics double whose readiness the test sets. It records every call.
// SetReady(true) runs the pending on-ready callbacks once each, in add order;
// a callback added while ready waits, like the local service's, for the next
// Frame() (or the next SetReady(true)). Exceptions from callbacks reach the
// test.
class FakeAnalytics final : public Engine::AnalyticsService {
public:
    enum class ReportKind { LevelStarted, LevelFailed, LevelCompleted };

    struct Report {
        ReportKind Kind = ReportKind::LevelStarted;
        int Level = 0;
        bool operator==(const Report&) const = default;
    };

    void SetReady(bool ready);

    bool IsReady() const override { return _ready; }
    void AddOnReady(std::function<void()> callback) override;
    void Initialize() override { ++_initializeCalls; }
    void LevelStarted(int level) override { _reports.push_back({ReportKind::LevelStarted, level}); }
    void LevelFailed(int level) override { _reports.push_back({ReportKind::LevelFailed, level}); }
    void LevelCompleted(int level) override { _reports.push_back({ReportKind::LevelCompleted, level}); }
    void Frame() override;

    int InitializeCalls() const { return _initializeCalls; }
    int AddOnReadyCalls() const { return _addOnReadyCalls; }
    int PendingCallbacks() const { return static_cast<int>(_onReady.size()); }
    const std::vector<Report>& Reports() const { return _reports; }
    void ClearReports() { _reports.clear(); }

private:
    void RunPending();

    bool _ready = false;
    int _initializeCalls = 0;
    int _addOnReadyCalls = 0;
    std::vector<Report> _reports;
    std::vector<std::function<void()>> _onReady;
};

std::ostream& operator<<(std::ostream& out, FakeAnalytics::ReportKind kind);
std::ostream& operator<<(std::ostream& out, const FakeAnalytics::Report& report);

}  // namespace TestSupport
