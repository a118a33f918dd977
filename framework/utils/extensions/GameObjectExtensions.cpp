/*
 * Searches a subtree by name and tests the 2D boxes of two objects for overlap. IsIntersects has
 * FindBoundsRectangle build both rectangles and hands them to Intersect, which depends on the
 * negative heights made there.
 */
#include "framework/utils/extensions/GameObjectExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Classes::Core::Extensions {

engine::GameObject* FindObject(engine::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (parent->name() == name) return parent;
    for (engine::Transform* child : parent->transform()->Children()) {
        if (engine::GameObject* found = FindObject(child->gameObject(), name)) return found;
    }
    return nullptr;
}

bool Intersect(const engine::Rect& a, const engine::Rect& b) {
    // With a negative height yMin is the top edge and yMax the bottom one. The comparisons are
    // strict, so boxes that only touch do not overlap.
    return a.yMin() > b.yMax() && a.yMax() < b.yMin() && a.xMin() < b.xMax() && a.xMax() > b.xMin();
}

engine::Rect FindBoundsRectangle(const engine::GameObject* object) {
    if (!object) {
        engine::Log::Error("FindBoundsRectangle: no object");
        return {};
    }
    engine::Vector3 position = object->transform()->position();
    engine::Vector2 c(position.x, position.y);
    auto* box = object->GetComponent<engine::BoxCollider2D>();
    if (!box) {
        engine::Log::Error("FindBoundsRectangle: " + object->name() + " has no BoxCollider2D");
        return {c.x, c.y, 0, 0};
    }
    c = c + box->offset();
    engine::Vector2 s = box->size();
    // A 2 by 4 box centred on (5, 3) gives x 4, y 5, width 2 and height -4, reaching down to y 1.
    return {c.x - s.x / 2, c.y + s.y / 2, s.x, -s.y};
}

bool IsIntersects(const engine::GameObject* a, const engine::GameObject* b) {
    return Intersect(FindBoundsRectangle(a), FindBoundsRectangle(b));
}

}  // namespace Classes::Core::Extensions
