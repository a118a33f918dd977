// Calls into game code that must not take the frame down with them: a callback that throws is logged with
// the component and the callback it came from, and the caller goes on with the next one.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace engine {

class Component;

// Logs "<what> of <Type> on "<object>" threw: <message>" (or "<what> threw: …" without a component).
void ReportThrown(const Component* source, std::string_view what, std::string_view message);

// Runs f; false when it threw (after logging it).
template <class F>
bool Guarded(const Component* source, std::string_view what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        ReportThrown(source, what, e.what());
    } catch (...) {
        ReportThrown(source, what, "an exception that is not a std::exception");
    }
    return false;
}

}  // namespace engine
