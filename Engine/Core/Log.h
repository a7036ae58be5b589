#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class EngineObject;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel Level = LogLevel::Info;
    std::string Text;
    std::string Context;  // name of the context object, empty when none
};

// The one log of the process. Sinks receive every entry; by default entries
// are echoed to stderr (tests switch the echo off and capture instead).
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text, const EngineObject* context = nullptr);
    static void Warning(std::string_view text, const EngineObject* context = nullptr);
    static void Error(std::string_view text, const EngineObject* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const EngineObject* context = nullptr);

    // Returns a token for RemoveSink.
    static std::uint64_t AddSink(Sink sink);
    static void RemoveSink(std::uint64_t token);
    static void SetEcho(bool echo);
    static bool Echo();
};

}  // namespace Engine
