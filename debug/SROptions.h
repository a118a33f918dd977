// The testers' options: every live value and action the debug options panel lists, by category in the order
// the panel shows them. Each option reads, writes or calls its target through the target's scene-wide
// instance at the moment it is asked; nothing is cached or stored here. A target missing from the scene, or
// not built into this game, reads as unavailable with the reason.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Classes::Debug {

enum class OptionKind { ReadWrite, Read, Action };

// The option's value: a flag, a whole number, a number, or a name (an enumeration's member).
using OptionValue = std::variant<bool, int, float, std::string>;

struct SROption {
    std::string Category;
    std::string Name;
    OptionKind Kind = OptionKind::ReadWrite;
    // Empty while the option is available; else why it is not (shown by the panel instead of a value).
    std::function<std::string()> Unavailable;
    std::function<OptionValue()> Get;              // values only
    std::function<void(const OptionValue&)> Set;   // read-write values only
    std::function<void()> Invoke;                  // actions only
    std::optional<std::pair<float, float>> Range;  // a slider's ends, where the value has them
};

class SROptions {
public:
    using PropertyChangedHandler = std::function<void(SROptions& sender, const std::string& propertyName)>;

    static SROptions& Current();

    const std::vector<SROption>& Options() const { return options; }
    // The option of that category and name, or null.
    const SROption* Find(const std::string& category, const std::string& name) const;

    // Reads the option's value; nothing when it is unavailable or an action.
    std::optional<OptionValue> Read(const SROption& option) const;
    // Writes a read-write option; false (with a log line naming it) when it is unavailable, read-only, or
    // the value is of the wrong type.
    bool Write(const SROption& option, const OptionValue& value) const;
    // Runs an action; false when it is unavailable.
    bool Run(const SROption& option) const;

    // Raised by OnPropertyChanged; no option of the game raises it.
    int AddPropertyChanged(PropertyChangedHandler handler);
    void RemovePropertyChanged(int id);
    void OnPropertyChanged(const std::string& propertyName);

private:
    SROptions();

    std::vector<SROption> options;
    std::vector<std::pair<int, PropertyChangedHandler>> propertyChanged;
    int nextHandlerId = 1;
};

// Text of a value for the panel and the log: True/False, decimal numbers, names as they are.
std::string ToText(const OptionValue& value);

}  // namespace Classes::Debug
