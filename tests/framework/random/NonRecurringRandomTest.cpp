// Non-recurring picks: every element once per cycle, never the same one twice in a row (also across cycles),
// the cycle event, resets, separate state per list object, and picks that never leave the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/random/ListRandomExtensions.h"

using Classes::Core::EventArgs;
using Classes::Core::ListRandomExtensions;
using Classes::Core::NRRListWrapper;
using Classes::Core::NRRListWrappers;

namespace {

std::shared_ptr<std::vector<int>> Numbers(int count) {
    auto list = std::make_shared<std::vector<int>>();
    for (int i = 1; i <= count; ++i) list->push_back(i * 10);
    return list;
}

}  // namespace

TEST(NonRecurringRandom, EachCycleIsAPermutationAndNoPickRepeatsTheLastOne) {
    for (int size : {2, 3, 4, 7}) {
        SCOPED_TRACE("size " + std::to_string(size));
        engine::Random::InitState(1000 + size);
        auto list = Numbers(size);
        auto wrapper = NRRListWrappers::GetWrapperForListOrCreateOne(list);
        const int cycles = 300;
        std::vector<int> picks;
        int cycleEvents = 0;
        bool sawOldState = true;
        wrapper->CycleConsumed.Add([&](const NRRListWrapper<int>& sender, const EventArgs&) {
            ++cycleEvents;
            sawOldState = sawOldState && !sender.HasUnusedItems() && sender.LastUsedItem() == picks.back();
        });

        for (int i = 0; i < cycles * size; ++i) {
            picks.push_back(ListRandomExtensions::NonRecurringRandom(list));
            // Raised by the pick that starts a new cycle (the first pick after every n-th), once per cycle.
            ASSERT_EQ(cycleEvents, i / size) << "pick " << i;
        }
        EXPECT_TRUE(sawOldState);  // subscribers see the cycle that ran out, before the new pick

        std::vector<int> sorted = *list;
        for (int c = 0; c < cycles; ++c) {
            std::vector<int> cycle(picks.begin() + c * size, picks.begin() + (c + 1) * size);
            std::sort(cycle.begin(), cycle.end());
            ASSERT_EQ(cycle, sorted) << "cycle " << c;
        }
        for (size_t i = 1; i < picks.size(); ++i) ASSERT_NE(picks[i], picks[i - 1]) << "pick " << i;
        if (size == 2) continue;  // two elements can only alternate
        // Beyond two, cycles start with every element in turn: the order really is random.
        std::vector<int> firsts;
        for (int c = 0; c < cycles; ++c) firsts.push_back(picks[static_cast<size_t>(c * size)]);
        std::sort(firsts.begin(), firsts.end());
        EXPECT_EQ(std::unique(firsts.begin(), firsts.end()) - firsts.begin(), size);
    }
}

TEST(NonRecurringRandom, AOneElementListAlwaysGivesItAndNeverEndsACycle) {
    auto list = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Dance"});
    auto wrapper = NRRListWrappers::GetWrapperForListOrCreateOne(list);
    int cycleEvents = 0;
    wrapper->CycleConsumed.Add([&](const NRRListWrapper<std::string>&, const EventArgs&) { ++cycleEvents; });
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ListRandomExtensions::NonRecurringRandom(list), "Dance");
    EXPECT_EQ(cycleEvents, 0);
    EXPECT_EQ(wrapper->LastUsedItem(), "");  // a one-element pick touches no state
    EXPECT_TRUE(wrapper->HasUnusedItems());
}

TEST(NonRecurringRandom, EmptyAndMissingListsGiveTheEmptyValue) {
    size_t before = NRRListWrappers::Wrappers().size();
    EXPECT_EQ(ListRandomExtensions::SimpleRandom(std::vector<int>{}), 0);
    EXPECT_EQ(ListRandomExtensions::SimpleRandom(std::shared_ptr<std::vector<std::string>>()), "");
    EXPECT_EQ(NRRListWrappers::Wrappers().size(), before);  // SimpleRandom keeps no state

    auto empty = std::make_shared<std::vector<int>>();
    EXPECT_EQ(ListRandomExtensions::NonRecurringRandom(empty), 0);

    engine::LogCapture log;
    EXPECT_EQ(ListRandomExtensions::NonRecurringRandom(std::shared_ptr<std::vector<int>>()), 0);
    EXPECT_TRUE(log.Contains("ListRandomExtensions.NonRecurringRandom: no list given"));
}

TEST(NonRecurringRandom, SimpleRandomDrawsEveryElementWithRepeats) {
    engine::Random::InitState(7);
    std::vector<int> list{1, 2, 3};
    std::vector<int> counts(4, 0);
    int repeats = 0, previous = 0;
    for (int i = 0; i < 300; ++i) {
        int v = ListRandomExtensions::SimpleRandom(list);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        ++counts[static_cast<size_t>(v)];
        if (v == previous) ++repeats;
        previous = v;
    }
    for (int v = 1; v <= 3; ++v) EXPECT_GT(counts[static_cast<size_t>(v)], 60) << v;
    EXPECT_GT(repeats, 0);
}

TEST(NonRecurringRandom, ResetMidCycleMakesEverythingAvailableAndLetsTheLastPickComeAgain) {
    auto list = Numbers(3);
    ListRandomExtensions::NonRecurringRandom(list);
    int last = ListRandomExtensions::NonRecurringRandom(list);
    auto wrapper = NRRListWrappers::GetWrapperForListOrDefault(list);
    ASSERT_NE(wrapper, nullptr);
    ListRandomExtensions::ResetNonRecurringRandom(list);
    for (int v : *list) EXPECT_FALSE(wrapper->IsItemIsUsed(v)) << v;
    EXPECT_EQ(wrapper->LastUsedItem(), last);

    // The last-pick rule guards only the start of a cycle that ran out, so after a reset the same element
    // comes straight again for some seed.
    bool cameAgain = false;
    for (int seed = 0; seed < 40 && !cameAgain; ++seed) {
        ListRandomExtensions::ResetNonRecurringRandom(list);
        engine::Random::InitState(seed);
        int before = ListRandomExtensions::NonRecurringRandom(list);
        ListRandomExtensions::ResetNonRecurringRandom(list);
        cameAgain = ListRandomExtensions::NonRecurringRandom(list) == before;
    }
    EXPECT_TRUE(cameAgain);
}

TEST(NonRecurringRandom, EqualListsThatAreDifferentObjectsKeepSeparateCycles) {
    auto a = Numbers(3);
    auto b = std::make_shared<std::vector<int>>(*a);
    size_t before = NRRListWrappers::Wrappers().size();
    ListRandomExtensions::NonRecurringRandom(a);
    ListRandomExtensions::NonRecurringRandom(a);
    ListRandomExtensions::SetAsNotUsed(b, 10);  // creates b's wrapper with a full cycle
    EXPECT_EQ(NRRListWrappers::Wrappers().size(), before + 2);

    auto wa = NRRListWrappers::GetWrapperForListOrDefault(a);
    auto wb = NRRListWrappers::GetWrapperForListOrDefault(b);
    ASSERT_NE(wa, wb);
    EXPECT_EQ(std::count_if(a->begin(), a->end(), [&](int v) { return wa->IsItemIsUsed(v); }), 2);
    EXPECT_EQ(std::count_if(b->begin(), b->end(), [&](int v) { return wb->IsItemIsUsed(v); }), 0);
    // The same list object is always found again, not wrapped anew.
    EXPECT_EQ(NRRListWrappers::GetWrapperForListOrCreateOne(a), wa);
    EXPECT_EQ(NRRListWrappers::Wrappers().size(), before + 2);
}

TEST(NonRecurringRandom, MarkingAndNotifyingKeepTheCycleInStepWithTheList) {
    auto list = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"A", "B", "A"});
    NRRListWrapper<std::string> wrapper(list, {"A"});
    EXPECT_FALSE(wrapper.IsItemIsUsed("A"));  // one of the two A's is used, the other is not
    wrapper.MarkItemAsUsed("A");
    EXPECT_TRUE(wrapper.IsItemIsUsed("A"));
    wrapper.UnMarkUsedItem("B");  // already unused: not added twice
    wrapper.MarkItemAsUsed("B");
    EXPECT_FALSE(wrapper.HasUnusedItems());

    list->push_back("C");
    wrapper.NotifyItemAdded("C");
    EXPECT_EQ(wrapper.GetRandomNonRecurringItem(), "C");
    wrapper.UnMarkAllUsedItems();
    EXPECT_EQ(wrapper.LastUsedItem(), "C");
    for (const char* v : {"A", "B", "C"}) EXPECT_FALSE(wrapper.IsItemIsUsed(v)) << v;
}

TEST(NonRecurringRandom, PicksNeverLeaveTheList) {
    engine::Random::InitState(3);
    // Every element used before the first pick: the cycle runs out while nothing was picked yet.
    auto fresh = Numbers(3);
    for (int v : *fresh) ListRandomExtensions::SetAsUsed(fresh, v);
    for (int i = 0; i < 30; ++i) {
        int v = ListRandomExtensions::NonRecurringRandom(fresh);
        ASSERT_NE(std::find(fresh->begin(), fresh->end(), v), fresh->end()) << v;
    }

    // The owner removes the element that was picked last: it must not come back at the next cycle.
    auto list = Numbers(4);
    int last = ListRandomExtensions::NonRecurringRandom(list);
    auto wrapper = NRRListWrappers::GetWrapperForListOrDefault(list);
    list->erase(std::find(list->begin(), list->end(), last));
    wrapper->NotifyItemRemoved(last);
    for (int i = 0; i < 60; ++i) ASSERT_NE(ListRandomExtensions::NonRecurringRandom(list), last) << i;
}
