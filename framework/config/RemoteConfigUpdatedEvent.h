// The OnUpdated event of a remote-configuration provider: handlers by id, raised in the order they were
// added.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Classes::Core::Config {

class RemoteConfigUpdatedEvent {
public:
    int Add(std::function<void()> handler) {
        int id = nextId++;
        handlers.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(int id) {
        std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
    }
    void Raise() const {
        // Copied: a handler may add or remove handlers.
        auto due = handlers;
        for (auto& [id, handler] : due)
            if (handler) handler();
    }

private:
    std::vector<std::pair<int, std::function<void()>>> handlers;
    int nextId = 1;
};

}  // namespace Classes::Core::Config
