// The registry of non-recurring wrappers, one per list object ever used, found by the list's identity. The
// registry keeps every wrapper, and so every such list, for the rest of the run: a list's identity is never
// reused by another list. A new list object (even with equal contents) gets a new wrapper and a full cycle.
#pragma once

#include <memory>
#include <vector>

#include "framework/random/NRRListWrapper.h"

namespace Classes::Core {

class NRRListWrappers {
public:
    static const std::vector<std::shared_ptr<NRRListWrapperBase>>& Wrappers() { return wrappers(); }

    // The first wrapper of element type T made for this very list object, or null.
    template <class T>
    static std::shared_ptr<NRRListWrapper<T>> GetWrapperForListOrDefault(
        const std::shared_ptr<std::vector<T>>& list) {
        for (const auto& w : wrappers()) {
            if (w->ListIdentity() != list.get()) continue;
            if (auto typed = std::dynamic_pointer_cast<NRRListWrapper<T>>(w)) return typed;
        }
        return nullptr;
    }

    template <class T>
    static std::shared_ptr<NRRListWrapper<T>> CreateWrapperForList(
        const std::shared_ptr<std::vector<T>>& list) {
        auto w = std::make_shared<NRRListWrapper<T>>(list);
        wrappers().push_back(w);
        return w;
    }

    template <class T>
    static std::shared_ptr<NRRListWrapper<T>> GetWrapperForListOrCreateOne(
        const std::shared_ptr<std::vector<T>>& list) {
        if (auto existing = GetWrapperForListOrDefault(list)) return existing;
        return CreateWrapperForList(list);
    }

private:
    static std::vector<std::shared_ptr<NRRListWrapperBase>>& wrappers();
};

}  // namespace Classes::Core
