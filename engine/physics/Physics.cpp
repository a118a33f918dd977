/*
 * Holds one process-wide set of physics settings and passes queries to the active scene's physics
 * world. A settings file goes through parsing into a separate ParsedSettings, then through the
 * error check, and reaches the live settings and the layer registry in Apply when no error was
 * found. Changes to the layer matrix also raise a version number, by which others can tell that
 * their view of it is old. Queries resolve the trigger option against the settings at the time of
 * the call and report nothing when there is no world.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/FieldContext.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr Vector3 kDefaultGravity{0, -9.81f, 0};

struct Settings {
    Vector3 Gravity = kDefaultGravity;
    bool QueriesHitTriggers = true;
    ContactPairsMode PairsMode = ContactPairsMode::Default;
    // Bit j of Ignored[i] set: layers i and j do not collide (kept symmetric).
    std::array<unsigned, Layers::Count> Ignored{};
    // Carried forward and raised by Apply and ResetSettings, never set back to 1, so that a number
    // remembered from before cannot match a different matrix.
    unsigned long MatrixVersion = 1;
};

Settings& Current() {
    // Built on the first call and shared by every caller, so the returned reference stays valid
    // until the program ends.
    static Settings s;
    return s;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::Count;
}

constexpr std::pair<ContactPairsMode, const char*> kPairsModes[] = {
    {ContactPairsMode::Default, "Default"},
    {ContactPairsMode::EnableKinematicKinematicPairs, "EnableKinematicKinematicPairs"},
    {ContactPairsMode::EnableKinematicStaticPairs, "EnableKinematicStaticPairs"},
    {ContactPairsMode::EnableAllContactPairs, "EnableAllContactPairs"},
};

// What a settings file asks for, checked in full before any of it is applied.
struct ParsedSettings {
    // LoadSettings must fill this before ReadLayers runs, since a name already present there
    // counts as built in.
    std::array<std::string, Layers::Count> Names;  // starts as the built-in names
    std::vector<std::pair<int, int>> Ignored;
    Settings Values;
};

using LayerNames = std::array<std::string, Layers::Count>;

LayerNames Snapshot() {
    LayerNames names;
    for (int i = 0; i < Layers::Count; ++i) names[static_cast<size_t>(i)] = Layers::GetName(i);
    return names;
}

// The names every layer table starts from, read from a reset registry that is then put back as it was.
LayerNames BuiltInLayerNames() {
    // The live names have to be copied before Reset, which replaces them in the registry that
    // Snapshot reads.
    const LayerNames live = Snapshot();
    Layers::Reset();
    const LayerNames builtIn = Snapshot();
    // Two passes: every layer is given an empty name before the first live name is put back.
    for (int i = 0; i < Layers::Count; ++i) Layers::SetName(i, "");
    for (int i = 0; i < Layers::Count; ++i) Layers::SetName(i, live[static_cast<size_t>(i)]);
    return builtIn;
}

// Adds the file's layer names to those in `out`. A bad entry is reported and skipped while the
// loop goes on, so one load reports the problems of all entries.
void ReadLayers(const Json& j, ParsedSettings& out, LoadContext& ctx) {
    if (!j.is_object())
        return ctx.Expected("an object of layer index to name, such as {\"8\": \"Floor\"}", j);
    for (auto& [key, value] : j.items()) {
        PathScope p(ctx, key);
        int index = -1;
        try {
            size_t used = 0;
            index = std::stoi(key, &used);
            // stoi stops at the first character that is not part of the number: "8abc" gives 8
            // with `used` 1 out of 4 characters, and is refused here. Text with no number, or one
            // too large for an int, throws and also ends up as -1.
            if (used != key.size()) index = -1;
        } catch (...) {
            index = -1;
        }
        if (!ValidLayer(index)) {
            ctx.Error("\"" + key + "\" is not a layer index 0.." + std::to_string(Layers::Count - 1));
            continue;
        }
        if (!value.is_string() || value.get<std::string>().empty()) {
            ctx.Expected("a layer name", value);
            continue;
        }
        const std::string name = value.get<std::string>();
        // Repeating a layer's present name is accepted; giving it a different one is an error.
        if (!out.Names[static_cast<size_t>(index)].empty() && out.Names[static_cast<size_t>(index)] != name) {
            ctx.Error("layer " + std::to_string(index) + " is built in as \"" +
                      out.Names[static_cast<size_t>(index)] + "\" and cannot be renamed \"" + name + "\"");
            continue;
        }
        // Names must be unique because the ignore list refers to layers by name and LayerNamed
        // returns the first match.
        for (int other = 0; other < Layers::Count; ++other) {
            if (other != index && out.Names[static_cast<size_t>(other)] == name) {
                ctx.Error("layer name \"" + name + "\" is already layer " + std::to_string(other));
                // A `continue` here would only advance the inner loop, so -1 carries the failure
                // out to the check that stores the name.
                index = -1;
                break;
            }
        }
        if (index >= 0) out.Names[static_cast<size_t>(index)] = name;
    }
}

int LayerNamed(const ParsedSettings& s, const std::string& name) {
    for (int i = 0; i < Layers::Count; ++i)
        if (s.Names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// Turns pairs of names into pairs of indices. It looks them up in `out`, so ReadLayers must have
// run first for the file's own names to be found.
void ReadIgnored(const Json& j, ParsedSettings& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Expected("a list of layer name pairs, such as [[\"Player\", \"NPC\"]]", j);
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope p(ctx, i);
        const Json& pair = j[i];
        if (!pair.is_array() || pair.size() != 2) {
            ctx.Expected("a pair of layer names [\"A\", \"B\"]", pair);
            continue;
        }
        int layers[2] = {-1, -1};
        for (size_t k = 0; k < 2; ++k) {
            PathScope q(ctx, k);
            if (!pair[k].is_string()) {
                ctx.Expected("a layer name", pair[k]);
                continue;
            }
            layers[k] = LayerNamed(out, pair[k].get<std::string>());
            // The loop goes on to the second name after a bad first one, so both are reported in
            // the same load.
            if (layers[k] < 0) ctx.Error("no layer is named \"" + pair[k].get<std::string>() + "\"");
        }
        // The two may be the same layer, which makes colliders on that layer ignore one another.
        if (layers[0] >= 0 && layers[1] >= 0) out.Ignored.emplace_back(layers[0], layers[1]);
    }
}

void ReadOptions(const Json& root, ParsedSettings& out, LoadContext& ctx) {
    // Keys are walked instead of looked up, so that a misspelt one is reported and not silently
    // ignored. The two keys read by the other functions are passed over.
    for (auto& [key, value] : root.items()) {
        PathScope p(ctx, key);
        if (key == "layers" || key == "ignore") continue;
        if (key == "gravity") {
            if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
                value[2].is_number())
                out.Values.Gravity = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
            else
                ctx.Expected("[x, y, z]", value);
        } else if (key == "queriesHitTriggers") {
            if (value.is_boolean())
                out.Values.QueriesHitTriggers = value.get<bool>();
            else
                ctx.Expected("true or false", value);
        } else if (key == "contactPairsMode") {
            // A value that is not a string matches no mode and gets the same message as an unknown
            // name.
            bool found = false;
            for (auto& [mode, name] : kPairsModes) {
                if (value.is_string() && value.get<std::string>() == name) {
                    out.Values.PairsMode = mode;
                    found = true;
                }
            }
            if (!found)
                ctx.Expected(
                    "one of Default, EnableKinematicKinematicPairs, EnableKinematicStaticPairs, "
                    "EnableAllContactPairs",
                    value);
        } else {
            ctx.Error("unknown key \"" + key +
                      "\" (expected layers, ignore, gravity, queriesHitTriggers, "
                      "contactPairsMode)");
        }
    }
}

// Replaces all the settings and layer names with the parsed ones. What the file left out returns
// to its default, because `parsed` began with the defaults and not with the live values.
void Apply(const ParsedSettings& parsed) {
    Layers::Reset();
    for (int i = 0; i < Layers::Count; ++i)
        if (!parsed.Names[static_cast<size_t>(i)].empty())
            Layers::SetName(i, parsed.Names[static_cast<size_t>(i)]);
    Settings& s = Current();
    // The parsed values carry a version of their own, 1. Without this copy a live version of 7
    // would become 2 after the increment below; with it, it becomes 8.
    const unsigned long version = s.MatrixVersion;
    s = parsed.Values;
    s.MatrixVersion = version;
    s.Ignored = {};
    for (auto [a, b] : parsed.Ignored) {
        // Both rows are written to keep the matrix symmetric: for layers 3 and 8, row 3 gets bit 8
        // and row 8 gets bit 3. A layer paired with itself sets the same bit twice, which does no
        // harm.
        s.Ignored[static_cast<size_t>(a)] |= 1u << b;
        s.Ignored[static_cast<size_t>(b)] |= 1u << a;
    }
    ++s.MatrixVersion;
}

}  // namespace

Vector3 Physics::gravity() {
    return Current().Gravity;
}
void Physics::setGravity(Vector3 value) {
    Current().Gravity = value;
}
bool Physics::queriesHitTriggers() {
    return Current().QueriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool value) {
    Current().QueriesHitTriggers = value;
}
ContactPairsMode Physics::contactPairsMode() {
    return Current().PairsMode;
}
void Physics::setContactPairsMode(ContactPairsMode mode) {
    Current().PairsMode = mode;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("Physics.IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " +
                   std::to_string(layer2) + " must be within 0.." + std::to_string(Layers::Count - 1));
        return;
    }
    Settings& s = Current();
    // Setting what is already set leaves the version alone, so worlds are not made to refilter for
    // nothing. Reading one row is enough because the matrix is symmetric.
    if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
    const unsigned a = 1u << layer2, b = 1u << layer1;
    if (ignore) {
        s.Ignored[static_cast<size_t>(layer1)] |= a;
        s.Ignored[static_cast<size_t>(layer2)] |= b;
    } else {
        s.Ignored[static_cast<size_t>(layer1)] &= ~a;
        s.Ignored[static_cast<size_t>(layer2)] &= ~b;
    }
    ++s.MatrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An index out of range counts as not ignored, and must be caught before it reaches the array
    // and the shift.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return ((Current().Ignored[static_cast<size_t>(layer1)] >> layer2) & 1u) != 0;
}

unsigned long Physics::collisionMatrixVersion() {
    return Current().MatrixVersion;
}

bool Physics::LoadSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error(path + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json root;
    if (JsonError error; !ParseJson(text.str(), root, error)) {
        Log::Error(path + ": " + error.Describe());
        return false;
    }
    LoadContext ctx(path);
    ParsedSettings parsed;
    // The starting point is the built-in names, not the live ones. Otherwise names from an earlier
    // settings file would look built in, and a second file naming those layers differently would
    // be refused.
    parsed.Names = BuiltInLayerNames();
    if (!root.is_object()) {
        ctx.Expected("an object with layers, ignore, gravity, queriesHitTriggers and contactPairsMode", root);
    } else {
        // Layers come before the ignore list whatever their order in the file, since the pairs are
        // resolved against the names read here.
        if (root.contains("layers")) {
            PathScope p(ctx, "layers");
            ReadLayers(root["layers"], parsed, ctx);
        }
        if (root.contains("ignore")) {
            PathScope p(ctx, "ignore");
            ReadIgnored(root["ignore"], parsed, ctx);
        }
        ReadOptions(root, parsed, ctx);
    }
    // Up to this point the parsed values sit in `parsed` alone, so returning here leaves the live
    // settings as they were.
    if (ctx.HasErrors()) {
        for (const std::string& e : ctx.Errors()) Log::Error(e);
        return false;
    }
    Apply(parsed);
    return true;
}

void Physics::ResetSettings() {
    Layers::Reset();
    Settings& s = Current();
    // The version moves on even though everything else returns to its default, because the matrix
    // may have changed.
    const unsigned long version = s.MatrixVersion;
    s = Settings{};
    s.MatrixVersion = version + 1;
}

// ---- queries on the active scene ----

namespace {

std::shared_ptr<PhysicsWorld> ActiveWorld() {
    Scene* scene = Scene::Active();
    // Null when no scene is active; the queries below then answer false or an empty list.
    return scene ? PhysicsWorld::Find(*scene) : nullptr;
}

// Reduces the three-way option to a yes or no. Ignore gives false whatever the global setting
// says.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    auto world = ActiveWorld();
    // Without a world the result is false and `hit` is left as the caller passed it.
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, HitTriggers(triggers));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    // The world's query needs somewhere to write the hit; this overload throws it away.
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction triggers) {
    auto world = ActiveWorld();
    return world &&
           world->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, HitTriggers(triggers));
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    auto world = ActiveWorld();
    if (!world) return {};
    return world->OverlapSphere(position, radius, layerMask, HitTriggers(triggers));
}

Transform* RaycastHit::transform() const {
    // A RaycastHit that was never filled in has no collider and gives null here.
    return Collider ? Collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    return Collider ? Collider->gameObject() : nullptr;
}

}  // namespace engine
