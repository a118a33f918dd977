/*
 * Turns curves and hand-made key lists into the JSON tree of one clip, held in memory. A curve
 * passes through Sample first, a key list skips it, and both paths meet in the Keys overload that
 * takes a Json owner. Setters may come in any order, except that a second write to the same
 * channel replaces the first.
 */
#include "tools/clips/ClipWriter.h"

#include <cmath>

namespace tipsy::clips {
namespace {

// Four decimals keep the files readable; a tenth of a millimetre or degree is below anything visible.
// Whole numbers are written without a decimal point.
engine::Json Round(float v) {
    double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    // Tiny negatives such as -0.00001 round to -0.0, pass this test and come out as a plain 0. The
    // bound keeps the cast inside long long; infinities fail it and stay doubles.
    if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
}

engine::Json Vec(engine::Vector3 v) {
    return engine::Json::array({Round(v.x), Round(v.y), Round(v.z)});
}

}  // namespace

ClipWriter::ClipWriter(float length_, bool loop_) : length(length_), loop(loop_) {
    Header();
}

void ClipWriter::Header() {
    json["length"] = Round(length);
    json["loop"] = loop;
    // A clip that does not move the character says nothing of it.
    if (!(velocity == engine::Vector3::zero())) json["rootVelocity"] = Vec(velocity);
    if (!(angularVelocity == engine::Vector3::zero())) json["rootAngularVelocity"] = Vec(angularVelocity);
    // Header runs again on every channel write, so a bones object that already holds channels must
    // be left as it is.
    if (!json.contains("bones")) json["bones"] = engine::Json::object();
}

ClipWriter& ClipWriter::RootVelocity(engine::Vector3 v) {
    velocity = v;
    Header();
    return *this;
}

ClipWriter& ClipWriter::RootAngularVelocity(engine::Vector3 v) {
    angularVelocity = v;
    Header();
    return *this;
}

ClipWriter& ClipWriter::RootPosition(const Curve& position, int keys) {
    return RootPositionKeys(Sample(position, keys, false));
}

ClipWriter& ClipWriter::RootRotation(const Curve& euler, int keys) {
    Header();
    return Keys(json["root"], "rotation", Sample(euler, keys, false));
}

ClipWriter& ClipWriter::RootPositionKeys(const std::vector<std::pair<float, engine::Vector3>>& keys) {
    Header();
    return Keys(json["root"], "position", keys);
}

ClipWriter& ClipWriter::Rotation(const std::string& bone, const Curve& euler, int keys) {
    return Channel(bone, "rotation", euler, keys);
}

ClipWriter& ClipWriter::Position(const std::string& bone, const Curve& position, int keys) {
    return Channel(bone, "position", position, keys);
}

ClipWriter& ClipWriter::RotationKeys(const std::string& bone,
                                     const std::vector<std::pair<float, engine::Vector3>>& keys) {
    return Keys(bone, "rotation", keys);
}

ClipWriter& ClipWriter::PositionKeys(const std::string& bone,
                                     const std::vector<std::pair<float, engine::Vector3>>& keys) {
    return Keys(bone, "position", keys);
}

std::vector<std::pair<float, engine::Vector3>> ClipWriter::Sample(const Curve& f, int keys,
                                                                  bool closed) const {
    std::vector<std::pair<float, engine::Vector3>> sampled;
    for (int i = 0; i < keys; ++i) {
        // Needs at least two keys, since one would divide zero by zero. With length 3 and 25 keys
        // the step is 0.125 seconds.
        float t = length * static_cast<float>(i) / static_cast<float>(keys - 1);
        // The closing key is stamped with the clip's length but takes the curve's value at 0, so
        // rounding in a sine cannot open the seam. Root curves pass closed as false and keep their
        // real end value.
        sampled.emplace_back(t, f(closed && loop && i == keys - 1 ? 0.0f : t));
    }
    return sampled;
}

ClipWriter& ClipWriter::Channel(const std::string& bone, const char* channel, const Curve& f, int keys) {
    // A looping clip ends where it starts, exactly, so the seam shows no jump.
    return Keys(bone, channel, Sample(f, keys, true));
}

ClipWriter& ClipWriter::Keys(const std::string& bone, const char* channel,
                             const std::vector<std::pair<float, engine::Vector3>>& keys) {
    Header();
    return Keys(json["bones"][bone], channel, keys);
}

ClipWriter& ClipWriter::Keys(engine::Json& owner, const char* channel,
                             const std::vector<std::pair<float, engine::Vector3>>& keys) {
    engine::Json list = engine::Json::array();
    for (auto& [t, v] : keys) list.push_back({Round(t), Round(v.x), Round(v.y), Round(v.z)});
    // Replaces the channel's earlier keys as a whole, while the owner's other channels stay. Rows
    // keep the caller's order; nothing here sorts them by time.
    owner[channel] = {{"interpolation", "Hermite"}, {"keys", list}};
    return *this;
}

}  // namespace tipsy::clips
