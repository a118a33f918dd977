// One pending callback of the GameScheduler: what to run and from which real time on.
#pragma once

#include <any>
#include <functional>

namespace Classes::Core {

class DelayedEvent {
public:
    using Action = std::function<void()>;
    using ActionArg = std::function<void(const std::any&)>;

    const Action& Callback() const { return m_Callback; }
    void SetCallback(Action a) { m_Callback = std::move(a); }
    const ActionArg& CallbackArg() const { return m_CallbackArg; }
    void SetCallbackArg(ActionArg a) { m_CallbackArg = std::move(a); }
    const std::any& Argument() const { return m_Argument; }
    void SetArgument(std::any a) { m_Argument = std::move(a); }
    float EndTime() const { return m_EndTime; }
    void SetEndTime(float t) { m_EndTime = t; }

    // Clears the callbacks and the argument; the end time stays.
    void Reset() {
        m_Callback = nullptr;
        m_CallbackArg = nullptr;
        m_Argument.reset();
    }

private:
    Action m_Callback;
    ActionArg m_CallbackArg;
    std::any m_Argument;
    float m_EndTime = 0;  // seconds of real time since start-up
};

}  // namespace Classes::Core
