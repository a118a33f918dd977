// A record's compact JSON text through its field table: fields by name in table order, nested records as
// objects, lists as arrays, no white space. Reading takes the same shape into a fresh record; fields the
// text leaves out keep their defaults, and anything else (bad JSON, unknown fields, wrong types) is refused
// with the place it was found.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTable.h"

namespace engine {

namespace detail {
// The parsed object, or null with an error naming `where` when the text is not a JSON object.
std::optional<Json> ParseJsonObject(std::string_view text, const std::string& where,
                                    std::vector<std::string>& errors);
}  // namespace detail

template <Describable R>
std::string RecordToJson(const R& record) {
    return SaveFields(FieldsOf<R>(), &record, {}).dump();
}

// `where` names the source in error lines ("settings key \"X\"").
template <Describable R>
std::optional<R> RecordFromJson(std::string_view text, const std::string& where,
                                std::vector<std::string>& errors) {
    std::optional<Json> object = detail::ParseJsonObject(text, where, errors);
    if (!object) return std::nullopt;
    R record{};
    LoadContext ctx(where);
    LoadFields(FieldsOf<R>(), &record, *object, ctx, "record");
    if (ctx.HasErrors()) {
        errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
        return std::nullopt;
    }
    return record;
}

}  // namespace engine
