// The animation state machine component: plays an AnimatorController on the bones (found by name) under its
// object, holds the parameter values, states, cross-fades and state behaviours of that controller, and turns
// the clips' root velocity and root curves into root motion of its object. Updated by the scene's
// AnimatorSystem.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AnimatorMoveReceiver;
class AnimatorSystem;

enum class AnimatorUpdateMode {
    Normal,          // every frame, with the scaled frame time
    AnimatePhysics,  // every fixed step, before the physics step
    UnscaledTime,    // every frame, with the unscaled frame time (plays on while the game is paused)
};

// A snapshot of one playing state.
struct AnimatorStateInfo {
    int NameHash = 0;
    std::string_view
        Name;  // points into the controller, which outlives the snapshot while the animator keeps it
    // Loops played plus the fraction of the current one: 2.25 after two and a quarter loops. A one-shot clip
    // keeps counting past 1 while it holds its last pose.
    float NormalizedTime = 0;
    float Length = 0;           // seconds of the state's clip at speed 1
    float Speed = 1;            // the state's own speed
    float SpeedMultiplier = 1;  // the value of the state's speed parameter, 1 without one
    bool Loop = false;

    bool IsName(std::string_view name) const { return NameHash == AnimatorController::StringToHash(name); }
};

class Animator : public Behaviour {
public:
    // Play(state) without a time: a state already playing goes on, another one starts from its beginning.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    AssetRef<AnimatorController> Controller;
    // The clips' root motion moves this object only while set; deltaPosition is computed either way.
    bool ApplyRootMotion = false;
    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;
    float Speed = 1;  // playback speed, multiplying every state's own speed

    static void Describe(FieldTable<Animator>& t);
    static int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

    ~Animator() override;

    // ---- parameters, by name or by StringToHash id; an unknown name or a wrong type warns once ----
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    float GetFloat(int id) const { return GetFloat(id, {}); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
    void SetInteger(int id, int value) { SetInteger(id, value, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
    int GetInteger(int id) const { return GetInteger(id, {}); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    // Also reads whether a trigger is set.
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    bool GetBool(int id) const { return GetBool(id, {}); }
    // A trigger stays set until a transition that tests it fires, or until ResetTrigger.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), true, name); }
    void SetTrigger(int id) { SetTrigger(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetTrigger(StringToHash(name), false, name); }
    void ResetTrigger(int id) { SetTrigger(id, false, {}); }
    bool HasParameter(std::string_view name) const;

    // ---- states ----
    // Switches to the state at once, ending any cross-fade (the left states' behaviours exit now, the new
    // one's enter on the next update). Called from a state behaviour, it takes effect at the end of that
    // update. An unknown state is a warning and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = KeepTime);
    void Play(int stateNameHash, float normalizedTime = KeepTime);
    bool HasState(std::string_view stateName) const;
    // During a cross-fade: the state being left. Layer 0 is the only layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;
    // During a cross-fade: the state being entered; otherwise an empty record (NameHash 0).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex = 0) const;
    bool IsInTransition(int layerIndex = 0) const;

    // ---- root motion of the last update ----
    Vector3 deltaPosition() const { return lastDeltaPosition; }  // world units, world space
    Quaternion deltaRotation() const { return lastDeltaRotation; }
    // deltaPosition over the last update's time; zero after an update of no time.
    Vector3 velocity() const;
    // Moves and turns the object by deltaPosition and deltaRotation (for AnimatorMoveReceiver components).
    void ApplyBuiltinRootMotion();

    // ---- driving ----
    // One update of deltaSeconds (already scaled as the update mode wants); the system calls it, tests and
    // tools may too.
    void Advance(float deltaSeconds);
    // Finds the bones again (after the object's hierarchy was rebuilt or its model swapped).
    void Rebind();
    const AnimatorController* controller() const { return bound.get(); }

    // The first behaviour of that class among all states of this animator.
    template <class T>
    T* GetBehaviour() const {
        const_cast<Animator*>(this)->EnsureBound();
        for (auto& list : behaviours)
            for (auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Playback {
        int State = -1;
        double Time = 0;       // seconds of clip time played since the start of the state
        double PrevTime = 0;   // Time before the last advance
        bool Entered = false;  // OnStateEnter has run
        bool Fresh = true;     // no transition check yet: an exit time at the very start counts
    };
    struct BonePose {
        Vector3 Position;
        Quaternion Rotation;
        Vector3 Scale = Vector3::one();
    };
    struct ParameterValue {
        float Float = 0;
        int Int = 0;
        bool Bool = false;
    };
    struct PlayRequest {
        int State = -1;
        float NormalizedTime = KeepTime;
    };

    bool EnsureBound();
    void Bind();
    void BindBones();
    std::string Who() const;
    void Warn(int key, const std::string& text) const;
    ParameterValue* Parameter(int id, std::string_view name, AnimatorControllerParameterType type,
                              bool read) const;
    void SetFloat(int id, float value, std::string_view name);
    float GetFloat(int id, std::string_view name) const;
    void SetInteger(int id, int value, std::string_view name);
    int GetInteger(int id, std::string_view name) const;
    void SetBool(int id, bool value, std::string_view name);
    bool GetBool(int id, std::string_view name) const;
    void SetTrigger(int id, bool value, std::string_view name);
    void PlayState(int state, float normalizedTime);

    const AnimatorState& StateOf(const Playback& p) const {
        return bound->States[static_cast<size_t>(p.State)];
    }
    float EffectiveSpeed(const Playback& p) const;
    AnimatorStateInfo InfoOf(const Playback& p) const;
    void Enter(Playback& p);
    void Exit(Playback& p);
    void UpdateBehaviours(Playback& p);
    // Moves the playback's time on; adds the clip's root motion over the played part to the outputs.
    void AdvancePlayback(Playback& p, float dt, Vector3& motion, Vector3& turn);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool ExitTimeReached(const AnimatorStateTransition& t, const Playback& p) const;
    int FindTransition();
    void StartTransition(int transition);
    void FinishTransition();
    void EvaluatePose(const Playback& p, std::vector<BonePose>& pose) const;
    void WritePose();
    void DeliverRootMotion(Vector3 localMotion, Vector3 turnDegrees);
    void FindReceivers();

    std::shared_ptr<AnimatorController> bound;
    std::vector<ParameterValue> parameters;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
    Playback current, next;
    bool inTransition = false;
    float transitionDuration = 0;  // seconds
    float transitionElapsed = 0;

    std::vector<Ref<Transform>> bones;  // per controller bone name; empty where none was found
    std::vector<bool> boneFound;
    std::vector<BonePose> rest, pose, blendPose;
    bool bonesDirty = true;
    bool warnedBones = false;

    Vector3 lastDeltaPosition;
    Quaternion lastDeltaRotation;
    float lastDeltaTime = 0;
    // The object's root-motion receivers, found again when its components change.
    std::vector<std::pair<Component*, AnimatorMoveReceiver*>> moveReceivers;
    unsigned long receiversVersion = ~0ul;

    bool updating = false;
    PlayRequest pendingPlay;
    mutable std::unordered_set<int> warned;
    std::shared_ptr<AnimatorSystem> system;
};

}  // namespace engine
