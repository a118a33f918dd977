// Rectangle helpers of the core library. Contains and Intersects of two rectangles read them as y-down:
// y is the top edge and the rectangle reaches down from it by its height. Center and ToBounds put the
// rectangle on the ground plane, its y becoming world z.
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace Classes::Core::Extensions {

// The receiver only chooses the operation; its value is not used.
engine::Rect From2Points(const engine::Rect& receiver, engine::Vector2 topLeft, engine::Vector2 bottomRight);
// (xMax - width / 2, 0, yMax - height / 2).
engine::Vector3 Center(const engine::Rect& r);
// y-down containment; the top edge of `other` must lie strictly below r's.
bool Contains(const engine::Rect& r, const engine::Rect& other);
// The engine's own point test (left and bottom edges in, right and top edges out).
bool Contains(const engine::Rect& r, int x, int y);
// y-down overlap; rectangles that only touch do not overlap.
bool Intersects(const engine::Rect& r, const engine::Rect& other);
bool ContainsOrIntersects(const engine::Rect& r, const engine::Rect& other);
// A box centred on Center(r), r.width wide on x, `y` tall and r.height deep on z.
engine::Bounds ToBounds(const engine::Rect& r, float y);

}  // namespace Classes::Core::Extensions
