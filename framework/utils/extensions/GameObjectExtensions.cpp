#include "framework/utils/extensions/GameObjectExtensions.h"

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
    return a.yMin() > b.yMax() && a.yMax() < b.yMin() && a.xMin() < b.xMax() && a.xMax() > b.xMin();
}

}  // namespace Classes::Core::Extensions
