// A multicast event: handlers of one signature, raised in order of addition. The handler list is shared and
// replaced on change, so copies are cheap and a raise walks the list as it was when the raise began.
#pragma once

#include <memory>
#include <vector>

#include "framework/flow/EventHandler.h"

namespace Classes::Core {

template <class... A>
class Event {
public:
    using Handler = EventHandler<A...>;

    // An empty handler adds nothing.
    void Add(Handler handler) {
        if (!handler) return;
        auto next = handlers ? std::make_shared<std::vector<Handler>>(*handlers)
                             : std::make_shared<std::vector<Handler>>();
        next->push_back(std::move(handler));
        handlers = std::move(next);
    }

    // Removes the last occurrence of the handler; false when it is not there.
    bool Remove(const Handler& handler) {
        if (!handlers) return false;
        for (size_t i = handlers->size(); i-- > 0;) {
            if (!((*handlers)[i] == handler)) continue;
            if (handlers->size() == 1) {
                handlers.reset();
                return true;
            }
            auto next = std::make_shared<std::vector<Handler>>(*handlers);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            handlers = std::move(next);
            return true;
        }
        return false;
    }

    size_t Count() const { return handlers ? handlers->size() : 0; }
    bool HasHandlers() const { return handlers != nullptr; }

    // Handlers may add or remove handlers, or destroy this event: the walk keeps its own list.
    void Raise(const A&... args) const {
        std::shared_ptr<const std::vector<Handler>> due = handlers;
        if (!due) return;
        for (const Handler& h : *due) h(args...);
    }

private:
    std::shared_ptr<const std::vector<Handler>> handlers;
};

}  // namespace Classes::Core
