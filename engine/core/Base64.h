// Standard Base64 (RFC 4648 alphabet, "=" padding) for storing binary values as text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Strict: the length must be a multiple of 4, only the alphabet and trailing padding may appear, and the
    // unused bits before the padding must be zero (so each byte string has exactly one text). Anything else
    // gives nothing.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
