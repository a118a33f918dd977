/*
 * Logs a callback that threw, adding the component's type and its object's name only where they
 * exist, so a null source still gives a usable line.
 */
#include "engine/core/Guarded.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void ReportThrown(const Component* source, std::string_view what, std::string_view message) {
    std::string line(what);
    if (source) {
        line += " of " + source->type().Name;
        if (const GameObject* go = source->gameObject()) line += " on \"" + go->name() + "\"";
    }
    Log::Error(line + " threw: " + std::string(message));
}

}  // namespace engine
