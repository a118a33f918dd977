// tipsy-clips: writes the humanoid rig's procedural clips and the player's and NPCs' controllers into
// content/animations/, loads every file back through the engine's loaders, and reports each clip's root
// speed and sideways sway and how well its feet keep to the floor.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tools/clips/Controllers.h"
#include "tools/clips/HumanoidClips.h"
#include "tools/clips/RigPoser.h"

namespace fs = std::filesystem;
using namespace engine;
using namespace tipsy::clips;

namespace {

// Objects open one entry per line; a list of plain values, and an object that fits in a short line, stay
// on one line; so a clip reads one key per line.
void Format(const Json& j, std::string& out, int indent) {
    const std::string pad(static_cast<size_t>(indent) * 2, ' ');
    const std::string inner = pad + "  ";
    auto flat = j.dump();
    bool plainList =
        j.is_array() && std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_primitive(); });
    if (j.is_primitive() || plainList ||
        (j.is_object() && flat.size() <= 72 && flat.find('[') == std::string::npos)) {
        std::string spaced;
        for (size_t i = 0; i < flat.size(); ++i) {
            spaced += flat[i];
            bool inString = std::count(flat.begin(), flat.begin() + static_cast<long>(i), '"') % 2 == 1;
            if (!inString && (flat[i] == ',' || flat[i] == ':')) spaced += ' ';
        }
        out += spaced;
        return;
    }
    const bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    size_t n = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++n) {
        out += inner;
        if (object) out += Json(it.key()).dump() + ": ";
        Format(it.value(), out, indent + 1);
        out += n + 1 < j.size() ? ",\n" : "\n";
    }
    out += pad + (object ? "}" : "]");
}

bool WriteJson(const fs::path& file, const Json& json) {
    std::string text;
    Format(json, text, 0);
    std::ofstream out(file);
    out << text << "\n";
    return static_cast<bool>(out);
}

// Soles above the floor over the clip: the lower foot (the one standing) and the higher (the swinging one);
// the root's path as the animator would move him; and how fast the standing foot slides over the floor.
struct FootReport {
    float StandMin = 1e9f, StandMax = -1e9f, LiftMax = 0;
    float SwingMin = 1e9f;           // the swinging foot's lowest: below 0 it dips through the floor
    float SwayMin = 0, SwayMax = 0;  // the root's sideways extent, units
    float Slip = 0;                  // mean speed of the standing foot over the floor, units per second
};

// The foot that carries the weight: the one the gait says, or the lower one.
int Standing(RigPoser& rig, const ClipWriter::FootChoice& choice, float t) {
    if (choice) return choice(t);
    return rig.LeftSole() <= rig.RightSole() ? 0 : 1;
}

FootReport MeasureFeet(RigPoser& rig, const AnimationClip& clip, const ClipWriter::FootChoice& choice) {
    constexpr int kSamples = 192;
    FootReport r;
    Vector3 root, lastAnkle;
    Quaternion heading = Quaternion::identity();
    int lastStanding = -1;
    float slid = 0, standing = 0;
    const float dt = clip.Length / kSamples;
    for (int i = 0; i <= kSamples; ++i) {
        const float t = dt * static_cast<float>(i);
        if (i > 0) {
            Vector3 motion, turn;
            clip.AddRootMotion(t - dt, t, motion, turn);
            root += heading * motion;
            heading = heading * Quaternion::Euler(turn);
        }
        rig.Pose(clip, t);
        const int foot = Standing(rig, choice, t);
        const float stand = foot == 0 ? rig.LeftSole() : rig.RightSole();
        const float swing = foot == 0 ? rig.RightSole() : rig.LeftSole();
        r.StandMin = std::min(r.StandMin, stand);
        r.StandMax = std::max(r.StandMax, stand);
        r.LiftMax = std::max(r.LiftMax, swing);
        r.SwingMin = std::min(r.SwingMin, swing);
        r.SwayMin = std::min(r.SwayMin, root.x);
        r.SwayMax = std::max(r.SwayMax, root.x);
        Vector3 ankle = root + heading * rig.Ankle(foot == 0);
        ankle.y = 0;
        if (foot == lastStanding) {
            slid += (ankle - lastAnkle).magnitude();
            standing += dt;
        }
        lastStanding = foot;
        lastAnkle = ankle;
    }
    r.Slip = standing > 0 ? slid / standing : 0;
    return r;
}

// Raises or lowers each key of the Hips' height so that the standing sole touches the floor there: the
// procedural legs only approximate it once the hips sway and roll.
void PlantFeet(RigPoser& rig, ClipWriter& writer) {
    std::vector<std::string> errors;
    auto clip = AnimationClip::FromJson(writer.ToJson(), "planting", errors);
    Json& keys = writer.Edit()["bones"]["Hips"]["position"]["keys"];
    if (!clip) return;
    for (Json& key : keys) {
        rig.Pose(*clip, key[0].get<float>());
        const float t = key[0].get<float>();
        const float low = Standing(rig, writer.Standing(), t) == 0 ? rig.LeftSole() : rig.RightSole();
        key[2] = std::round((key[2].get<double>() - low) * 10000.0) / 10000.0;
    }
}

// Rewrites the forward component of a walk's root keys so that the standing foot stays where it stands:
// the root moves ahead by just as much as that foot moves back under the body, measured on the posed rig
// (twists and tilts included), and its pace follows the steps.
void CarryRoot(RigPoser& rig, ClipWriter& writer) {
    if (!writer.Standing() || !writer.ToJson().contains("root")) return;
    std::vector<std::string> errors;
    auto clip = AnimationClip::FromJson(writer.ToJson(), "carrying", errors);
    Json& keys = writer.Edit()["root"]["position"]["keys"];
    if (!clip) return;
    constexpr int kPerKey = 16;
    const size_t n = keys.size() - 1;
    const float dt = clip->Length / static_cast<float>(n * kPerKey);
    float z = 0, lastAnkle = 0;
    int lastFoot = -1;
    for (size_t i = 0; i <= n * kPerKey; ++i) {
        const float t = dt * static_cast<float>(i);
        rig.Pose(*clip, t);
        const int foot = writer.Standing()(t);
        const float ankle = rig.Ankle(foot == 0).z;
        if (foot == lastFoot) z += lastAnkle - ankle;
        lastFoot = foot;
        lastAnkle = ankle;
        if (i % kPerKey == 0) keys[i / kPerKey][3] = std::round(static_cast<double>(z) * 10000.0) / 10000.0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the procedural humanoid clips and the animator controllers"};
    std::string content = "content";
    app.add_option("--content", content, "the content folder; files go to <content>/animations")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    const fs::path dir = fs::path(content) / "animations";
    fs::create_directories(dir);
    std::vector<std::pair<std::string, ClipWriter>> clips;
    for (const WalkStyle& style : WalkStyles()) clips.emplace_back(style.Name, Walk(style));
    clips.emplace_back("idle", Idle());
    clips.emplace_back("dance", Dance());
    clips.emplace_back("dance-twist", DanceTwist());
    clips.emplace_back("stumble", Stumble());
    clips.emplace_back("fall", Fall());
    clips.emplace_back("npc-idle-look", IdleLookAround());
    clips.emplace_back("npc-idle-hips", IdleHandsOnHips());
    clips.emplace_back("npc-wave", Wave());
    clips.emplace_back("npc-turn", Turn());

    // Everything but the fall stands on its feet.
    RigPoser rig;
    for (auto& [name, writer] : clips) {
        if (name != "fall") PlantFeet(rig, writer);
        CarryRoot(rig, writer);
    }

    int failures = 0;
    AssetDatabase::SetContentRoot(content);
    for (auto& [name, writer] : clips) {
        const std::string path = "animations/" + name + ".json";
        if (!WriteJson(fs::path(content) / path, writer.ToJson())) {
            Log::Error("cannot write " + (fs::path(content) / path).string());
            ++failures;
            continue;
        }
        auto clip = AnimationClip::Load(path);
        if (!clip) {
            ++failures;
            continue;
        }
        FootReport feet = MeasureFeet(rig, *clip, writer.Standing());
        std::printf(
            "%-32s %5.2f s %-4s root %4.2f u/s  sway %+.3f..%+.3f  standing %+.3f..%+.3f  "
            "swinging %+.3f..%.3f  slip %.2f u/s\n",
            path.c_str(), clip->Length, clip->Loop ? "loop" : "once", clip->AverageRootVelocity().magnitude(),
            feet.SwayMin, feet.SwayMax, feet.StandMin, feet.StandMax, feet.SwingMin, feet.LiftMax, feet.Slip);
    }
    for (auto& [name, json] :
         {std::pair<const char*, Json>{"player", PlayerController()}, {"npc", NpcController()}}) {
        const std::string path = std::string("animations/") + name + ".controller.json";
        if (!WriteJson(fs::path(content) / path, json) || !AnimatorController::Load(path)) {
            ++failures;
            continue;
        }
        auto c = AnimatorController::Load(path);
        std::printf("%-32s %zu states, %zu parameters, %zu transitions, %zu bones\n", path.c_str(),
                    c->States.size(), c->Parameters.size(), c->Transitions.size(), c->BoneNames.size());
    }
    return failures == 0 ? 0 : 1;
}
