// tipsy-clips: writes the humanoid rig's procedural clips and the player's and NPCs' controllers into
// content/animations/, loads every file back through the engine's loaders, and reports each clip's root
// speed and how well its feet keep to the floor.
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

// Soles above the floor over the clip: the lower foot (the one standing) and the higher (the swinging one).
struct FootReport {
    float StandMin = 1e9f, StandMax = -1e9f, LiftMax = 0;
};

FootReport MeasureFeet(RigPoser& rig, const AnimationClip& clip) {
    FootReport r;
    for (int i = 0; i <= 96; ++i) {
        rig.Pose(clip, clip.Length * static_cast<float>(i) / 96.0f);
        float low = std::min(rig.LeftSole(), rig.RightSole()),
              high = std::max(rig.LeftSole(), rig.RightSole());
        r.StandMin = std::min(r.StandMin, low);
        r.StandMax = std::max(r.StandMax, low);
        r.LiftMax = std::max(r.LiftMax, high);
    }
    return r;
}

// Raises or lowers each key of the Hips' height so that the lower sole touches the floor there: the
// procedural legs only approximate it once the hips sway and roll.
void PlantFeet(RigPoser& rig, ClipWriter& writer) {
    std::vector<std::string> errors;
    auto clip = AnimationClip::FromJson(writer.ToJson(), "planting", errors);
    Json& keys = writer.Edit()["bones"]["Hips"]["position"]["keys"];
    if (!clip) return;
    for (Json& key : keys) {
        rig.Pose(*clip, key[0].get<float>());
        float low = std::min(rig.LeftSole(), rig.RightSole());
        key[2] = std::round((key[2].get<double>() - low) * 10000.0) / 10000.0;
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
    clips.emplace_back("stumble", Stumble());
    clips.emplace_back("fall", Fall());

    // Everything but the fall stands on its feet.
    RigPoser rig;
    for (auto& [name, writer] : clips)
        if (name != "fall") PlantFeet(rig, writer);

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
        FootReport feet = MeasureFeet(rig, *clip);
        std::printf("%-28s %5.2f s %-5s root %4.2f u/s  standing sole %+.3f..%+.3f  lift %.3f\n",
                    path.c_str(), clip->Length, clip->Loop ? "loop" : "once", clip->RootVelocity.magnitude(),
                    feet.StandMin, feet.StandMax, feet.LiftMax);
    }
    for (auto& [name, json] :
         {std::pair<const char*, Json>{"player", PlayerController()}, {"npc", NpcController()}}) {
        const std::string path = std::string("animations/") + name + ".controller.json";
        if (!WriteJson(fs::path(content) / path, json) || !AnimatorController::Load(path)) {
            ++failures;
            continue;
        }
        auto c = AnimatorController::Load(path);
        std::printf("%-28s %zu states, %zu parameters, %zu transitions, %zu bones\n", path.c_str(),
                    c->States.size(), c->Parameters.size(), c->Transitions.size(), c->BoneNames.size());
    }
    return failures == 0 ? 0 : 1;
}
