#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace Engine {

// A routine is a coroutine run by the application on behalf of a component:
//   Routine Blink() { co_await WaitForSeconds{1}; ...; co_await WaitForEndOfFrame{}; }
//   StartRoutine(Blink());
// It runs at once until its first wait. It is stopped for good when its
// component's object is deactivated or destroyed.
class Routine {
public:
    enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame };

    struct promise_type {
        WaitKind Wait = WaitKind::None;
        double Until = 0;        // game or real time at which the wait ends
        long long StartFrame = 0;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    HandleType Release() { return std::exchange(_handle, {}); }

private:
    HandleType _handle;
};

// Resumes after the per-frame handlers of the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame (after rendering).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of game time have passed (slowed and stopped by the time scale).
struct WaitForSeconds {
    float Seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of real time have passed.
struct WaitForRealSeconds {
    float Seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace Engine
