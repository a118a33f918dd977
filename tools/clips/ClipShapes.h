// Shapes the procedural clips share: angle helpers in degrees, how a leg tilts to keep its foot where it
// should be, a bend spread over two joints of a chain, and hand-shaped keys of a few poses over time.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Vector.h"
#include "tools/clips/ClipWriter.h"

namespace tipsy::clips {

using Keys = std::vector<std::pair<float, engine::Vector3>>;

constexpr float kTau = 2 * engine::Mathf::PI;
// How a bend of the whole torso or of the head spreads over its two joints: the lower one takes this share.
constexpr float kSpineShare = 0.55f;  // Spine, the rest in the Chest
constexpr float kNeckShare = 0.4f;    // Neck, the rest in the Head

float Sin(float deg);
float Cos(float deg);
float Asin(float v);  // degrees, of a value clamped to [-1, 1]
// 0 below zero, easing in from it.
float Smooth(float v);
// 0 at 0, 1 at 1, flat at both ends.
float SmoothStep(float v);

// How far the Hips must sink for a leg swung by `deg` (knee straight) to keep its ankle on the floor.
float HipsDropForSwing(float deg);
// The roll (about Z) of a thigh under hips that roll by `roll` and sit `shiftX` to the side, putting its
// foot `footX` to the side of where it stands at rest (all in the character's frame).
float LegRoll(float roll, float shiftX, float footX = 0);

// One bend over two joints of a chain (Spine and Chest, Neck and Head), the lower taking `share`.
void Bend(ClipWriter& clip, const char* lower, const char* upper, float share, const ClipWriter::Curve& f,
          int keys);
void BendKeys(ClipWriter& clip, const char* lower, const char* upper, float share, const Keys& keys);
void Torso(ClipWriter& clip, const ClipWriter::Curve& f, int keys);
void HeadTurn(ClipWriter& clip, const ClipWriter::Curve& f, int keys);
void TorsoKeys(ClipWriter& clip, const Keys& keys);
void HeadTurnKeys(ClipWriter& clip, const Keys& keys);

// Standing with the weight shifting from foot to foot once over `length` seconds: the hips slide by
// `shift` units and roll by `roll` degrees over the foot that takes the weight, and turn by `turn`; the
// thighs tilt back so the feet stay put and the soles level, the knees soft.
void WeightShift(ClipWriter& clip, float length, float shift, float roll, float turn, int keys);

// Keys shaped by hand: one pose per time, its x, y and z given as lists as long as the times.
class Poses {
public:
    explicit Poses(std::initializer_list<float> times) : times(times) {}
    Keys operator()(std::initializer_list<float> xs, std::initializer_list<float> ys,
                    std::initializer_list<float> zs) const;
    // A list of zeros as long as the times.
    std::vector<float> Zero() const { return std::vector<float>(times.size(), 0.0f); }
    Keys operator()(const std::vector<float>& xs, const std::vector<float>& ys,
                    const std::vector<float>& zs) const;

private:
    std::vector<float> times;
};

}  // namespace tipsy::clips
