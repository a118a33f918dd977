#include "engine/core/FieldCodecs.h"

namespace engine::detail {

bool ReadFloats(const Json& j, float* out, size_t n, LoadContext& c, const char* what) {
    if (!j.is_array() || j.size() != n) {
        c.Expected(what, j);
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            c.Expected(what, j);
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

std::string PathFrom(const GameObject* root, const GameObject* target) {
    if (target == root) return ".";
    std::string path;
    for (const Transform* t = target->transform(); t; t = t->parent()) {
        if (t->gameObject() == root) return path;
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    }
    return {};
}

}  // namespace engine::detail
