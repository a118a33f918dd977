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
    };
    struct Result {
        StoredProceduralLevels Lists;
        int Rounds = 0;         // how many times Generate ran
        int Rejected = 0;       // records dropped for overlapping or for joins that do not validate
        bool Complete = false;  // both lists reached the amount
    };

    // Runs generator.Generate(amount) (its output going to a scratch list through the scene's LevelHost,
    // which is created when missing) until each list holds `Amount` records that pass
    // LevelChainCheck::CheckRecord, keeping them in generation order.
    static Result Generate(ProceduralLevelsGenerator& generator, const engine::Template& proceduralLevel,
                           engine::Scene& scene, const Options& options);

    // One line per stored record that overlaps or whose joins do not validate, named by its list and index.
    static std::vector<std::string> Validate(const StoredProceduralLevels& lists,
                                             const engine::Template& proceduralLevel, engine::Scene& scratch);
};

}  // namespace Classes::Impl::Levels
