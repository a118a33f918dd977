/*
 * Converts curves to text and back in two steps, with SerializableCurve as the form between the
 * engine's curve and JSON. Reading can stop at either step, and the caller then gets no curve
 * rather than a partial one.
 */
#include "framework/utils/AnimationCurveSerialization.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "framework/utils/SerializableCurve.h"

namespace Classes::Core::Utils {

std::string AnimationCurveSerialization::SerializeAnimationCurve(const engine::AnimationCurve& curve) {
    return SerializableCurve::FromCurve(curve).ToJson().dump();
}

std::optional<engine::AnimationCurve> AnimationCurveSerialization::DeserializeAnimationCurve(
    std::string_view text) {
    if (text.empty()) return std::nullopt;
    engine::Json json;
    if (engine::JsonError error; !engine::ParseJson(text, json, error)) {
        engine::Log::Error("AnimationCurveSerialization: the curve text is not valid JSON");
        return std::nullopt;
    }
    // Well-formed JSON may still not describe a curve, so this second check is needed before
    // ToCurve.
    const std::optional<SerializableCurve> curve = SerializableCurve::FromJson(json);
    if (!curve) return std::nullopt;
    return curve->ToCurve();
}

}  // namespace Classes::Core::Utils
