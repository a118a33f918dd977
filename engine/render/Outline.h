// Draws a solid-colour outline of constant screen width around the renderers on this object and its
// children (the player's highlight). Enabling and disabling the component shows and hides it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

class Scene;

enum class OutlineMode {
    OutlineAll,      // the whole silhouette, also where something stands in front of it
    OutlineVisible,  // only where the object itself is visible
};

class Outline : public Behaviour {
public:
    OutlineMode Mode = OutlineMode::OutlineAll;
    Color OutlineColor = Color::white();
    float OutlineWidth = 4;  // pixels on a 1080-pixel-wide screen, scaled with the screen

    static void Describe(FieldTable<Outline>& t);
    static std::vector<Outline*> EnabledIn(const Scene* scene);

    void OnEnable() override;
    void OnDisable() override;
    ~Outline() override;
};

}  // namespace engine
