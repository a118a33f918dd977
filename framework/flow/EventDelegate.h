// What the messenger stores under an event name: the handlers of one signature (no arguments up to four),
// with the signature kept beside them so that a broadcast or an addition can be checked against it. Empty
// when it has no handler; an empty delegate takes handlers of any signature.
#pragma once

#include <any>
#include <string>
#include <typeindex>

#include "framework/flow/Event.h"

namespace Classes::Core {

class EventDelegate {
public:
    template <class... A>
    static std::type_index SignatureOf() {
        return typeid(void(A...));
    }

    bool IsEmpty() const { return count == 0; }
    size_t Count() const { return count; }
    // typeid(void) when empty.
    std::type_index Signature() const { return signature; }
    // Readable, for log lines: "void (int, float)", or "nothing" when empty.
    std::string SignatureName() const;
    static std::string SignatureName(std::type_index signature);

    template <class... A>
    bool Is() const {
        return !IsEmpty() && signature == SignatureOf<A...>();
    }

    // Calls every handler in order of addition when the signature is exactly (A...); false otherwise.
    template <class... A>
    bool Invoke(const A&... args) const {
        if (!Is<A...>()) return false;
        std::any_cast<const Event<A...>&>(handlers).Raise(args...);
        return true;
    }

    // Appends the handler; false, changing nothing, when the delegate holds handlers of another signature.
    template <class... A>
    bool Combine(const EventHandler<A...>& handler) {
        if (!handler) return true;
        if (IsEmpty()) {
            handlers = Event<A...>();
            signature = SignatureOf<A...>();
        } else if (!Is<A...>()) {
            return false;
        }
        auto& event = std::any_cast<Event<A...>&>(handlers);
        event.Add(handler);
        count = event.Count();
        return true;
    }

    // Removes the last occurrence of the handler (nothing when absent); false, changing nothing, when the
    // delegate holds handlers of another signature. Removing the last handler empties the delegate.
    template <class... A>
    bool Remove(const EventHandler<A...>& handler) {
        if (IsEmpty()) return true;
        if (!Is<A...>()) return false;
        auto& event = std::any_cast<Event<A...>&>(handlers);
        event.Remove(handler);
        count = event.Count();
        if (count == 0) {
            handlers.reset();
            signature = typeid(void);
        }
        return true;
    }

private:
    std::any handlers;  // Event<A...> of the signature
    std::type_index signature = typeid(void);
    size_t count = 0;
};

}  // namespace Classes::Core
