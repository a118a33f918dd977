#include "tools/clips/Controllers.h"

#include <string>

namespace tipsy::clips {
namespace {

using engine::Json;

Json Param(const char* name, const char* type) {
    return {{"name", name}, {"type", type}};
}
Json Param(const char* name, const char* type, Json value) {
    return {{"name", name}, {"type", type}, {"default", std::move(value)}};
}
Json State(const char* name, const std::string& clip, const char* speedParameter = nullptr) {
    Json s = {{"name", name}, {"clip", "animations/" + clip + ".json"}};
    if (speedParameter) s["speedParameter"] = speedParameter;
    return s;
}
Json Trigger(const char* name) {
    return {{"parameter", name}};
}
Json IfBool(const char* name, bool value) {
    return {{"parameter", name}, {"mode", value ? "If" : "IfNot"}};
}
Json Compare(const char* name, const char* mode, double threshold) {
    return {{"parameter", name}, {"mode", mode}, {"threshold", threshold}};
}
Json Transition(const char* from, const char* to, Json conditions, double duration) {
    return {{"from", from}, {"to", to}, {"conditions", std::move(conditions)}, {"duration", duration}};
}
// From any state on a trigger; a trigger for the state already playing waits unless the state may restart.
Json FromAny(const char* to, const char* trigger, double duration, bool toSelf) {
    Json t = Transition("AnyState", to, Json::array({Trigger(trigger)}), duration);
    t["canTransitionToSelf"] = toSelf;
    return t;
}
Json AfterExit(const char* from, const char* to, double exitTime, Json conditions, double duration) {
    Json t = Transition(from, to, std::move(conditions), duration);
    t["exitTime"] = exitTime;
    return t;
}

// Below this the character counts as standing: the game writes exactly 0 when he stops.
constexpr double kMoving = 0.01;

}  // namespace

Json PlayerController() {
    Json c;
    c["parameters"] = {
        Param("Speed", "Float", 0),
        Param("Idle", "Trigger"),
        Param("WalkTrigger1", "Trigger"),
        Param("WalkTrigger2", "Trigger"),
        Param("WalkTrigger3", "Trigger"),
        Param("WalkTriggerSober", "Trigger"),
        Param("WalkAnimationSpeed", "Float", 1),
        Param("Dance", "Trigger"),
        Param("IsSober", "Bool", false),
        Param("Stumble", "Trigger"),
        Param("Fall", "Trigger"),
    };
    c["defaultState"] = "Idle";
    c["states"] = {
        State("Idle", "idle"),
        State("Walk1", "walk-sway", "WalkAnimationSpeed"),
        State("Walk2", "walk-stagger", "WalkAnimationSpeed"),
        State("Walk3", "walk-wobble", "WalkAnimationSpeed"),
        State("WalkSober", "walk-sober", "WalkAnimationSpeed"),
        State("Dance", "dance"),
        State("Stumble", "stumble"),
        State("Fall", "fall"),
    };
    Json t = Json::array();
    // Any-state transitions are tried first, in this order: the finish dance wins over everything.
    t.push_back(FromAny("Dance", "Dance", 0.25, false));
    t.push_back(FromAny("Fall", "Fall", 0.15, false));
    t.push_back(FromAny("Stumble", "Stumble", 0.1, false));
    // "Idle" may restart Idle, so a placement while standing uses the trigger up instead of leaving it to
    // cut the next walk short.
    t.push_back(FromAny("Idle", "Idle", 0.25, true));
    t.push_back(FromAny("WalkSober", "WalkTriggerSober", 0.2, false));
    // The walk variants hand over to each other through these too.
    t.push_back(FromAny("Walk1", "WalkTrigger1", 0.3, false));
    t.push_back(FromAny("Walk2", "WalkTrigger2", 0.3, false));
    t.push_back(FromAny("Walk3", "WalkTrigger3", 0.3, false));
    t.push_back(Transition("Idle", "Walk1", {Compare("Speed", "Greater", kMoving)}, 0.25));
    for (const char* walk : {"Walk1", "Walk2", "Walk3"}) {
        t.push_back(Transition(walk, "Idle", {Compare("Speed", "Less", kMoving)}, 0.25));
        t.push_back(Transition(walk, "WalkSober", {IfBool("IsSober", true)}, 0.3));
    }
    t.push_back(Transition("WalkSober", "Idle", {Compare("Speed", "Less", kMoving)}, 0.25));
    t.push_back(Transition("WalkSober", "Walk1", {IfBool("IsSober", false)}, 0.3));
    t.push_back(AfterExit("Stumble", "Walk1", 0.9, {Compare("Speed", "Greater", kMoving)}, 0.2));
    t.push_back(AfterExit("Stumble", "Idle", 0.9, {Compare("Speed", "Less", kMoving)}, 0.2));
    c["transitions"] = t;
    return c;
}

Json NpcController() {
    Json c;
    // The character base writes "Speed" every frame and the level may fire "Idle"; NPCs only stand.
    c["parameters"] = {Param("Speed", "Float", 0), Param("Idle", "Trigger"), Param("Dance", "Trigger"),
                       Param("Stumble", "Trigger")};
    c["defaultState"] = "Idle";
    c["states"] = {State("Idle", "idle"), State("Dance", "dance"), State("Stumble", "stumble")};
    c["transitions"] = {
        FromAny("Dance", "Dance", 0.25, false),
        FromAny("Stumble", "Stumble", 0.1, false),
        FromAny("Idle", "Idle", 0.25, false),
        AfterExit("Stumble", "Idle", 0.9, Json::array(), 0.2),
    };
    return c;
}

}  // namespace tipsy::clips
