#include "engine/core/RecordJson.h"

namespace engine::detail {

std::optional<Json> ParseJsonObject(std::string_view text, const std::string& where,
                                    std::vector<std::string>& errors) {
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::exception& e) {
        errors.push_back(where + ": not valid JSON (" + e.what() + ")");
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        errors.push_back(where + ": expected an object, got " + DescribeJson(parsed));
        return std::nullopt;
    }
    return parsed;
}

}  // namespace engine::detail
