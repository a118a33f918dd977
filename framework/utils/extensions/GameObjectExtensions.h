// Scene-object helpers of the core library: find an object by exact name in a subtree (inactive ones too),
// the y-down bounds rectangle of an object's 2D box and the overlap test of such rectangles, and an
// editor-only naming hook that does nothing in the game.
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"

namespace Classes::Core::Extensions {

// The parent itself when it has the name, else the first match depth-first in child order, inactive objects
// included; null when nothing matches (or the parent is null).
engine::GameObject* FindObject(engine::GameObject* parent, std::string_view name);

// Names objects after a value while editing; the running game leaves the name alone.
template <class V>
void SetGameObjectNameWithVariableInEditorOnly(engine::GameObject* /*object*/, std::string_view /*name*/,
                                               const V& /*value*/) {}
template <class V>
void SetGameObjectNameWithVariableInEditorOnly(engine::GameObject* /*object*/, const V& /*value*/) {}

// Overlap of two y-down rectangles (y the top edge, a negative height reaching down), as bounds rectangles of
// 2D box colliders are made.
bool Intersect(const engine::Rect& a, const engine::Rect& b);

// The y-down rectangle of the object's BoxCollider2D: centred on the object's world (x, y) plus the box's
// offset, x at the left edge, y at the top edge and the height negative. An object without one logs an
// error and gives a rectangle of no size at its (x, y).
engine::Rect FindBoundsRectangle(const engine::GameObject* object);
// Intersect of the two objects' bounds rectangles.
bool IsIntersects(const engine::GameObject* a, const engine::GameObject* b);

}  // namespace Classes::Core::Extensions
