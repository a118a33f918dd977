// A colour ramp over t in [0, 1]: up to eight colour keys and eight alpha keys, evaluated independently and
// either blended between neighbouring keys or held constant (Fixed). Used for effects that fade over a life.
#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;  // 0..1
};

enum class GradientMode {
    Blend = 0,  // linear blend between the two keys around t
    Fixed = 1,  // the colour of the first key at or after t, so each key's colour fills the span up to it
};

class Gradient {
public:
    static constexpr int MaxKeys = 8;

    // White and opaque from 0 to 1.
    Gradient();

    // Times are clamped to [0, 1] and the keys sorted by time. More than MaxKeys keys, or none, is an error:
    // the first MaxKeys are kept, and an empty list is replaced by a white (or opaque) key.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeysSorted; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeysSorted; }

    // t is clamped to [0, 1].
    Color Evaluate(float t) const;

    GradientMode mode = GradientMode::Blend;

private:
    std::vector<GradientColorKey> colorKeysSorted;
    std::vector<GradientAlphaKey> alphaKeysSorted;
};

}  // namespace engine
