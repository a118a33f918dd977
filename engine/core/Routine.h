// Routines: functions that pause with co_yield and are resumed by the scene. A routine may wait for the
// next frame, the end of the frame (after drawing), a number of scaled seconds or of real seconds.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float Seconds;
};
struct WaitForSecondsRealtime {
    float Seconds;
};

using RoutineId = long;

class Routine {
public:
    enum class WaitKind { NextFrame, EndOfFrame, ScaledSeconds, RealSeconds };
    struct Wait {
        WaitKind Kind = WaitKind::NextFrame;
        float Until = 0;  // scaled or real time at which the wait ends
        float Seconds = 0;
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::suspend_always yield_value(WaitForNextFrame) {
            wait = {WaitKind::NextFrame, 0, 0};
            return {};
        }
        std::suspend_always yield_value(WaitForEndOfFrame) {
            wait = {WaitKind::EndOfFrame, 0, 0};
            return {};
        }
        std::suspend_always yield_value(WaitForSeconds w) {
            wait = {WaitKind::ScaledSeconds, 0, w.Seconds};
            return {};
        }
        std::suspend_always yield_value(WaitForSecondsRealtime w) {
            wait = {WaitKind::RealSeconds, 0, w.Seconds};
            return {};
        }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    // Runs to the next co_yield or the end; rethrows what the routine threw.
    void Resume() {
        handle.resume();
        if (handle.promise().error) std::rethrow_exception(std::exchange(handle.promise().error, {}));
    }
    Wait& CurrentWait() { return handle.promise().wait; }

private:
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    std::coroutine_handle<promise_type> handle;
};

}  // namespace engine
