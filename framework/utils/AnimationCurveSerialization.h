// The curve text format: an animation curve as the JSON text of a SerializableCurve, and back. Remote
// configuration reads curve-typed values through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/AnimationCurve.h"

namespace Classes::Core::Utils {

class AnimationCurveSerialization {
public:
    static std::string SerializeAnimationCurve(const engine::AnimationCurve& curve);
    // Nothing for empty text (silently: the caller reports it) and for text that is not a curve (with an
    // error line saying why).
    static std::optional<engine::AnimationCurve> DeserializeAnimationCurve(std::string_view text);
};

}  // namespace Classes::Core::Utils
