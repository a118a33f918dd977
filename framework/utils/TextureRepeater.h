// Scrolls the main texture of a material with game time, for belts, flowing water and other moving surfaces.
// The texture's placement is the material's "_MainTex_ST" vector (tiling x, y, offset x, y); a shader that
// declares that uniform scrolls with it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"

namespace Classes::Core::Utils {

class TextureRepeater : public engine::Behaviour {
public:
    // The material itself is changed, so every renderer sharing it scrolls together.
    engine::MaterialPtr TargetMaterial;
    engine::Vector2 RepeatSpeed;  // texture widths per second of game time, per axis

    // Each offset component stays in [0, 5) so it never grows large enough to lose float precision.
    static constexpr float OffsetWrap = 5;

    void Update() override;

    static void Describe(engine::FieldTable<TextureRepeater>& t);

private:
    bool reportedMissingMaterial = false;
};

}  // namespace Classes::Core::Utils
