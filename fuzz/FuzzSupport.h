#pragma once
// Shared pieces of the fuzz harnesses: one scratch folder per process, a log
// that stays quiet but counts what is said, and helpers for the folder's files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Log.h"

namespace Fuzz {

// A fresh folder under the system temp folder, made at the first call and
// removed when the process exits normally.
const std::filesystem::path& ScratchFolder();

// Removes everything inside the scratch folder (the folder itself stays).
void ClearScratchFolder();

void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Names of the regular files directly in a folder, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

// True for a file the save store keeps beside the keys to mark the folder as in use.
bool IsLockFile(std::string_view name);

// Switches the stderr echo off and counts warnings and errors while alive.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    int Complaints() const { return _complaints; }
    // The first warning or error seen since the last Reset, for failure reports.
    const std::string& First() const { return _first; }
    void Reset();

private:
    std::uint64_t _token = 0;
    int _complaints = 0;
    std::string _first;
};

// Reports a broken property and aborts, so the fuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what);

}  // namespace Fuzz
