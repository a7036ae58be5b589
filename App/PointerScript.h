#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace App {

// One step of a pointer script. Points are screen pixels, origin bottom left.
struct PointerStep {
    enum class Kind { Press, Move, Drag, Release, Tap, WaitFrames, WaitSeconds };
    Kind Action = Kind::WaitFrames;
    float X = 0.0f;
    float Y = 0.0f;
    int Frames = 1;        // Drag and WaitFrames
    float Seconds = 0.0f;  // WaitSeconds
    int Line = 0;          // the step's line in the script
};

struct PointerScriptResult {
    std::vector<PointerStep> Steps;
    std::string Error;  // empty when the whole script was read
};

// Reads a pointer script, one step a line; a byte-order mark at the start is
// skipped, '#' starts a comment (on a line of its own or after a step) and
// blank lines are skipped:
//   press X Y          the finger goes down at (X, Y)
//   move X Y           the finger moves there in one frame
//   drag X Y FRAMES    the finger moves there over FRAMES frames (1..600)
//   release            the finger goes up where it is
//   tap X Y            down and up there in one frame
//   wait N             N frames (0..MAX_SCRIPT_FRAMES) without activity
//   wait Ss            S seconds of frames (0..3600), e.g. "wait 1.5s"
// The first bad line stops the reading; Error names its number and what is
// wrong with it ("line 3: drag needs X Y FRAMES").
PointerScriptResult ParsePointerScript(const std::string& text);

// Queues one step on the headless pointer (Engine/Input/ScriptedPointer); a
// wait in seconds becomes whole frames of `frameDelta`.
void QueuePointerStep(const PointerStep& step, float frameDelta);

inline constexpr int MAX_SCRIPT_FRAMES = 1'000'000;
inline constexpr int MAX_DRAG_FRAMES = 600;
inline constexpr float MAX_WAIT_SECONDS = 3600.0f;
inline constexpr float MAX_COORDINATE = 100000.0f;

}  // namespace App
