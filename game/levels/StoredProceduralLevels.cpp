/*
 * Loads and saves the two lists of generated levels as a JSON asset. A loader registered at
 * program start lets the asset database read such files by path through Read, which uses the field
 * table to fill the object. Saving goes through the same field table, but Write lays the text out
 * by hand.
 */
#include "game/levels/StoredProceduralLevels.h"

#include <fstream>

#include "engine/assets/Template.h"
#include "engine/core/Mathf.h"

namespace Classes::Impl::Levels {

namespace {

// The variable exists only so that its initializer runs and registers the loader during static
// initialization.
const bool registered = [] {
    engine::AssetDatabase::RegisterLoader<StoredProceduralLevels>(
        [](const std::string& path, engine::AssetDatabase::Errors& errors) {
            auto lists = StoredProceduralLevels::Read(engine::AssetDatabase::Resolve(path), path, errors);
            // Read knows the path just as a label for messages, so the asset's own Path is set
            // here.
            if (lists) lists->Path = path;
            return lists;
        });
    return true;
}();

}  // namespace

void StoredProceduralLevels::Describe(engine::FieldTable<StoredProceduralLevels>& t) {
    t.Field("ProceduralLevelsData", &StoredProceduralLevels::ProceduralLevelsData);
    t.Field("ProceduralLevelsDataNoMovableObstacles",
            &StoredProceduralLevels::ProceduralLevelsDataNoMovableObstacles);
}

// With 40 records, level 42 plays record 2. A count of zero has no valid index, so callers must
// rule out an empty list first.
size_t StoredProceduralLevels::RecordIndex(long long levelNumber, size_t count) {
    return engine::Mathf::RepeatIndex(levelNumber, count);
}

std::shared_ptr<StoredProceduralLevels> StoredProceduralLevels::Read(const std::filesystem::path& file,
                                                                     const std::string& label,
                                                                     std::vector<std::string>& errors) {
    engine::Json json;
    if (!engine::ReadJsonFile(file, label, json, errors)) return nullptr;
    engine::LoadContext ctx(label);
    auto lists = std::make_shared<StoredProceduralLevels>();
    if (!json.is_object()) {
        ctx.Expected("an object with ProceduralLevelsData and ProceduralLevelsDataNoMovableObstacles", json);
    } else {
        engine::LoadFields(engine::FieldsOf<StoredProceduralLevels>(), lists.get(), json, ctx,
                           "StoredProceduralLevels");
        // Runs after the fields are loaded and before the error test, so problems found while
        // resolving also make the read fail.
        ctx.ResolveAll();
    }
    // All or nothing: a single error discards the whole object, even if most records loaded. The
    // messages are appended, so what the caller already had in errors stays.
    if (!ctx.HasErrors()) return lists;
    errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
    return nullptr;
}

engine::Json StoredProceduralLevels::ToJson() const {
    return engine::SaveFields(engine::FieldsOf<StoredProceduralLevels>(), this, engine::SaveContext{});
}

// Opening the file empties an existing one before anything is written.
bool StoredProceduralLevels::Write(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    // One placement per line keeps the file readable and its diffs small.
    const engine::Json json = ToJson();
    out << "{\n";
    bool firstList = true;
    // json is a named variable because items() only refers to it; iterating over a temporary could
    // read a destroyed object.
    for (auto& [key, list] : json.items()) {
        out << (firstList ? "" : ",\n") << "  \"" << key << "\": [";
        firstList = false;
        for (size_t i = 0; i < list.size(); ++i) {
            // Commas go in front of each element but the first, so none trails the last one, which
            // JSON forbids.
            out << (i ? "," : "") << "\n    {\"Chunks\": [";
            const engine::Json& chunks = list[i]["Chunks"];
            for (size_t j = 0; j < chunks.size(); ++j)
                out << (j ? "," : "") << "\n      " << chunks[j].dump();
            out << "\n    ]}";
        }
        // An empty list closes on the same line, giving [] after its key.
        out << (list.empty() ? "]" : "\n  ]");
    }
    out << "\n}\n";
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace Classes::Impl::Levels
