// Strict reading of one JSON object of an animation asset: unknown and missing keys and wrong value types
// are reported as "file: /json/path: message" through the load context, and reading goes on.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"

namespace engine {

class AssetJsonReader {
public:
    // Reports a value that is not an object, and every key not in `keys`. `what` names the object in
    // messages ("state", "transition").
    AssetJsonReader(const Json& value, LoadContext& ctx, std::initializer_list<const char*> keys,
                    std::string what);

    bool IsObject() const { return object != nullptr; }
    bool Has(const char* key) const { return object && object->contains(key); }
    // The raw value, or null when absent.
    const Json* Get(const char* key) const;

    // Reads an optional key through its field codec; true when present and valid.
    template <class T>
    bool Read(const char* key, T& out) {
        const Json* v = Get(key);
        if (!v) return false;
        PathScope p(ctx, key);
        size_t before = ctx.Errors().size();
        FieldCodec<T>::Load(out, *v, ctx);
        return ctx.Errors().size() == before;
    }
    // As Read, and a missing key is an error.
    template <class T>
    bool Require(const char* key, T& out) {
        if (IsObject() && !Has(key)) {
            ctx.Error("missing \"" + std::string(key) + "\" in " + what);
            return false;
        }
        return Read(key, out);
    }

private:
    const Json* object = nullptr;
    LoadContext& ctx;
    std::string what;
};

}  // namespace engine
