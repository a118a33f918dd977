// The text forms of remote values, as the analytics SDK hands them out: numbers in the invariant format
// (decimal point, whatever the device's locale), booleans as true or false in any letter case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace Classes::Core::Config {

class RemoteValueText {
public:
    // Surrounding blanks are allowed; "12.5", "1e3" or "abc" are not integers.
    static std::optional<std::int32_t> ParseInt(std::string_view text);
    static std::optional<std::int64_t> ParseLong(std::string_view text);
    // Decimal point only, finite values only; locale-independent (std::from_chars).
    static std::optional<float> ParseFloat(std::string_view text);
    // "true" or "false" in any letter case with surrounding blanks; nothing else ("1", "yes").
    static std::optional<bool> ParseBool(std::string_view text);

    // The shortest invariant text that reads back as the same float.
    static std::string FormatFloat(float value);
    static std::string FormatBool(bool value) { return value ? "True" : "False"; }
    // A string as it is; any other value as its JSON text.
    static std::string FromJson(const engine::SortedJson& value);
};

}  // namespace Classes::Core::Config
