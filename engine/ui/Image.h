// A UI rectangle: plain or rounded, with an optional soft shadow, an optional picture, and a fill that cuts
// it horizontally, vertically or radially (progress bars, hearts).
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    Type type = Type::Simple;
    UIFillMethod fillMethod = UIFillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    float cornerRadius = 0;  // canvas units
    float shadowSize = 0;    // canvas units
    Color shadowColor{0, 0, 0, 0.25f};
    // A picture to draw instead of a flat colour (a sprite file or a video player's frame).
    std::shared_ptr<Texture2D> sprite;

    static void Describe(FieldTable<Image>& t);
    void Emit(UIDrawList& list, float alpha) const override;
};

}  // namespace engine
