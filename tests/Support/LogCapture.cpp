/*
 * Registers a log sink for as long as the object lives; the sink copies entries into _entries,
 * which the queries scan by level.
 */
#include "Support/LogCapture.h"

namespace TestSupport {

LogCapture::LogCapture() {
    // The sink holds this, so the object must stay where it is until the destructor removes the
    // sink by its token.
    _token = Engine::Log::AddSink([this](const Engine::LogEntry& e) { _entries.push_back(e); });
}

LogCapture::~LogCapture() { Engine::Log::RemoveSink(_token); }

std::vector<std::string> LogCapture::Texts(Engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : _entries) {
        if (e.Level == level) out.push_back(e.Text);
    }
    return out;
}

bool LogCapture::Has(Engine::LogLevel level, const std::string& text) const {
    for (const auto& e : _entries) {
        if (e.Level == level && e.Text == text) return true;
    }
    return false;
}

int LogCapture::Count(Engine::LogLevel level) const {
    int n = 0;
    for (const auto& e : _entries) n += e.Level == level ? 1 : 0;
    return n;
}

}  // namespace TestSupport
