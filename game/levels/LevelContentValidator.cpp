/*
 * Walks the content folder and gathers what is wrong with it as lines of text, so one run shows
 * many faults instead of stopping at the first. Validate drives it: templates are loaded once into
 * a list, and the chunk and hand-made level checks pick theirs from it by path prefix. The
 * generator library, the stored lists and the scenes follow. Hand-made levels and stored records
 * are built in one shared scratch scene, whose LevelHost answers the movable-obstacle question
 * from a local flag. Helpers return or append lines, and an empty Problems list means the content
 * passed.
 */
#include "game/levels/LevelContentValidator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/GridLayout.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/NPC.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/ChunkConnectionVariants.h"
#include "game/levels/Level.h"
#include "game/levels/LevelChainCheck.h"
#include "game/levels/LevelHost.h"
#include "game/levels/ProceduralLevelsGenerator.h"
#include "game/levels/StoredProceduralLevels.h"
#include "game/water/WaterController.h"

namespace Classes::Impl::Levels {

namespace {

namespace fs = std::filesystem;

// These are relative to the content root and use forward slashes, the same form JsonFiles returns,
// because Validate compares them with its results as plain strings.
const char* const StoredListsPath = "levels/procedural.json";
const char* const ProceduralLevelPath = "levels/procedural-level.json";
const char* const GeneratorPath = "levels/generator.json";
const char* const LevelScenePath = "scenes/levels.json";

// Content paths of the .json files under a folder of the content root, sorted.
std::vector<std::string> JsonFiles(const std::string& folder, bool recursive) {
    std::vector<std::string> out;
    const fs::path root = engine::AssetDatabase::ContentRoot();
    std::error_code ec;
    // A folder that is absent gives an empty list rather than an exception. For chunks and levels
    // the minimum counts in Validate then turn that into a problem line.
    if (!fs::is_directory(root / folder, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        // The path is cut down to the part below the content root and written with forward slashes
        // on every platform. The prefix tests such as "chunks/" depend on that form.
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).generic_string());
    };
    if (recursive) {
        for (auto& e : fs::recursive_directory_iterator(root / folder)) add(e);
    } else {
        for (auto& e : fs::directory_iterator(root / folder)) add(e);
    }
    // Directory iterators promise no order, so sorting keeps the problem lines in the same file
    // order from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

void Append(std::vector<std::string>& to, const std::string& prefix, const std::vector<std::string>& lines) {
    for (auto& l : lines) to.push_back(prefix + l);
}

// Returns null when the template cannot be loaded, and then leaves at least one line in
// `problems`: the database's own errors, or a general line when it gave none. Callers can
// therefore skip a null without reporting it again.
std::shared_ptr<engine::Template> LoadTemplate(const std::string& path, std::vector<std::string>& problems) {
    engine::AssetDatabase::Errors errors;
    auto t = engine::AssetDatabase::Load<engine::Template>(path, &errors);
    problems.insert(problems.end(), errors.begin(), errors.end());
    if (!t && errors.empty()) problems.push_back(path + ": cannot load the template");
    return t;
}

int CountChunks(const engine::GameObject* root) {
    return static_cast<int>(root->GetComponentsInChildren<Chunk>().size());
}

// An arrow counts either through the Triangle field or through a direct child named "Triangle"
// that has a SpriteRenderer. A triangle nested deeper, or one without the renderer, does not
// count.
bool HasArrow(const ChunkConnection& c) {
    if (c.Triangle) return true;
    for (const engine::Transform* child : c.transform()->Children())
        if (child->gameObject()->name() == "Triangle" &&
            child->gameObject()->GetComponent<engine::SpriteRenderer>())
            return true;
    return false;
}

// `checked` counts the records that loaded and were spawned; those that need a chunk which did not load
// are skipped.
std::vector<std::string> CheckStoredList(const std::vector<ProceduralLevelData>& list,
                                         const std::string& name, bool withoutMovable,
                                         const engine::Template& proceduralLevel, engine::Scene& scratch,
                                         size_t& checked) {
    std::vector<std::string> problems;
    const std::string file = std::string(StoredListsPath) + ": " + name;
    // A short list is a problem of its own, but the records it does hold are still checked below.
    if (list.size() < LevelContentValidator::MinimumStoredRecords)
        problems.push_back(file + ": " + std::to_string(list.size()) + " records, at least " +
                           std::to_string(LevelContentValidator::MinimumStoredRecords) + " are needed");
    // Records that need a chunk which did not load are named together, one line per missing chunk.
    std::map<std::string, std::vector<size_t>> needing;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = file + "[" + std::to_string(i) + "]: ";
        // This test comes first because a record with a missing chunk cannot be spawned whole. It
        // is left out of `checked`, as is a record without chunks.
        if (const std::string missing = list[i].MissingChunk(); !missing.empty()) {
            needing[missing].push_back(i);
            continue;
        }
        if (list[i].Chunks.empty()) {
            problems.push_back(where + "the record has no chunks");
            continue;
        }
        // Only the list meant for play without movable obstacles gets this test. It adds a line
        // for each offending chunk, and the record still goes on to the chain check, so one record
        // can yield both kinds of problem.
        if (withoutMovable) {
            for (const auto& p : list[i].Chunks)
                if (p.ChunkPrefab && p.ChunkPrefab->HasInteractiveObstacle())
                    problems.push_back(where + p.ChunkPrefab.Path() + " holds a movable obstacle");
        }
        Append(problems, where, LevelChainCheck::CheckRecord(list[i], proceduralLevel, scratch));
        // Counts records that were tried, not records that passed: a record whose chain check
        // found problems is counted too.
        ++checked;
    }
    // If records 3 and 7 both need the same lost chunk, this gives one line saying "2 record(s)
    // need" that chunk and ending in "3, 7". The map keeps these lines sorted by chunk.
    for (auto& [chunk, records] : needing) {
        std::string indexes;
        for (size_t i : records) indexes += (indexes.empty() ? "" : ", ") + std::to_string(i);
        problems.push_back(file + ": " + std::to_string(records.size()) + " record(s) need " + chunk +
                           ", which did not load: " + indexes);
    }
    return problems;
}

// A passer-by needs a ragdoll to fall, and its idle and greeting must be a state and a trigger of its
// controller, or it would stand still or ignore the player without a word until play reaches it.
void CheckPassersBy(const engine::GameObject* root, const std::string& file, std::vector<std::string>& problems) {
    for (const Characters::NPC* npc : root->GetComponentsInChildren<Characters::NPC>(true)) {
        const std::string where = file + ": " + npc->gameObject()->name() + ": ";
        if (!npc->gameObject()->GetComponentInChildren<Characters::CharacterRagdoll>(true))
            problems.push_back(where + "no CharacterRagdoll to fall with");
        const auto* animator = npc->gameObject()->GetComponent<engine::Animator>();
        const engine::AnimatorController* controller = animator ? animator->Controller.get() : nullptr;
        // The state and trigger checks below both read the controller, so without one this
        // character is done. A missing Animator and an Animator without a controller give the same
        // line.
        if (!controller) {
            problems.push_back(where + "no Animator with a controller");
            continue;
        }
        // An empty AnimationName is accepted as no idle being asked for. Names are looked up by
        // hash, and a negative index means the controller has no such state.
        if (!npc->AnimationName.empty() &&
            controller->FindState(engine::AnimatorController::StringToHash(npc->AnimationName)) < 0)
            problems.push_back(where + "AnimationName \"" + npc->AnimationName + "\" is not a state of its controller");
        if (!npc->HasPlayerEnterAnimationTrigger()) continue;
        const std::string& greeting = npc->PlayerEnterAnimationTrigger;
        const int p = controller->FindParameter(engine::AnimatorController::StringToHash(greeting));
        // The negative index must be ruled out before it is used to read Parameters. A parameter
        // with the right name but another type, such as a bool, is refused as well.
        if (p < 0 || controller->Parameters[static_cast<size_t>(p)].Type != engine::AnimatorControllerParameterType::Trigger)
            problems.push_back(where + "PlayerEnterAnimationTrigger \"" + greeting +
                               "\" is not a trigger of its controller");
    }
}

}  // namespace

// Checks the template's prototype in place, without spawning it. The floor, the connections, the
// variant groups, the passers-by and the ways through are looked at independently, so one bad part
// does not hide another. Only a root without a Chunk ends the check at once, because the last step
// needs that Chunk to ask for its connections.
std::vector<std::string> LevelContentValidator::CheckChunkTemplate(const engine::Template& tpl,
                                                                   const std::string& file) {
    std::vector<std::string> problems;
    const engine::GameObject* root = tpl.Root();
    const Chunk* chunk = root->GetComponent<Chunk>();
    if (!chunk) return {file + ": the root has no Chunk"};

    const int floorLayer = engine::LayerMask::NameToLayer("Floor");
    const engine::Transform* floor = nullptr;
    // Only direct children are looked at. The loop runs to the end, so if several are named
    // "Floor" the last one is judged.
    for (const engine::Transform* child : root->transform()->Children())
        if (child->gameObject()->name() == "Floor") floor = child;
    // The layer is compared only once a floor with a renderer has been found, so a chunk gets at
    // most one line about its floor.
    if (!floor || !floor->gameObject()->GetComponent<engine::Renderer>())
        problems.push_back(file + ": no direct child named \"Floor\" with a renderer");
    else if (floor->gameObject()->layer() != floorLayer)
        problems.push_back(file + ": the \"Floor\" child is not on the \"Floor\" layer");

    for (const ChunkConnection* c : root->GetComponentsInChildren<ChunkConnection>(true)) {
        const std::string where = file + ": " + c->gameObject()->name() + ": ";
        if (!HasArrow(*c))
            problems.push_back(where + "no arrow (a direct child \"Triangle\" with a SpriteRenderer)");
        // A connection gets either the missing line or the active line, since the second test
        // needs a mark to look at.
        if (!c->FinishMark)
            problems.push_back(where + "no FinishMark");
        else if (c->FinishMark->activeSelf())
            problems.push_back(where + "the FinishMark is active in the template");
        if (!c->FinishMarkAnchor) problems.push_back(where + "no FinishMarkAnchor");
    }

    for (const ChunkConnectionVariants* v : root->GetComponentsInChildren<ChunkConnectionVariants>(true)) {
        auto group = v->gameObject()->GetComponentsInChildren<ChunkConnection>(true);
        // A variants object with no connections under it has nothing to compare. The check also
        // keeps group.front() below from reading an empty vector.
        if (group.empty()) continue;
        // A stored description names its connections by their index among the template's active ones; only
        // alternatives of one side and type keep that index meaning the same thing in every instance.
        for (const ChunkConnection* c : group)
            if (c->Side != group.front()->Side || c->Type != group.front()->Type)
                problems.push_back(file + ": " + v->gameObject()->name() +
                                   ": connection variants must share one side and type");
    }

    CheckPassersBy(root, file, problems);

    // Every connection the chunk can be entered through is tried in turn. The entry is handed to
    // the second query so that the answer holds for a walker who came in there. A chunk can pass
    // for one entry and fail for another, and each failing entry gets its own line.
    auto entries = chunk->GetFilteredConnections(ChunkConnectionType::In, ChunkConnectionSideFilter::Random);
    if (entries.empty()) problems.push_back(file + ": no connection the walker can enter through");
    for (const ChunkConnection* entry : entries) {
        if (chunk->GetFilteredConnections(ChunkConnectionType::Out, ChunkConnectionSideFilter::Random, entry)
                .empty())
            problems.push_back(file + ": entering through " + entry->gameObject()->name() +
                               " leaves no exit");
    }
    return problems;
}

// Adds to `controllers` without resetting it, so a caller can total several scenes and compare the
// count before and after to see whether one scene had any.
std::vector<std::string> LevelContentValidator::CheckWater(const std::vector<engine::GameObject*>& roots,
                                                           const std::string& file, int& controllers) {
    std::vector<std::string> problems;
    for (const engine::GameObject* root : roots) {
        for (const Water::WaterController* w : root->GetComponentsInChildren<Water::WaterController>(true)) {
            ++controllers;
            const std::string where = file + ": " + w->gameObject()->name() + ": ";
            // The set drops empty slots and repeats, so the minimum applies to distinct tiles.
            // Nine slots of which two hold the same tile make eight, one short of
            // MinimumWaterTiles.
            std::set<const Water::WaterTile*> tiles;
            for (auto& t : w->Tiles)
                if (t) tiles.insert(t.get());
            if (tiles.size() < MinimumWaterTiles)
                problems.push_back(where + std::to_string(tiles.size()) + " water tiles, at least " +
                                   std::to_string(MinimumWaterTiles) + " are needed");
            if (!w->gameObject()->GetComponentInChildren<engine::GridLayout>(true))
                problems.push_back(where + "no GridLayout among the controller's objects");
            // The null test has to stay first, since the property tests call into the material.
            if (!w->WaterMaterial || !w->WaterMaterial->HasProperty("_Color") ||
                !w->WaterMaterial->HasProperty("_DeepColor")) {
                problems.push_back(where +
                                   "the WaterMaterial needs the colours \"_Color\" and \"_DeepColor\"");
            }
            // An empty Colors list is allowed only when the controller is set to TestColorOnly.
            if (w->Colors.empty() && !w->TestColorOnly) problems.push_back(where + "no Colors");
            for (const Water::WaterTile* t : tiles) {
                bool shared = false;
                // One renderer on the tile or below it is enough. Materials are compared by
                // address, so an equal copy does not count as shared. With no WaterMaterial at
                // all, every tile is reported too.
                for (const engine::Renderer* r :
                     t->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
                    shared |= w->WaterMaterial && r->sharedMaterial() == w->WaterMaterial.get();
                if (!shared)
                    problems.push_back(where + t->gameObject()->name() +
                                       " does not draw with the WaterMaterial");
            }
        }
    }
    return problems;
}

// The order of the sections matters: templates are loaded before the sections that pick from
// `loaded`, and the scratch scene is emptied before content scenes are opened. Content faults are
// collected as lines and the remaining sections still run. The summary lines in Checked tell how
// much was looked at, even when problems were found.
LevelContentValidator::Report LevelContentValidator::Validate() {
    Report report;
    auto& problems = report.Problems;

    // Every template loads.
    std::vector<std::string> templates;
    for (const char* folder : {"chunks", "props", "levels"}) {
        for (auto& f : JsonFiles(folder, true))
            if (f != StoredListsPath) templates.push_back(f);
    }
    // Holds each template with its path, and keeps it alive for the chunk and hand-made level
    // sections.
    std::vector<std::pair<std::string, std::shared_ptr<engine::Template>>> loaded;
    for (auto& path : templates)
        if (auto t = LoadTemplate(path, problems)) loaded.emplace_back(path, t);
    report.Checked.push_back(std::to_string(loaded.size()) + " of " + std::to_string(templates.size()) +
                             " templates load");

    // Chunks.
    size_t chunkTemplates = 0;
    for (auto& [path, t] : loaded) {
        // rfind with position 0 can match only at the start, so this is a prefix test:
        // "chunks/a.json" is checked, while "chunks/parts/a.json" is skipped because parts are not
        // whole chunks.
        if (path.rfind("chunks/", 0) != 0 || path.rfind("chunks/parts/", 0) == 0) continue;
        ++chunkTemplates;
        Append(problems, "", CheckChunkTemplate(*t, path));
    }
    // Counts only templates that loaded, so a broken chunk file can cause this line as well as its
    // own load error.
    if (chunkTemplates < MinimumChunkTemplates)
        problems.push_back("chunks/: " + std::to_string(chunkTemplates) + " chunk templates, at least " +
                           std::to_string(MinimumChunkTemplates) + " are needed");
    report.Checked.push_back(std::to_string(chunkTemplates) + " chunk templates checked");

    // Hand-made levels snap together, also with their movable-obstacle chunks taken out.
    engine::Scene scratch;
    bool useMovable = true;
    {
        engine::Scene* previous = engine::Scene::Active();
        engine::Scene::SetActive(&scratch);
        // Scratch is made active around this so that the host is set up there, and the former
        // scene is put back straight after. The lambda captures the flag by reference: changing
        // useMovable changes the answer for the next build. Without the hook,
        // CallUseMovableObstacles would answer true and the runs without obstacles could not be
        // made.
        LevelHost::Instance()->UseMovableObstacles = [&useMovable] { return useMovable; };
        engine::Scene::SetActive(previous);
    }
    size_t handMade = 0;
    for (auto& [path, t] : loaded) {
        // Files under levels/ that have no Level on the root, or hold no chunks, are not hand-made
        // levels. The procedural level template is passed over here for holding none.
        if (path.rfind("levels/", 0) != 0 || !t->Root()->GetComponent<Level>() || CountChunks(t->Root()) == 0)
            continue;
        ++handMade;
        // Repeated runs of one level tend to find the same fault, so each line is reported once.
        // The prefix differs for runs without movable obstacles, so a fault found both ways
        // appears twice.
        std::set<std::string> seen;
        // With HandMadeLevelRuns at 6 this makes 8 builds: runs 0 to 5 with movable obstacles, and
        // runs 6 and 7 without.
        for (int run = 0; run < HandMadeLevelRuns + 2; ++run) {
            useMovable = run < HandMadeLevelRuns;
            const std::string where = path + (useMovable ? ": " : " (without movable obstacles): ");
            for (auto& line : LevelChainCheck::CheckPreMadeLevel(*t, scratch))
                if (seen.insert(where + line).second) problems.push_back(where + line);
        }
    }
    if (handMade < MinimumHandMadeLevels)
        problems.push_back("levels/: " + std::to_string(handMade) + " hand-made levels, at least " +
                           std::to_string(MinimumHandMadeLevels) + " are needed");
    report.Checked.push_back(std::to_string(handMade) +
                             " hand-made levels snap together, with and without movable obstacles");

    // The generator's library.
    std::vector<std::string> generatorProblems;
    if (auto generator = LoadTemplate(GeneratorPath, generatorProblems)) {
        auto* g = generator->Root()->GetComponent<ProceduralLevelsGenerator>();
        // The branches depend on each other: the list is read only if the component exists, and
        // walked only if it has entries. Each entry that did not load is named by its index and
        // path.
        if (!g)
            generatorProblems.push_back(std::string(GeneratorPath) +
                                        ": the root has no ProceduralLevelsGenerator");
        else if (g->ChunksPrefabs.empty())
            generatorProblems.push_back(std::string(GeneratorPath) + ": no ChunksPrefabs");
        else
            for (size_t i = 0; i < g->ChunksPrefabs.size(); ++i)
                if (g->ChunksPrefabs[i].Missing())
                    generatorProblems.push_back(std::string(GeneratorPath) + ": ChunksPrefabs[" +
                                                std::to_string(i) + "]: " + g->ChunksPrefabs[i].Path() +
                                                " did not load");
    }
    problems.insert(problems.end(), generatorProblems.begin(), generatorProblems.end());

    // Stored generated levels spawn, join and do not overlap.
    std::vector<std::string> storedErrors;
    auto stored = engine::AssetDatabase::Load<StoredProceduralLevels>(StoredListsPath, &storedErrors);
    problems.insert(problems.end(), storedErrors.begin(), storedErrors.end());
    auto proceduralLevel = LoadTemplate(ProceduralLevelPath, problems);
    // The chunks of a generated level come from its record, so the template itself must bring
    // none. Breaking this is reported but does not stop the record checks.
    if (proceduralLevel && CountChunks(proceduralLevel->Root()) != 0)
        problems.push_back(std::string(ProceduralLevelPath) +
                           ": the procedural level template must hold no chunks");
    // The records need both files. If only the template failed, LoadTemplate has already said so.
    // The other branch covers stored lists that failed without giving an error.
    if (stored && proceduralLevel) {
        size_t withMovable = 0, withoutMovable = 0;
        Append(problems, "",
               CheckStoredList(stored->ProceduralLevelsData, "ProceduralLevelsData", false, *proceduralLevel,
                               scratch, withMovable));
        Append(problems, "",
               CheckStoredList(stored->ProceduralLevelsDataNoMovableObstacles,
                               "ProceduralLevelsDataNoMovableObstacles", true, *proceduralLevel, scratch,
                               withoutMovable));
        report.Checked.push_back(std::to_string(withMovable) + " + " + std::to_string(withoutMovable) +
                                 " stored generated levels spawn and join");
    } else if (!stored && storedErrors.empty()) {
        problems.push_back(std::string(StoredListsPath) + ": cannot load the stored generated levels");
    }
    // The host's hook refers to the local flag, which is destroyed before `scratch` because it was
    // declared after it. Emptying the scene here keeps the hook from outliving the flag.
    scratch.Clear();

    // Scenes load; the level scene's sea has its tiles.
    int controllers = 0;
    bool levelSceneHasWater = false;
    for (auto& path : JsonFiles("scenes", false)) {
        engine::Scene scene;
        engine::Json json;
        std::vector<std::string> errors;
        engine::Scene* previous = engine::Scene::Active();
        // Each scene is loaded while it is the active one. It is cleared before the former scene
        // is made active again, and that happens before `scene` goes out of scope, so the active
        // pointer never refers to a destroyed scene.
        engine::Scene::SetActive(&scene);
        // A file that cannot be read is not passed on to the scene loader. Either way the errors
        // gathered so far are added below.
        if (engine::ReadJsonFile(engine::AssetDatabase::Resolve(path), path, json, errors) &&
            engine::LoadSceneJson(json, path, scene, errors)) {
            int before = controllers;
            Append(problems, "", CheckWater(scene.RootObjects(), path, controllers));
            // Compares the running total with its value before this scene: going from 2 to 3 means
            // this scene has water. If the level scene is absent or fails to load, the flag stays
            // false and the line below is added.
            if (path == LevelScenePath) levelSceneHasWater = controllers > before;
        }
        problems.insert(problems.end(), errors.begin(), errors.end());
        scene.Clear();
        engine::Scene::SetActive(previous);
    }
    if (!levelSceneHasWater) problems.push_back(std::string(LevelScenePath) + ": no WaterController");
    report.Checked.push_back(std::to_string(controllers) + " water controllers checked");

    for (auto& p : problems) engine::Log::Error(p);
    return report;
}

}  // namespace Classes::Impl::Levels
