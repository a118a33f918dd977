// The JSON shape of an animation curve in its text format: the keys in curve order, then the post- and
// pre-wrap modes by name. Remote curve-typed values arrive in this format, so member names and order are
// fixed. Key weights are not part of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Json.h"

namespace Classes::Core::Utils {

class SerializableCurve {
public:
    struct SerializableKeyframe {
        float inTangent = 0;
        float outTangent = 0;
        std::int32_t tangentMode = 0;  // the engine's Keyframe::tangentMode code
        float time = 0;
        float value = 0;
    };

    std::vector<SerializableKeyframe> keys;
    std::string postWrapMode;
    std::string preWrapMode;

    // Tangents, time and value rounded to 4 decimal places (halves to even), each key's value logged as it
    // was and as rounded.
    static SerializableCurve FromCurve(const engine::AnimationCurve& curve);
    // Unweighted keys; a wrap-mode name outside the table is logged and read as Default.
    engine::AnimationCurve ToCurve() const;

    // Members in the order above. Numbers are written in their shortest form; infinite tangents (step keys),
    // which JSON numbers cannot hold, are written as the strings "Infinity" and "-Infinity" (and NaN as
    // "NaN").
    engine::Json ToJson() const;
    // Missing members keep their defaults; a member of the wrong type fails the whole decode with one error
    // line per fault, naming where it is.
    static std::optional<SerializableCurve> FromJson(const engine::Json& json);

    // "Default", "Clamp" (for Once as well), "Loop", "PingPong" or "ClampForever".
    static std::string_view WrapModeToName(engine::WrapMode mode);
    // Exact, case-sensitive names; "Once" reads as Clamp. Nothing for any other text.
    static std::optional<engine::WrapMode> NameToWrapMode(std::string_view name);
};

}  // namespace Classes::Core::Utils
