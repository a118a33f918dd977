// The two stored lists of generated levels that the game controller plays from: descriptions that may hold
// movable obstacles and descriptions without any. Kept in a content file (levels/procedural.json) that the
// level generator writes and scenes reference by path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FieldTable.h"
#include "game/levels/ProceduralLevelData.h"

namespace Classes::Impl::Levels {

class StoredProceduralLevels : public engine::Asset {
public:
    std::vector<ProceduralLevelData> ProceduralLevelsData;
    std::vector<ProceduralLevelData> ProceduralLevelsDataNoMovableObstacles;

    static void Describe(engine::FieldTable<StoredProceduralLevels>& t);

    // The record a level number plays from a list of `count` records (count > 0): the number wraps around
    // the list, in integers, so any stored or given number, negative ones too, lands inside it.
    static size_t RecordIndex(long long levelNumber, size_t count);

    // Reads a stored-lists file; null when it is missing or wrong, with every problem in `errors` as
    // "file: /json/path: what".
    static std::shared_ptr<StoredProceduralLevels> Read(const std::filesystem::path& file,
                                                        const std::string& label,
                                                        std::vector<std::string>& errors);
    engine::Json ToJson() const;
    // Writes the lists as JSON, one record per line pair; false (with a reason) when the file cannot be
    // written.
    bool Write(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace Classes::Impl::Levels
