/*
 * Plays a controller's states on the named bones below its object. Advance is the centre: it binds
 * if needed, moves the playing state (and the one fading in) along in time, picks a transition,
 * runs the state behaviours, writes the blended pose and hands out root motion. Parameters,
 * behaviours and bones sit in arrays indexed like the controller's own lists, so they are rebuilt
 * when the controller changes. Public calls bind lazily and may come before the first update.
 * While an update runs, rebinding and state switches wait, because callbacks run in the middle of
 * it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/AnimatorMoveReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

TIPSY_ENUM_NAMES(engine::AnimatorUpdateMode, {engine::AnimatorUpdateMode::Normal, "Normal"},
                 {engine::AnimatorUpdateMode::AnimatePhysics, "AnimatePhysics"},
                 {engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"});

namespace engine {
namespace {

using ParamType = AnimatorControllerParameterType;

const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "Float";
        case ParamType::Int:
            return "Int";
        case ParamType::Bool:
            return "Bool";
        case ParamType::Trigger:
            return "Trigger";
    }
    return "";
}

// Walks depth first and leaves out the object it starts from. A bone deep under the first child
// therefore beats one of the same name that is itself the second child. The keys are views of
// names, not copies, so the map is for short use only.
void CollectBones(Transform* t, std::unordered_map<std::string_view, Transform*>& out) {
    for (Transform* child : t->Children()) {
        out.emplace(child->gameObject()->name(), child);  // the first of equal names wins, as in a search
        CollectBones(child, out);
    }
}

}  // namespace

void Animator::Describe(FieldTable<Animator>& t) {
    t.Field("Controller", &Animator::Controller);  // a controller file in content/
    t.Field("ApplyRootMotion", &Animator::ApplyRootMotion);
    t.Field("UpdateMode", &Animator::UpdateMode);
    t.Field("Speed", &Animator::Speed);  // playback speed, 1 = as authored
}

Animator::~Animator() {
    // OnDestroy resets system, so this acts only when that did not run.
    if (system) system->Remove(this);
}

void Animator::OnEnable() {
    if (Scene* s = gameObject()->scene()) {
        // Without a scene there is no registration, and time then moves only when something calls
        // Advance directly.
        system = AnimatorSystem::For(*s);
        system->Add(this);
    }
}

void Animator::OnDisable() {
    // The system pointer is kept here, so OnDestroy may call Remove again for an animator that is
    // already out. The playback itself is untouched and goes on from the same time when enabled
    // again; only the last deltas are cleared, so velocity() reads zero meanwhile.
    if (system) system->Remove(this);
    lastDeltaPosition = Vector3::zero();
    lastDeltaRotation = Quaternion::identity();
    lastDeltaTime = 0;
}

void Animator::OnDestroy() {
    if (system) system->Remove(this);
    system.reset();
}

std::string Animator::Who() const {
    return "Animator on \"" + gameObject()->name() + "\"";
}

// The key decides what counts as the same warning: 0 for a missing controller, else the parameter
// id. An unknown id and a wrong type share that id, so only the first of them is logged.
void Animator::Warn(int key, const std::string& text) const {
    if (warned.insert(key).second) Log::Warning(text);
}

// ---- binding ----

bool Animator::EnsureBound() {
    // Never while the update walks the state's behaviours: a rebind would destroy them mid-call.
    if (!updating) {
        if (Controller.Target != bound)
            Bind();
        else if (bound && bonesDirty)
            BindBones();
    }
    // During an update this still answers for the old controller; a new one assigned by a callback
    // is bound on the next call after the update.
    return bound != nullptr;
}

// Starts over for the assigned controller: playbacks, a waiting Play and parameter values are
// dropped, and the old behaviours are destroyed without an OnStateExit. With no controller
// everything is left empty, which is the state EnsureBound reports as false.
void Animator::Bind() {
    bound = Controller.Target;
    current = {};
    next = {};
    inTransition = false;
    pendingPlay = {};
    parameters.clear();
    behaviours.clear();
    if (!bound) {
        bones.clear();
        boneFound.clear();
        return;
    }
    // Same order as bound->Parameters, since Parameter, ConditionsHold and EffectiveSpeed use one
    // index for both lists.
    for (auto& p : bound->Parameters) parameters.push_back({p.DefaultFloat, p.DefaultInt, p.DefaultBool});
    behaviours.resize(bound->States.size());
    // Each animator gets clones, so behaviours that keep data do not share it through a common
    // controller.
    for (size_t s = 0; s < bound->States.size(); ++s)
        for (auto& proto : bound->States[s].Behaviours)
            behaviours[s].push_back(proto.Type->Clone(*proto.Prototype));
    // Only the state is chosen here. Its OnStateEnter waits for the next Advance, as binding can
    // be set off by a mere getter.
    current.State = bound->DefaultState;
    bones.clear();
    BindBones();
}

void Animator::Rebind() {
    // If this is called from a callback during an update, EnsureBound does nothing yet, but the
    // flag stays set and the next Advance finds the bones.
    bonesDirty = true;
    EnsureBound();
}

void Animator::BindBones() {
    // Cleared even if some names turn out to be missing, so a missing bone does not cause a new
    // search on every update.
    bonesDirty = false;
    if (!bound) return;
    std::unordered_map<std::string_view, Transform*> byName;
    CollectBones(transform(), byName);
    // A bone that was bound before keeps its rest pose: by now it holds an animated one.
    std::unordered_map<const Transform*, BonePose> knownRest;
    for (size_t i = 0; i < bones.size() && i < rest.size(); ++i)
        if (Transform* t = bones[i].get()) knownRest[t] = rest[i];

    // All these arrays share the index of bound->BoneNames, which TrackBones and Channels use as
    // well. A missing bone keeps its slot and is marked in boneFound, so the indices of the others
    // do not shift.
    const size_t n = bound->BoneNames.size();
    bones.assign(n, nullptr);
    boneFound.assign(n, false);
    rest.assign(n, {});
    pose.assign(n, {});
    blendPose.assign(n, {});
    std::string missing;
    for (size_t i = 0; i < n; ++i) {
        auto it = byName.find(bound->BoneNames[i]);
        if (it == byName.end()) {
            missing += (missing.empty() ? "\"" : ", \"") + bound->BoneNames[i] + "\"";
            continue;
        }
        Transform* t = it->second;
        bones[i] = t;
        boneFound[i] = true;
        auto known = knownRest.find(t);
        rest[i] = known != knownRest.end()
                      ? known->second
                      : BonePose{t->localPosition(), t->localRotation(), t->localScale()};
    }
    if (!missing.empty() && !warnedBones) {
        warnedBones = true;
        Log::Warning(Who() + ": no bone named " + missing +
                     " under it; the curves of those bones are skipped");
    }
}

// ---- parameters ----

Animator::ParameterValue* Animator::Parameter(int id, std::string_view name, ParamType type,
                                              bool read) const {
    // Binding from const getters is what the cast is for. The returned pointer leads into the
    // parameters vector and is good only until the next Bind, so callers use it at once.
    auto* self = const_cast<Animator*>(this);
    if (!self->EnsureBound()) {
        Warn(0, Who() + " has no controller; its parameters and states are ignored");
        return nullptr;
    }
    std::string label = name.empty() ? "with id " + std::to_string(id) : "\"" + std::string(name) + "\"";
    int i = bound->FindParameter(id);
    if (i < 0) {
        Warn(id, Who() + ": no parameter " + label);
        return nullptr;
    }
    const auto& p = bound->Parameters[static_cast<size_t>(i)];
    // The one mismatch let through is reading a trigger as a bool. SetBool passes read as false
    // and so cannot set a trigger.
    if (p.Type != type && !(read && type == ParamType::Bool && p.Type == ParamType::Trigger)) {
        Warn(id,
             Who() + ": parameter \"" + p.Name + "\" is a " + TypeName(p.Type) + ", not a " + TypeName(type));
        return nullptr;
    }
    return &self->parameters[static_cast<size_t>(i)];
}

void Animator::SetFloat(int id, float value, std::string_view name) {
    if (auto* p = Parameter(id, name, ParamType::Float, false)) p->Float = value;
}
float Animator::GetFloat(int id, std::string_view name) const {
    auto* p = Parameter(id, name, ParamType::Float, true);
    return p ? p->Float : 0.0f;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
    if (auto* p = Parameter(id, name, ParamType::Int, false)) p->Int = value;
}
int Animator::GetInteger(int id, std::string_view name) const {
    auto* p = Parameter(id, name, ParamType::Int, true);
    return p ? p->Int : 0;
}
void Animator::SetBool(int id, bool value, std::string_view name) {
    if (auto* p = Parameter(id, name, ParamType::Bool, false)) p->Bool = value;
}
bool Animator::GetBool(int id, std::string_view name) const {
    auto* p = Parameter(id, name, ParamType::Bool, true);
    return p && p->Bool;
}
void Animator::SetTrigger(int id, bool value, std::string_view name) {
    // Triggers live in the same Bool field as bools; a false value is how ResetTrigger clears one.
    if (auto* p = Parameter(id, name, ParamType::Trigger, false)) p->Bool = value;
}

bool Animator::HasParameter(std::string_view name) const {
    return const_cast<Animator*>(this)->EnsureBound() && bound->FindParameter(StringToHash(name)) >= 0;
}

// ---- states ----

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!EnsureBound()) return Warn(0, Who() + " has no controller; its parameters and states are ignored");
    int s = bound->FindState(StringToHash(stateName));
    // Logged directly and not through Warn, so every failed call shows up.
    if (s < 0) return Log::Warning(Who() + ": no state named \"" + std::string(stateName) + "\" to play");
    PlayState(s, normalizedTime);
}

void Animator::Play(int stateNameHash, float normalizedTime) {
    if (!EnsureBound()) return Warn(0, Who() + " has no controller; its parameters and states are ignored");
    int s = bound->FindState(stateNameHash);
    if (s < 0)
        return Log::Warning(Who() + ": no state with id " + std::to_string(stateNameHash) + " to play");
    PlayState(s, normalizedTime);
}

void Animator::PlayState(int state, float normalizedTime) {
    // A callback is running, so the request is only noted. A later Play in the same update
    // overwrites it, and the last one wins.
    if (updating) {
        pendingPlay = {state, normalizedTime};
        return;
    }
    const bool keep = normalizedTime == KeepTime;
    // Holds only outside a cross-fade. If the state is playing but already fading out, Play ends
    // the fade and starts it from its beginning.
    if (keep && !inTransition && current.State == state) return;
    // Exit skips a playback whose OnStateEnter has not run, so two Play calls between updates give
    // no unmatched OnStateExit.
    Exit(current);
    if (inTransition) Exit(next);
    inTransition = false;
    next = {};
    current = {};
    current.State = state;
    // A normalized time of 0.5 in a state 2 seconds long starts at 1 second.
    current.Time = current.PrevTime =
        (keep ? 0.0 : static_cast<double>(normalizedTime)) * StateOf(current).Length();
}

bool Animator::HasState(std::string_view stateName) const {
    return const_cast<Animator*>(this)->EnsureBound() && bound->FindState(StringToHash(stateName)) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    const_cast<Animator*>(this)->EnsureBound();
    return InfoOf(current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const {
    return inTransition ? InfoOf(next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int) const {
    return inTransition;
}

// The three factors multiply: animator speed 1, state speed 2 and a parameter at 0.5 give 1. A
// negative product plays backwards. A negative SpeedParameter index means the state has none.
float Animator::EffectiveSpeed(const Playback& p) const {
    const AnimatorState& s = StateOf(p);
    float multiplier = s.SpeedParameter >= 0 ? parameters[static_cast<size_t>(s.SpeedParameter)].Float : 1.0f;
    return Speed * s.Speed * multiplier;
}

AnimatorStateInfo Animator::InfoOf(const Playback& p) const {
    AnimatorStateInfo info;
    // Callers may ask before anything is bound; they get the empty record.
    if (!bound || p.State < 0) return info;
    const AnimatorState& s = StateOf(p);
    info.NameHash = s.NameHash;
    info.Name = s.Name;
    info.Length = s.Length();
    // Time is not wrapped, so 4.5 seconds in a 2 second state reads 2.25.
    info.NormalizedTime = static_cast<float>(p.Time / info.Length);
    info.Speed = s.Speed;
    info.SpeedMultiplier =
        s.SpeedParameter >= 0 ? parameters[static_cast<size_t>(s.SpeedParameter)].Float : 1.0f;
    info.Loop = s.Clip && s.Clip->Loop;
    return info;
}

void Animator::Enter(Playback& p) {
    // The Entered flag pairs the callbacks: Advance may call this on every update, yet
    // OnStateEnter runs once until Exit clears the flag. It is set before the callbacks run.
    if (p.Entered || p.State < 0) return;
    p.Entered = true;
    AnimatorStateInfo info = InfoOf(p);
    auto& list = behaviours[static_cast<size_t>(p.State)];
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnStateEnter(*this, info, 0);
}

void Animator::Exit(Playback& p) {
    if (!p.Entered || p.State < 0) return;
    p.Entered = false;
    AnimatorStateInfo info = InfoOf(p);
    auto& list = behaviours[static_cast<size_t>(p.State)];
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnStateExit(*this, info, 0);
}

void Animator::UpdateBehaviours(Playback& p) {
    auto& list = behaviours[static_cast<size_t>(p.State)];
    if (list.empty()) return;
    AnimatorStateInfo info = InfoOf(p);
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnStateUpdate(*this, info, 0);
}

// ---- the update ----

void Animator::Advance(float dt) {
    if (!EnsureBound()) return;
    updating = true;
    lastDeltaTime = dt;
    // Catches a state set by Bind or PlayState, which leave the entering to the next update.
    Enter(current);
    if (inTransition) Enter(next);

    // Root motion is gathered before transitions are looked at, so an update that starts a
    // transition still moves by the state being left.
    Vector3 motion, turn;
    AdvancePlayback(current, dt, motion, turn);
    if (inTransition) {
        Vector3 nextMotion, nextTurn;
        AdvancePlayback(next, dt, nextMotion, nextTurn);
        // The fade follows the animator's Speed but not the speeds of the two states. At Speed 0
        // it stands still, and with a negative Speed it still moves forward.
        transitionElapsed += dt * std::fabs(Speed);
        // With a fade of 0.2 seconds and steps of 0.05, the first step blends a quarter of the new
        // state's motion. On the step that ends the fade the weight is 1.
        float w = std::clamp(transitionElapsed / transitionDuration, 0.0f, 1.0f);
        motion = Vector3::LerpUnclamped(motion, nextMotion, w);
        turn = Vector3::LerpUnclamped(turn, nextTurn, w);
        if (transitionElapsed >= transitionDuration) FinishTransition();
    }
    // A running fade is not interrupted by other transitions; triggers set meanwhile stay set. A
    // fade that ended just above can be followed by a new transition in this same update, but at
    // most one starts per update.
    if (!inTransition) {
        int t = FindTransition();
        if (t >= 0) StartTransition(t);
    }
    UpdateBehaviours(current);
    if (inTransition) UpdateBehaviours(next);
    WritePose();
    DeliverRootMotion(motion, turn);
    updating = false;

    if (pendingPlay.State >= 0) {
        // Taken out and cleared first, or the next update would play it again. The pose written
        // above is still that of the old state; the new one shows from the next Advance.
        PlayRequest r = pendingPlay;
        pendingPlay = {};
        PlayState(r.State, r.NormalizedTime);
    }
}

void Animator::AdvancePlayback(Playback& p, float dt, Vector3& motion, Vector3& turn) {
    // ExitTimeReached needs both ends of the step to see whether an exit point was crossed. The
    // time is left unwrapped, so loops can be counted from it.
    p.PrevTime = p.Time;
    p.Time += static_cast<double>(dt) * EffectiveSpeed(p);
    const AnimatorState& s = StateOf(p);
    if (s.Clip) s.Clip->AddRootMotion(p.PrevTime, p.Time, motion, turn);
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    using Mode = AnimatorConditionMode;
    // All conditions must hold; a transition without any passes here and depends on its exit time
    // alone.
    for (const AnimatorCondition& c : t.Conditions) {
        const ParameterValue& v = parameters[static_cast<size_t>(c.Parameter)];
        const bool isFloat = bound->Parameters[static_cast<size_t>(c.Parameter)].Type == ParamType::Float;
        bool ok = false;
        switch (c.Mode) {
            case Mode::If:
                ok = v.Bool;
                break;
            case Mode::IfNot:
                ok = !v.Bool;
                break;
            case Mode::Greater:
                ok = isFloat ? v.Float > c.Threshold : static_cast<float>(v.Int) > c.Threshold;
                break;
            case Mode::Less:
                ok = isFloat ? v.Float < c.Threshold : static_cast<float>(v.Int) < c.Threshold;
                break;
            case Mode::Equals:
                // The threshold loses its fraction in the cast, so 2.9 compares as 2.
                ok = v.Int == static_cast<int>(c.Threshold);
                break;
            case Mode::NotEqual:
                ok = v.Int != static_cast<int>(c.Threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, const Playback& p) const {
    const double length = StateOf(p).Length();
    const double before = p.PrevTime / length, now = p.Time / length, e = t.ExitTime;
    // From 1 on, the exit time is a single point, passed once: 2.5 means halfway through the third
    // loop. The start of the step is excluded, since the previous step already counted it, except
    // on the first check of a state.
    if (e >= 1) return p.Fresh ? before <= e && e <= now : before < e && e <= now;
    // Below 1 the exit point comes round once per loop: e, e + 1, e + 2, ...
    double k = p.Fresh ? std::ceil(before - e) : std::floor(before - e) + 1;
    // With e = 0.75 and a step from 1.7 to 1.8, k is floor(0.95) + 1 = 1, and 1.75 lies within the
    // step. Starting exactly at 0.75, k is 1 normally but 0 when fresh, so that point counts only
    // on the first check. The max keeps a time before zero from matching points before e.
    return e + std::max(k, 0.0) <= now;
}

int Animator::FindTransition() {
    auto passes = [&](const AnimatorStateTransition& t) {
        return (!t.HasExitTime || ExitTimeReached(t, current)) && ConditionsHold(t);
    };
    int found = -1;
    // Any-state transitions come before the state's own, and within each list the first that
    // passes wins, so the order in the controller is the priority.
    for (int i : bound->AnyStateTransitions) {
        const auto& t = bound->Transitions[static_cast<size_t>(i)];
        if (t.To == current.State && !t.CanTransitionToSelf) continue;
        if (passes(t)) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        for (int i : StateOf(current).Transitions) {
            if (passes(bound->Transitions[static_cast<size_t>(i)])) {
                found = i;
                break;
            }
        }
    }
    // Cleared after the first check whether or not something was found; otherwise an exit point on
    // the edge of two steps would count twice.
    current.Fresh = false;
    return found;
}

void Animator::StartTransition(int index) {
    const AnimatorStateTransition& t = bound->Transitions[static_cast<size_t>(index)];
    // Only the triggers this transition tests are used up, and at its start. One set again during
    // the fade is therefore kept for the next transition.
    for (const AnimatorCondition& c : t.Conditions)
        if (bound->Parameters[static_cast<size_t>(c.Parameter)].Type == ParamType::Trigger)
            parameters[static_cast<size_t>(c.Parameter)].Bool = false;
    Playback dest;
    dest.State = t.To;
    dest.Time = dest.PrevTime =
        static_cast<double>(t.Offset) * bound->States[static_cast<size_t>(t.To)].Length();
    // A duration that is not fixed is a fraction of the state being left: 0.25 of 2 seconds fades
    // for 0.5 seconds.
    const float seconds = t.HasFixedDuration ? t.Duration : t.Duration * StateOf(current).Length();
    // Switches at once. This also keeps transitionDuration above zero during a fade, which the
    // weight divisions in Advance and WritePose rely on.
    if (seconds <= 0) {
        Exit(current);
        current = dest;
        Enter(current);
        return;
    }
    next = dest;
    inTransition = true;
    transitionDuration = seconds;
    transitionElapsed = 0;
    Enter(next);
}

void Animator::FinishTransition() {
    // Exit runs while inTransition is still set, so its callbacks can read the new state through
    // GetNextAnimatorStateInfo. The copy then carries the Entered flag along, and OnStateEnter
    // does not run a second time.
    Exit(current);
    current = next;
    next = {};
    inTransition = false;
}

// ---- pose ----

void Animator::EvaluatePose(const Playback& p, std::vector<BonePose>& out) const {
    // Starting from the rest pose means a channel this clip does not key returns to rest instead
    // of keeping what the last state left there. The output must be as long as rest, which
    // BindBones sees to.
    std::copy(rest.begin(), rest.end(), out.begin());
    const AnimatorState& s = StateOf(p);
    if (!s.Clip) return;
    const float t = s.Clip->ClipTime(p.Time);
    const auto& tracks = s.Clip->Tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const size_t b = static_cast<size_t>(s.TrackBones[i]);
        if (!boneFound[b]) continue;
        const BoneTrack& track = tracks[i];
        if (track.HasPosition) out[b].Position = track.SamplePosition(t);
        if (track.Rotation != BoneTrack::RotationKind::None) out[b].Rotation = track.SampleRotation(t);
        if (track.HasScale) out[b].Scale = track.SampleScale(t);
    }
}

void Animator::WritePose() {
    if (bones.empty()) return;
    EvaluatePose(current, pose);
    if (inTransition) {
        EvaluatePose(next, blendPose);
        // On the update that starts a fade the weight is 0, so the old state's pose is still shown
        // unmixed.
        const float w = std::clamp(transitionElapsed / transitionDuration, 0.0f, 1.0f);
        for (size_t b = 0; b < pose.size(); ++b) {
            pose[b].Position = Vector3::LerpUnclamped(pose[b].Position, blendPose[b].Position, w);
            pose[b].Rotation = Quaternion::Lerp(pose[b].Rotation, blendPose[b].Rotation, w);
            pose[b].Scale = Vector3::LerpUnclamped(pose[b].Scale, blendPose[b].Scale, w);
        }
    }
    for (size_t b = 0; b < bones.size(); ++b) {
        if (!boneFound[b]) continue;
        Transform* t = bones[b].get();
        if (!t) {
            bonesDirty = true;  // destroyed: look again next update
            continue;
        }
        // A channel not flagged for this bone is not written, although the pose holds a rest value
        // for it, so what other code sets there stays.
        const auto& channels = bound->Channels[b];
        if (channels.Position) t->setLocalPosition(pose[b].Position);
        if (channels.Rotation) t->setLocalRotation(pose[b].Rotation);
        if (channels.Scale) t->setLocalScale(pose[b].Scale);
    }
}

// ---- root motion ----

void Animator::DeliverRootMotion(Vector3 localMotion, Vector3 turnDegrees) {
    // The motion is turned into world space by the rotation before this update's turn is applied.
    // The turn itself stays relative to the object.
    lastDeltaPosition = transform()->rotation() * localMotion;
    lastDeltaRotation =
        turnDegrees == Vector3::zero() ? Quaternion::identity() : Quaternion::Euler(turnDegrees);
    bool handled = false;
    // By index: a receiver may add components, which are looked at again from the next update.
    const GameObject* go = gameObject();
    // The dynamic casts over all components are repeated only when the version number differs from
    // the one last scanned.
    if (go->componentsVersion() != receiversVersion) FindReceivers();
    for (size_t i = 0; i < moveReceivers.size(); ++i) {
        auto [c, receiver] = moveReceivers[i];
        if (!c->isActiveAndEnabled()) continue;
        handled = true;
        receiver->OnAnimatorMove(*this);
    }
    // One active receiver is enough to replace the built-in motion, even with ApplyRootMotion set;
    // it can call ApplyBuiltinRootMotion itself if it wants that too.
    if (!handled && ApplyRootMotion) ApplyBuiltinRootMotion();
}

void Animator::FindReceivers() {
    const GameObject* go = gameObject();
    receiversVersion = go->componentsVersion();
    moveReceivers.clear();
    for (const auto& c : go->Components())
        if (auto* receiver = dynamic_cast<AnimatorMoveReceiver*>(c.get()))
            moveReceivers.emplace_back(c.get(), receiver);
}

void Animator::ApplyBuiltinRootMotion() {
    Transform* t = transform();
    // The setters are skipped when nothing changed, so a clip without root motion does not write
    // the transform. Each call adds the deltas again, so calling it twice in one update moves the
    // object twice as far.
    if (!(lastDeltaPosition == Vector3::zero())) t->setPosition(t->position() + lastDeltaPosition);
    if (!(lastDeltaRotation == Quaternion::identity())) t->setRotation(t->rotation() * lastDeltaRotation);
}

Vector3 Animator::velocity() const {
    // A move of 0.1 units in 0.02 seconds gives 5 units per second. The test avoids dividing by
    // zero before the first update and after OnDisable.
    return lastDeltaTime > 0 ? lastDeltaPosition / lastDeltaTime : Vector3::zero();
}

}  // namespace engine

TIPSY_COMPONENT(engine::Animator);
