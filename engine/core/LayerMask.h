// Layers: 32 named slots held by the engine (a few built in, the rest named by the game's content) and
// LayerMask, a bit set of layers that physics casts and cameras filter by.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The registry of layer names. Main thread only.
class Layers {
public:
    static constexpr int Count = 32;

    // Names layer index; an empty name clears it. A bad index, or a name another layer already has, is logged
    // and changes nothing.
    static void SetName(int index, std::string name);
    // "" for an unnamed layer or a bad index.
    static const std::string& GetName(int index);
    // Back to the built-in names only ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI").
    static void Reset();
};

struct LayerMask {
    int value = 0;  // bit i set = layer i included

    constexpr LayerMask() = default;
    constexpr LayerMask(int value_) : value(value_) {}
    constexpr operator int() const { return value; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::Count && ((static_cast<unsigned>(value) >> layer) & 1u) != 0;
    }

    // The layer index of a name, -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(std::span<const std::string> names);
};

}  // namespace engine
