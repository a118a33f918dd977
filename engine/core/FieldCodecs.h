// JSON forms of the engine's value types and of object references, for field tables.
//   Vector3 [x, y, z]; Quaternion [x, y, z] Euler degrees (or [x, y, z, w]);
//   a reference {"ref": "Child/Grandchild"} from the template's root ("." is the root), or null.
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/ValueCodecs.h"
#include "engine/core/Vector.h"

namespace engine {

namespace detail {
bool ReadFloats(const Json& j, float* out, size_t n, LoadContext& c, const char* what);
std::string PathFrom(const GameObject* root, const GameObject* target);  // empty when outside root
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static constexpr FieldKind Kind = FieldKind::Vector;
    static std::string TypeName() { return "[x, y]"; }
    static Json Save(const Vector2& v, const SaveContext&) { return Json::array({v.x, v.y}); }
    static void Load(Vector2& v, const Json& j, LoadContext& c) {
        float f[2];
        if (detail::ReadFloats(j, f, 2, c, "[x, y]")) v = {f[0], f[1]};
    }
    static void Copy(const Vector2& s, Vector2& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vector3> {
    static constexpr FieldKind Kind = FieldKind::Vector;
    static std::string TypeName() { return "[x, y, z]"; }
    static Json Save(const Vector3& v, const SaveContext&) { return Json::array({v.x, v.y, v.z}); }
    static void Load(Vector3& v, const Json& j, LoadContext& c) {
        float f[3];
        if (detail::ReadFloats(j, f, 3, c, "[x, y, z]")) v = {f[0], f[1], f[2]};
    }
    static void Copy(const Vector3& s, Vector3& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vector4> {
    static constexpr FieldKind Kind = FieldKind::Vector;
    static std::string TypeName() { return "[x, y, z, w]"; }
    static Json Save(const Vector4& v, const SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Load(Vector4& v, const Json& j, LoadContext& c) {
        float f[4];
        if (detail::ReadFloats(j, f, 4, c, "[x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
    }
    static void Copy(const Vector4& s, Vector4& d, CloneContext&) { d = s; }
};

// {"center": [x, y, z], "extents": [x, y, z]}; the extents are half the size.
template <>
struct FieldCodec<Bounds> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static std::string TypeName() { return "a box {\"center\": [x, y, z], \"extents\": [x, y, z]}"; }
    static Json Save(const Bounds& b, const SaveContext& ctx) {
        return Json{{"center", FieldCodec<Vector3>::Save(b.center, ctx)},
                    {"extents", FieldCodec<Vector3>::Save(b.extents, ctx)}};
    }
    static void Load(Bounds& b, const Json& j, LoadContext& c) {
        if (!j.is_object() || j.size() != 2 || !j.contains("center") || !j.contains("extents"))
            return c.Expected(TypeName(), j);
        for (auto [key, part] : {std::pair{"center", &b.center}, std::pair{"extents", &b.extents}}) {
            PathScope p(c, std::string(key));
            FieldCodec<Vector3>::Load(*part, j[key], c);
        }
    }
    static void Copy(const Bounds& s, Bounds& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Quaternion> {
    static constexpr FieldKind Kind = FieldKind::Vector;
    static std::string TypeName() { return "Euler degrees [x, y, z]"; }
    static Json Save(const Quaternion& q, const SaveContext&) {
        Vector3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
    static void Load(Quaternion& q, const Json& j, LoadContext& c) {
        float f[4];
        if (j.is_array() && j.size() == 4) {
            if (detail::ReadFloats(j, f, 4, c, "[x, y, z, w]"))
                q = Quaternion(f[0], f[1], f[2], f[3]).normalized();
            return;
        }
        if (detail::ReadFloats(j, f, 3, c, "Euler degrees [x, y, z]"))
            q = Quaternion::Euler(f[0], f[1], f[2]);
    }
    static void Copy(const Quaternion& s, Quaternion& d, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind Kind = FieldKind::Reference;
    static std::string TypeName() { return "a reference {\"ref\": path} or null"; }

    static Json Save(const Ref<T>& r, const SaveContext& ctx) {
        const GameObject* target = nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            target = r.get();
        else if (r)
            target = r->gameObject();
        if (!target || !ctx.Root) return nullptr;
        std::string path = detail::PathFrom(ctx.Root, target);
        return path.empty() ? Json(nullptr) : Json{{"ref", path}};
    }

    static void Load(Ref<T>& r, const Json& j, LoadContext& c) {
        r.reset();
        if (j.is_null()) return;
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
            return c.Expected(TypeName(), j);
        std::string path = j["ref"].get<std::string>();
        c.ResolveLater([&r, path](LoadContext& ctx) {
            GameObject* go = ctx.FindByPath(path);
            if (!go) return ctx.Error("no object at path \"" + path + "\" in this template");
            if constexpr (std::is_same_v<T, GameObject>) {
                r = Ref<T>(go);
            } else if constexpr (std::is_same_v<T, Transform>) {
                r = Ref<T>(go->transform());
            } else {
                T* comp = go->GetComponent<T>();
                if (!comp)
                    return ctx.Error("object \"" + path + "\" has no " + ComponentRegistry::Of<T>().Name);
                r = Ref<T>(comp);
            }
        });
    }

    static void Copy(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) {
        T* target = s.get();
        if (!target) {
            d.reset();
            return;
        }
        Object* mapped = ctx.Remap(const_cast<std::remove_const_t<T>*>(target));
        if constexpr (std::is_same_v<T, GameObject>)
            d = Ref<T>(static_cast<GameObject*>(mapped));
        else
            d = Ref<T>(dynamic_cast<T*>(mapped));
    }
};

}  // namespace engine
