#pragma once
// Opt-in timing of the consecutive parts of a piece of work (a frame, a physics step), for benchmarks and profiles.
#include <chrono>

namespace Engine {

// Started at construction when on; each Mark adds the time since the previous
// mark (or the start) to one slot. Off, it reads no clock and adds nothing.
class PartTimer {
public:
    explicit PartTimer(bool on) : _on(on) {
        if (_on) _last = Clock::now();
    }

    void Mark(double& seconds) {
        if (!_on) return;
        const Clock::time_point now = Clock::now();
        seconds += std::chrono::duration<double>(now - _last).count();
        _last = now;
    }

private:
    using Clock = std::chrono::steady_clock;
    bool _on;
    Clock::time_point _last{};
};

}  // namespace Engine
