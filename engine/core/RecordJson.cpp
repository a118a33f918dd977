/*
 * Parses JSON text and lets only an object through; bad syntax and other kinds of value each add
 * one error, prefixed with the source name, and return nothing.
 */
#include "engine/core/RecordJson.h"

namespace engine::detail {

std::optional<Json> ParseJsonObject(std::string_view text, const std::string& where,
                                    std::vector<std::string>& errors) {
    Json parsed;
    if (JsonError error; !ParseJson(text, parsed, error)) {
        errors.push_back(where + ": " + error.Describe());
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        errors.push_back(where + ": expected an object, got " + DescribeJson(parsed));
        return std::nullopt;
    }
    return parsed;
}

}  // namespace engine::detail
