/*
 * Turns text into numbers and booleans, and floats and JSON values into text, without keeping any
 * state. The number parsers share one template that trims blanks, drops a leading plus and accepts
 * the text only if all of it is consumed. Failure is an empty optional, so a caller can tell it
 * from a parsed zero or false.
 */
#include "framework/config/RemoteValueText.h"

#include <charconv>
#include <cmath>

namespace Classes::Core::Config {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// from_chars reads no leading '+', which the SDK's texts may carry.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5", while "+-5" keeps its plus and so fails to parse instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') return text.substr(1);
    return text;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    text = WithoutPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "3000000000" as a 32-bit integer sets ec, while "12.5" parses 12
    // without error and merely stops at the point.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only a is lowered, and only in ASCII, so b must be given in lower case.
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::int32_t> RemoteValueText::ParseInt(std::string_view text) {
    return ParseWhole<std::int32_t>(text);
}

std::optional<std::int64_t> RemoteValueText::ParseLong(std::string_view text) {
    return ParseWhole<std::int64_t>(text);
}

std::optional<float> RemoteValueText::ParseFloat(std::string_view text) {
    auto value = ParseWhole<float>(text);
    // from_chars also accepts "inf" and "nan", which would otherwise pass as values.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<bool> RemoteValueText::ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

std::string RemoteValueText::FormatFloat(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string RemoteValueText::FromJson(const engine::SortedJson& value) {
    // dump would put quotes around a string and escape its contents.
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace Classes::Core::Config
