// The non-recurring state of one list: which elements are still unused in the current cycle and which came
// last. A pick draws from the unused ones; when none is left a new cycle starts, and the last pick never
// comes first in it. The list is shared with its owner, who may change it and says so with
// NotifyItemAdded/Removed.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/flow/Event.h"
#include "framework/flow/EventArgs.h"

namespace Classes::Core {

// What the registry of wrappers holds: wrappers of any element type, told apart by their list.
class NRRListWrapperBase {
public:
    virtual ~NRRListWrapperBase() = default;
    virtual const void* ListIdentity() const = 0;
};

template <class T>
class NRRListWrapper : public NRRListWrapperBase {
public:
    using ListPtr = std::shared_ptr<std::vector<T>>;

    explicit NRRListWrapper(ListPtr list) : list(std::move(list)) {
        if (!this->list) engine::Log::Error("NRRListWrapper: no list given; it picks nothing");
        UnMarkAllUsedItems();
    }
    NRRListWrapper(ListPtr list, const std::vector<T>& alreadyUsedItems) : NRRListWrapper(std::move(list)) {
        for (const T& item : alreadyUsedItems) MarkItemAsUsed(item);
    }

    // The wrapped list; the wrapper only reads it.
    const ListPtr& List() const { return list; }
    void SetList(ListPtr value) { list = std::move(value); }

    // Raised by the pick that finds every element used, before the new cycle starts.
    Event<const NRRListWrapper&, const EventArgs&> CycleConsumed;

    const T& LastUsedItem() const { return lastUsedItem; }
    void SetLastUsedItem(T value) { lastUsedItem = std::move(value); }

    bool HasUnusedItems() const { return !unusedItems.empty(); }
    bool IsItemIsUsed(const T& item) const { return !Contains(unusedItems, item); }

    // Duplicates count separately: one call uses up one occurrence.
    void MarkItemAsUsed(const T& item) {
        auto it = std::find(unusedItems.begin(), unusedItems.end(), item);
        if (it != unusedItems.end()) unusedItems.erase(it);
    }
    void UnMarkUsedItem(const T& item) {
        if (!Contains(unusedItems, item)) unusedItems.push_back(item);
    }
    // A fresh cycle over the list as it is now; the last pick stays remembered.
    void UnMarkAllUsedItems() { unusedItems = list ? *list : std::vector<T>(); }
    void NotifyItemAdded(const T& item) { unusedItems.push_back(item); }
    void NotifyItemRemoved(const T& item) { MarkItemAsUsed(item); }

    // One uniform draw from the unused elements; T's empty value when there is none.
    T GetRandomUnusedItem() const {
        if (unusedItems.empty()) return T{};
        return unusedItems[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(unusedItems.size())))];
    }

    T GetRandomNonRecurringItem() {
        if (!list || list->empty()) return T{};
        if (list->size() == 1) return list->front();
        T result;
        if (!unusedItems.empty()) {
            result = GetRandomUnusedItem();
            MarkItemAsUsed(result);
        } else {
            OnCycleConsumed();
            UnMarkAllUsedItems();
            MarkItemAsUsed(lastUsedItem);  // so that the previous pick cannot come first
            result = GetRandomUnusedItem();
            // Back for the rest of the cycle, but only if it still belongs to the list: an element the owner
            // removed, or the empty value before any pick, must never become a pick.
            if (Contains(*list, lastUsedItem)) UnMarkUsedItem(lastUsedItem);
            MarkItemAsUsed(result);
        }
        lastUsedItem = result;
        return result;
    }

    const void* ListIdentity() const override { return list.get(); }

protected:
    void OnCycleConsumed() { CycleConsumed.Raise(*this, EventArgs::Empty); }

private:
    static bool Contains(const std::vector<T>& items, const T& item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    }

    ListPtr list;
    std::vector<T> unusedItems;  // the current cycle's remaining elements, in the list's order
    T lastUsedItem{};
};

}  // namespace Classes::Core
