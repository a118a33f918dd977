// Random picks from a list: SimpleRandom draws uniformly and keeps no state; NonRecurringRandom uses every
// element once per cycle and never the same one twice in a row. The non-recurring state belongs to the list
// object (a shared list: hold it in a std::shared_ptr and pass that same pointer every time).
// All draws come from the engine's shared generator, one per pick.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/random/NRRListWrappers.h"

namespace Classes::Core {

class ListRandomExtensions {
public:
    template <class T>
    static T SimpleRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class T>
    static T SimpleRandom(const std::shared_ptr<std::vector<T>>& list) {
        return list ? SimpleRandom(*list) : T{};
    }

    template <class T>
    static T NonRecurringRandom(const std::shared_ptr<std::vector<T>>& list) {
        if (!HasList(list, "NonRecurringRandom")) return T{};
        return NRRListWrappers::GetWrapperForListOrCreateOne(list)->GetRandomNonRecurringItem();
    }

    template <class T>
    static void ResetNonRecurringRandom(const std::shared_ptr<std::vector<T>>& list) {
        if (HasList(list, "ResetNonRecurringRandom"))
            NRRListWrappers::GetWrapperForListOrCreateOne(list)->UnMarkAllUsedItems();
    }

    template <class T>
    static void SetAsUsed(const std::shared_ptr<std::vector<T>>& list, const T& item) {
        if (HasList(list, "SetAsUsed"))
            NRRListWrappers::GetWrapperForListOrCreateOne(list)->MarkItemAsUsed(item);
    }

    template <class T>
    static void SetAsNotUsed(const std::shared_ptr<std::vector<T>>& list, const T& item) {
        if (HasList(list, "SetAsNotUsed"))
            NRRListWrappers::GetWrapperForListOrCreateOne(list)->UnMarkUsedItem(item);
    }

private:
    template <class T>
    static bool HasList(const std::shared_ptr<std::vector<T>>& list, const char* operation) {
        if (list) return true;
        engine::Log::Error(std::string("ListRandomExtensions.") + operation + ": no list given");
        return false;
    }
};

}  // namespace Classes::Core
