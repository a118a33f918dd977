// A fresh directory under the system temp directory for one test, removed with everything in it at the end,
// so no test reads or writes a user's real files.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace tipsy::test {

class TempDirectory {
public:
    TempDirectory() {
        static std::atomic<int> counter{0};
        std::random_device seed;
        const std::string name = "tipsy-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                                 "-" + std::to_string(seed());
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path);
    }
    ~TempDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path / child; }

private:
    std::filesystem::path path;
};

}  // namespace tipsy::test
