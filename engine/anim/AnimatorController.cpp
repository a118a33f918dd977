/*
 * Turns controller JSON into an AnimatorController whose cross-references are all indices. The
 * asset loader and Load lead to FromJson, which runs one ControllerReader over the document,
 * gathers errors in a LoadContext and returns null if there are any. Parameters are read before
 * states and states before transitions, because each later section looks up names in the earlier
 * ones. Only an error-free controller reaches BindBones, which merges the bones of the clips into
 * one table. Names are found by hash, and the reader compares the text as well, so two names
 * sharing a hash are reported, not confused.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <cstdint>

#include "engine/anim/AssetJsonReader.h"
#include "engine/assets/Template.h"

TIPSY_ENUM_NAMES(engine::AnimatorControllerParameterType,
                 {engine::AnimatorControllerParameterType::Float, "Float"},
                 {engine::AnimatorControllerParameterType::Int, "Int"},
                 {engine::AnimatorControllerParameterType::Bool, "Bool"},
                 {engine::AnimatorControllerParameterType::Trigger, "Trigger"});
TIPSY_ENUM_NAMES(engine::AnimatorConditionMode, {engine::AnimatorConditionMode::If, "If"},
                 {engine::AnimatorConditionMode::IfNot, "IfNot"},
                 {engine::AnimatorConditionMode::Greater, "Greater"},
                 {engine::AnimatorConditionMode::Less, "Less"},
                 {engine::AnimatorConditionMode::Equals, "Equals"},
                 {engine::AnimatorConditionMode::NotEqual, "NotEqual"});

namespace engine {
namespace {

using ParamType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Reserved in "from": StateNamed turns it into index -1, and State refuses it as a state name so
// the word has a single meaning.
constexpr const char* kAnyState = "AnyState";

const bool registered = [] {
    // Runs during static initialization, so the loader is registered as a side effect of setting
    // the constant.
    AssetDatabase::RegisterLoader<AnimatorController>(
        [](const std::string& path, AssetDatabase::Errors& errors) {
            Json json;
            if (!ReadJsonFile(AssetDatabase::Resolve(path), path, json, errors))
                return std::shared_ptr<AnimatorController>();
            return AnimatorController::FromJson(json, path, errors);
        });
    return true;
}();

const char* TypeName(ParamType t) {
    return FieldCodec<ParamType>::NameOf(t);
}

// Fills the controller in place and keeps going after most errors, so one load can report several.
// After an error the controller may be half filled; FromJson then discards it. Both references
// must outlive the reader.
class ControllerReader {
public:
    ControllerReader(AnimatorController& c, LoadContext& x) : controller(c), ctx(x) {}

    void Read(const Json& json) {
        AssetJsonReader r(json, ctx, {"parameters", "states", "defaultState", "transitions"}, "controller");
        if (!r.IsObject()) return;
        if (const Json* p = r.Get("parameters"))
            ForEach(*p, "parameters", [&](const Json& j) { Parameter(j); });
        const Json* states = r.Get("states");
        if (!states) {
            ctx.Error("missing \"states\" in controller");
        } else if (states->is_array() && states->empty()) {
            // An empty list is rejected because DefaultState is an index, initially 0, and needs a
            // state to point at. A value that is not a list goes to ForEach, which reports it.
            PathScope p(ctx, "states");
            ctx.Error("a controller needs at least one state");
        } else {
            ForEach(*states, "states", [&](const Json& j) { State(j); });
        }
        // Resolved after the states, since it is stored as an index. Without the key DefaultState
        // stays 0, the first state in the file.
        std::string defaultName;
        if (r.Read("defaultState", defaultName)) {
            int s = controller.FindState(AnimatorController::StringToHash(defaultName));
            PathScope p(ctx, "defaultState");
            if (s < 0 || controller.States[static_cast<size_t>(s)].Name != defaultName)
                ctx.Error(NoState(defaultName));
            else
                controller.DefaultState = s;
        }
        if (const Json* t = r.Get("transitions"))
            ForEach(*t, "transitions", [&](const Json& j) { Transition(j); });
    }

private:
    template <class F>
    void ForEach(const Json& list, const char* key, F&& each) {
        // The two scopes nest the key and the zero-based index around the callback, so an error in
        // the third state is reported under "states", then 2. Each scope ends with its block.
        PathScope p(ctx, key);
        if (!list.is_array()) return ctx.Expected("a list", list);
        for (size_t i = 0; i < list.size(); ++i) {
            PathScope pi(ctx, i);
            each(list[i]);
        }
    }

    // Lists the states accepted so far. Callers use it after the whole states section has been
    // read, so a state missing from the list was either not in the file or rejected.
    std::string NoState(const std::string& name) const {
        std::string known;
        for (auto& s : controller.States) known += (known.empty() ? "" : ", ") + s.Name;
        return "no state named \"" + name + "\"; states: " + known;
    }

    // The index of a named parameter, or -1 with an error.
    int ParameterNamed(const std::string& name) {
        int i = controller.FindParameter(AnimatorController::StringToHash(name));
        // A hash match alone is not enough: a misspelled name could share the hash of another
        // parameter and silently bind to it.
        if (i >= 0 && controller.Parameters[static_cast<size_t>(i)].Name == name) return i;
        std::string known;
        for (auto& p : controller.Parameters) known += (known.empty() ? "" : ", ") + p.Name;
        ctx.Error("no parameter named \"" + name + "\"; parameters: " + (known.empty() ? "(none)" : known));
        return -1;
    }

    void Parameter(const Json& j) {
        AssetJsonReader r(j, ctx, {"name", "type", "default"}, "parameter");
        if (!r.IsObject()) return;
        AnimatorControllerParameter p;
        // Both are read before either result is tested, so a parameter lacking name and type gets
        // both errors at once.
        bool named = r.Require("name", p.Name);
        bool typed = r.Require("type", p.Type);
        if (!named || !typed) return;
        // The type decides which Default field is filled, so it must already be known. A bad
        // default does not stop the parameter being added, so later conditions naming it still
        // resolve.
        if (const Json* d = r.Get("default")) {
            PathScope pd(ctx, "default");
            switch (p.Type) {
                case ParamType::Float:
                    FieldCodec<float>::Load(p.DefaultFloat, *d, ctx);
                    break;
                case ParamType::Int:
                    FieldCodec<int>::Load(p.DefaultInt, *d, ctx);
                    break;
                case ParamType::Bool:
                    FieldCodec<bool>::Load(p.DefaultBool, *d, ctx);
                    break;
                case ParamType::Trigger:
                    ctx.Error("a trigger has no default (it starts unset)");
                    break;
            }
        }
        if (!Unique(p.Name, "parameter", controller.FindParameter(AnimatorController::StringToHash(p.Name)),
                    [&](int i) { return controller.Parameters[static_cast<size_t>(i)].Name; }))
            return;
        // Conditions and speed parameters store positions in this vector, so entries must not be
        // reordered or removed after this.
        p.NameHash = AnimatorController::StringToHash(p.Name);
        controller.Parameters.push_back(p);
    }

    template <class NameOf>
    bool Unique(const std::string& name, const char* what, int existing, NameOf nameOf) {
        PathScope p(ctx, "name");
        if (name.empty()) {
            ctx.Error(std::string("a ") + what + " needs a name");
            return false;
        }
        if (existing < 0) return true;
        if (nameOf(existing) == name)
            ctx.Error(std::string("a second ") + what + " named \"" + name + "\"");
        else
            ctx.Error("\"" + name + "\" has the same id as \"" + nameOf(existing) + "\"; rename one of them");
        return false;
    }

    void State(const Json& j) {
        AssetJsonReader r(j, ctx, {"name", "clip", "speed", "speedParameter", "behaviours"}, "state");
        if (!r.IsObject()) return;
        AnimatorState s;
        if (!r.Require("name", s.Name)) return;
        if (s.Name == kAnyState) {
            PathScope p(ctx, "name");
            ctx.Error("\"AnyState\" names the source of any-state transitions and cannot name a state");
            return;
        }
        if (!Unique(s.Name, "state", controller.FindState(AnimatorController::StringToHash(s.Name)),
                    [&](int i) { return controller.States[static_cast<size_t>(i)].Name; }))
            return;
        s.NameHash = AnimatorController::StringToHash(s.Name);
        r.Read("clip", s.Clip);
        // A speed that is not finite becomes 1 without an error; a finite negative speed is kept.
        if (r.Read("speed", s.Speed) && !std::isfinite(s.Speed)) s.Speed = 1;
        std::string multiplier;
        if (r.Read("speedParameter", multiplier)) {
            PathScope p(ctx, "speedParameter");
            // An unknown name gives -1, which the else branch stores as "no multiplier"; the error
            // is already recorded. A parameter of the wrong type leaves SpeedParameter at its
            // default, also -1.
            int i = ParameterNamed(multiplier);
            if (i >= 0 && controller.Parameters[static_cast<size_t>(i)].Type != ParamType::Float)
                ctx.Error("the speed parameter \"" + multiplier + "\" must be a Float, not " +
                          TypeName(controller.Parameters[static_cast<size_t>(i)].Type));
            else
                s.SpeedParameter = i;
        }
        if (const Json* b = r.Get("behaviours"))
            ForEach(*b, "behaviours", [&](const Json& e) { Behaviour(e, s); });
        // The state is added even when its speed parameter or behaviours had errors, so that
        // transitions naming it do not produce further errors.
        controller.States.push_back(std::move(s));
    }

    void Behaviour(const Json& j, AnimatorState& s) {
        if (!j.is_object()) return ctx.Expected("an object {\"type\": behaviour name, fields...}", j);
        auto type = j.find("type");
        if (type == j.end()) return ctx.Error("missing \"type\" in state behaviour");
        if (!type->is_string()) {
            PathScope p(ctx, "type");
            return ctx.Expected("the name of a state behaviour", *type);
        }
        const StateMachineBehaviourType* t = StateMachineBehaviourRegistry::Find(type->get<std::string>());
        if (!t) {
            std::string known;
            for (auto* k : StateMachineBehaviourRegistry::All())
                known += (known.empty() ? "" : ", ") + k->Name;
            PathScope p(ctx, "type");
            return ctx.Error("unknown state behaviour \"" + type->get<std::string>() +
                             "\"; registered: " + (known.empty() ? "(none)" : known));
        }
        // Each entry gets its own object, so two states using the same behaviour type can hold
        // different field values. The remaining keys of the entry are loaded into it; "type" is
        // passed separately because it selects the class and was handled above.
        std::shared_ptr<StateMachineBehaviour> proto = t->Create();
        LoadFields(*t->Fields, t->FieldOwner(proto.get()), j, ctx, t->Name.c_str(), {"type"});
        // The type pointer is borrowed from the registry, while the prototype is owned here.
        s.Behaviours.push_back({t, std::move(proto)});
    }

    // Returns a state index, -1 for AnyState or -2 after reporting an error. Failure needs its own
    // value because -1 is a valid source.
    int StateNamed(const AssetJsonReader& r, const char* key, bool allowAny) {
        const Json* v = r.Get(key);
        if (!v) {
            ctx.Error(std::string("missing \"") + key + "\" in transition");
            return -2;
        }
        PathScope p(ctx, key);
        if (!v->is_string()) {
            ctx.Expected(allowAny ? "a state name or \"AnyState\"" : "a state name", *v);
            return -2;
        }
        std::string name = v->get<std::string>();
        // With allowAny false, "AnyState" falls through to the lookup and fails there, since no
        // state may carry that name.
        if (allowAny && name == kAnyState) return AnimatorStateTransition::AnyState;
        int s = controller.FindState(AnimatorController::StringToHash(name));
        if (s < 0 || controller.States[static_cast<size_t>(s)].Name != name) {
            ctx.Error(NoState(name));
            return -2;
        }
        return s;
    }

    // Clears `ok` on failure and never sets it, so one bad condition rejects the whole transition
    // even if later ones are fine.
    void Condition(const Json& j, AnimatorStateTransition& t, bool& ok) {
        AssetJsonReader r(j, ctx, {"parameter", "mode", "threshold"}, "condition");
        if (!r.IsObject()) return void(ok = false);
        std::string name;
        if (!r.Require("parameter", name)) return void(ok = false);
        int index;
        {
            // The block ends the "parameter" scope before the mode is read, so mode errors are not
            // reported under it.
            PathScope p(ctx, "parameter");
            index = ParameterNamed(name);
        }
        if (index < 0) return void(ok = false);
        const auto& param = controller.Parameters[static_cast<size_t>(index)];
        AnimatorCondition c;
        c.Parameter = index;
        bool needsMode = param.Type == ParamType::Float || param.Type == ParamType::Int;
        // Numbers must state a mode. For a bool or trigger it may be left out and stays If, so
        // naming just a trigger means "when it is set".
        if (needsMode ? !r.Require("mode", c.Mode) : (r.Has("mode") && !r.Read("mode", c.Mode)))
            return void(ok = false);
        bool fits = false;
        // A Float with Equals, for instance, leaves `fits` false and gets an error listing Greater
        // and Less.
        switch (param.Type) {
            case ParamType::Trigger:
                fits = c.Mode == Mode::If;
                break;
            case ParamType::Bool:
                fits = c.Mode == Mode::If || c.Mode == Mode::IfNot;
                break;
            case ParamType::Float:
                fits = c.Mode == Mode::Greater || c.Mode == Mode::Less;
                break;
            case ParamType::Int:
                fits = c.Mode != Mode::If && c.Mode != Mode::IfNot;
                break;
        }
        if (!fits) {
            // Indexed by the numeric value of the parameter type, so the order must match the
            // enum: Float, Int, Bool, Trigger.
            static const char* allowed[] = {"Greater, Less", "Greater, Less, Equals, NotEqual", "If, IfNot",
                                            "If"};
            PathScope p(ctx, "mode");
            ctx.Error(std::string("mode ") + FieldCodec<Mode>::NameOf(c.Mode) + " does not apply to the " +
                      TypeName(param.Type) + " \"" + name + "\"; use " +
                      allowed[static_cast<int>(param.Type)]);
            return void(ok = false);
        }
        if (needsMode) {
            if (param.Type == ParamType::Int) {
                // Read as an int to match the parameter, then stored in the float field that both
                // numeric types share.
                int threshold = 0;
                if (!r.Require("threshold", threshold)) return void(ok = false);
                c.Threshold = static_cast<float>(threshold);
            } else if (!r.Require("threshold", c.Threshold)) {
                return void(ok = false);
            }
        } else if (r.Has("threshold")) {
            PathScope p(ctx, "threshold");
            ctx.Error(std::string("a ") + TypeName(param.Type) + " condition takes no threshold");
            return void(ok = false);
        }
        t.Conditions.push_back(c);
    }

    // Collects failures in `ok` and stores nothing until the end, so a rejected transition leaves
    // no index behind in any state.
    void Transition(const Json& j) {
        AssetJsonReader r(j, ctx,
                          {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration",
                           "offset", "canTransitionToSelf"},
                          "transition");
        if (!r.IsObject()) return;
        AnimatorStateTransition t;
        // Both ends are looked up before testing, so a wrong "from" does not hide a wrong "to".
        int from = StateNamed(r, "from", true);
        int to = StateNamed(r, "to", false);
        bool ok = from != -2 && to != -2;
        t.From = from;
        t.To = to;
        if (const Json* c = r.Get("conditions"))
            ForEach(*c, "conditions", [&](const Json& e) { Condition(e, t, ok); });
        // Giving an exit time switches it on, and an explicit "hasExitTime" read afterwards wins.
        // So "exitTime": 0.9 alone yields true, while adding "hasExitTime": false yields false and
        // the transition then needs a condition.
        bool exitGiven = r.Read("exitTime", t.ExitTime);
        t.HasExitTime = exitGiven;
        ok &= !r.Has("exitTime") || exitGiven;
        if (r.Has("hasExitTime")) ok &= r.Read("hasExitTime", t.HasExitTime);
        // An absent key keeps the struct's default. Infinity and NaN are refused along with
        // negatives; the NaN case needs the isfinite test, as NaN < 0 is false.
        auto nonNegative = [&](const char* key, float& v) {
            if (!r.Has(key)) return;
            if (!r.Read(key, v)) return void(ok = false);
            if (v < 0 || !std::isfinite(v)) {
                PathScope p(ctx, key);
                ctx.Error(std::string("\"") + key + "\" cannot be negative");
                ok = false;
            }
        };
        nonNegative("exitTime", t.ExitTime);
        nonNegative("duration", t.Duration);
        nonNegative("offset", t.Offset);
        if (r.Has("fixedDuration")) ok &= r.Read("fixedDuration", t.HasFixedDuration);
        if (r.Has("canTransitionToSelf")) {
            ok &= r.Read("canTransitionToSelf", t.CanTransitionToSelf);
            // Only a real state index triggers this; -2 means "from" already has its own error.
            if (from >= 0) {
                PathScope p(ctx, "canTransitionToSelf");
                ctx.Error("\"canTransitionToSelf\" applies only to transitions from \"AnyState\"");
                ok = false;
            }
        }
        if (!ok) return;
        if (t.Conditions.empty() && !t.HasExitTime) {
            // It would fire on every update and never let the state play.
            ctx.Error("a transition needs a condition or an exit time");
            return;
        }
        controller.Transitions.push_back(std::move(t));
        // The list only grows, so the index stays valid: the third accepted transition gets 2.
        // Source states and the any-state list hold such indices, in file order. `from` is a local
        // copy, still usable after `t` was moved away.
        int index = static_cast<int>(controller.Transitions.size()) - 1;
        if (from == AnimatorStateTransition::AnyState)
            controller.AnyStateTransitions.push_back(index);
        else
            controller.States[static_cast<size_t>(from)].Transitions.push_back(index);
    }

    AnimatorController& controller;
    LoadContext& ctx;
};

// Gives each bone name one index across all clips and records per state which index each track
// drives. If one clip keys Hips and Spine and the next Spine and Arm, BoneNames is Hips, Spine,
// Arm and the second state's TrackBones are 1 and 2. BoneNames and Channels grow together and must
// stay the same length.
void BindBones(AnimatorController& c) {
    for (auto& s : c.States) {
        // A state without a clip keeps TrackBones empty.
        if (!s.Clip) continue;
        for (const BoneTrack& track : s.Clip->Tracks) {
            size_t bone = 0;
            while (bone < c.BoneNames.size() && c.BoneNames[bone] != track.Bone) ++bone;
            if (bone == c.BoneNames.size()) {
                c.BoneNames.push_back(track.Bone);
                c.Channels.push_back({});
            }
            // Flags are merged with OR, so a channel keyed by any one clip stays marked whatever
            // the other clips do.
            c.Channels[bone].Position |= track.HasPosition;
            c.Channels[bone].Rotation |= track.Rotation != BoneTrack::RotationKind::None;
            c.Channels[bone].Scale |= track.HasScale;
            // Pushed once per track, in track order, so TrackBones[i] belongs to Tracks[i].
            s.TrackBones.push_back(static_cast<int>(bone));
        }
    }
}

}  // namespace

int AnimatorController::StringToHash(std::string_view name) {
    // Unsigned arithmetic makes the overflow in the multiplication wrap as FNV-1a requires. Bytes
    // are taken as unsigned char so that those above 127 are not sign-extended before the XOR.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    // Ids can be negative: the empty text gives 2166136261, which becomes -2128831035. Only an
    // index of -1 means "not found", never an id.
    return static_cast<int>(h);
}

// Compares hashes only. That is unambiguous in a loaded controller, because Unique refuses a
// second parameter with the same hash; FindState relies on the same check.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].NameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int nameHash) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].NameHash == nameHash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    (void)registered;
    return AssetDatabase::Load<AnimatorController>(path);
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, const std::string& file,
                                                                 std::vector<std::string>& errors) {
    (void)registered;
    auto controller = std::make_shared<AnimatorController>();
    LoadContext ctx(file);
    ControllerReader(*controller, ctx).Read(json);
    if (ctx.HasErrors()) {
        // Appended, so messages the caller already had are kept.
        errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
        return nullptr;
    }
    // Must run once per controller, after every state has its clip; a second run would append to
    // each TrackBones again.
    BindBones(*controller);
    return controller;
}

}  // namespace engine
