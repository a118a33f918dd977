/*
 * Keeps one process-wide table of 32 layer names and turns names into bit masks. Reads and writes
 * go through Registry, so SetName and Reset take effect on the next look-up. Masks hold only
 * indices: one built earlier keeps its bits when a layer is renamed or cleared.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

using LayerNames = std::array<std::string, Layers::Count>;

LayerNames BuiltInNames() {
    LayerNames names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// The table is built on first use, so a call made during static initialisation already finds the
// built-in names.
LayerNames& Registry() {
    static LayerNames names = BuiltInNames();
    return names;
}

int AddToMask(int mask, std::string_view name) {
    const int layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
        Log::Error("LayerMask.GetMask: no layer is named \"" + std::string(name) + "\"");
        return mask;
    }
    // The shift is done unsigned because layer 31 reaches the sign bit; layers 4 and 5 together
    // give 16 | 32 = 48.
    return static_cast<int>(static_cast<unsigned>(mask) | (1u << layer));
}

}  // namespace

void Layers::SetName(int index, std::string name) {
    if (index < 0 || index >= Count) {
        Log::Error("Layers.SetName: layer index " + std::to_string(index) + " is out of range 0.." +
                   std::to_string(Count - 1) + " (name \"" + name + "\")");
        return;
    }
    // An empty name skips the look-up, since several layers may be unnamed; giving a layer the
    // name it already has passes too.
    const int existing = name.empty() ? -1 : LayerMask::NameToLayer(name);
    if (existing >= 0 && existing != index) {
        Log::Error("Layers.SetName: layer " + std::to_string(index) + " cannot be named \"" + name +
                   "\", layer " + std::to_string(existing) + " already has that name");
        return;
    }
    Registry()[index] = std::move(name);
}

const std::string& Layers::GetName(int index) {
    static const std::string kNone;
    if (index < 0 || index >= Count) return kNone;
    return Registry()[index];
}

void Layers::Reset() {
    Registry() = BuiltInNames();
}

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const LayerNames& names = Registry();
    for (int i = 0; i < Layers::Count; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return Layers::GetName(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) mask = AddToMask(mask, name);
    return mask;
}

int LayerMask::GetMask(std::span<const std::string> names) {
    int mask = 0;
    for (const std::string& name : names) mask = AddToMask(mask, name);
    return mask;
}

}  // namespace engine
