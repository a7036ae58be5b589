#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace App {

// What merge-racer was asked to do:
//   merge-racer [--headless] [--frames N] [--data-dir DIR] [--seed N] [--script FILE] [--help] [--version]
struct CommandLine {
    bool Headless = false;
    bool Help = false;
    bool Version = false;
    std::optional<std::uint32_t> Seed;  // empty: the default seed
    std::filesystem::path Script;       // empty: no scripted pointer input
    long Frames = 60;
    std::filesystem::path DataFolder;  // empty: the default folder
    // --screenshot FILE@FRAME: a PNG of that frame (1 = the first), window only.
    std::filesystem::path Screenshot;  // empty: none
    long ScreenshotFrame = 0;
};

// The largest --frames (a little over 46 hours of frames at 60 per second).
inline constexpr long MAX_FRAMES = 10'000'000;

struct CommandLineResult {
    std::optional<CommandLine> Parsed;
    std::string Error;  // one line naming the argument, when Parsed is empty
};

// The usage text of --help.
extern const char* const USAGE;

// Reads the arguments after the program's name. --seed takes a whole number
// from 0 to 4294967295; --script a non-empty file name. --frames takes a whole
// number from 0 to MAX_FRAMES written in digits only; --data-dir takes a
// non-empty folder name. A value that is missing (the end of the line or the
// next option in its place), empty or malformed, and any unknown argument, is
// an error (its message points to --help). --screenshot takes FILE@FRAME: a
// non-empty file name, then after the last '@' a frame number from 1 to
// MAX_FRAMES in digits only; it needs the window, so it is refused with --headless.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace App
