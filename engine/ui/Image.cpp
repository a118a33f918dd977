/*
 * Turns an image's settings into one shape command for the draw list, already in screen pixels and
 * with the group alpha applied. Nothing is kept between calls, so field changes show the next time
 * the list is built.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/render/MaterialJson.h"

TIPSY_ENUM_NAMES(engine::Image::Type, {engine::Image::Type::Simple, "Simple"},
                 {engine::Image::Type::Filled, "Filled"});
TIPSY_ENUM_NAMES(engine::UIFillMethod, {engine::UIFillMethod::Horizontal, "Horizontal"},
                 {engine::UIFillMethod::Vertical, "Vertical"},
                 {engine::UIFillMethod::Radial360, "Radial360"});

namespace engine {

void Image::Describe(FieldTable<Image>& t) {
    t.Include<Graphic>();
    t.Field("imageType", &Image::type);  // "type" names the component in templates
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("cornerRadius", &Image::cornerRadius);
    t.Field("shadowSize", &Image::shadowSize);
    t.Field("shadowColor", &Image::shadowColor);
    t.Field("sprite", &Image::sprite);
}

void Image::Emit(UIDrawList& list, float alpha) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UIDrawCommand c;
    c.Type = UIDrawCommand::Kind::Shape;
    c.Screen = rt->ScreenRect();
    c.Tint = color;
    c.Tint.a *= alpha;
    // Radius and shadow are single lengths, so one axis has to stand for the scale: a radius of 10
    // at an x scale of 1.5 becomes 15.
    float scale = rt->ScreenPlacement().Scale.x;
    c.CornerRadius = cornerRadius * scale;
    c.ShadowSize = shadowSize * scale;
    c.ShadowColor = shadowColor;
    // The shadow fades with the groups but not with the image's own colour, so a fully transparent
    // image can still cast one.
    c.ShadowColor.a *= alpha;
    c.Image = sprite.get();
    c.Filled = type == Type::Filled;
    c.FillMethod = fillMethod;
    c.FillOrigin = fillOrigin;
    // Content or a tween may go outside the range; 1.2 is drawn as full.
    c.FillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    c.FillClockwise = fillClockwise;
    // Skipped only when both are invisible, so a shadow on its own is still drawn.
    if (c.Tint.a <= 0 && c.ShadowColor.a <= 0) return;
    list.Commands.push_back(std::move(c));
}

}  // namespace engine

TIPSY_COMPONENT(engine::Image);
