// The game's executable: opens the game's scene in a window (the default), or runs it headless on the virtual
// clock and prints a short report. --screenshot renders a number of frames and writes the last as a PNG.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/WindowedDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/platform/SettingsStore.h"
#include "game/autopilot/Autopilot.h"
#include "game/controller/Autoplay.h"
#include "game/levels/LevelContentValidator.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tools/tipsy/PictureFlags.h"

namespace {

// Filled by the command line in main and read only after parsing. Where 0 is a valid choice, as
// for the level and the skill, -1 stands for not given.
struct Options {
    bool headless = false;
    bool paced = false;
    std::string scene = "scenes/main.json";
    int frames = 600;
    // Set from the option's count after parsing, because `frames` alone cannot tell a typed 600
    // from the default. Headless autoplay, screenshots and plain windowed runs each treat a
    // missing count differently.
    bool framesGiven = false;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    int level = -1;  // the level viewer's level number, when given
    float autopilotSkill = -1;  // the autopilot's skill, when given
    bool validateContent = false;
    bool autoplay = false;
    int autoplayLevels = 0;  // 0: plays on
    std::string reportFile;
    std::vector<std::string> holds;  // KEY:FRAMES
    tipsy::PictureFlags pictures;
};

struct Hold {
    engine::KeyCode Key;
    int Frames;
};

// "W:72" holds W for the first 72 frames. Keys: a letter, Up, Down, Left, Right, Space or Return.
std::optional<Hold> ParseHold(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string key = text.substr(0, colon);
    int frames = 0;
    // std::stoi throws when it finds no number or one too large for an int, and stops quietly at
    // trailing text. Comparing `used` with the length after the colon catches the latter: "W:72x"
    // uses 2 of 3 characters and is refused.
    try {
        size_t used = 0;
        frames = std::stoi(text.substr(colon + 1), &used);
        if (used != text.size() - colon - 1 || frames <= 0) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    using engine::KeyCode;
    // Relies on the letter key codes following each other in alphabetical order: "C" gives
    // KeyCode::A + 2. Lower-case letters do not match and are refused.
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        return Hold{static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key[0] - 'A')), frames};
    const std::pair<const char*, KeyCode> named[] = {
        {"Up", KeyCode::UpArrow},       {"Down", KeyCode::DownArrow}, {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow}, {"Space", KeyCode::Space},    {"Return", KeyCode::Return}};
    for (auto& [name, code] : named)
        if (key == name) return Hold{code, frames};
    return std::nullopt;
}

// Presses the --hold keys before the first frame and lets each go after its frames.
void ApplyHolds(const Options& o, engine::Scene& scene) {
    if (o.holds.empty()) return;
    // The list and the frame counter are shared with the hook, which runs long after this function
    // has returned.
    auto holds = std::make_shared<std::vector<Hold>>();
    for (const std::string& h : o.holds) holds->push_back(*ParseHold(h));  // validated by the option
    for (const Hold& h : *holds) engine::Input::SetKey(h.Key, true);
    auto frame = std::make_shared<int>(0);
    // Counting at the end of the frame keeps W:72 down through the whole of frame 72. The release
    // happens once per entry, so a key given twice is let go at the shorter count.
    scene.AddHook(engine::ScenePhase::EndOfFrame, [holds, frame] {
        ++*frame;
        for (const Hold& h : *holds)
            if (*frame == h.Frames) engine::Input::SetKey(h.Key, false);
    });
}

// --level N tells the scene's level viewer which level to show, --autopilot-skill how well it is played.
void ApplyLevel(const Options& o, engine::Scene& scene) {
    // Skill and level are handled separately: a scene without an autopilot gets a warning, and the
    // level is still applied below. Neither missing object stops the run.
    if (o.autopilotSkill >= 0) {
        if (auto* pilot = scene.FindObjectOfType<Classes::Impl::Autopilot::Autopilot>(true))
            pilot->Skill = o.autopilotSkill;
        else
            engine::Log::Warning("tipsy: --autopilot-skill needs a scene with an autopilot, such as scenes/levels.json");
    }
    if (o.level < 0) return;
    auto* viewer = scene.FindObjectOfType<Classes::Impl::Levels::LevelViewer>();
    if (viewer)
        viewer->LevelNumber = o.level;
    else
        engine::Log::Warning("tipsy: --level needs a scene with a level viewer, such as scenes/levels.json");
}

// --autoplay: the whole game plays itself; the autopilot plays as well as --autopilot-skill says.
Classes::Impl::Autoplay* ApplyAutoplay(const Options& o, engine::Scene& scene) {
    // The null result also tells RunHeadless to print its ordinary summary in place of the
    // autoplay report.
    if (!o.autoplay) return nullptr;
    auto* autoplay = scene.CreateGameObject("Autoplay")->AddComponent<Classes::Impl::Autoplay>();
    autoplay->Levels = o.autoplayLevels;
    return autoplay;
}

// Simulated time comes from the frame count at 60 per second, so 1800 frames are 30.0 s however
// long they took. The report goes to the console in any case and to a file only when a path was
// given; a file that cannot be opened is logged without changing the exit code.
void PrintAutoplayReport(const Options& o, const Classes::Impl::Autoplay& autoplay, int frames, double wall) {
    std::printf("tipsy: autoplay report\n%s", autoplay.Report().c_str());
    std::printf("frames: %d, simulated time: %.1f s, wall time: %.3f s\n", frames, frames / 60.0, wall);
    if (o.reportFile.empty()) return;
    engine::Json json = autoplay.ReportJson();
    json["frames"] = frames;
    json["simulatedSeconds"] = frames / 60.0;
    json["wallSeconds"] = wall;
    if (FILE* f = std::fopen(o.reportFile.c_str(), "w")) {
        std::fputs((json.dump(2) + "\n").c_str(), f);
        std::fclose(f);
    } else {
        engine::Log::Error("tipsy: cannot write the report to " + o.reportFile);
    }
}

// The result is the process's exit code, so a script can test for problems without reading the
// output.
int ValidateContent() {
    auto report = Classes::Impl::Levels::LevelContentValidator::Validate();
    for (auto& line : report.Checked) std::printf("tipsy: %s\n", line.c_str());
    std::printf("tipsy: content %s, %zu problem(s)\n", report.Ok() ? "valid" : "INVALID",
                report.Problems.size());
    return report.Ok() ? 0 : 1;
}

// content/ next to the working directory, else next to (or above) the binary.
std::filesystem::path FindContent(const std::string& given, const char* argv0) {
    // A folder named by the user is returned unchecked and without falling back to the search, so
    // a mistyped path does not silently load other content.
    if (!given.empty()) return given;
    if (std::filesystem::is_directory("content")) return std::filesystem::absolute("content");
    std::error_code ec;
    // On Linux this link names the running binary wherever it was started from; argv[0] is the
    // fallback when it cannot be resolved.
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0);
    // Climbs from the binary's folder and takes the nearest match: for /a/build/bin/tipsy it tries
    // /a/build/bin, /a/build and /a. The root itself is not searched, and stopping there is needed
    // because the root is its own parent.
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "content")) return dir / "content";
    }
    return "content";
}

// A scene given as a file path ("content/scenes/x.json") or as a path inside the content folder.
std::string ScenePath(const std::string& given, const std::filesystem::path& content) {
    std::filesystem::path p(given);
    // The working directory wins over the content folder when both hold the path.
    if (std::filesystem::exists(p)) {
        auto rel =
            std::filesystem::relative(std::filesystem::absolute(p), std::filesystem::absolute(content));
        // A relative path beginning with ".." lies outside the content folder and is passed on as
        // an absolute path instead. Inside it, content/scenes/x.json becomes scenes/x.json, the
        // same form as a path given relative to the content folder.
        if (!rel.empty() && rel.native().rfind("..", 0) != 0) return rel.generic_string();
        return std::filesystem::absolute(p).string();
    }
    if (std::filesystem::exists(content / p)) return given;
    // An empty string means the scene was found in neither place; main reports that and exits with
    // 1.
    return {};
}

int RunHeadless(const Options& o, const std::string& scenePath) {
    // An autoplay run of N levels ends when they are done, or after ten minutes of game time per level.
    int frames = o.frames;
    // One level gets 60 frames * 600 s = 36000 frames, three get 108000. A level count of 0 has no
    // end of its own, so it is given the time of one level. An explicit --frames overrides this.
    if (o.autoplay && !o.framesGiven) frames = std::max(o.autoplayLevels, 1) * 60 * 600;
    engine::HeadlessDriver driver({.Frames = frames, .Paced = o.paced});
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    if (!engine::LoadScene(scenePath, scene)) return 1;
    // These steps search or extend the loaded scene, so they follow LoadScene, and they come
    // before Run so that held keys and hooks are in place for the first frame.
    auto* autoplay = ApplyAutoplay(o, scene);
    ApplyLevel(o, scene);
    ApplyHolds(o, scene);
    tipsy::ApplyPictureFlags(o.pictures, scene);
    // Started after loading and set-up, so the wall time covers only the frames.
    auto start = std::chrono::steady_clock::now();
    const int run = driver.Run(scene);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (autoplay) {
        PrintAutoplayReport(o, *autoplay, run, wall);
        return 0;
    }
    frames = run;
    std::printf("tipsy: %s, %d frames (%.1f s of game time) in %.3f s of wall time\n", scenePath.c_str(),
                frames, frames / 60.0, wall);
    if (auto* viewer = scene.FindObjectOfType<Classes::Impl::Levels::LevelViewer>())
        std::printf("tipsy: %s\n", viewer->Summary().c_str());
    return 0;
}

// Only the presence of a variable counts, not its value. SDL_VIDEODRIVER is included because it
// can select SDL's offscreen driver, which needs no display.
bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

void ExplainNoWindow() {
    std::fprintf(stderr,
                 "tipsy: no window can be opened here (no display, or no OpenGL 3.3).\n"
                 "  Play without a window:      make run-headless   (or tipsy --headless)\n"
                 "  Or under a virtual display: xvfb-run -a make run\n"
                 "  Pictures without a display: SDL_VIDEODRIVER=offscreen tipsy --screenshot shot.png\n");
}

int RunWindowed(const Options& o, const std::string& scenePath) {
    // A missing display is caught before the driver is built; a display that still cannot give a
    // window is caught by Open below. Both end with the same advice and exit code 1.
    if (!HasDisplay()) {
        ExplainNoWindow();
        return 1;
    }
    engine::WindowedOptions w;
    w.Window.Width = o.width;
    w.Window.Height = o.height;
    w.Window.Fullscreen = o.fullscreen;
    if (!o.screenshot.empty()) {
        // A picture after a given number of frames should not depend on how fast this machine is.
        w.VirtualClock = true;
        w.Window.Vsync = false;
        // The general default of 600 frames is not used here: a picture without --frames is taken
        // after 120.
        w.Frames = o.framesGiven ? o.frames : 120;
        w.ScreenshotPath = o.screenshot;
    } else if (o.framesGiven) {
        // Without --frames the driver's own default stays, so the 600 in Options does not end a
        // windowed game.
        w.Frames = o.frames;
    }
    // Declared before the scene, so it is destroyed after it: the scene's objects are gone before
    // the window's driver goes.
    engine::WindowedDriver driver(w);
    if (!driver.Open()) {
        ExplainNoWindow();
        return 1;
    }
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    if (!engine::LoadScene(scenePath, scene)) return 1;
    ApplyAutoplay(o, scene);
    ApplyLevel(o, scene);
    ApplyHolds(o, scene);
    tipsy::ApplyPictureFlags(o.pictures, scene);
    return driver.Run(scene);
}

}  // namespace

// Parses first, then sets up content, physics layers, data directory and service settings in that
// order, and finally validates or runs. Refused option combinations and service settings exit with
// 2, failures to load, open or validate with 1.
int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Tipsy: steer a tipsy walker over floating floors to the finish mark."};
    app.add_flag("--headless", o.headless,
                 "Run without a window or GPU, on the virtual clock, as fast as possible");
    app.add_flag("--paced", o.paced,
                 "Headless: let frames follow real time (60 per second) instead of racing");
    app.add_option(
        "--screenshot", o.screenshot,
        "Render --frames frames (120 unless given) in a window and write the last one to this PNG");
    app.add_option("--width", o.width, "Window width in pixels")
        ->capture_default_str()
        ->check(CLI::Range(64, 8192));
    app.add_option("--height", o.height, "Window height in pixels")
        ->capture_default_str()
        ->check(CLI::Range(64, 8192));
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 switches)");
    app.add_option("--scene", o.scene, "Scene to load: a file path or a path inside the content folder")
        ->capture_default_str();
    // The option is kept so that its count can be asked after parsing.
    auto* frames =
        app.add_option("--frames", o.frames,
                       "Frames to run (headless: at 60 per game second; windowed: until closed unless given)")
            ->capture_default_str()
            ->check(CLI::PositiveNumber);
    app.add_option("--data-dir", o.dataDir, "Where settings and logs live (default $XDG_DATA_HOME/tipsy)");
    app.add_option("--content-dir", o.contentDir,
                   "The content folder (default: ./content or next to the binary)");
    app.add_option(
           "--level", o.level,
           "The level the level viewer shows (with --scene content/scenes/levels.json); from 0, hand-made "
           "levels first, then the stored generated ones")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--autopilot-skill", o.autopilotSkill,
                   "How well the scene's autopilot plays, from 0 (badly) to 1 (well; the default)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_flag("--validate-content", o.validateContent,
                 "Load every template and check the level content (chunks, levels, stored generated levels, "
                 "water); exit 1 on any problem");
    // CLI11 takes an empty string from a check as acceptance and other text as the error to show.
    // Using the same parser as ApplyHolds means that each entry accepted here can be parsed again
    // there.
    app.add_option(
           "--hold", o.holds,
           "KEY:FRAMES: hold a key for the first frames, for pictures and bots (W:72 walks the sandbox "
           "into its figure); KEY is a letter, Up, Down, Left, Right, Space or Return")
        ->check([](const std::string& v) {
            return ParseHold(v) ? std::string() : "expected KEY:FRAMES, such as W:72, not " + v;
        });
    app.add_flag("--autoplay", o.autoplay,
                 "The game plays itself: the autopilot starts each level, steers and taps the screens' buttons "
                 "(with a window a demo a person can take over by touching the joystick)");
    app.add_option("--levels", o.autoplayLevels, "With --autoplay: end the run after this many completed levels")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--report", o.reportFile, "With --autoplay: write the run's report to this file as JSON");
    app.add_flag_callback(
        "--play-badly", [&o] { o.autopilotSkill = 0.2f; },
        "With --autoplay: the autopilot plays badly (the same as --autopilot-skill 0.2)");
    tipsy::AddPictureFlags(app, o.pictures);
    std::vector<std::string> serviceSettings;
    app.add_option("--service", serviceSettings,
                   "A service setting key=value (remote_config_url, analytics_config_url, "
                   "remote_config_timeout_ms, ca_cert_file); overrides content/config/services.json and the "
                   "data directory's services.json");
    // Returns from main on a parse error or after --help, so nothing below runs with half-read
    // options.
    CLI11_PARSE(app, argc, argv);
    o.framesGiven = frames->count() > 0;
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(stderr,
                     "tipsy: --screenshot needs the renderer; leave out --headless "
                     "(without a display: SDL_VIDEODRIVER=offscreen)\n");
        return 2;
    }

    auto content = FindContent(o.contentDir, argv[0]);
    engine::AssetDatabase::SetContentRoot(content);
    // Layer names come first: templates name their objects' layers.
    engine::Physics::LoadSettings((content / "physics.json").string());
    // The override has to come before the next line, which asks for the data directory's path to
    // place the settings database.
    if (!o.dataDir.empty()) engine::DataDirectory::SetOverride(o.dataDir);
    engine::SettingsStore::SetDefaultPath(engine::DataDirectory::Path() / "settings.db");
    // Settings are collected while parsing and applied only now; the first one refused ends the
    // program.
    for (auto& setting : serviceSettings)
        if (!engine::ServiceSettings::SetOverride(setting)) return 2;
    // Placed after the layer names are loaded, which the templates need, and before the scene is
    // looked up, so validation does not depend on --scene.
    if (o.validateContent) return ValidateContent();

    std::string scenePath = ScenePath(o.scene, content);
    if (scenePath.empty()) {
        engine::Log::Error("tipsy: no scene file " + o.scene + " (looked in the working directory and in " +
                           content.string() + ")");
        return 1;
    }
    return o.headless ? RunHeadless(o, scenePath) : RunWindowed(o, scenePath);
}
