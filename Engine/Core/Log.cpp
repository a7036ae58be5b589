/*
 * Turns each message into one entry, echoes it to stderr when the echo is on, and passes it to the
 * registered sinks. Info, Warning and Error all go through Write. Sinks, token counter and echo
 * flag live in a single shared state.
 */
#include "Engine/Core/Log.h"

#include <cstdio>
#include <vector>

#include "Engine/Core/EngineObject.h"

namespace Engine {
namespace {

struct SinkEntry {
    std::uint64_t Token;
    Log::Sink Fn;
};

struct LogState {
    std::vector<SinkEntry> Sinks;
    std::uint64_t NextToken = 1;
    bool Echo = true;
};

// Built on first use, so logging works even during the initialisation of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

}  // namespace

void Log::Info(std::string_view text, const EngineObject* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const EngineObject* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const EngineObject* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, std::string_view text, const EngineObject* context) {
    // Text and context name are copied, so a sink may keep the entry after the context object is
    // gone.
    LogEntry entry{level, std::string(text), context ? context->Name() : std::string()};
    LogState& state = State();
    if (state.Echo) {
        if (entry.Context.empty()) {
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.Text.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), entry.Text.c_str(), entry.Context.c_str());
        }
    }
    // A sink may add or remove sinks; walk a copy.
    std::vector<SinkEntry> sinks = state.Sinks;
    // A sink removed by an earlier one in this loop still gets this entry; one added here starts
    // with the next.
    for (const SinkEntry& sink : sinks) {
        sink.Fn(entry);
    }
}

std::uint64_t Log::AddSink(Sink sink) {
    LogState& state = State();
    std::uint64_t token = state.NextToken++;
    state.Sinks.push_back({token, std::move(sink)});
    return token;
}

// Removes at most one sink, and an unknown token changes nothing.
void Log::RemoveSink(std::uint64_t token) {
    auto& sinks = State().Sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->Token == token) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetEcho(bool echo) { State().Echo = echo; }
bool Log::Echo() { return State().Echo; }

}  // namespace Engine
