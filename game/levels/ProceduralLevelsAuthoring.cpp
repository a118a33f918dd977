/*
 * Runs the generator in rounds against a scratch pair of lists and moves the records that pass the
 * checks into the result until both lists are full. The scene's level host is the link: its
 * ProceduralLevels hook points at the scratch lists during the rounds and gets its earlier value
 * back afterwards. Validation applies the same chain check to lists that already exist, without
 * changing them.
 */
#include "game/levels/ProceduralLevelsAuthoring.h"

#include "engine/core/Scene.h"
#include "game/levels/LevelChainCheck.h"
#include "game/levels/LevelHost.h"
#include "game/levels/ProceduralLevelsGenerator.h"

namespace Classes::Impl::Levels {

namespace {

// Copies passing records from generated to the end of kept. It stops at wanted, so surplus records
// are neither checked nor counted as rejected or too short.
void Take(const std::vector<ProceduralLevelData>& generated, std::vector<ProceduralLevelData>& kept,
          size_t wanted, const ProceduralLevelsAuthoring::Options& options,
          const engine::Template& proceduralLevel, engine::Scene& scene,
          ProceduralLevelsAuthoring::Result& result) {
    for (const ProceduralLevelData& record : generated) {
        if (kept.size() >= wanted) return;
        if (options.CheckRecords) {
            // The length test comes before the chain check, so a short record counts once, as too
            // short, even if its joins are wrong too.
            if (static_cast<int>(record.Chunks.size()) < options.MinChunks) {
                ++result.TooShort;
                continue;
            }
            if (!LevelChainCheck::CheckRecord(record, proceduralLevel, scene).empty()) {
                ++result.Rejected;
                continue;
            }
        }
        kept.push_back(record);
    }
}

}  // namespace

ProceduralLevelsAuthoring::Result ProceduralLevelsAuthoring::Generate(ProceduralLevelsGenerator& generator,
                                                                      const engine::Template& proceduralLevel,
                                                                      engine::Scene& scene,
                                                                      const Options& options) {
    Result result;
    // An amount of zero or less becomes zero wanted records; both lists then count as complete
    // after one round.
    const size_t wanted = options.Amount > 0 ? static_cast<size_t>(options.Amount) : 0;
    LevelHost* host = scene.FindObjectOfType<LevelHost>();
    if (!host) host = scene.CreateGameObject("LevelHost")->AddComponent<LevelHost>();
    StoredProceduralLevels scratch;
    auto previous = host->ProceduralLevels;
    // The hook refers to a local variable, so it must be replaced before this function returns.
    host->ProceduralLevels = [&scratch] { return &scratch; };

    auto& kept = result.Lists;
    // The generator clears the scratch lists on each run, while kept grows across rounds. With 40
    // wanted and 30 and 40 kept after round one, round two adds at most 10 to the first list and
    // nothing to the second. The body runs once even if MaxRounds is 0.
    do {
        generator.Generate(options.Amount);
        ++result.Rounds;
        Take(scratch.ProceduralLevelsData, kept.ProceduralLevelsData, wanted, options, proceduralLevel, scene,
             result);
        Take(scratch.ProceduralLevelsDataNoMovableObstacles, kept.ProceduralLevelsDataNoMovableObstacles,
             wanted, options, proceduralLevel, scene, result);
        result.Complete = kept.ProceduralLevelsData.size() >= wanted &&
                          kept.ProceduralLevelsDataNoMovableObstacles.size() >= wanted;
        // Without checks one round is the generator's answer; an empty round will not get better.
    } while (
        options.CheckRecords && !result.Complete && result.Rounds < options.MaxRounds &&
        !(scratch.ProceduralLevelsData.empty() && scratch.ProceduralLevelsDataNoMovableObstacles.empty()));

    host->ProceduralLevels = previous;
    return result;
}

std::vector<std::string> ProceduralLevelsAuthoring::Validate(const StoredProceduralLevels& lists,
                                                             const engine::Template& proceduralLevel,
                                                             engine::Scene& scratch) {
    std::vector<std::string> problems;
    auto check = [&](const std::vector<ProceduralLevelData>& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = std::string(name) + "[" + std::to_string(i) + "]: ";
            // An empty record still goes through the chain check, so one record can yield several
            // lines, each with a prefix such as "ProceduralLevelsData[3]: ".
            if (list[i].Chunks.empty()) problems.push_back(where + "the record has no chunks");
            for (auto& p : LevelChainCheck::CheckRecord(list[i], proceduralLevel, scratch))
                problems.push_back(where + p);
        }
    };
    check(lists.ProceduralLevelsData, "ProceduralLevelsData");
    check(lists.ProceduralLevelsDataNoMovableObstacles, "ProceduralLevelsDataNoMovableObstacles");
    return problems;
}

}  // namespace Classes::Impl::Levels
