// The JSON types used by every loader, and the one way any of them turns text into JSON: content files,
// cached and fetched answers all go through ParseJson, which never throws and refuses what would hurt later
// readers.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Field order is kept as written; key look-up is linear, which suits small content files.
using Json = nlohmann::ordered_json;
// Keys sorted and found in logarithmic time: for large key → value answers whose written order means nothing.
using SortedJson = nlohmann::json;

struct JsonLimits {
    // Lists and objects inside one another; deeper text would overflow the stack of any recursive reader.
    std::size_t MaxDepth = 256;
    // Object keys in the whole text, nested ones included.
    std::size_t MaxKeys = std::numeric_limits<std::size_t>::max();
};

struct JsonError {
    bool Syntax = false;  // the text is not JSON at all; Message then gives the line and column
    std::string Path;     // JSON pointer of the value that was refused; empty for the root and broken syntax
    std::string Message;  // "number overflow parsing '1e999'", "more than 10 keys", ...

    // "/path: message" (just the message at the root).
    std::string Detail() const;
    // What a reader appends to "file: ": "not valid JSON: ..." for broken syntax, otherwise Detail().
    std::string Describe() const;
};

// Parses all of `text` into `out`. On failure `out` is left null and `error` says why; no error of the JSON
// library escapes as an exception.
template <class J>
bool ParseJson(std::string_view text, J& out, JsonError& error, const JsonLimits& limits = {});

extern template bool ParseJson<Json>(std::string_view, Json&, JsonError&, const JsonLimits&);
extern template bool ParseJson<SortedJson>(std::string_view, SortedJson&, JsonError&, const JsonLimits&);

}  // namespace engine
