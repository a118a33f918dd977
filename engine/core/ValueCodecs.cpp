/*
 * Converts colours, layer masks, animation curves and gradients to and from JSON. A value of the
 * wrong overall shape is reported through the LoadContext and leaves the target unchanged. Inside
 * lists and objects, loading reports a bad entry and goes on, so one pass can show several
 * mistakes and the usable entries still count. Curves and gradients are built in a local object
 * and then replace the target whole, so settings absent from the JSON do not keep their earlier
 * values.
 */
#include "engine/core/ValueCodecs.h"

namespace engine {

void FieldCodec<Color>::Load(Color& c, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string why;
        if (auto parsed = Color::FromHex(j.get<std::string>(), &why)) c = *parsed;
        else ctx.Expected(TypeName() + " (" + why + ")", j);
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] loads as opaque red. The numbers are gathered here
        // first, so that a bad element leaves the colour untouched.
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return ctx.Expected(TypeName(), j);
            f[i] = j[i].get<float>();
        }
        c = Color(f[0], f[1], f[2], f[3]);
        return;
    }
    ctx.Expected(TypeName(), j);
}

// Names the layers the mask contains. One contained layer without a name turns the whole result
// into a number, dropping the names gathered so far; Load accepts both forms. An empty mask
// becomes an empty list.
Json FieldCodec<LayerMask>::Save(const LayerMask& m, const SaveContext&) {
    Json names = Json::array();
    for (int i = 0; i < Layers::Count; ++i) {
        if (!m.Contains(i)) continue;
        std::string name = LayerMask::LayerToName(i);
        if (name.empty()) return m.value;  // an unnamed layer can only be kept as a number
        names.push_back(name);
    }
    return names;
}

void FieldCodec<LayerMask>::Load(LayerMask& m, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        m = LayerMask(j.get<int>());
        return;
    }
    if (!j.is_array()) return ctx.Expected(TypeName(), j);
    int value = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope p(ctx, i);
        // Entries that are not text get -1 and so share the error path of unknown names.
        int layer = j[i].is_string() ? LayerMask::NameToLayer(j[i].get<std::string>()) : -1;
        if (layer < 0) {
            ctx.Expected("a layer name", j[i]);
            continue;
        }
        // Each layer sets its own bit: layers 2 and 5 give 4 | 32 = 36. A repeated name changes
        // nothing.
        value |= 1 << layer;
    }
    // The mask is replaced even when entries were rejected; if none was valid it becomes 0.
    m = LayerMask(value);
}

Json FieldCodec<AnimationCurve>::Save(const AnimationCurve& c, const SaveContext&) {
    Json keys = Json::array();
    for (int i = 0; i < c.length(); ++i) {
        Keyframe k = c[i];
        // The order time, value, inTangent, outTangent is the one Load reads back by position.
        keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    }
    return Json{{"keys", keys},
                {"preWrapMode", std::string(WrapModeName(c.preWrapMode))},
                {"postWrapMode", std::string(WrapModeName(c.postWrapMode))}};
}

void FieldCodec<AnimationCurve>::Load(AnimationCurve& c, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Expected(TypeName(), j);
    AnimationCurve out;
    // Members may come in any order, and each may be left out; a missing one keeps the default of
    // a new curve.
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        if (it.key() == "keys") {
            if (!it->is_array()) {
                ctx.Expected("a list of keys", *it);
                continue;
            }
            std::vector<Keyframe> keys;
            for (size_t i = 0; i < it->size(); ++i) {
                PathScope pk(ctx, i);
                const Json& k = (*it)[i];
                bool ok = k.is_array() && (k.size() == 2 || k.size() == 4);
                // The loop stops at the first element that is not a number, and does not run at
                // all when the shape is already wrong, so k is not indexed unless it is a list of
                // 2 or 4.
                for (size_t n = 0; ok && n < k.size(); ++n) ok = k[n].is_number();
                if (!ok) {
                    ctx.Expected("[time, value] or [time, value, inTangent, outTangent]", k);
                    continue;
                }
                // The short form [time, value] leaves both tangents at the defaults of Keyframe.
                Keyframe key;
                key.time = k[0].get<float>();
                key.value = k[1].get<float>();
                if (k.size() == 4) {
                    key.inTangent = k[2].get<float>();
                    key.outTangent = k[3].get<float>();
                }
                keys.push_back(key);
            }
            out.SetKeys(std::move(keys));
        } else if (it.key() == "preWrapMode" || it.key() == "postWrapMode") {
            std::string why;
            // Text that is no known mode and values that are not text both end as an empty
            // optional, so one check covers them.
            auto mode = it->is_string() ? ParseWrapMode(it->get<std::string>(), &why) : std::nullopt;
            if (!mode) {
                ctx.Expected("a wrap mode (Default, Once, Clamp, Loop, PingPong, ClampForever)", *it);
                continue;
            }
            (it.key() == "preWrapMode" ? out.preWrapMode : out.postWrapMode) = *mode;
        } else {
            ctx.Error("unknown key of a curve; expected keys, preWrapMode or postWrapMode");
        }
    }
    c = std::move(out);
}

Json FieldCodec<Gradient>::Save(const Gradient& g, const SaveContext&) {
    Json colors = Json::array(), alphas = Json::array();
    // Colour keys put the time second, after the colour, unlike curve keys, which start with it.
    // Alpha has its own keys and times, so it goes into a separate list.
    for (auto& k : g.colorKeys()) colors.push_back(Json::array({k.color.ToHex(false), k.time}));
    for (auto& k : g.alphaKeys()) alphas.push_back(Json::array({k.alpha, k.time}));
    return Json{{"mode", g.mode == GradientMode::Fixed ? "Fixed" : "Blend"}, {"colors", colors}, {"alphas", alphas}};
}

void FieldCodec<Gradient>::Load(Gradient& g, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Expected(TypeName(), j);
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    GradientMode mode = GradientMode::Blend;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        const Json& v = *it;
        if (it.key() == "mode") {
            // Comparing the JSON value directly needs no type check: a number or list simply
            // equals neither word and is reported.
            if (v == "Blend") mode = GradientMode::Blend;
            else if (v == "Fixed") mode = GradientMode::Fixed;
            else ctx.Expected("Blend or Fixed", v);
        } else if (it.key() == "colors" && v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) {
                PathScope pk(ctx, i);
                Color c;
                if (!v[i].is_array() || v[i].size() != 2 || !v[i][1].is_number()) {
                    ctx.Expected("[colour, time]", v[i]);
                    continue;
                }
                // The colour codec reports a bad colour itself. The key is still added at its
                // time, with the value a new Color starts with.
                FieldCodec<Color>::Load(c, v[i][0], ctx);
                colors.push_back({c, v[i][1].get<float>()});
            }
        } else if (it.key() == "alphas" && v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) {
                PathScope pk(ctx, i);
                if (!v[i].is_array() || v[i].size() != 2 || !v[i][0].is_number() || !v[i][1].is_number()) {
                    ctx.Expected("[alpha, time]", v[i]);
                    continue;
                }
                alphas.push_back({v[i][0].get<float>(), v[i][1].get<float>()});
            }
        } else {
            // A known key whose value is not a list also lands here, since the branches above test
            // both the name and the type.
            ctx.Error("unknown key or wrong value of a gradient; expected mode, colors or alphas lists");
        }
    }
    // Both lists get at least one key before SetKeys: full alpha and white, each at time 0. A
    // gradient given only colours is therefore fully opaque, and an empty object loads as plain
    // white.
    if (alphas.empty()) alphas.push_back({1, 0});
    if (colors.empty()) colors.push_back({Color::white(), 0});
    Gradient out;
    out.SetKeys(std::move(colors), std::move(alphas));
    out.mode = mode;
    g = std::move(out);
}

}  // namespace engine
