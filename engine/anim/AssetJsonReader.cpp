/*
 * Checks the object's keys once at construction, then serves lookups from a borrowed pointer, so
 * the Json value must outlive the reader.
 */
#include "engine/anim/AssetJsonReader.h"

#include <algorithm>

namespace engine {

AssetJsonReader::AssetJsonReader(const Json& value, LoadContext& c, std::initializer_list<const char*> keys,
                                 std::string what_)
    : ctx(c), what(std::move(what_)) {
    if (!value.is_object()) {
        ctx.Expected("an object (" + what + ")", value);
        return;
    }
    object = &value;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) continue;
        std::string known;
        for (const char* k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
        PathScope p(ctx, it.key());
        ctx.Error("unknown key of " + what + "; expected one of: " + known);
    }
}

const Json* AssetJsonReader::Get(const char* key) const {
    // A null object means the constructor already reported the wrong type, so lookups find nothing
    // and Require adds no second error.
    if (!object) return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

}  // namespace engine
