/*
 * Converts between the engine's animation curve, a plain record of keys and wrap-mode names, and
 * JSON. On the way out FromCurve rounds the numbers and names the modes, then ToJson writes the
 * record; on the way in FromJson parses and ToCurve rebuilds. The readers share one LoadContext: a
 * reader that meets a wrong type records it there and returns, so one pass can gather several
 * faults, and FromJson decides at the end whether there is a result. Wrap-mode names are looked up
 * only in ToCurve, not while parsing.
 */
#include "framework/utils/SerializableCurve.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/FieldContext.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"

namespace Classes::Core::Utils {
namespace {

using engine::Json;
using engine::WrapMode;

constexpr const char* kWhere = "AnimationCurveSerialization";

// One row of the table that both lookups scan from the top, taking the first match.
struct WrapModeName {
    WrapMode Mode;
    std::string_view Name;
};

// Once and Clamp share one code; it is written as "Clamp" and both names read back.
constexpr WrapModeName kWrapModeNames[] = {
    {WrapMode::Default, "Default"},   {WrapMode::Clamp, "Clamp"},
    {WrapMode::Once, "Once"},         {WrapMode::Loop, "Loop"},
    {WrapMode::PingPong, "PingPong"}, {WrapMode::ClampForever, "ClampForever"},
};

std::string ShortestText(float value) {
    // The shortest text of a float, such as -1.1754944e-38, is far below 32 characters, so the
    // error code is not consulted. No terminating zero is written, hence the string is built from
    // the end pointer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The same rounding as a decimal library's Round(value, 4): scale, round half to even, scale back.
float RoundTo4Places(float value) {
    // The infinite tangents of step keys, and NaN, pass through unrounded so that NumberToJson can
    // still spell them out.
    if (!std::isfinite(value)) return value;
    // Scaling in double keeps the product precise enough to see a true half: 0.03125 gives 312.5,
    // which goes to the even 312 and so 0.0312, while 0.09375 gives 937.5, then 938 and 0.0938.
    // The half-to-even step relies on the default floating-point rounding mode.
    const double scaled = static_cast<double>(value) * 10000.0;
    if (std::fabs(scaled) >= 1e15) return value;  // no fractional digits left to round
    return static_cast<float>(std::nearbyint(scaled) / 10000.0);
}

// The decimal a reader sees is the float's shortest text, not the double nearest to the float.
Json NumberToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Widening 0.1f directly would put 0.10000000149011612 in the JSON; parsing its shortest text
    // "0.1" as a double gives 0.1 instead.
    const std::string text = ShortestText(value);
    double shortest = value;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return shortest;
}

// Takes a JSON number or one of the three strings NumberToJson writes. Other text, even "1.5",
// falls through to the fault at the end, and then the target keeps the value it had.
void ReadNumber(const Json& j, float& out, engine::LoadContext& ctx) {
    if (j.is_number()) {
        out = j.get<float>();
        return;
    }
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (text == "Infinity") return void(out = std::numeric_limits<float>::infinity());
        if (text == "-Infinity") return void(out = -std::numeric_limits<float>::infinity());
        if (text == "NaN") return void(out = std::numeric_limits<float>::quiet_NaN());
    }
    ctx.Expected("a number", j);
}

// The type is checked, not the value: 1.0 is a floating-point number in JSON and is refused, where
// 1 is accepted.
void ReadTangentMode(const Json& j, std::int32_t& out, engine::LoadContext& ctx) {
    if (j.is_number_integer())
        out = j.get<std::int32_t>();
    else
        ctx.Expected("an integer", j);
}

// Text from a newer writer may carry more members; they are reported but do not spoil the curve.
void WarnUnknown(const engine::LoadContext& ctx) {
    engine::Log::Warning(std::string(kWhere) + ": " + ctx.Path() + ": unknown member, skipped");
}

// Members are matched by name, so their order in the text does not matter. An absent one leaves
// the field at the default the caller put there, and a faulty one does not stop the rest from
// being read.
void ReadKeyframe(const Json& j, SerializableCurve::SerializableKeyframe& key, engine::LoadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Lives for one pass of the loop, so whatever is reported below carries this member's name
        // in its path.
        engine::PathScope member(ctx, it.key());
        if (it.key() == "inTangent")
            ReadNumber(*it, key.inTangent, ctx);
        else if (it.key() == "outTangent")
            ReadNumber(*it, key.outTangent, ctx);
        else if (it.key() == "time")
            ReadNumber(*it, key.time, ctx);
        else if (it.key() == "value")
            ReadNumber(*it, key.value, ctx);
        else if (it.key() == "tangentMode")
            ReadTangentMode(*it, key.tangentMode, ctx);
        else
            WarnUnknown(ctx);
    }
}

// Accepts any string; a name outside the table passes here and is dealt with by WrapModeFromName
// when the curve is built.
void ReadWrapModeName(const Json& j, std::string& out, engine::LoadContext& ctx) {
    if (j.is_string())
        out = j.get<std::string>();
    else
        ctx.Expected("a wrap mode name", j);
}

// Never fails, so a curve with an odd mode still loads. A mode left out of the text arrives as an
// empty name, matches no row, and is therefore logged and read as Default too.
WrapMode WrapModeFromName(const std::string& name) {
    if (auto mode = SerializableCurve::NameToWrapMode(name)) return *mode;
    engine::Log::Error("Wat is this wrap mode???");
    return WrapMode::Default;
}

}  // namespace

std::string_view SerializableCurve::WrapModeToName(WrapMode mode) {
    // Row order matters here: Clamp stands before Once, so their shared code stops at "Clamp".
    for (const WrapModeName& entry : kWrapModeNames) {
        if (entry.Mode == mode) return entry.Name;
    }
    // A code without a row is written as "Default", without a log line.
    return "Default";
}

std::optional<WrapMode> SerializableCurve::NameToWrapMode(std::string_view name) {
    for (const WrapModeName& entry : kWrapModeNames) {
        if (entry.Name == name) return entry.Mode;
    }
    return std::nullopt;
}

SerializableCurve SerializableCurve::FromCurve(const engine::AnimationCurve& curve) {
    SerializableCurve out;
    out.postWrapMode = WrapModeToName(curve.postWrapMode);
    out.preWrapMode = WrapModeToName(curve.preWrapMode);
    out.keys.reserve(curve.keys().size());
    for (const engine::Keyframe& key : curve.keys()) {
        SerializableKeyframe k;
        k.inTangent = RoundTo4Places(key.inTangent);
        k.outTangent = RoundTo4Places(key.outTangent);
        k.tangentMode = key.tangentMode;
        k.time = RoundTo4Places(key.time);
        k.value = RoundTo4Places(key.value);
        engine::Log::Info(ShortestText(key.value) + " " + ShortestText(k.value));
        out.keys.push_back(k);
    }
    return out;
}

engine::AnimationCurve SerializableCurve::ToCurve() const {
    engine::AnimationCurve curve;
    curve.postWrapMode = WrapModeFromName(postWrapMode);
    curve.preWrapMode = WrapModeFromName(preWrapMode);
    std::vector<engine::Keyframe> frames;
    frames.reserve(keys.size());
    for (const SerializableKeyframe& k : keys) {
        engine::Keyframe frame(k.time, k.value, k.inTangent, k.outTangent);
        frame.tangentMode = k.tangentMode;
        // The text format carries no weights, so they are set here to mark the key as unweighted.
        frame.inWeight = 0;
        frame.outWeight = 0;
        frame.weightedMode = 0;
        frames.push_back(frame);
    }
    curve.SetKeys(std::move(frames));
    return curve;
}

Json SerializableCurve::ToJson() const {
    Json keyArray = Json::array();
    for (const SerializableKeyframe& k : keys) {
        keyArray.push_back(Json{{"inTangent", NumberToJson(k.inTangent)},
                                {"outTangent", NumberToJson(k.outTangent)},
                                {"tangentMode", k.tangentMode},
                                {"time", NumberToJson(k.time)},
                                {"value", NumberToJson(k.value)}});
    }
    return Json{{"keys", std::move(keyArray)}, {"postWrapMode", postWrapMode}, {"preWrapMode", preWrapMode}};
}

std::optional<SerializableCurve> SerializableCurve::FromJson(const Json& json) {
    engine::LoadContext ctx(kWhere);
    SerializableCurve out;
    if (!json.is_object()) {
        ctx.Expected("a curve object", json);
    } else {
        for (auto it = json.begin(); it != json.end(); ++it) {
            engine::PathScope member(ctx, it.key());
            if (it.key() == "postWrapMode") {
                ReadWrapModeName(*it, out.postWrapMode, ctx);
            } else if (it.key() == "preWrapMode") {
                ReadWrapModeName(*it, out.preWrapMode, ctx);
            } else if (it.key() == "keys") {
                if (!it->is_array()) {
                    ctx.Expected("a list of keys", *it);
                    continue;
                }
                // Sizing the list first gives each key its defaults and a fixed slot to be filled
                // in place. A repeat of the assignment would replace the earlier keys, not add to
                // them.
                out.keys.assign(it->size(), SerializableKeyframe{});
                for (size_t i = 0; i < it->size(); ++i) {
                    engine::PathScope index(ctx, i);
                    ReadKeyframe((*it)[i], out.keys[i], ctx);
                }
            } else {
                WarnUnknown(ctx);
            }
        }
    }
    for (const std::string& error : ctx.Errors()) engine::Log::Error(error);
    // A partly filled record is dropped here. Unknown members were only warned about, outside the
    // context's errors, so they do not lead to this return.
    if (ctx.HasErrors()) return std::nullopt;
    return out;
}

}  // namespace Classes::Core::Utils
