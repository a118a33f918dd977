// The game's executable. Until the windowed driver lands this runs scenes headless: it loads a scene and
// steps it on the virtual clock, printing a short report.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SettingsStore.h"

namespace {

struct Options {
    bool headless = false;
    std::string scene = "scenes/sandbox.json";
    int frames = 600;
    std::string dataDir;
    std::string contentDir;
};

// content/ next to the working directory, else next to (or above) the binary.
std::filesystem::path FindContent(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    if (std::filesystem::is_directory("content")) return std::filesystem::absolute("content");
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0);
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "content")) return dir / "content";
    }
    return "content";
}

// A scene given as a file path ("content/scenes/x.json") or as a path inside the content folder.
std::string ScenePath(const std::string& given, const std::filesystem::path& content) {
    std::filesystem::path p(given);
    if (std::filesystem::exists(p)) {
        auto rel = std::filesystem::relative(std::filesystem::absolute(p), std::filesystem::absolute(content));
        if (!rel.empty() && rel.native().rfind("..", 0) != 0) return rel.generic_string();
        return std::filesystem::absolute(p).string();
    }
    if (std::filesystem::exists(content / p)) return given;
    return {};
}

int RunHeadless(const Options& o, const std::string& scenePath) {
    engine::Time::Reset(true);
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    if (!engine::LoadScene(scenePath, scene)) return 1;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < o.frames; ++i) scene.Step(1.0f / 60.0f);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("tipsy: %s, %d frames (%.1f s of game time) in %.3f s of wall time\n", scenePath.c_str(),
                o.frames, o.frames / 60.0, wall);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Tipsy: steer a tipsy walker over floating floors to the finish mark."};
    app.add_flag("--headless", o.headless, "Run without a window or GPU, on the virtual clock, as fast as possible");
    app.add_option("--scene", o.scene, "Scene to load: a file path or a path inside the content folder")
        ->capture_default_str();
    app.add_option("--frames", o.frames, "Frames to run headless (at 60 frames per game second)")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--data-dir", o.dataDir, "Where settings and logs live (default $XDG_DATA_HOME/tipsy)");
    app.add_option("--content-dir", o.contentDir, "The content folder (default: ./content or next to the binary)");
    CLI11_PARSE(app, argc, argv);

    auto content = FindContent(o.contentDir, argv[0]);
    engine::AssetDatabase::SetContentRoot(content);
    if (!o.dataDir.empty()) engine::DataDirectory::SetOverride(o.dataDir);
    engine::SettingsStore::SetDefaultPath(engine::DataDirectory::Path() / "settings.db");

    std::string scenePath = ScenePath(o.scene, content);
    if (scenePath.empty()) {
        engine::Log::Error("tipsy: no scene file " + o.scene + " (looked in the working directory and in " +
                           content.string() + ")");
        return 1;
    }
    return RunHeadless(o, scenePath);
}
