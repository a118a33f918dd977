// Where the local services reach the network, and with which keys: content/config/services.json, then a
// services.json in the data directory over it, then overrides from the command line over both.
// Every value is optional; a service whose URL is empty never goes to the network.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class ServiceSettings {
public:
    // The settings as they are now (the two files are read on each call; callers read them once, when their
    // service starts).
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
    void Merge(const std::string& file);
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace engine
