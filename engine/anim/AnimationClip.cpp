/*
 * Reads animation clips from JSON and samples them as cubic Hermite curves. Reading checks every
 * key and works out the tangents up front, so linear and smooth channels share one sampling
 * routine. Length and loop must be read before the root and bone channels, because key checks and
 * seam tangents depend on them. Errors pile up in the load context, and a single one makes the
 * whole clip fail. At play time ClipTime maps a state's running time into the clip, bone tracks
 * are sampled at that time, and AddRootMotion turns an interval of running time into movement.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/anim/AssetJsonReader.h"
#include "engine/assets/Template.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Mathf.h"

TIPSY_ENUM_NAMES(engine::ClipInterpolation, {engine::ClipInterpolation::Linear, "Linear"},
                 {engine::ClipInterpolation::Hermite, "Hermite"});

namespace engine {
namespace {

const bool registered = [] {
    // The loader returns no clip when the file cannot be read as JSON; otherwise FromJson decides,
    // and both report through the same error list.
    AssetDatabase::RegisterLoader<AnimationClip>([](const std::string& path, AssetDatabase::Errors& errors) {
        Json json;
        if (!ReadJsonFile(AssetDatabase::Resolve(path), path, json, errors))
            return std::shared_ptr<AnimationClip>();
        return AnimationClip::FromJson(json, path, errors);
    });
    return true;
}();

// Seconds as a designer wrote them: 0, 1.5, not 0.0.
std::string Seconds(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Keys as read, with one list per component, so Values[c][i] belongs to Times[i]. MakeChannel
// turns this round into one run of components per key.
struct RawKeys {
    std::vector<float> Times;
    std::vector<std::vector<float>> Values;  // per component
};

// Tangents: Linear uses the slopes of the neighbouring segments, so the Hermite segments are exactly
// straight; Hermite uses Catmull-Rom slopes, carried across the seam of a looping clip whose keys span the
// whole length, and flat at the ends otherwise so one-shot clips ease into their last pose.
// A drifting channel (a root curve) does not come back to its first value at the seam: the next loop goes on
// from where this one ended, so the seam's slope is taken on the curve continued by that net change.
KeyedChannel MakeChannel(const RawKeys& raw, size_t width, ClipInterpolation mode, bool seamless,
                         bool drifts = false) {
    KeyedChannel ch;
    ch.Width = static_cast<int>(width);
    ch.Times = raw.Times;
    const size_t n = raw.Times.size();
    const auto& t = raw.Times;
    // Values and tangents are stored key by key: with width 3, component 1 of key 2 sits at index
    // 2 * 3 + 1 = 7.
    ch.Values.resize(n * width);
    ch.InTangents.resize(n * width);
    ch.OutTangents.resize(n * width);
    for (size_t c = 0; c < width; ++c) {
        const auto& v = raw.Values[c];
        // The division relies on strictly increasing times, which ReadChannel enforces.
        auto slope = [&](size_t a, size_t b) { return (v[b] - v[a]) / (t[b] - t[a]); };
        for (size_t i = 0; i < n; ++i) {
            float in = 0, out = 0;
            // A single key has no neighbour to take a slope from, so its tangents stay 0 and the
            // channel holds one value.
            if (n > 1) {
                // In a linear segment the left key's out tangent and the right key's in tangent
                // are both the segment's slope. The outer tangents of the first and last key only
                // fill the array, since Sample holds the end values beyond them.
                if (mode == ClipInterpolation::Linear) {
                    in = i > 0 ? slope(i - 1, i) : slope(0, 1);
                    out = i + 1 < n ? slope(i, i + 1) : slope(n - 2, n - 1);
                } else if (i > 0 && i + 1 < n) {
                    in = out = (v[i + 1] - v[i - 1]) / (t[i + 1] - t[i - 1]);
                } else if (seamless && n > 2) {
                    // The first and last key are the same moment of the loop, so its neighbours
                    // are key n - 2 before and key 1 after. For a drifting curve with times 0,
                    // 0.4, 1 and values 0, 2, 5 the span is 0.4 + 0.6 = 1, the net change 5 and
                    // the slope (2 + 5 - 2) / 1 = 5. Both end keys get this slope. Two keys are
                    // too few for this and stay flat.
                    float span = (t[1] - t[0]) + (t[n - 1] - t[n - 2]);
                    float net = drifts ? v[n - 1] - v[0] : 0;
                    in = out = (v[1] + net - v[n - 2]) / span;
                }
            }
            ch.Values[i * width + c] = v[i];
            ch.InTangents[i * width + c] = in;
            ch.OutTangents[i * width + c] = out;
        }
    }
    return ch;
}

// A looping clip whose keys run from 0 to its length continues its slopes across the seam.
bool Seamless(const AnimationClip& clip, const RawKeys& raw) {
    // Needs at least one key. The first must lie exactly at 0, while the last may miss the length
    // by a rounding error.
    return clip.Loop && raw.Times.front() == 0 && std::fabs(raw.Times.back() - clip.Length) < 1e-5f;
}

// One channel: {"interpolation": "Linear" | "Hermite", "keys": [[time, c0, c1, ...], ...]}.
bool ReadChannel(const Json& j, LoadContext& ctx, size_t width, const char* keyShape, float length,
                 RawKeys& out, ClipInterpolation& mode) {
    AssetJsonReader r(j, ctx, {"interpolation", "keys"}, "channel");
    if (!r.IsObject()) return false;
    // The count is taken here so that the channel is judged by its own errors, not by those
    // already found elsewhere in the clip.
    size_t before = ctx.Errors().size();
    // Linear applies when the channel names no interpolation.
    mode = ClipInterpolation::Linear;
    r.Read("interpolation", mode);
    const Json* keys = r.Get("keys");
    if (!keys) {
        ctx.Error("missing \"keys\" in channel");
        return false;
    }
    PathScope pk(ctx, "keys");
    if (!keys->is_array() || keys->empty()) {
        ctx.Expected("a non-empty list of keys " + std::string(keyShape), *keys);
        return false;
    }
    out.Values.assign(width, {});
    for (size_t i = 0; i < keys->size(); ++i) {
        PathScope pi(ctx, i);
        const Json& k = (*keys)[i];
        // Room for the time and at most four components; a wider channel would need a larger
        // buffer.
        float f[5];
        // A bad key is skipped, not fatal, so one load reports all the faulty keys of a channel.
        if (!detail::ReadFloats(k, f, width + 1, ctx, keyShape)) continue;
        if (f[0] < 0 || f[0] > length + 1e-5f) {
            ctx.Error("key time " + Seconds(f[0]) + " lies outside the clip's length 0.." + Seconds(length));
            continue;
        }
        // Equal times are refused too: after 0 and 0.5, another 0.5 is an error. Slopes divide by
        // the time difference and Sample searches by time, so both need strict order. The
        // comparison is with the last accepted key.
        if (!out.Times.empty() && f[0] <= out.Times.back()) {
            ctx.Error("key times must increase; " + Seconds(f[0]) + " follows " + Seconds(out.Times.back()));
            continue;
        }
        // Time and components are added together after all the checks, which keeps the lists the
        // same length.
        out.Times.push_back(f[0]);
        for (size_t c = 0; c < width; ++c) out.Values[c].push_back(f[c + 1]);
    }
    return ctx.Errors().size() == before;
}

void ReadTrack(const std::string& bone, const Json& j, LoadContext& ctx, AnimationClip& clip) {
    AssetJsonReader r(j, ctx, {"position", "rotation", "quaternion", "scale"}, "bone");
    if (!r.IsObject()) return;
    BoneTrack track;
    track.Bone = bone;
    // Returns true only when the channel is present and its keys were built. A false result covers
    // both an absent and a faulty channel; the faulty one has left an error that makes FromJson
    // reject the clip.
    auto channel = [&](const char* key, size_t width, const char* shape, KeyedChannel& keys,
                       bool isQuaternion) {
        const Json* v = r.Get(key);
        if (!v) return false;
        PathScope p(ctx, key);
        RawKeys raw;
        ClipInterpolation mode;
        if (!ReadChannel(*v, ctx, width, shape, clip.Length, raw, mode)) return false;
        if (isQuaternion) {
            for (size_t i = 0; i < raw.Times.size(); ++i) {
                float x = raw.Values[0][i], y = raw.Values[1][i], z = raw.Values[2][i], w = raw.Values[3][i];
                float len = std::sqrt(x * x + y * y + z * z + w * w);
                // A length near zero gives no direction to normalize, and the division below would
                // blow up.
                if (len < 1e-6f) {
                    PathScope pk(ctx, "keys");
                    PathScope pi(ctx, i);
                    ctx.Error("a rotation quaternion cannot be zero");
                    return false;
                }
                // Neighbouring keys on the same hemisphere, so interpolation takes the short way.
                float sign = 1;
                if (i > 0) {
                    // The previous key is already normalized and possibly flipped, so the choice
                    // of sign carries from key to key.
                    float dot = x * raw.Values[0][i - 1] + y * raw.Values[1][i - 1] +
                                z * raw.Values[2][i - 1] + w * raw.Values[3][i - 1];
                    if (dot < 0) sign = -1;
                }
                // Makes the key a unit quaternion and applies the sign in one step. After (0, 0,
                // 0, 1), a key (0, 0, 0, -2) has length 2 and a negative dot product, so it is
                // scaled by -0.5 to (0, 0, 0, 1), the same rotation.
                for (size_t c = 0; c < 4; ++c) raw.Values[c][i] *= sign / len;
            }
        }
        // Tangents are taken after normalizing and flipping, as they must be slopes of the final
        // values.
        keys = MakeChannel(raw, width, mode, Seamless(clip, raw));
        return true;
    };
    track.HasPosition = channel("position", 3, "[time, x, y, z]", track.PositionKeys, false);
    // With both kinds present neither is read, because they would fill the same RotationKeys.
    if (r.Has("rotation") && r.Has("quaternion")) {
        PathScope p(ctx, "quaternion");
        ctx.Error("a bone has either \"rotation\" (Euler degrees) or \"quaternion\" keys, not both");
    } else if (channel("rotation", 3, "[time, x, y, z] (Euler degrees)", track.RotationKeys, false)) {
        track.Rotation = BoneTrack::RotationKind::Euler;
    } else if (channel("quaternion", 4, "[time, x, y, z, w]", track.RotationKeys, true)) {
        track.Rotation = BoneTrack::RotationKind::Quaternion;
    }
    track.HasScale = channel("scale", 3, "[time, x, y, z]", track.ScaleKeys, false);
    // The track is added even when it has no channel; the flags and the rotation kind tell which
    // keys it holds.
    clip.Tracks.push_back(std::move(track));
}

// {"position": channel, "rotation": channel}, both of [time, x, y, z].
void ReadRoot(const Json& j, LoadContext& ctx, AnimationClip& clip) {
    AssetJsonReader r(j, ctx, {"position", "rotation"}, "root");
    if (!r.IsObject()) return;
    if (j.empty()) {
        ctx.Error("a root needs \"position\" or \"rotation\" keys");
        return;
    }
    // Root curves are built as drifting, so a walk that ends away from its start keeps its speed
    // across the seam. An absent channel stays unkeyed, which AddRootMotion tests for.
    auto channel = [&](const char* key, const char* shape, KeyedChannel& keys) {
        const Json* v = r.Get(key);
        if (!v) return;
        PathScope p(ctx, key);
        RawKeys raw;
        ClipInterpolation mode;
        if (ReadChannel(*v, ctx, 3, shape, clip.Length, raw, mode))
            keys = MakeChannel(raw, 3, mode, Seamless(clip, raw), true);
    };
    channel("position", "[time, x, y, z]", clip.RootPositionKeys);
    channel("rotation", "[time, x, y, z] (Euler degrees)", clip.RootRotationKeys);
}

Vector3 Sample3(const KeyedChannel& c, float t) {
    // The buffer fits channels of width 3 only; a quaternion channel would write past it.
    float v[3];
    c.Sample(t, v);
    return {v[0], v[1], v[2]};
}

// Quaternion::Euler without its matrix round trip (a third of an animator's update went there): the same
// rotation, Z first, then X, then Y, as the product qY qX qZ of the three half-angle rotations.
Quaternion EulerToQuaternion(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f,
                hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // The half-angle products of Y and X alone. For x = 90 and y = z = 0 this gives w = x = 0.7071
    // and y = z = 0, and the Z step below leaves it unchanged.
    const float w = cy * cx, x = cy * sx, y = sy * cx, z = -sy * sx;  // qY qX
    return {x * cz + y * sz, y * cz - x * sz, w * sz + z * cz, w * cz - z * sz};
}

}  // namespace

// Writes Width floats to out, which the caller must provide, and needs a channel with at least one
// key. Times before the first key or from the last key on give that key's value, with no
// extrapolation.
void KeyedChannel::Sample(float t, float* out) const {
    const size_t w = static_cast<size_t>(Width);
    // The segment [left, left + 1] holding t; right is the first key strictly after it.
    const size_t right = static_cast<size_t>(std::upper_bound(Times.begin(), Times.end(), t) - Times.begin());
    if (right == 0 || right == Times.size()) {
        const size_t k = right == 0 ? 0 : Times.size() - 1;
        for (size_t c = 0; c < w; ++c) out[c] = Values[k * w + c];
        return;
    }
    const size_t left = right - 1;
    const float dt = Times[right] - Times[left];
    const float s = (t - Times[left]) / dt, s2 = s * s, s3 = s2 * s;
    // The tangent weights carry dt because tangents are per second while s runs from 0 to 1. A
    // linear segment from 0 to 2 over 0.5 seconds has slope 4; at s = 0.25 the terms are 0.28125 +
    // 0.3125 - 0.09375 = 0.5, a quarter of the way.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = (s3 - 2 * s2 + s) * dt, h01 = -2 * s3 + 3 * s2,
                h11 = (s3 - s2) * dt;
    for (size_t c = 0; c < w; ++c)
        out[c] = h00 * Values[left * w + c] + h10 * OutTangents[left * w + c] + h01 * Values[right * w + c] +
                 h11 * InTangents[right * w + c];
}

Vector3 BoneTrack::SamplePosition(float t) const {
    // Meant for a track with HasPosition set, as sampling needs at least one key.
    float v[3];
    PositionKeys.Sample(t, v);
    return {v[0], v[1], v[2]};
}

Quaternion BoneTrack::SampleRotation(float t) const {
    float v[4];
    RotationKeys.Sample(t, v);
    // Euler keys are blended as angles before the conversion, so linear keys of 0 and 360 degrees
    // make a full turn and pass 180 halfway.
    if (Rotation == RotationKind::Euler) return EulerToQuaternion(v[0], v[1], v[2]);
    // Blending the four components separately leaves the unit length: halfway between (0, 0, 0, 1)
    // and (0, 0, 1, 0) on a linear channel the length is about 0.707. Normalizing makes it a
    // rotation again.
    if (Rotation == RotationKind::Quaternion) return Quaternion(v[0], v[1], v[2], v[3]).normalized();
    return Quaternion::identity();
}

Vector3 BoneTrack::SampleScale(float t) const {
    // Like SamplePosition, this needs keys, so HasScale is to be checked first.
    float v[3];
    ScaleKeys.Sample(t, v);
    return {v[0], v[1], v[2]};
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
    (void)registered;
    return AssetDatabase::Load<AnimationClip>(path);
}

// Parses and checks everything before deciding, so the caller gets all the errors at once. Returns
// null if there was any error, never a partly read clip.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, const std::string& file,
                                                       std::vector<std::string>& errors) {
    (void)registered;
    auto clip = std::make_shared<AnimationClip>();
    LoadContext ctx(file);
    AssetJsonReader r(json, ctx, {"length", "loop", "rootVelocity", "rootAngularVelocity", "root", "bones"},
                      "clip");
    if (r.IsObject()) {
        // Written as a negated "greater than 0" so that NaN fails as well.
        if (r.Require("length", clip->Length) && !(clip->Length > 0 && std::isfinite(clip->Length))) {
            PathScope p(ctx, "length");
            ctx.Error("a clip's length must be a positive number of seconds, got " +
                      DescribeJson(json["length"]));
            // Stands in for the bad length so that the channels can still be checked; the error
            // just recorded keeps the clip from being returned.
            clip->Length = 1;
        }
        r.Read("loop", clip->Loop);
        r.Read("rootVelocity", clip->RootVelocity);
        r.Read("rootAngularVelocity", clip->RootAngularVelocity);
        if (const Json* root = r.Get("root")) {
            PathScope p(ctx, "root");
            ReadRoot(*root, ctx, *clip);
        }
        if (const Json* bones = r.Get("bones")) {
            PathScope p(ctx, "bones");
            if (!bones->is_object()) {
                ctx.Expected("an object of bone names", *bones);
            } else {
                for (auto it = bones->begin(); it != bones->end(); ++it) {
                    PathScope pb(ctx, it.key());
                    if (it.key().empty())
                        ctx.Error("a bone name cannot be empty");
                    else
                        ReadTrack(it.key(), it.value(), ctx, *clip);
                }
            }
        }
    }
    if (ctx.HasErrors()) {
        // Errors are appended, so those already in the caller's list stay.
        errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
        return nullptr;
    }
    return clip;
}

float AnimationClip::ClipTime(double stateTime) const {
    if (Loop) {
        // fmod keeps the sign of its input, hence the correction below. With length 2, 5.5 maps to
        // 1.5, -0.5 also to 1.5, and 4 to 0. The length must not be 0.
        double t = std::fmod(stateTime, static_cast<double>(Length));
        if (t < 0) t += Length;
        return static_cast<float>(t);
    }
    // A one-shot clip stops at its ends: with length 2, a time of 5.5 gives 2.
    return static_cast<float>(std::clamp(stateTime, 0.0, static_cast<double>(Length)));
}

// Adds to motion and turnDegrees without resetting them, so the caller sets their starting values.
// The times are running state times, not wrapped by ClipTime, since wrapping would hide the seams
// crossed. Constant velocities and root curves both contribute.
void AnimationClip::AddRootMotion(double from, double to, Vector3& motion, Vector3& turnDegrees) const {
    const double length = Length;
    if (!Loop) {
        // A one-shot clip that has ended holds its pose and moves no further.
        from = std::clamp(from, 0.0, length);
        to = std::clamp(to, 0.0, length);
    }
    const float played = static_cast<float>(to - from);
    motion += RootVelocity * played;
    turnDegrees += RootAngularVelocity * played;
    if (!RootPositionKeys.IsKeyed() && !RootRotationKeys.IsKeyed()) return;
    // A curve's change between the two times: within one play of the clip it is the difference of two
    // samples; every seam crossed adds the curve's net change over a whole loop (the whole loops counted
    // apart, so a long play loses no precision).
    double loops = 0;
    float a = static_cast<float>(from), b = static_cast<float>(to);
    if (Loop) {
        // With length 2, going from 1.5 to 2.5 crosses one seam: loops = 1, a = 1.5, b = 0.5. A
        // straight curve from 0 to 4 then gives 4 + 1 - 3 = 2, one second's worth. floor also
        // keeps negative times right, and playing backwards makes loops negative.
        const double fromLoop = std::floor(from / length), toLoop = std::floor(to / length);
        loops = toLoop - fromLoop;
        a = static_cast<float>(from - fromLoop * length);
        b = static_cast<float>(to - toLoop * length);
    }
    auto change = [&](const KeyedChannel& c) {
        // An unkeyed curve must not be sampled; one of the two may be missing here, as the early
        // return needs both to be.
        if (!c.IsKeyed()) return Vector3::zero();
        Vector3 net =
            loops != 0 ? (Sample3(c, Length) - Sample3(c, 0)) * static_cast<float>(loops) : Vector3::zero();
        return net + Sample3(c, b) - Sample3(c, a);
    };
    motion += change(RootPositionKeys);
    turnDegrees += change(RootRotationKeys);
}

Vector3 AnimationClip::AverageRootVelocity() const {
    Vector3 v = RootVelocity;
    // Adds the curve's net change over one play, spread over the length: 4 units in a clip of 2
    // seconds add 2 per second.
    if (RootPositionKeys.IsKeyed())
        v += (Sample3(RootPositionKeys, Length) - Sample3(RootPositionKeys, 0)) / Length;
    return v;
}

// Returns the first track of that exact name, or null when the clip does not move the bone. The
// pointer refers into Tracks and is valid only while that list is unchanged.
const BoneTrack* AnimationClip::FindTrack(std::string_view bone) const {
    for (auto& t : Tracks)
        if (t.Bone == bone) return &t;
    return nullptr;
}

}  // namespace engine
