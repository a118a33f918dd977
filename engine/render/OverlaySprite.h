// A picture drawn over the screen, centred on its object's position read as screen pixels (x, y from the
// bottom-left). Size is in reference pixels (a 1080 x 1920 portrait screen) and scales with the screen.
// The on-screen joystick's base and handle are drawn this way.
#pragma once

#include "engine/render/MaterialJson.h"
#include "engine/render/ScreenOverlay.h"

namespace engine {

class OverlaySprite : public ScreenOverlay {
public:
    TexturePtr Texture = Texture2D::Disc();
    engine::Color Color = engine::Color::white();
    Vector2 Size = {100, 100};  // reference pixels
    int Order = 0;

    static void Describe(FieldTable<OverlaySprite>& t);
    void DrawOverlay(OverlayBatch& batch) override;
    int OverlayOrder() const override { return Order; }
};

}  // namespace engine
