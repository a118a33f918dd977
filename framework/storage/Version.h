// A version number major.minor[.build[.revision]] with its dotted text form, as kept in the database.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Classes::Core::Storage {

class Version {
public:
    // A negative build or revision means "absent"; a revision needs a build. Negative major or minor
    // become 0.
    Version(int major, int minor, int build = -1, int revision = -1);

    int Major() const { return major; }
    int Minor() const { return minor; }
    int Build() const { return build; }        // -1 when absent
    int Revision() const { return revision; }  // -1 when absent

    // Two to four dot-separated decimal components, digits only, each fitting a signed 32-bit integer.
    static std::optional<Version> Parse(std::string_view text);
    std::string ToString() const;

    // An absent component orders before any present one, so 1.2 < 1.2.0.
    friend auto operator<=>(const Version&, const Version&) = default;

private:
    int major;
    int minor;
    int build;
    int revision;
};

}  // namespace Classes::Core::Storage
