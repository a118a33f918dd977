// An animator controller asset (JSON): parameters with defaults, states playing clips, the default state and
// the transitions between states (or from any state) with their conditions, exit times and cross-fades.
// Shared and read-only at run time; every Animator keeps its own parameter values, times and behaviours.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/core/Asset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
// If / IfNot: a trigger is set, a bool is true / false. Greater / Less: floats and ints. Equals / NotEqual:
// ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
    std::string Name;
    int NameHash = 0;
    AnimatorControllerParameterType Type = AnimatorControllerParameterType::Float;
    float DefaultFloat = 0;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

struct AnimatorCondition {
    int Parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0;
};

struct AnimatorStateTransition {
    static constexpr int AnyState = -1;
    int From = AnyState;  // state index, or AnyState
    int To = 0;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1;            // normalized time of the source state; below 1 it is met once per loop
    float Duration = 0.25f;        // cross-fade length: seconds, or a fraction of the source state's length
    bool HasFixedDuration = true;  // Duration is in seconds
    float Offset = 0;              // normalized start time in the destination state
    bool CanTransitionToSelf = true;  // AnyState transitions only
};

struct StateBehaviourPrototype {
    const StateMachineBehaviourType* Type = nullptr;
    std::shared_ptr<StateMachineBehaviour> Prototype;  // its fields as the file sets them
};

struct AnimatorState {
    std::string Name;
    int NameHash = 0;
    AssetRef<AnimationClip> Clip;  // may be empty: the state then poses nothing and lasts one second
    float Speed = 1;
    int SpeedParameter = -1;  // float parameter multiplying Speed, or -1
    std::vector<StateBehaviourPrototype> Behaviours;
    std::vector<int> Transitions;  // indices into the controller's transitions, in file order
    std::vector<int> TrackBones;   // per track of the clip: index into the controller's bone names

    float Length() const { return Clip ? Clip->Length : 1.0f; }
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorControllerParameter> Parameters;
    std::vector<AnimatorState> States;
    std::vector<AnimatorStateTransition> Transitions;
    std::vector<int> AnyStateTransitions;  // indices into Transitions, in file order
    int DefaultState = 0;
    // Every bone any clip of the controller keys, and which channels of it are keyed by some clip:
    // the animator writes those channels every update (the rest pose where the playing clip does not key
    // one).
    std::vector<std::string> BoneNames;
    struct BoneChannels {
        bool Position = false, Rotation = false, Scale = false;
    };
    std::vector<BoneChannels> Channels;

    // The id that Animator calls take instead of a name: a 32-bit FNV-1a hash of the text.
    static int StringToHash(std::string_view name);

    static std::shared_ptr<AnimatorController> Load(const std::string& path);
    // Builds a controller from JSON; `file` names it in error lines. Null when any error was found.
    static std::shared_ptr<AnimatorController> FromJson(const Json& json, const std::string& file,
                                                        std::vector<std::string>& errors);

    // Index of the parameter or state with that name hash, or -1. Controllers hold a handful of each, so a
    // scan over the hashes is as quick as a map.
    int FindParameter(int nameHash) const;
    int FindState(int nameHash) const;
};

}  // namespace engine
