/*
 * Fills the two stored lists with random walks over the chunk library. Generate finds the lists
 * through the level host, then builds one record per iteration, first with obstacle templates
 * allowed and then without them. Each walk draws templates from a shared pool that shrinks as they
 * are used and carries over from one record to the next. The exit side of the last chunk added
 * decides which entries the next search accepts.
 */
#include "game/levels/ProceduralLevelsGenerator.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/random/ListRandomExtensions.h"
#include "game/levels/Chunk.h"
#include "game/levels/LevelHost.h"
#include "game/levels/StoredProceduralLevels.h"

namespace Classes::Impl::Levels {

namespace {

const char* SideName(ChunkConnectionSide s) {
    return engine::FieldCodec<ChunkConnectionSide>::NameOf(s);
}

ChunkConnection* First(const std::vector<ChunkConnection*>& list) {
    return list.empty() ? nullptr : list.front();
}

// Removes one occurrence only, so a template listed twice in the library can be drawn twice before
// the pool is refilled.
void EraseFirst(std::vector<ChunkTemplate>& list, const ChunkTemplate& t) {
    auto it = std::find(list.begin(), list.end(), t);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void ProceduralLevelsGenerator::Describe(engine::FieldTable<ProceduralLevelsGenerator>& t) {
    t.Field("ChunksPrefabs", &ProceduralLevelsGenerator::ChunksPrefabs);
    t.Field("LevelChunksAmount", &ProceduralLevelsGenerator::LevelChunksAmount);
}

void ProceduralLevelsGenerator::ResetChunksRepo(bool withMovable) {
    std::vector<ChunkTemplate> pool;
    for (const ChunkTemplate& t : ChunksPrefabs) {
        // Empty library slots are dropped here, before the obstacle test dereferences the
        // template.
        if (!t) continue;
        if (withMovable || !t->HasInteractiveObstacle()) pool.push_back(t);
    }
    chunksRepo = std::move(pool);
}

void ProceduralLevelsGenerator::RemoveFromRepo(const ChunkTemplate& t) {
    EraseFirst(chunksRepo, t);
}

// Draws at random and discards misses until a template has a fitting entry, so it fails only after
// trying the whole pool. On failure both the returned template and inConnection are empty.
ChunkTemplate ProceduralLevelsGenerator::SearchForChunkWithFilteredInConnection(
    ChunkConnectionSideFilter inFilter, ChunkConnection*& inConnection, bool resetRepoIfNotFound,
    bool withMovableObstacles) {
    bool refilled = false;
    while (true) {
        // Misses are struck from this copy only. They stay in chunksRepo, since a later slot may
        // ask for another side that they do fit.
        std::vector<ChunkTemplate> candidates = chunksRepo;
        while (!candidates.empty()) {
            ChunkTemplate t = Core::ListRandomExtensions::SimpleRandom(candidates);
            if (ChunkConnection* entry =
                    First(t->GetFilteredConnections(ChunkConnectionType::In, inFilter))) {
                inConnection = entry;
                RemoveFromRepo(t);
                return t;
            }
            EraseFirst(candidates, t);
        }
        // The refilled flag limits this to one refill; without it, a side that no template in the
        // library can serve would loop forever.
        if (!resetRepoIfNotFound || refilled) break;
        ResetChunksRepo(withMovableObstacles);
        refilled = true;
    }
    inConnection = nullptr;
    return {};
}

std::optional<ProceduralLevelData> ProceduralLevelsGenerator::GenerateProceduralLevel(
    int iteration, bool withMovableObstacles) {
    // Refills only an empty pool; leftovers from the previous record are used up first.
    if (chunksRepo.empty()) ResetChunksRepo(withMovableObstacles);
    ProceduralLevelData record;

    ChunkTemplate first = Core::ListRandomExtensions::SimpleRandom(chunksRepo);
    ChunkConnection* firstIn =
        first
            ? First(first->GetFilteredConnections(ChunkConnectionType::In, ChunkConnectionSideFilter::Random))
            : nullptr;
    ChunkConnection* firstOut =
        first && firstIn ? First(first->GetFilteredConnections(ChunkConnectionType::Out,
                                                               ChunkConnectionSideFilter::Random, firstIn))
                         : nullptr;
    // Also covers an empty pool, where no first template is available. The template is taken out
    // of the pool only after this test, so a failed start leaves the pool as it was.
    if (!firstIn || !firstOut) {
        engine::Log::Warning("firstChunkConnectionIn == null || firstChunkConnectionOut == null");
        return std::nullopt;
    }
    RemoveFromRepo(first);
    record.Chunks.push_back({firstIn, firstOut, first});

    ChunkConnection* out = firstOut;
    // A slot that fails is skipped, not retried, and out keeps its value. With LevelChunksAmount
    // 4, if slot 2 fails, slot 3 still joins to the exit of slot 1 and the record has three
    // chunks.
    for (int slot = 1; slot < LevelChunksAmount; ++slot) {
        ChunkConnection* in = nullptr;
        // The refill switch is withMovableObstacles itself, so a walk without them never refills
        // mid-way. The fixed true therefore cannot bring obstacle templates into it.
        ChunkTemplate target = SearchForChunkWithFilteredInConnection(
            ChunkConnection::GetOppositeSideAsFilter(out->Side), in, withMovableObstacles, true);
        if (!target || !in) {
            engine::Log::Warning("targetChunk == null || inConnection == null");
            continue;
        }
        ChunkConnection* exit = First(
            target->GetFilteredConnections(ChunkConnectionType::Out, ChunkConnectionSideFilter::Random, in));
        // The search has already taken target out of the pool, so a template without an exit is
        // used up although it is not recorded.
        if (!exit) {
            engine::Log::Warning("outConnection == null");
            continue;
        }
        record.Chunks.push_back({in, exit, target});
        engine::Log::Info("New Chunk for i = " + std::to_string(iteration) + ": '" + target.Name() +
                          "' In = " + SideName(in->Side) + " Out = " + SideName(exit->Side));
        out = exit;
    }
    return record;
}

void ProceduralLevelsGenerator::Generate(int amount) {
    StoredProceduralLevels* lists = nullptr;
    if (LevelHost* host = LevelHost::Find(); host && host->ProceduralLevels) lists = host->ProceduralLevels();
    if (!lists) {
        engine::Log::Error(
            "ProceduralLevelsGenerator: no stored lists to write into (LevelHost.ProceduralLevels)");
        return;
    }
    ResetChunksRepo(true);
    lists->ProceduralLevelsData.clear();
    lists->ProceduralLevelsDataNoMovableObstacles.clear();
    // Both lists are already cleared here, so an amount of zero or less empties them and leaves a
    // full pool.
    if (amount <= 0) {
        ResetChunksRepo(true);
        return;
    }
    for (int i = 0; i < amount; ++i) {
        if (auto record = GenerateProceduralLevel(i, true))
            lists->ProceduralLevelsData.push_back(std::move(*record));
        else
            engine::Log::Warning("failed to generate procedural level");
    }
    // Needed before the second loop: GenerateProceduralLevel refills only an empty pool, so
    // leftovers of the first loop could otherwise put obstacle templates into this list.
    ResetChunksRepo(false);
    for (int i = 0; i < amount; ++i) {
        if (auto record = GenerateProceduralLevel(i, false))
            lists->ProceduralLevelsDataNoMovableObstacles.push_back(std::move(*record));
        else
            engine::Log::Warning("failed to generate procedural level");
    }
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::ProceduralLevelsGenerator);
