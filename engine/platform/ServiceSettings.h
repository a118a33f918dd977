// Where the local services reach the network, and with which keys: content/config/services.json, then a
// services.json in the data directory over it, then overrides from the command line over both.
// Every value is optional; a service whose URL is empty never goes to the network.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ServiceSettings {
public:
    // The settings as they are now (the two files are read on each call; callers read them once, when their
    // service starts). Every service reads them, so each problem is reported once while the files and
    // overrides stay as they are; a change is read, and reported, afresh.
    static ServiceSettings Current();

    // Replaces one key for the rest of the run, over both files.
    static void SetOverride(std::string key, std::string value);
    // The command line's form "key=value"; false (with an error line) when there is no "=" or no key.
    static bool SetOverride(std::string_view assignment);
    static void ClearOverrides();

    // The value as text (numbers and booleans as written in JSON); `fallback` when missing or empty.
    std::string Get(std::string_view key, std::string_view fallback = "") const;
    // A whole number of milliseconds; `fallback` (with an error line) when the value is not one.
    int GetMilliseconds(std::string_view key, int fallback) const;

private:
    struct Reported;  // the problems logged so far, shared by every copy of one reading
    void Merge(const std::string& file, const std::string& text);
    void Report(const std::string& line) const;
    std::map<std::string, std::string, std::less<>> values;
    std::shared_ptr<Reported> reported;
};

}  // namespace engine
