// Base64 against the RFC 4648 test vectors, and the strictness of decoding.
#include "engine/core/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Braces around two iterators select the vector's range constructor, since an iterator can't
// become a byte; each char is converted to an unsigned byte.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, MatchesTheStandardVectorsBothWays) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
    }
}

// The sizes 0, 37, 74 and so on up to 222 leave remainders 0, 1 and 2 when divided by 3, so full
// groups and both padding lengths are exercised.
TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
    for (std::size_t size = 0; size <= all.size(); size += 37) {
        const std::vector<std::uint8_t> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part) << size;
    }
    // 0xFB 0xFF splits into the six-bit values 62, 63 and 60, which reaches the last two symbols
    // of the alphabet, '+' and '/'.
    EXPECT_EQ(Base64::Encode(std::vector<std::uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, RejectsTextThatIsNotCanonicalBase64) {
    // "Zh==" and "Zm9=" have valid length and padding but leave non-zero bits under the padding:
    // 'h' is 100001, and its low four bits belong to no byte. The final entry is split so that the
    // hex escape does not swallow "12"; it is four bytes long, so its length alone cannot reject
    // it.
    const char* bad[] = {"Zg",
                         "Zg=",
                         "Zm9",
                         "Z===",
                         "====",
                         "Zg=a",
                         "Zm=v",
                         "Zm9v====",
                         "Zh==",
                         "Zm9=",
                         "Zm 9",
                         "Zm-v",
                         "Zm_v",
                         "Zm9v\n",
                         "\xC3\xA9"
                         "12"};
    for (const char* text : bad) EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
}

}  // namespace
}  // namespace engine
