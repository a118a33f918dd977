// JSON forms of colours, layer masks, curves and gradients, for field tables.
//   Color "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1;  LayerMask ["Floor", "Default"] or an integer;
//   AnimationCurve {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": "Loop", ...};
//   Gradient {"mode": "Blend", "colors": [["#RRGGBB", time], ...], "alphas": [[alpha, time], ...]}.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Gradient.h"
#include "engine/core/LayerMask.h"

namespace engine {

template <>
struct FieldCodec<Color> {
    static constexpr FieldKind Kind = FieldKind::Color;
    static std::string TypeName() { return "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]"; }
    static Json Save(const Color& c, const SaveContext&) { return c.ToHex(true); }
    static void Load(Color& c, const Json& j, LoadContext& ctx);
    static void Copy(const Color& s, Color& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<LayerMask> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static std::string TypeName() { return "a list of layer names or an integer mask"; }
    static Json Save(const LayerMask& m, const SaveContext&);
    static void Load(LayerMask& m, const Json& j, LoadContext& ctx);
    static void Copy(const LayerMask& s, LayerMask& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<AnimationCurve> {
    static constexpr FieldKind Kind = FieldKind::Curve;
    static std::string TypeName() { return "a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}"; }
    static Json Save(const AnimationCurve& c, const SaveContext&);
    static void Load(AnimationCurve& c, const Json& j, LoadContext& ctx);
    static void Copy(const AnimationCurve& s, AnimationCurve& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Gradient> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static std::string TypeName() { return "a gradient {\"colors\": [[colour, time], ...], \"alphas\": [...]}"; }
    static Json Save(const Gradient& g, const SaveContext&);
    static void Load(Gradient& g, const Json& j, LoadContext& ctx);
    static void Copy(const Gradient& s, Gradient& d, CloneContext&) { d = s; }
};

}  // namespace engine
