// What the level tool does around the generator: generate stored lists whose every record spawns, joins and
// keeps its floors apart (a walk can turn back over earlier chunks), and list the records of stored lists
// that do not. Authoring only; the game never runs it.
#pragma once

#include <string>
#include <vector>

#include "game/levels/StoredProceduralLevels.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace Classes::Impl::Levels {

class ProceduralLevelsGenerator;

class ProceduralLevelsAuthoring {
public:
    struct Options {
        int Amount = 40;           // records wanted in each list
        bool CheckRecords = true;  // false keeps Generate's output as it is
        int MaxRounds = 50;        // Generate runs at most this many times to fill the lists
        // Records of fewer chunks are dropped too (a walk that ends on its spawn chunk is no level to play);
        // not applied without checks.
        int MinChunks = 0;
    };
    struct Result {
        StoredProceduralLevels Lists;
        int Rounds = 0;         // how many times Generate ran
        int Rejected = 0;       // records dropped for overlapping or for joins that do not validate
        int TooShort = 0;       // records dropped for having fewer than MinChunks chunks
        bool Complete = false;  // both lists reached the amount
    };

    // Runs generator.Generate(amount) (its output going to a scratch list through the scene's LevelHost,
    // which is created when missing) until each list holds `Amount` records that pass
    // LevelChainCheck::CheckRecord and have at least MinChunks chunks, keeping them in generation order.
    static Result Generate(ProceduralLevelsGenerator& generator, const engine::Template& proceduralLevel,
                           engine::Scene& scene, const Options& options);

    // One line per stored record that overlaps or whose joins do not validate, named by its list and index.
    static std::vector<std::string> Validate(const StoredProceduralLevels& lists,
                                             const engine::Template& proceduralLevel, engine::Scene& scratch);
};

}  // namespace Classes::Impl::Levels
