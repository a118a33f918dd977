// tipsy-levels: the level author's tool. `generate` runs the level generator over the chunk library and
// writes the two stored lists of generated levels; `validate` lists the stored records that overlap or whose
// joins do not validate.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/levels/ProceduralLevelsAuthoring.h"
#include "game/levels/ProceduralLevelsGenerator.h"
#include "game/levels/StoredProceduralLevels.h"

namespace {

using namespace Classes::Impl::Levels;
namespace fs = std::filesystem;

// Defaults for both subcommands; main binds the command-line options straight to these fields, so
// a field keeps its value here unless its option is given. An empty contentDir means that the
// folder is searched for.
struct Options {
    std::string contentDir;
    std::string generator = "levels/generator.json";
    std::string proceduralLevel = "levels/procedural-level.json";
    std::string lists = "levels/procedural.json";
    int amount = 40;
    int seed = 1;
    bool keepOverlaps = false;
    int maxRounds = 50;
    int minChunks = 4;
    bool verbose = false;
};

// A given path is returned as it is, without checking that it exists. Otherwise the search climbs
// from the working directory: started in /a/b with the folder at /a/content, it tries
// /a/b/content, then /a/content. If nothing is found, the relative path "content" is left for the
// later loads to fail on.
fs::path FindContent(const std::string& given) {
    if (!given.empty()) return given;
    for (fs::path dir = fs::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "content")) return dir / "content";
        // The root's parent is the root itself, so the path never becomes empty there; without
        // this break the loop would not end.
        if (dir == dir.root_path()) break;
    }
    return "content";
}

// Must run before any template or list is loaded, since it sets the content root. False means that
// the physics settings did not load, and both subcommands then exit with 1.
bool Prepare(const Options& o) {
    const fs::path content = FindContent(o.contentDir);
    engine::AssetDatabase::SetContentRoot(content);
    engine::Log::SetConsoleLevel(o.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
    engine::Time::Reset(true);
    if (!engine::Physics::LoadSettings((content / "physics.json").string())) return false;
    return true;
}

// Reports a failed load on stderr and hands the null back, so callers still have to test the
// result.
std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) {
    auto t = engine::Template::Load(path);
    if (!t) std::fprintf(stderr, "tipsy-levels: cannot load %s\n", path.c_str());
    return t;
}

// Returns the process exit code: 0 only when the lists were written and the authoring step
// reported them complete.
int Generate(const Options& o) {
    if (!Prepare(o)) return 1;
    auto generatorTemplate = LoadTemplate(o.generator);
    auto proceduralLevel = LoadTemplate(o.proceduralLevel);
    // Tested after both loads, so one run names both templates if neither can be read.
    if (!generatorTemplate || !proceduralLevel) return 1;

    // Declared after the templates, so on every return the scene is destroyed before they are
    // released.
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    engine::GameObject* go = generatorTemplate->Instantiate(scene);
    // Looks at the template's root object only. The pointer belongs to the instantiated object, so
    // it is good only while that object lives.
    auto* generator = go->GetComponent<ProceduralLevelsGenerator>();
    if (!generator) {
        std::fprintf(stderr, "tipsy-levels: %s has no ProceduralLevelsGenerator at its root\n",
                     o.generator.c_str());
        return 1;
    }

    // Seeded after instantiation and just before generating, so random draws made while loading
    // cannot shift the sequence. The seed is set once here, not per round.
    engine::Random::InitState(o.seed);
    engine::LogCapture log;
    ProceduralLevelsAuthoring::Options options;
    options.Amount = o.amount;
    // The option is phrased the other way round: --keep-overlaps turns checking off.
    options.CheckRecords = !o.keepOverlaps;
    options.MaxRounds = o.maxRounds;
    options.MinChunks = o.minChunks;
    auto result = ProceduralLevelsAuthoring::Generate(*generator, *proceduralLevel, scene, options);

    std::string error;
    const fs::path out = engine::AssetDatabase::Resolve(o.lists);
    // The lists are written before completeness is tested, so a run that falls short still leaves
    // its partial lists on disk.
    if (!result.Lists.Write(out, error)) {
        std::fprintf(stderr, "tipsy-levels: %s\n", error.c_str());
        return 1;
    }
    // Sums the chunks over a list: records of 5, 7 and 4 chunks give 16, and an empty list gives
    // 0.
    auto chunks = [](const std::vector<ProceduralLevelData>& list) {
        size_t n = 0;
        for (auto& r : list) n += r.Chunks.size();
        return n;
    };
    const auto& lists = result.Lists;
    std::printf("tipsy-levels: wrote %s (seed %d, %d chunk templates, up to %d chunks a level)\n",
                out.c_str(), o.seed, static_cast<int>(generator->ChunksPrefabs.size()),
                generator->LevelChunksAmount);
    std::printf("  ProceduralLevelsData: %zu records, %zu chunks\n", lists.ProceduralLevelsData.size(),
                chunks(lists.ProceduralLevelsData));
    std::printf("  ProceduralLevelsDataNoMovableObstacles: %zu records, %zu chunks\n",
                lists.ProceduralLevelsDataNoMovableObstacles.size(),
                chunks(lists.ProceduralLevelsDataNoMovableObstacles));
    std::printf(
        "  %d round(s) of Generate(%d); %d record(s) dropped for overlapping or not joining, %d for fewer "
        "than %d chunks; %d warning(s) from the generator\n",
        result.Rounds, o.amount, result.Rejected, result.TooShort, o.minChunks,
        log.CountLevel(engine::LogLevel::Warning));
    // Reached with the file already written and the summary printed; the exit code of 1 is what
    // tells a script that the lists are short.
    if (!result.Complete) {
        std::fprintf(stderr, "tipsy-levels: could not get %d good records in each list in %d rounds\n",
                     o.amount, o.maxRounds);
        return 1;
    }
    // Cleared last because the summary above still reads generator, which lives in this scene.
    scene.Clear();
    return 0;
}

// Returns 1 both when something cannot be loaded and when a stored record has a problem; the
// output tells the two apart, with load errors on stderr and problems on stdout.
int Validate(const Options& o) {
    if (!Prepare(o)) return 1;
    auto proceduralLevel = LoadTemplate(o.proceduralLevel);
    std::vector<std::string> errors;
    auto lists = StoredProceduralLevels::Read(engine::AssetDatabase::Resolve(o.lists), o.lists, errors);
    // Printed before the null test, so the reader's messages appear whether or not it returned any
    // lists.
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!lists || !proceduralLevel) return 1;

    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    auto problems = ProceduralLevelsAuthoring::Validate(*lists, *proceduralLevel, scene);
    for (auto& p : problems) std::printf("%s: %s\n", o.lists.c_str(), p.c_str());
    std::printf("tipsy-levels: %zu + %zu stored records checked, %zu problem(s)\n",
                lists->ProceduralLevelsData.size(), lists->ProceduralLevelsDataNoMovableObstacles.size(),
                problems.size());
    scene.Clear();
    return problems.empty() ? 0 : 1;
}

}  // namespace

// The options hold references into o, so it has to outlive the parse. Each capture_default_str
// copies the field's value at that moment into the help text, which keeps the defaults in one
// place, the Options struct.
int main(int argc, char** argv) {
    Options o;
    CLI::App app{"tipsy-levels: generates and checks the stored descriptions of generated levels."};
    // Exactly one subcommand must be given; none at all is a parse error.
    app.require_subcommand(1);
    // Subcommands take the shared options too: tipsy-levels validate --lists x.json
    app.fallthrough();
    app.add_option("--content-dir", o.contentDir, "The content folder (default: ./content or above)");
    app.add_option("--lists", o.lists, "The stored lists, inside the content folder")->capture_default_str();
    app.add_option("--procedural-level", o.proceduralLevel,
                   "The empty level template records are spawned into")
        ->capture_default_str();
    app.add_flag("--verbose", o.verbose, "Print the generator's and the level's log lines");

    auto* generate = app.add_subcommand(
        "generate",
        "Run the generator's Generate(amount) over its chunk library and write both stored lists\n"
        "(ProceduralLevelsData and ProceduralLevelsDataNoMovableObstacles).\n"
        "A walk may turn back over earlier chunks, so every generated record is spawned and checked: floors "
        "that\n"
        "overlap in the world, or joins that do not validate, drop the record, and Generate runs again (the\n"
        "random sequence goes on) until each list has --amount records that pass. Records of fewer than\n"
        "--min-chunks chunks (a walk that ends where it starts) are dropped the same way. --keep-overlaps\n"
        "writes the first round as generated, unchecked.");
    // Both ends of the range are accepted, so 0 is a valid amount; a value outside it fails during
    // parsing, before any work starts.
    generate->add_option("--amount", o.amount, "Records in each list")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000));
    generate->add_option("--seed", o.seed, "Seed of the engine's random generator")->capture_default_str();
    generate
        ->add_option("--generator", o.generator,
                     "The generator template (its ChunksPrefabs and LevelChunksAmount)")
        ->capture_default_str();
    generate->add_flag("--keep-overlaps", o.keepOverlaps,
                       "Do not check the records; write Generate's output as it is");
    generate->add_option("--min-chunks", o.minChunks, "Drop records of fewer chunks than this")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000));
    // Zero is refused here, so generation is always allowed at least one round.
    generate->add_option("--max-rounds", o.maxRounds, "Give up after this many rounds of Generate")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);

    auto* validate = app.add_subcommand(
        "validate",
        "Spawn every stored record and list those whose floors overlap or whose joins do not validate;\n"
        "exits with 1 when any does.");
    // On --help or a bad argument this macro returns from main with the parser's own exit code, so
    // the lines below run only after a successful parse.
    CLI11_PARSE(app, argc, argv);
    if (generate->parsed()) return Generate(o);
    if (validate->parsed()) return Validate(o);
    // A fallback for the compiler and for later subcommands: the parse has already insisted on one
    // of the two above.
    return 2;
}
