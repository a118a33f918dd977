/*
 * Turns the object's position, scale and reference size into one centred screen rectangle per
 * draw. Rotation and depth play no part.
 */
#include "engine/render/OverlaySprite.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

TIPSY_COMPONENT(engine::OverlaySprite);

void OverlaySprite::Describe(FieldTable<OverlaySprite>& t) {
    t.Field("Texture", &OverlaySprite::Texture);
    t.Field("Color", &OverlaySprite::Color);
    t.Field("Size", &OverlaySprite::Size);
    t.Field("Order", &OverlaySprite::Order);
}

void OverlaySprite::DrawOverlay(OverlayBatch& batch) {
    Vector3 p = transform()->position();
    Vector3 s = transform()->lossyScale();
    float scale = Screen::ReferenceScale();
    Vector2 size(Size.x * scale * s.x, Size.y * scale * s.y);
    // Position is the centre: at x 200, a width of 100 with scales 0.5 and 1 becomes 50 pixels,
    // starting at 175.
    batch.AddRect(Rect(p.x - size.x / 2, p.y - size.y / 2, size.x, size.y), Color,
                  Texture ? Texture.get() : nullptr);
}

}  // namespace engine
