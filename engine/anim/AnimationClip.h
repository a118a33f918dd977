// An animation clip asset (content/animations/*.json): keyed local position, rotation and scale of named
// bones over a length in seconds, a loop flag, and the root velocity that drives root motion. Loaded once and
// shared by every animator that plays it; see content/animations/README.md for the file format.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

enum class ClipInterpolation { Linear, Hermite };

// The curves of one bone. A channel that is not keyed is left to the animator (rest pose).
struct BoneTrack {
    enum class RotationKind { None, Euler, Quaternion };

    std::string Bone;
    bool HasPosition = false;
    std::array<AnimationCurve, 3> Position;
    RotationKind Rotation = RotationKind::None;
    std::array<AnimationCurve, 4> RotationCurves;  // Euler degrees x, y, z, or quaternion x, y, z, w
    bool HasScale = false;
    std::array<AnimationCurve, 3> Scale;

    // Values at clip time t in [0, length].
    Vector3 SamplePosition(float t) const;
    Quaternion SampleRotation(float t) const;
    Vector3 SampleScale(float t) const;
};

class AnimationClip : public Asset {
public:
    float Length = 1;             // seconds, > 0
    bool Loop = false;            // a looping clip wraps; a one-shot clip holds its last pose
    Vector3 RootVelocity;         // world units per second in the character's local space, at speed 1
    Vector3 RootAngularVelocity;  // degrees per second about the character's local axes, at speed 1
    std::vector<BoneTrack> Tracks;

    // The clip of a content file, cached; null (errors logged) when broken.
    static std::shared_ptr<AnimationClip> Load(const std::string& path);
    // Builds a clip from JSON; `file` names it in error lines. Null when any error was found.
    static std::shared_ptr<AnimationClip> FromJson(const Json& json, const std::string& file,
                                                   std::vector<std::string>& errors);

    // Clip time for a state time in seconds: wrapped into [0, Length) when looping, else clamped.
    float ClipTime(double stateTime) const;
    const BoneTrack* FindTrack(std::string_view bone) const;
};

}  // namespace engine
