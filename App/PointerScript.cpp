/*
 * Reads a pointer script into a list of steps and, in a separate call, queues one step on the
 * scripted pointer. ParsePointerScript works on the text alone and leaves the pointer untouched,
 * so a script can be checked in full before anything is played. The first word of a line picks the
 * kind of step, and the number of words must match it exactly. Points and seconds are kept as
 * written: a caller may scale the points before QueuePointerStep, which turns seconds into frames.
 */
#include "App/PointerScript.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "Engine/Input/ScriptedPointer.h"

namespace App {
namespace {

// The whole word must be used up, so "12px" is refused, as is an empty word. from_chars also
// accepts "inf" and "nan", hence the finite test. Negative numbers pass, down to -MAX_COORDINATE.
std::optional<float> ReadNumber(const std::string& word) {
    float value = 0.0f;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || std::fabs(value) > MAX_COORDINATE) {
        return std::nullopt;
    }
    return value;
}

// Nine digits give at most 999,999,999, which fits an int, so the limit can wait until after the
// loop. 0 is accepted; a caller that needs at least 1 tests for it.
std::optional<int> ReadCount(const std::string& word, int most) {
    if (word.empty() || word.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > most) return std::nullopt;
    return value;
}

}  // namespace

PointerScriptResult ParsePointerScript(const std::string& text) {
    PointerScriptResult result;
    // A byte-order mark before the first line is no part of it.
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    std::istringstream lines(text.compare(0, BOM.size(), BOM) == 0 ? text.substr(BOM.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // '#' starts a comment, on a line of its own or after a step.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;

        const std::string at = "line " + std::to_string(number) + ": ";
        // Drops the steps already read, so a caller gets a whole script or none of it.
        auto fail = [&](const std::string& what) {
            result.Steps.clear();
            result.Error = at + what;
            return result;
        };
        PointerStep step;
        step.Line = number;
        const std::string& verb = w[0];
        // The count includes the verb: "press 10 20" is 3 words. It is tested first because w[1]
        // and w[2] may not exist.
        auto point = [&](std::size_t count) -> bool {
            if (w.size() != count) return false;
            const auto x = ReadNumber(w[1]);
            const auto y = ReadNumber(w[2]);
            if (!x || !y) return false;
            step.X = *x;
            step.Y = *y;
            return true;
        };
        if (verb == "press" || verb == "move" || verb == "tap") {
            if (!point(3)) return fail(verb + " needs X Y (numbers)");
            step.Action = verb == "press" ? PointerStep::Kind::Press
                          : verb == "move" ? PointerStep::Kind::Move
                                           : PointerStep::Kind::Tap;
        } else if (verb == "drag") {
            const auto frames = w.size() == 4 ? ReadCount(w[3], MAX_DRAG_FRAMES) : std::nullopt;
            if (!point(4) || !frames || *frames < 1) {
                return fail("drag needs X Y FRAMES (frames 1 to " + std::to_string(MAX_DRAG_FRAMES) + ")");
            }
            step.Action = PointerStep::Kind::Drag;
            step.Frames = *frames;
        } else if (verb == "release") {
            if (w.size() != 1) return fail("release takes nothing after it");
            step.Action = PointerStep::Kind::Release;
        } else if (verb == "wait") {
            if (w.size() != 2) return fail("wait needs a frame count or seconds such as 1.5s");
            const std::string& v = w[1];
            // Words read with >> are not empty, so back() is valid here. "wait 2" means 2 frames
            // and "wait 2s" 2 seconds; a lone "s" leaves an empty number, which ReadNumber
            // refuses.
            if (v.back() == 's') {
                const auto s = ReadNumber(v.substr(0, v.size() - 1));
                // ReadNumber allows negatives and values up to MAX_COORDINATE, so the narrower
                // range is tested here. The message spells out 3600 and must follow
                // MAX_WAIT_SECONDS.
                if (!s || *s < 0.0f || *s > MAX_WAIT_SECONDS) {
                    return fail("wait: '" + v + "' is not a number of seconds from 0 to 3600");
                }
                step.Action = PointerStep::Kind::WaitSeconds;
                step.Seconds = *s;
            } else {
                const auto n = ReadCount(v, MAX_SCRIPT_FRAMES);
                if (!n) return fail("wait: '" + v + "' is not a frame count from 0 to " + std::to_string(MAX_SCRIPT_FRAMES));
                step.Action = PointerStep::Kind::WaitFrames;
                step.Frames = *n;
            }
        } else {
            return fail("unknown step '" + verb + "'");
        }
        result.Steps.push_back(step);
    }
    return result;
}

void QueuePointerStep(const PointerStep& step, float frameDelta) {
    using Kind = PointerStep::Kind;
    const Engine::Vector2 at{step.X, step.Y};
    switch (step.Action) {
        case Kind::Press: Engine::ScriptedPointer::Press(at); break;
        case Kind::Move: Engine::ScriptedPointer::MoveTo(at); break;
        case Kind::Drag: Engine::ScriptedPointer::DragTo(at, step.Frames); break;
        case Kind::Release: Engine::ScriptedPointer::Release(); break;
        case Kind::Tap: Engine::ScriptedPointer::Tap(at); break;
        case Kind::WaitFrames: Engine::ScriptedPointer::Wait(step.Frames); break;
        case Kind::WaitSeconds:
            // Rounds up, so a part of a frame costs a whole one: at 1/60 s, 1.5 s gives 90 frames
            // and 0.51 s (30.6) gives 31. The small subtraction stops a quotient a hair above 90
            // from becoming 91. frameDelta must be above 0.
            Engine::ScriptedPointer::Wait(static_cast<int>(std::ceil(step.Seconds / frameDelta - 1e-4f)));
            break;
    }
}

}  // namespace App
