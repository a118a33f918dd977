/*
 * Converts between version numbers and dotted text, with -1 standing for an absent build or
 * revision. The constructor and Parse both keep absent components at the end, so the output of
 * ToString parses back to an equal version.
 */
#include "framework/storage/Version.h"

#include <charconv>
#include <vector>

namespace Classes::Core::Storage {

// Without a build the revision is dropped too: (1, 2, -1, 5) becomes 1.2.
Version::Version(int major, int minor, int build, int revision)
    : major(major < 0 ? 0 : major),
      minor(minor < 0 ? 0 : minor),
      build(build < 0 ? -1 : build),
      revision(build < 0 || revision < 0 ? -1 : revision) {}

std::optional<Version> Version::Parse(std::string_view text) {
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view piece = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // from_chars alone would accept a leading "-"; only plain digits make a component.
        if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
        int value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // Rejects overflow and leftover characters, such as the "b" in "1.2b".
        if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        // After a trailing dot the next piece is empty, so "1.2." is refused.
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    parts.resize(4, -1);
    return Version(parts[0], parts[1], parts[2], parts[3]);
}

std::string Version::ToString() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    if (build >= 0) text += "." + std::to_string(build);
    if (revision >= 0) text += "." + std::to_string(revision);
    return text;
}

}  // namespace Classes::Core::Storage
