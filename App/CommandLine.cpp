/*
 * Turns the argument list into either one filled-in options record or one error line, without
 * opening a file or a window. ParseCommandLine walks the list once from left to right, matching
 * the plain switches first and then the options that take the next argument as their value.
 * Numbers go through two digit-only readers that return nothing for bad text, which the parser
 * turns into a message naming the option. The first bad argument ends the reading. The rule that
 * spans two options is checked after the loop, so they may come in either order.
 */
#include "App/CommandLine.h"

#include <string_view>

namespace App {
namespace {

CommandLineResult Fail(std::string text) { return {std::nullopt, "merge-racer: " + std::move(text)}; }

// A bare "--" or a single dash counts as a value: "--frames -5" gets as far as ReadFrames and is
// refused there, while "--data-dir --seed" is reported as a missing value.
bool LooksLikeOption(std::string_view arg) { return arg.size() > 2 && arg.substr(0, 2) == "--"; }

// Digits only, no sign or spaces, at most MAX_FRAMES.
std::optional<long> ReadFrames(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checked after each digit, so the value is at most 10,000,000 before the next one and
        // cannot pass 100,000,009, which fits a 32-bit long.
        if (value > MAX_FRAMES) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<std::uint32_t> ReadSeed(std::string_view text) {
    // Ten digits are enough for 4294967295 and keep the sum far inside 64 bits, so the loop needs
    // no overflow test.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // 4294967296 also has ten digits and gets this far; the cast below would wrap it to 0.
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

const char* const USAGE =
    "usage: merge-racer [options]\n"
    "  --headless        run without a window (scripted pointer input, no drawing, no sound)\n"
    "  --data-dir DIR    keep the saved game in DIR\n"
    "  --seed N          seed the game's random numbers (0 to 4294967295)\n"
    "  --frames N        headless: frames to run after the script (default 60)\n"
    "  --script FILE     pointer input, one step a line: press X Y, move X Y, drag X Y FRAMES,\n"
    "                    release, tap X Y, wait N (frames), wait Ss (seconds); '#' starts a comment;\n"
    "                    points are pixels of the 1242 x 2688 phone screen (scaled to the window)\n"
    "  --screenshot FILE@FRAME  write a PNG of that frame (window only, not with --headless)\n"
    "  --help            print this text\n"
    "  --version         print the game's version\n";

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            line.Headless = true;
            continue;
        }
        if (arg == "--help") {
            line.Help = true;
            continue;
        }
        if (arg == "--version") {
            line.Version = true;
            continue;
        }
        // Tested before the value is looked for, so a misspelt last option is called unknown. The
        // final else below relies on this list to mean --data-dir, so a new option needs a place
        // here and its own branch.
        if (arg != "--frames" && arg != "--data-dir" && arg != "--seed" && arg != "--script" &&
            arg != "--screenshot") {
            return Fail("unknown argument '" + arg + "' (merge-racer --help lists the arguments)");
        }
        if (i + 1 >= args.size() || LooksLikeOption(args[i + 1])) {
            return Fail(arg + " needs a value");
        }
        const std::string& value = args[++i];
        if (arg == "--frames") {
            const std::optional<long> frames = ReadFrames(value);
            if (!frames) {
                return Fail("--frames: '" + value + "' is not a whole number from 0 to " +
                            std::to_string(MAX_FRAMES));
            }
            line.Frames = *frames;
        } else if (arg == "--seed") {
            const std::optional<std::uint32_t> seed = ReadSeed(value);
            if (!seed) return Fail("--seed: '" + value + "' is not a whole number from 0 to 4294967295");
            line.Seed = *seed;
        } else if (arg == "--script") {
            if (value.empty()) return Fail("--script: the file name is empty");
            line.Script = value;
        } else if (arg == "--screenshot") {
            const std::size_t at = value.rfind('@');
            const std::optional<long> frame =
                at == std::string::npos ? std::nullopt : ReadFrames(std::string_view(value).substr(at + 1));
            // "@5" has no file name, and frame 0 passes ReadFrames but frames count from 1.
            if (at == 0 || !frame || *frame < 1) {
                return Fail("--screenshot: '" + value + "' is not FILE@FRAME with a frame from 1 to " +
                            std::to_string(MAX_FRAMES));
            }
            line.Screenshot = value.substr(0, at);
            line.ScreenshotFrame = *frame;
        } else {
            if (value.empty()) {
                return Fail("--data-dir: the folder name is empty");
            }
            line.DataFolder = value;
        }
    }
    // A screenshot is read back from the window's picture; headless nothing is drawn.
    if (line.Headless && !line.Screenshot.empty()) {
        return Fail("--screenshot needs the window: it cannot be used with --headless");
    }
    return {line, {}};
}

}  // namespace App
