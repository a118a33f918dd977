/*
 * Holds the two static handler tables and the parts of the messenger that need no templates:
 * lookup, entry creation, clearing and mismatch reports. Listeners and broadcasts from the header
 * go through Entry and Find, so only adding a handler creates an entry. The component's lifecycle
 * methods do no more than call ClearTable, which leaves global listeners registered.
 */
#include "framework/flow/GameMessenger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/flow/GameScheduler.h"

namespace Classes::Core {

std::unordered_map<long, GameMessenger::Table> GameMessenger::s_EventTable;
GameMessenger::Table GameMessenger::s_GlobalEventTable;

EventDelegate GameMessenger::GetDelegate(std::string_view eventName) {
    const EventDelegate* entry = Find(s_GlobalEventTable, eventName);
    return entry ? *entry : EventDelegate();
}

EventDelegate GameMessenger::GetDelegate(const engine::Object& obj, std::string_view eventName) {
    // Uses find because operator[] would leave an empty table behind for each object that is
    // merely asked about.
    auto table = s_EventTable.find(obj.GetInstanceID());
    if (table == s_EventTable.end()) return EventDelegate();
    const EventDelegate* entry = Find(table->second, eventName);
    return entry ? *entry : EventDelegate();
}

EventHandler<> GameMessenger::AddEventListenerWithDelay(std::string_view eventName,
                                                        std::function<void()> handler, float actionDelay) {
    // Each broadcast schedules its own run: with a delay of 2, broadcasts at 10 s and 11 s run the
    // handler at about 12 s and 13 s.
    EventHandler<> wrapper = [handler = std::move(handler), actionDelay] {
        GameScheduler::Schedule(actionDelay, handler);
    };
    return AddEventListener(eventName, wrapper);
}

void GameMessenger::ClearTable() {
    // Clearing comes before the broadcast, so object-scoped handlers that its listeners add are
    // kept.
    s_EventTable.clear();
    Broadcast(EventHandlerClearEN);
}

void GameMessenger::Awake() {
    ClearTable();
}

void GameMessenger::OnDisable() {
    // Only a disabled component clears: an object that is deactivated (or on its way out, which the engine
    // reports as inactive) keeps the tables; destruction clears in OnDestroy.
    if (gameObject() && gameObject()->activeInHierarchy()) ClearTable();
}

void GameMessenger::OnDestroy() {
    ClearTable();
}

EventDelegate& GameMessenger::Entry(Table& table, std::string_view eventName) {
    auto it = table.find(eventName);
    // The lookup works on the string_view itself; a std::string is built only for a new entry.
    // Later insertions into the map leave the returned reference valid.
    if (it == table.end()) it = table.emplace(std::string(eventName), EventDelegate()).first;
    return it->second;
}

const EventDelegate* GameMessenger::Find(const Table& table, std::string_view eventName) {
    auto it = table.find(eventName);
    return it == table.end() ? nullptr : &it->second;
}

void GameMessenger::ReportMismatch(std::string_view action, std::string_view eventName,
                                   const engine::Object* obj, const EventDelegate& entry,
                                   std::type_index handlerSignature) {
    std::string where = "\"" + std::string(eventName) + "\"";
    if (obj) where += " of " + obj->name();
    engine::Log::Error("GameMessenger: cannot " + std::string(action) + " a handler of " +
                       EventDelegate::SignatureName(handlerSignature) + " on event " + where +
                       ", which holds handlers of " + entry.SignatureName());
}

}  // namespace Classes::Core

TIPSY_COMPONENT(Classes::Core::GameMessenger);
