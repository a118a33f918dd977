// Builds the JSON of one animation clip from functions of time: each channel is sampled at evenly spaced
// keys (the first at 0, the last at the clip's length) and written with Hermite interpolation.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Vector.h"

namespace tipsy::clips {

class ClipWriter {
public:
    using Curve = std::function<engine::Vector3(float t)>;  // t in seconds, 0..length

    ClipWriter(float length, bool loop);

    ClipWriter& RootVelocity(engine::Vector3 v);         // units per second, character space
    ClipWriter& RootAngularVelocity(engine::Vector3 v);  // degrees per second
    // Euler degrees (x, y, z) of the bone's local rotation.
    ClipWriter& Rotation(const std::string& bone, const Curve& euler, int keys);
    // Local position in units.
    ClipWriter& Position(const std::string& bone, const Curve& position, int keys);
    // Explicit keys (time, value) for one-shot moves shaped by hand.
    ClipWriter& RotationKeys(const std::string& bone,
                             const std::vector<std::pair<float, engine::Vector3>>& keys);
    ClipWriter& PositionKeys(const std::string& bone,
                             const std::vector<std::pair<float, engine::Vector3>>& keys);

    float Length() const { return length; }
    const engine::Json& ToJson() const { return json; }
    // For corrections after sampling (the tool plants the feet by moving Hips keys).
    engine::Json& Edit() { return json; }

private:
    ClipWriter& Channel(const std::string& bone, const char* channel, const Curve& f, int keys);
    ClipWriter& Keys(const std::string& bone, const char* channel,
                     const std::vector<std::pair<float, engine::Vector3>>& keys);
    void Header();

    float length;
    bool loop;
    engine::Vector3 velocity, angularVelocity;
    engine::Json json = engine::Json::object();
};

}  // namespace tipsy::clips
