// String-keyed publish/subscribe: handlers of no argument up to four, registered globally or scoped to a
// scene object, and broadcasts that reach the handlers of exactly the broadcast's argument types. The tables
// are static, so broadcasting works with or without a messenger in the scene; a messenger component only
// clears the object-scoped table when it is created, destroyed or disabled.
//
// Handlers are removed by identity: keep the EventHandler that AddEventListener returns (or that you passed)
// and hand the same value to RemoveEventListener. A handler of another signature than the entry's is not
// added (the error line names the event); an entry that lost all its handlers stays, empty, and then takes
// handlers of any signature. Object tables are keyed by the object's instance id, which is never reused, so a
// destroyed object's table never dangles and stays until the next ClearTable.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "framework/flow/EventDelegate.h"

namespace Classes::Core {

class GameMessenger : public engine::Behaviour {
public:
    // Broadcast on the global table by every ClearTable.
    static constexpr const char* EventHandlerClearEN = "OnEventHandlerClear";

    template <class... A>
    static EventHandler<A...> AddEventListener(std::string_view eventName,
                                               const EventHandler<A...>& handler) {
        CheckSignature<A...>();
        Combine(s_GlobalEventTable, eventName, handler, nullptr);
        return handler;
    }
    template <class F>
    requires(!AnEventHandler<F>) static EventHandlerFor<F> AddEventListener(std::string_view eventName,
                                                                            F&& handler) {
        return AddEventListener(eventName, EventHandlerFor<F>(std::forward<F>(handler)));
    }
    template <class... A>
    static EventHandler<A...> AddEventListener(const engine::Object& obj, std::string_view eventName,
                                               const EventHandler<A...>& handler) {
        CheckSignature<A...>();
        Combine(s_EventTable[obj.GetInstanceID()], eventName, handler, &obj);
        return handler;
    }
    template <class F>
    requires(!AnEventHandler<F>) static EventHandlerFor<F> AddEventListener(const engine::Object& obj,
                                                                            std::string_view eventName,
                                                                            F&& handler) {
        return AddEventListener(obj, eventName, EventHandlerFor<F>(std::forward<F>(handler)));
    }

    // Removes the last occurrence of the handler when the entry exists; the entry stays, maybe empty.
    template <class... A>
    static void RemoveEventListener(std::string_view eventName, const EventHandler<A...>& handler) {
        Remove(s_GlobalEventTable, eventName, handler, nullptr);
    }
    template <class... A>
    static void RemoveEventListener(const engine::Object& obj, std::string_view eventName,
                                    const EventHandler<A...>& handler) {
        auto table = s_EventTable.find(obj.GetInstanceID());
        if (table != s_EventTable.end()) Remove(table->second, eventName, handler, &obj);
    }

    // A copy of the entry; empty when there is no entry or it has no handler left.
    static EventDelegate GetDelegate(std::string_view eventName);
    static EventDelegate GetDelegate(const engine::Object& obj, std::string_view eventName);

    // Calls the entry's handlers when they take exactly these argument types; otherwise nothing happens.
    template <class... A>
    static void Broadcast(std::string_view eventName, const A&... args) {
        CheckSignature<A...>();
        Invoke(Find(s_GlobalEventTable, eventName), args...);
    }
    template <class... A>
    static void Broadcast(const engine::Object& obj, std::string_view eventName, const A&... args) {
        CheckSignature<A...>();
        auto table = s_EventTable.find(obj.GetInstanceID());
        if (table != s_EventTable.end()) Invoke(Find(table->second, eventName), args...);
    }

    // Registers, globally, a new handler that on each broadcast schedules `handler` to run `actionDelay`
    // real seconds later (GameScheduler). The returned wrapper is what removes it; `handler` itself does not.
    static EventHandler<> AddEventListenerWithDelay(std::string_view eventName, std::function<void()> handler,
                                                    float actionDelay);

    // Empties the object-scoped table, then broadcasts "OnEventHandlerClear" globally. The global table
    // stays.
    static void ClearTable();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using Table = std::map<std::string, EventDelegate, std::less<>>;

    template <class... A>
    static void CheckSignature() {
        static_assert(sizeof...(A) <= 4, "messenger events carry at most four arguments");
        static_assert((!std::is_array_v<A> && ...), "pass texts as std::string");
    }

    template <class... A>
    static void Combine(Table& table, std::string_view eventName, const EventHandler<A...>& handler,
                        const engine::Object* obj) {
        EventDelegate& entry = Entry(table, eventName);
        if (!entry.Combine(handler))
            ReportMismatch("add", eventName, obj, entry, EventDelegate::SignatureOf<A...>());
    }

    template <class... A>
    static void Remove(Table& table, std::string_view eventName, const EventHandler<A...>& handler,
                       const engine::Object* obj) {
        auto it = table.find(eventName);
        if (it == table.end()) return;
        if (!it->second.Remove(handler))
            ReportMismatch("remove", eventName, obj, it->second, EventDelegate::SignatureOf<A...>());
    }

    template <class... A>
    static void Invoke(const EventDelegate* entry, const A&... args) {
        if (!entry) return;
        // A copy: handlers may change or clear the tables while they run.
        EventDelegate due = *entry;
        due.Invoke(args...);
    }

    static EventDelegate& Entry(Table& table, std::string_view eventName);
    static const EventDelegate* Find(const Table& table, std::string_view eventName);
    static void ReportMismatch(std::string_view action, std::string_view eventName, const engine::Object* obj,
                               const EventDelegate& entry, std::type_index handlerSignature);

    static std::unordered_map<long, Table> s_EventTable;
    static Table s_GlobalEventTable;
};

}  // namespace Classes::Core
