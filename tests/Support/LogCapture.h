/*
 * Keeps log entries in memory so that a test can ask which texts were logged at which level.
 */
#pragma once
#include <string>
#include <vector>

#include "Engine/Core/Log.h"

namespace TestSupport {

// Captures every log entry while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // A copy would carry the same token, and its destructor would remove the original's sink.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Engine::LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Texts(Engine::LogLevel level) const;
    bool Has(Engine::LogLevel level, const std::string& text) const;
    int Count(Engine::LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Engine::LogEntry> _entries;
    std::uint64_t _token;
};

}  // namespace TestSupport
