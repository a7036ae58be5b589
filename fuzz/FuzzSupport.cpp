/*
 * Gives a fuzzing process a private folder to save into, file helpers for filling and listing it,
 * and a log listener that counts complaints. The folder is made on first use and can be emptied
 * between inputs without being made again. Failures in creating, clearing or writing go through
 * Fail, which aborts, so a broken setup can't pass for a good run.
 */
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace Fuzz {
namespace {

struct Scratch {
    std::filesystem::path Path;
    Scratch() {
        // Every run saves files, flushed to disk: a folder in memory keeps that from setting the pace.
        std::error_code ec;
        const std::filesystem::path memory = "/dev/shm";
        const bool inMemory = std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0;
        const std::filesystem::path base = inMemory ? memory : std::filesystem::temp_directory_path();
        // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
        // path only after the call.
        std::string pattern = (base / "merge-racer-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Fail("cannot create the scratch folder");
        Path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
    // Built at the first call and destroyed at normal exit. An abort, as in Fail, skips the
    // destructor and leaves the folder behind.
    static Scratch scratch;
    return scratch.Path;
}

void ClearScratchFolder() {
    const std::filesystem::path& folder = ScratchFolder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code removeError;
        std::filesystem::remove_all(entry.path(), removeError);
        if (removeError) Fail("cannot clear the scratch folder: " + removeError.message());
    }
    if (ec) Fail("cannot list the scratch folder: " + ec.message());
}

void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so the check below also catches errors that appear only then.
    out.close();
    if (!out) Fail("cannot write " + file.string());
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    WriteFile(file, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool IsLockFile(std::string_view name) { return name.find("lock") != std::string_view::npos; }

QuietLog::QuietLog() {
    Engine::Log::SetEcho(false);
    // The listener holds this object's address, so the destructor must remove it.
    _token = Engine::Log::AddSink([this](const Engine::LogEntry& entry) {
        if (entry.Level == Engine::LogLevel::Info) return;
        if (_complaints++ == 0) _first = entry.Text;
    });
}

QuietLog::~QuietLog() { Engine::Log::RemoveSink(_token); }

void QuietLog::Reset() {
    _complaints = 0;
    _first.clear();
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace Fuzz
