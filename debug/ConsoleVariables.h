// The console variables and actions of the remote configuration's registered containers: every field of
// their tables marked as a console variable or action, named "<category>.<name>" the way the remote
// configuration names them, in registration order and then table order. Values of plain types are read and
// written in place; others are shown as their JSON text only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "debug/SROptions.h"

namespace engine {
class FieldAccessor;
}

namespace Classes::Debug {

struct ConsoleEntry {
    std::string Category;
    std::string Name;
    const engine::FieldAccessor* Field = nullptr;
    void* Owner = nullptr;  // the container as its table's owner type
    bool IsAction() const;
    // Whether Read and Write handle the field's type (else only its JSON text is shown).
    bool IsPlain() const;
};

// The scene's containers now; empty when the scene has no remote configuration.
std::vector<ConsoleEntry> ConsoleVariables();

std::optional<OptionValue> ReadConsole(const ConsoleEntry& entry);
// False when the value does not fit the field's type.
bool WriteConsole(const ConsoleEntry& entry, const OptionValue& value);
// The field's value as JSON text.
std::string ConsoleText(const ConsoleEntry& entry);

}  // namespace Classes::Debug
