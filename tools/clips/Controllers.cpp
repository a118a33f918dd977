#include "tools/clips/Controllers.h"

#include <string>
#include <vector>

namespace tipsy::clips {
namespace {

using engine::Json;

// Below this the character counts as standing: the game writes exactly 0 when he stops.
constexpr double kMoving = 0.01;
constexpr int kDances = 2;  // "Dance" and "Dance2"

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
// A state behaviour by its registered class name, with its fields.
Json Behaviour(const char* type, Json fields) {
    fields["type"] = type;
    return fields;
}
// The variant walk: its remote speed key's number, and the walk triggers it may hand over to.
Json WalkBehaviour(int index, std::vector<std::string> handOver) {
    return Behaviour("PlayerWalkAnimatorState", {{"Index", index},
                                                 {"Speed", 1},
                                                 {"LoopsMin", 1},
                                                 {"LoopsMax", 3},
                                                 {"LoopCheckNormalizedTime", 0.8},
                                                 {"FinishTriggers", handOver}});
}
// Draws the dance that the finish will play, each time a state that can lead to it starts.
Json DanceChooser() {
    return Behaviour("AnimationSelectorState",
                     {{"ParameterName", "DanceVariant"}, {"MinIndex", 1}, {"MaxIndex", kDances + 1}});
}
// A sound each time the state is entered: a footstep as a walk starts, the dance riff, the stumble.
Json SoundOnEnter(const char* clip, double volume) {
    return Behaviour("PlaySoundOnAnimatorStateEnter",
                     {{"Sound", {{"Clip", std::string("sounds/") + clip + ".wav"}, {"Volume", volume}}}});
}
Json WithBehaviours(Json state, Json behaviours) {
    state["behaviours"] = std::move(behaviours);
    return state;
}

Json AfterExit(const char* from, const char* to, double exitTime, Json conditions, double duration) {
    Json t = Transition(from, to, std::move(conditions), duration);
    t["exitTime"] = exitTime;
    return t;
}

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
        Param("DanceVariant", "Int", 1),
    };
    c["defaultState"] = "Idle";
    c["states"] = {
        WithBehaviours(State("Idle", "idle"), {DanceChooser()}),
        WithBehaviours(State("Walk1", "walk-sway", "WalkAnimationSpeed"),
                       {WalkBehaviour(1, {"WalkTrigger2", "WalkTrigger3"}), SoundOnEnter("footstep-1", 0.5), DanceChooser()}),
        WithBehaviours(State("Walk2", "walk-stagger", "WalkAnimationSpeed"),
                       {WalkBehaviour(2, {"WalkTrigger1", "WalkTrigger3"}), SoundOnEnter("footstep-2", 0.5), DanceChooser()}),
        WithBehaviours(State("Walk3", "walk-wobble", "WalkAnimationSpeed"),
                       {WalkBehaviour(3, {"WalkTrigger1", "WalkTrigger2"}), SoundOnEnter("footstep-1", 0.5), DanceChooser()}),
        // The one sober walk has no other to hand over to; its number 0 names its remote speed.
        WithBehaviours(State("WalkSober", "walk-sober", "WalkAnimationSpeed"),
                       {WalkBehaviour(0, {}), SoundOnEnter("footstep-2", 0.5), DanceChooser()}),
        WithBehaviours(State("Dance", "dance"), {SoundOnEnter("dance", 0.8)}),
        WithBehaviours(State("Dance2", "dance-twist"), {SoundOnEnter("dance", 0.8)}),
        WithBehaviours(State("Stumble", "stumble"), {SoundOnEnter("stumble", 0.9)}),
        State("Fall", "fall"),
    };
    Json t = Json::array();
    // Any-state transitions are tried first, in this order: the finish dance wins over everything, the one
    // drawn when the last walk or idle started.
    for (int dance = 1; dance <= kDances; ++dance) {
        Json d = FromAny(dance == 1 ? "Dance" : "Dance2", "Dance", 0.25, false);
        d["conditions"].push_back({{"parameter", "DanceVariant"}, {"mode", "Equals"}, {"threshold", dance}});
        t.push_back(d);
    }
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
    // The character base writes "Speed" every frame and the level may fire "Idle"; an NPC stands in one of
    // its idles (the one its AnimationName plays) and greets the player with "Wave" or "Turn" when he comes
    // onto its chunk.
    c["parameters"] = {Param("Speed", "Float", 0),  Param("Idle", "Trigger"), Param("Dance", "Trigger"),
                       Param("Stumble", "Trigger"), Param("Wave", "Trigger"), Param("Turn", "Trigger")};
    c["defaultState"] = "Idle";
    c["states"] = {State("Idle", "idle"),
                   State("IdleLookAround", "npc-idle-look"),
                   State("IdleHandsOnHips", "npc-idle-hips"),
                   State("Wave", "npc-wave"),
                   State("Turn", "npc-turn"),
                   State("Dance", "dance"),
                   State("Stumble", "stumble")};
    c["transitions"] = {
        FromAny("Dance", "Dance", 0.25, false),
        FromAny("Stumble", "Stumble", 0.1, false),
        FromAny("Idle", "Idle", 0.25, false),
        FromAny("Wave", "Wave", 0.25, false),
        FromAny("Turn", "Turn", 0.3, false),
        // A greeting ends in the plain idle.
        AfterExit("Wave", "Idle", 0.9, Json::array(), 0.3),
        AfterExit("Turn", "Idle", 0.9, Json::array(), 0.3),
        AfterExit("Stumble", "Idle", 0.9, Json::array(), 0.2),
    };
    return c;
}

}  // namespace tipsy::clips
