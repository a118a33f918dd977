/*
 * Examines a chain of chunks and returns its problems as lines of text, an empty list meaning that
 * none was found. The two entry points build a level in a scratch scene, prepare it without the
 * warm-up, run the three checks and destroy it again. The checks read the active connections,
 * positions and finish mark left by that preparation, so a level has to be prepared before it is
 * handed to them.
 */
#include "game/levels/LevelChainCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/Level.h"
#include "game/levels/ProceduralLevelData.h"

namespace Classes::Impl::Levels {

namespace {

// Names a chunk by its index, counted from 0. The index must be in range, but the chunk itself may
// be gone.
std::string Describe(const Level& level, size_t index) {
    const Chunk* c = level.SpawnedChunks[index].get();
    return "chunk " + std::to_string(index) + " (" + (c ? c->gameObject()->name() : std::string("missing")) +
           ")";
}

bool Overlap1D(float aMin, float aMax, float bMin, float bMax) {
    return std::min(aMax, bMax) - std::max(aMin, bMin) > LevelChainCheck::OverlapTolerance;
}

// Makes `scene` the active one while alive, so that code creating objects or tweens in the active scene
// works on the scratch scene.
class ActiveSceneScope {
public:
    explicit ActiveSceneScope(engine::Scene& scene) : previous(engine::Scene::Active()) {
        engine::Scene::SetActive(&scene);
    }
    // Puts the former scene back on every way out of the scope, early returns included.
    ~ActiveSceneScope() { engine::Scene::SetActive(previous); }
    // A copy would restore the former scene a second time, possibly while the scratch scene is
    // still needed.
    ActiveSceneScope(const ActiveSceneScope&) = delete;
    ActiveSceneScope& operator=(const ActiveSceneScope&) = delete;

private:
    engine::Scene* previous;
};

std::vector<std::string> CheckPrepared(Level& level) {
    std::vector<std::string> problems;
    // All three run whatever the earlier ones found, so one pass gives the whole list.
    for (auto* check :
         {&LevelChainCheck::CheckJoins, &LevelChainCheck::CheckOverlaps, &LevelChainCheck::CheckEnds}) {
        auto found = check(level);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

}  // namespace

std::vector<engine::Bounds> LevelChainCheck::FloorBounds(const Chunk& chunk) {
    std::vector<engine::Bounds> out;
    const int floorLayer = engine::LayerMask::NameToLayer("Floor");
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const engine::GameObject*)> walk = [&](const engine::GameObject* go) {
        if (go->layer() == floorLayer) {
            for (engine::Renderer* r : go->GetComponents<engine::Renderer>()) out.push_back(r->bounds());
        }
        for (const engine::Transform* child : go->transform()->Children()) {
            // Only children are tested for being switched off, not the chunk's root: after
            // preparation the chunks beyond the first two are inactive, yet their floors still
            // count.
            if (child->gameObject()->activeSelf()) walk(child->gameObject());
        }
    };
    walk(chunk.gameObject());
    return out;
}

std::vector<std::string> LevelChainCheck::CheckJoins(const Level& level) {
    std::vector<std::string> problems;
    const auto& chunks = level.SpawnedChunks;
    for (size_t i = 1; i < chunks.size(); ++i) {
        const Chunk* a = chunks[i - 1].get();
        const Chunk* b = chunks[i].get();
        const std::string where = Describe(level, i - 1) + " -> " + Describe(level, i);
        if (!a || !b) {
            problems.push_back(where + ": a chunk is missing");
            continue;
        }
        const ChunkConnection* cOut = a->ActiveOutputConnection.get();
        const ChunkConnection* cIn = b->ActiveInputConnection.get();
        // A join that fails here or at validation gives one line and skips the position tests,
        // which would mean nothing for it.
        if (!cOut || !cIn) {
            problems.push_back(where + ": not joined (no exit or no entry)");
            continue;
        }
        if (!ChunkConnection::ValidateChunksConnection(cOut, cIn, false)) {
            problems.push_back(where + ": the join does not validate (" + cOut->gameObject()->name() +
                               " to " + cIn->gameObject()->name() + ")");
            continue;
        }
        const float d = b->PositionationConnectionOffset;
        const engine::Vector3 o = cOut->transform()->position();
        // With the exit at x 10 and z 4, multipliers 1 and 0 and an offset of 0.8, the entry
        // belongs at x 10.8 and z 4. The y of 0 is not compared; height is tested on the chunk
        // itself below.
        const engine::Vector3 expected(o.x + ChunkConnection::GetHorizontalMultiplier(cOut->Side) * d, 0,
                                       o.z + ChunkConnection::GetVerticalMultiplier(cOut->Side) * d);
        const engine::Vector3 actual = cIn->transform()->position();
        if (std::abs(actual.x - expected.x) > JoinTolerance ||
            std::abs(actual.z - expected.z) > JoinTolerance)
            problems.push_back(where + ": the entry is not " + std::to_string(d) + " beyond the exit");
        if (std::abs(b->transform()->position().y - level.ChunkYPosition) > JoinTolerance)
            problems.push_back(where + ": the chunk does not rest at the level's height");
    }
    return problems;
}

std::vector<std::string> LevelChainCheck::CheckOverlaps(const Level& level) {
    std::vector<std::string> problems;
    const auto& chunks = level.SpawnedChunks;
    std::vector<std::vector<engine::Bounds>> floors;
    // A missing chunk gets an empty list, so that floors keeps the same indexes as chunks. The
    // boxes are gathered once because each chunk is compared with all the others.
    for (const auto& c : chunks) floors.push_back(c ? FloorBounds(*c) : std::vector<engine::Bounds>{});
    for (size_t i = 0; i < chunks.size(); ++i) {
        for (size_t j = i + 1; j < chunks.size(); ++j) {
            bool overlap = false;
            for (const auto& a : floors[i]) {
                for (const auto& b : floors[j]) {
                    // Both axes must overlap, and height is ignored, so a chunk passing above
                    // another one counts too.
                    if (Overlap1D(a.min().x, a.max().x, b.min().x, b.max().x) &&
                        Overlap1D(a.min().z, a.max().z, b.min().z, b.max().z))
                        overlap = true;
                }
            }
            // Reported after both inner loops, so a pair gives one line however many of its boxes
            // meet.
            if (overlap) problems.push_back(Describe(level, i) + " and " + Describe(level, j) + " overlap");
        }
    }
    return problems;
}

std::vector<std::string> LevelChainCheck::CheckEnds(const Level& level) {
    std::vector<std::string> problems;
    // Returns at once, since front and back below need at least one chunk.
    if (level.SpawnedChunks.empty()) return {"the level has no chunks"};
    const Chunk* first = level.SpawnedChunks.front().get();
    const ChunkConnection* anchor = level.PlayerSpawnAnchor.get();
    if (!anchor)
        problems.push_back("the level has no PlayerSpawnAnchor");
    else if (first && anchor->Chunk() != first)
        problems.push_back("the PlayerSpawnAnchor is not a connection of the first chunk");
    const Chunk* last = level.SpawnedChunks.back().get();
    const ChunkConnection* finish = last ? last->ActiveOutputConnection.get() : nullptr;
    // Asks for activeSelf because in a chain of more than two chunks the last one is itself
    // inactive at this point.
    if (!finish || !finish->FinishMark || !finish->FinishMark->activeSelf())
        problems.push_back("the last chunk shows no finish mark");
    return problems;
}

std::vector<std::string> LevelChainCheck::CheckRecord(const ProceduralLevelData& record,
                                                      const engine::Template& proceduralLevel,
                                                      engine::Scene& scratch) {
    ActiveSceneScope active(scratch);
    engine::GameObject* go = proceduralLevel.Instantiate(scratch);
    Level* level = go ? go->GetComponent<Level>() : nullptr;
    if (!level) {
        if (go) scratch.DestroyImmediate(go);
        return {"the procedural level template has no Level"};
    }
    std::vector<std::string> problems;
    // Missing has to be tested first: a reference that did not load is also false as a bool, and
    // would otherwise be reported as naming no chunk.
    for (size_t i = 0; i < record.Chunks.size(); ++i)
        if (record.Chunks[i].ChunkPrefab.Missing())
            problems.push_back("placement " + std::to_string(i) + " needs " +
                               record.Chunks[i].ChunkPrefab.Path() + ", which did not load");
        else if (!record.Chunks[i].ChunkPrefab)
            problems.push_back("placement " + std::to_string(i) + " names no chunk");
    // Stops before spawning, because a bad placement would be left out and the checks would then
    // judge a different chain.
    if (!problems.empty()) {
        scratch.DestroyImmediate(go);
        return problems;
    }
    ProceduralLevelData copy = record;
    // Counted before spawning, which may erase the first placement from the copy.
    const size_t expected = copy.Chunks.size();
    level->SpawnProceduralChunks(copy);
    // One chunk fewer is accepted because a first chunk with a movable obstacle is dropped: for 8
    // placements, 8 or 7 chunks pass and 6 are reported.
    if (level->SpawnedChunks.size() != expected && level->SpawnedChunks.size() + 1 != expected)
        problems.push_back("spawned " + std::to_string(level->SpawnedChunks.size()) + " of " +
                           std::to_string(expected) + " chunks");
    level->PrepareChunksForLaunch();
    auto found = CheckPrepared(*level);
    problems.insert(problems.end(), found.begin(), found.end());
    // Removed at once, so that a later check in the same scratch scene does not find this level
    // there.
    scratch.DestroyImmediate(go);
    return problems;
}

std::vector<std::string> LevelChainCheck::CheckPreMadeLevel(const engine::Template& levelTemplate,
                                                            engine::Scene& scratch) {
    ActiveSceneScope active(scratch);
    engine::GameObject* go = levelTemplate.Instantiate(scratch);
    Level* level = go ? go->GetComponent<Level>() : nullptr;
    if (!level) {
        if (go) scratch.DestroyImmediate(go);
        return {"the template's root has no Level"};
    }
    std::vector<std::string> problems;
    // The flag is also false when all the template's chunks were removed for their movable
    // obstacles. The checks still run, and CheckEnds then adds its own line about the empty chain.
    if (!level->IsPreMadeLevel) problems.push_back("the level holds no chunks");
    level->PrepareChunksForLaunch();
    auto found = CheckPrepared(*level);
    problems.insert(problems.end(), found.begin(), found.end());
    scratch.DestroyImmediate(go);
    return problems;
}

}  // namespace Classes::Impl::Levels
