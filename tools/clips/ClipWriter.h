// Builds the JSON of one animation clip from functions of time: each channel is sampled at evenly spaced
// keys (the first at 0, the last at the clip's length) and written with Hermite interpolation. A looping
// bone channel ends exactly where it starts; a root curve ends where its loop has carried the character.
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
    // The root's path (units) and heading (Euler degrees) in the character's own frame.
    ClipWriter& RootPosition(const Curve& position, int keys);
    ClipWriter& RootRotation(const Curve& euler, int keys);
    ClipWriter& RootPositionKeys(const std::vector<std::pair<float, engine::Vector3>>& keys);
    // Euler degrees (x, y, z) of the bone's local rotation.
    ClipWriter& Rotation(const std::string& bone, const Curve& euler, int keys);
    // Local position in units.
    ClipWriter& Position(const std::string& bone, const Curve& position, int keys);
    // Explicit keys (time, value) for one-shot moves shaped by hand.
    ClipWriter& RotationKeys(const std::string& bone,
                             const std::vector<std::pair<float, engine::Vector3>>& keys);
    ClipWriter& PositionKeys(const std::string& bone,
                             const std::vector<std::pair<float, engine::Vector3>>& keys);

    // Which foot carries the weight at time t (0 left, 1 right), where the gait says so; otherwise the
    // tool takes the lower one.
    using FootChoice = std::function<int(float t)>;
    ClipWriter& StandingFoot(FootChoice choice) {
        standingFoot = std::move(choice);
        return *this;
    }
    const FootChoice& Standing() const { return standingFoot; }

    float Length() const { return length; }
    const engine::Json& ToJson() const { return json; }
    // For corrections after sampling (the tool plants the feet by moving Hips keys).
    engine::Json& Edit() { return json; }

private:
    std::vector<std::pair<float, engine::Vector3>> Sample(const Curve& f, int keys, bool closed) const;
    ClipWriter& Channel(const std::string& bone, const char* channel, const Curve& f, int keys);
    ClipWriter& Keys(const std::string& bone, const char* channel,
                     const std::vector<std::pair<float, engine::Vector3>>& keys);
    ClipWriter& Keys(engine::Json& owner, const char* channel,
                     const std::vector<std::pair<float, engine::Vector3>>& keys);
    void Header();

    float length;
    bool loop;
    engine::Vector3 velocity, angularVelocity;
    engine::Json json = engine::Json::object();
    FootChoice standingFoot;
};

}  // namespace tipsy::clips
