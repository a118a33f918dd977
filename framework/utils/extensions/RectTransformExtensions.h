// UI rectangle helpers of the core library: the on-screen size and rectangle of a rect transform, in screen
// pixels (y up) with every parent's and the canvas's scale applied. Sizes are positive even under a mirroring
// scale.
#pragma once

#include "engine/core/Rect.h"
#include "engine/ui/RectTransform.h"

namespace Classes::Core::Extensions {

// A null rect transform is logged and measures 0 (an empty rectangle at the origin).
float GetWorldWidth(const engine::RectTransform* t);
float GetWorldHeight(const engine::RectTransform* t);
// Placed at the bottom-left world corner, which is not the lowest-left point when a scale mirrors the
// rectangle.
engine::Rect GetWorldRect(const engine::RectTransform* t);

}  // namespace Classes::Core::Extensions
