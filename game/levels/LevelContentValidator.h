// `tipsy --validate-content`: loads every template of the content folder and checks what the levels need of
// it — chunks with a floor, arrows and finish marks on every connection and an exit besides every entry;
// hand-made levels that snap together; stored generated levels that spawn, join and never overlap; and a
// level scene whose sea has at least nine tiles.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace Classes::Impl::Levels {

class LevelContentValidator {
public:
    static constexpr size_t MinimumChunkTemplates = 16;
    static constexpr size_t MinimumHandMadeLevels = 8;
    static constexpr size_t MinimumStoredRecords = 40;
    static constexpr size_t MinimumWaterTiles = 9;
    // Connection variants pick one alternative at random, so each hand-made level is built this many times.
    static constexpr int HandMadeLevelRuns = 6;

    struct Report {
        std::vector<std::string> Problems;  // "file: what is wrong"
        std::vector<std::string> Checked;   // one line per group of checks that ran
        bool Ok() const { return Problems.empty(); }
    };

    // Validates the content folder the asset database reads from (layer names must be loaded first). Every
    // problem is also written to the log as an error.
    static Report Validate();

    // The checks of one chunk template's prototype; `file` names it in the lines.
    static std::vector<std::string> CheckChunkTemplate(const engine::Template& chunk,
                                                       const std::string& file);
    // The checks of a loaded scene's water controllers; `file` names the scene in the lines. Counts the
    // controllers it checked.
    static std::vector<std::string> CheckWater(const std::vector<engine::GameObject*>& roots,
                                               const std::string& file, int& controllers);
};

}  // namespace Classes::Impl::Levels
