/*
 * Evaluates a colour ramp from two separate key lists, one for colour and one for alpha. SetKeys
 * passes both through Normalize, which leaves 1 to MaxKeys keys in time order. Locate depends on
 * that: it binary searches the list and indexes it without checking for an empty one. Evaluate
 * calls Locate once per list and blends the two keys it picks.
 */
#include "engine/core/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Sorts, clamps times and enforces 1..MaxKeys keys, reporting what it had to change.
template <class Key>
void Normalize(std::vector<Key>& keys, const char* what, Key fallback) {
    if (keys.empty()) {
        Log::Error(std::string("Gradient.SetKeys: no ") + what + " keys, using a single default key");
        keys.push_back(fallback);
    }
    if (static_cast<int>(keys.size()) > Gradient::MaxKeys) {
        Log::Error("Gradient.SetKeys: " + std::to_string(keys.size()) + " " + what +
                   " keys, keeping the first " + std::to_string(Gradient::MaxKeys));
        // Cut before sorting, so the keys kept are the first in the caller's order, not the
        // earliest in time.
        keys.resize(Gradient::MaxKeys);
    }
    // NaN is replaced first because clamp would let it through, and the sort needs times that
    // compare consistently.
    for (Key& k : keys) k.time = std::isnan(k.time) ? 0.0f : std::clamp(k.time, 0.0f, 1.0f);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
}

// Index of the first key whose time is at or after t, or keys.size() when t lies past the last key.
template <class Key>
std::size_t KeyAtOrAfter(const std::vector<Key>& keys, float t) {
    auto it = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float v) { return k.time < v; });
    return static_cast<std::size_t>(it - keys.begin());
}

// Returns the left key, the right key and the blend between them (0 = left) for t.
template <class Key>
void Locate(const std::vector<Key>& keys, float t, GradientMode mode, std::size_t& left, std::size_t& right,
            float& blend) {
    const std::size_t after = KeyAtOrAfter(keys, t);
    // Outside the keys one key serves as both sides: with times 0.2 and 0.8, t = 0.9 gives after =
    // 2 and both indexes 1.
    if (after == 0 || after == keys.size()) {
        left = right = after == 0 ? 0 : keys.size() - 1;
        blend = 0;
        return;
    }
    left = after - 1;
    right = after;
    if (mode == GradientMode::Fixed) {
        left = right;
        blend = 0;
        return;
    }
    const float span = keys[right].time - keys[left].time;
    // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25.
    blend = span > 0 ? (t - keys[left].time) / span : 1.0f;
}

}  // namespace

Gradient::Gradient()
    : colorKeysSorted{{Color::white(), 0.0f}, {Color::white(), 1.0f}},
      alphaKeysSorted{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    Normalize(colorKeys, "colour", GradientColorKey{Color::white(), 0.0f});
    Normalize(alphaKeys, "alpha", GradientAlphaKey{1.0f, 0.0f});
    colorKeysSorted = std::move(colorKeys);
    alphaKeysSorted = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    std::size_t left, right;
    float blend;

    Locate(colorKeysSorted, t, mode, left, right, blend);
    Color result = Color::LerpUnclamped(colorKeysSorted[left].color, colorKeysSorted[right].color, blend);

    // Alpha has its own key times, so the indexes and blend are found again, and the alpha from
    // the colour keys is overwritten.
    Locate(alphaKeysSorted, t, mode, left, right, blend);
    result.a =
        alphaKeysSorted[left].alpha + (alphaKeysSorted[right].alpha - alphaKeysSorted[left].alpha) * blend;
    return result;
}

}  // namespace engine
