// An animation clip asset (content/animations/*.json): keyed local position, rotation and scale of named
// bones over a length in seconds, a loop flag, and the root velocity that drives root motion. Loaded once and
// shared by every animator that plays it; see content/animations/README.md for the file format. Root motion
// comes from a constant velocity, from keyed root curves (so a stagger can carry the body sideways and back),
// or from both added up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

enum class ClipInterpolation { Linear, Hermite };

// The keys of one channel of a bone (position, rotation or scale): all its components share the key times,
// so one search finds the segment for all of them. Segments are cubic Hermite, as AnimationCurve's.
struct KeyedChannel {
    int Width = 0;  // components per key: 3, or 4 for quaternions; 0 when the channel is not keyed
    std::vector<float> Times;
    std::vector<float> Values, InTangents, OutTangents;  // Width per key; tangents in value per second

    bool IsKeyed() const { return Width > 0; }
    // Writes Width values at time t (held before the first key and after the last).
    void Sample(float t, float* out) const;
};

// The keyed channels of one bone. A channel that is not keyed is left to the animator (rest pose).
struct BoneTrack {
    enum class RotationKind { None, Euler, Quaternion };

    std::string Bone;
    bool HasPosition = false;
    RotationKind Rotation = RotationKind::None;  // Euler degrees x, y, z, or quaternion x, y, z, w
    bool HasScale = false;
    KeyedChannel PositionKeys, RotationKeys, ScaleKeys;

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
    // Where the root stands (units) and how it is turned (Euler degrees) at each clip time, in the
    // character's own frame; only the change between two times moves him. Not keyed when Width is 0.
    KeyedChannel RootPositionKeys, RootRotationKeys;
    std::vector<BoneTrack> Tracks;

    // The clip of a content file, cached; null (errors logged) when broken.
    static std::shared_ptr<AnimationClip> Load(const std::string& path);
    // Builds a clip from JSON; `file` names it in error lines. Null when any error was found.
    static std::shared_ptr<AnimationClip> FromJson(const Json& json, const std::string& file,
                                                   std::vector<std::string>& errors);

    // Clip time for a state time in seconds: wrapped into [0, Length) when looping, else clamped.
    float ClipTime(double stateTime) const;
    // Adds the root motion of playing from state time `from` to `to` (seconds of clip time, either way
    // round): the loops of a looping clip add up, a one-shot clip moves only within its length.
    void AddRootMotion(double from, double to, Vector3& motion, Vector3& turnDegrees) const;
    // The root's mean velocity over one play of the clip, velocity and curves together.
    Vector3 AverageRootVelocity() const;
    const BoneTrack* FindTrack(std::string_view bone) const;
};

}  // namespace engine
