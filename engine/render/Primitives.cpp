/*
 * Builds simple meshes as vertex, normal, UV and index lists, and serves them from JSON
 * descriptions. Most shapes pass corners to a Builder face by face; round ones first make a
 * profile that Lathe turns into such faces, and the water grid writes shared vertices directly.
 * Shared takes a description and loads a mesh file, finds the mesh in its cache, or has Generate
 * read the parameters and call the matching shape function.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Mathf.h"
#include "engine/render/MeshAsset.h"

namespace engine {

namespace {

struct Builder {
    MeshPtr mesh = std::make_shared<Mesh>();

    // Corners in any order around the face; they are wound clockwise as seen from `outward`.
    void Face(std::initializer_list<Vector3> corners, std::initializer_list<Vector2> uvs, Vector3 outward) {
        std::vector<Vector3> p(corners);
        std::vector<Vector2> t(uvs);
        // Arrow passes no UVs at all; padding keeps t[i] in range below.
        if (t.size() < p.size()) t.resize(p.size());
        Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
        // Corners 0, 1 and 2 may coincide or lie in a line and give no normal, so a quad tries 0,
        // 2 and 3. A 2 x 2 Frame of width 1 needs this: its inner edge shrinks to one point.
        if (n.sqrMagnitude() < 1e-14f && p.size() > 3) n = Vector3::Cross(p[2] - p[0], p[3] - p[0]);
        if (Vector3::Dot(n, outward) < 0) {
            // Positions and UVs are reversed together so that each corner keeps its own UV.
            std::reverse(p.begin(), p.end());
            std::reverse(t.begin(), t.end());
            n = -n;
        }
        n = n.normalized();
        auto base = static_cast<uint32_t>(mesh->Vertices.size());
        for (size_t i = 0; i < p.size(); ++i) {
            mesh->Vertices.push_back(p[i]);
            mesh->Normals.push_back(n);
            mesh->Uv.push_back(t[i]);
        }
        // A fan around the first corner, right for convex faces only: a quad gives (0, 1, 2) and
        // (0, 2, 3).
        for (uint32_t i = 1; i + 1 < p.size(); ++i) {
            mesh->Triangles.insert(mesh->Triangles.end(), {base, base + i, base + i + 1});
        }
    }

    MeshPtr Done(const char* name) {
        mesh->Name = name;
        mesh->MarkChanged();
        return mesh;
    }
};

// A surface of revolution about +Y through profile points (radius, height) listed from bottom to top.
MeshPtr Lathe(const std::vector<Vector2>& profile, int segments, const char* name) {
    Builder b;
    segments = std::max(segments, 3);
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        // A cylinder's wall from (r, -h) to (r, h) gives out2 = (2h, 0), straight out. A profile
        // listed from top to bottom would turn the surface inside out.
        Vector2 p0 = profile[k], p1 = profile[k + 1];
        // The profile edge turned a quarter clockwise points out of the surface.
        Vector2 out2(p1.y - p0.y, -(p1.x - p0.x));
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * Mathf::PI * s / segments, a1 = 2 * Mathf::PI * (s + 1) / segments;
            float am = (a0 + a1) * 0.5f;
            Vector3 outward(out2.x * std::sin(am), out2.y, out2.x * std::cos(am));
            auto at = [](Vector2 p, float a) { return Vector3(p.x * std::sin(a), p.y, p.x * std::cos(a)); };
            float u0 = float(s) / segments, u1 = float(s + 1) / segments;
            // v follows the point's index, not its height: a cylinder's bottom cap gets 0 to 1/3,
            // its wall 1/3 to 2/3 and its top cap the rest.
            float v0 = float(k) / (profile.size() - 1), v1 = float(k + 1) / (profile.size() - 1);
            // On the axis two corners of the quad would fall together, so a triangle is made with
            // its tip at the middle u. The threshold is needed because the cosine of 90 degrees
            // rounds to nearly zero, not exactly zero.
            if (p0.x < 1e-6f) {
                b.Face({at(p0, am), at(p1, a1), at(p1, a0)}, {{(u0 + u1) / 2, v0}, {u1, v1}, {u0, v1}},
                       outward);
            } else if (p1.x < 1e-6f) {
                b.Face({at(p0, a0), at(p0, a1), at(p1, am)}, {{u0, v0}, {u1, v0}, {(u0 + u1) / 2, v1}},
                       outward);
            } else {
                b.Face({at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0)},
                       {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, outward);
            }
        }
    }
    return b.Done(name);
}

// Returns steps + 1 points, both ends included: -90 to 90 degrees in 2 steps at radius 0.5 gives
// about (0, -0.5), (0.5, 0) and (0, 0.5). Steps must be at least 1.
std::vector<Vector2> Arc(float radius, float fromDeg, float toDeg, int steps, float yOffset) {
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * i / steps) * Mathf::Deg2Rad;
        out.emplace_back(std::fabs(radius * std::cos(a)), radius * std::sin(a) + yOffset);
    }
    return out;
}

}  // namespace

MeshPtr Primitives::Box(Vector3 size) {
    Builder b;
    Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * sign;
            // Taking the next two axes in cyclic order makes u x v point along the positive axis,
            // so Face keeps the corner order when sign is 1 and reverses it when sign is -1.
            Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            Vector3 c = Vector3::Scale(n, h);
            Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
            b.Face({c - du - dv, c + du - dv, c + du + dv, c - du + dv}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, n);
        }
    }
    return b.Done("Box");
}

MeshPtr Primitives::Frame(Vector2 size, float width, float step) {
    Builder b;
    const float ox = size.x * 0.5f, oz = size.y * 0.5f;
    // Beyond half the shorter side the inner edges would cross over the centre.
    width = Mathf::Clamp(width, 0.001f, std::min(ox, oz));
    // Each side in turn, mitred at the corners: `out` its outward direction, `along` the edge.
    const Vector3 outs[4] = {Vector3::right(), Vector3::forward(), Vector3::left(), Vector3::back()};
    for (const Vector3& out : outs) {
        const Vector3 along(-out.z, 0, out.x);
        const bool onX = out.x != 0;
        const float reach = onX ? ox : oz, half = onX ? oz : ox;
        // Rounded up so that no piece exceeds step: a side of 10 with step 3 gets 4 pieces of 2.5.
        const int pieces = step > 0 ? std::max(1, static_cast<int>(std::ceil(2 * half / step))) : 1;
        // The point at fraction f (0..1) along the outer (v = 1) or the inner (v = 0) edge.
        auto at = [&](float f, float v) {
            // Moving inwards shortens each end by the same amount, which makes the mitre: a 10 x
            // 10 frame of width 0.5 has an outer corner at (5, 5) and an inner one at (4.5, 4.5).
            const float d = reach - width * (1 - v), l = half - width * (1 - v);
            return out * d + along * (l * (2 * f - 1));
        };
        auto uv = [&](float f, float v) { return Vector2(f * 2 * half, v); };
        for (int i = 0; i < pieces; ++i) {
            const float f0 = float(i) / pieces, f1 = float(i + 1) / pieces;
            b.Face({at(f0, 0), at(f1, 0), at(f1, 1), at(f0, 1)}, {uv(f0, 0), uv(f1, 0), uv(f1, 1), uv(f0, 1)},
                   Vector3::up());
        }
    }
    return b.Done("Frame");
}

MeshPtr Primitives::Sphere(float radius, int segments, int rings) {
    // With one ring both profile points would lie on the axis and enclose nothing.
    return Lathe(Arc(radius, -90, 90, std::max(rings, 2), 0), segments, "Sphere");
}

MeshPtr Primitives::Capsule(float radius, float height, int segments, int capRings) {
    // Half the straight part: radius 0.5 and height 2 give 0.5. A height under twice the radius
    // gives 0, and the result is a sphere of that radius, taller than asked.
    float half = std::max(0.0f, height * 0.5f - radius);
    capRings = std::max(capRings, 1);
    auto profile = Arc(radius, -90, 0, capRings, -half);
    auto top = Arc(radius, 0, 90, capRings, half);
    // Without a straight part both arcs hold the same equator point, and a ring between the two
    // would have no height. Otherwise the step from one to the other forms the wall.
    if (half <= 0) top.erase(top.begin());
    profile.insert(profile.end(), top.begin(), top.end());
    return Lathe(profile, segments, "Capsule");
}

MeshPtr Primitives::Cylinder(float radius, float height, int segments) {
    float h = height * 0.5f;
    // Starting and ending on the axis makes Lathe close both ends with caps.
    return Lathe({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments, "Cylinder");
}

MeshPtr Primitives::Cone(float radius, float height, int segments) {
    float h = height * 0.5f;
    return Lathe({{0, -h}, {radius, -h}, {0, h}}, segments, "Cone");
}

MeshPtr Primitives::Plane(Vector2 size, int subdivisions) {
    Builder b;
    int n = std::max(subdivisions, 1);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            float x0 = size.x * (float(i) / n - 0.5f), x1 = size.x * (float(i + 1) / n - 0.5f);
            float z0 = size.y * (float(j) / n - 0.5f), z1 = size.y * (float(j + 1) / n - 0.5f);
            float u0 = float(i) / n, u1 = float(i + 1) / n, v0 = float(j) / n, v1 = float(j + 1) / n;
            b.Face({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}},
                   {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, Vector3::up());
        }
    }
    return b.Done("Plane");
}

MeshPtr Primitives::WaterGrid(Vector2 size, int cells) {
    auto mesh = std::make_shared<Mesh>();
    int n = std::max(cells, 1);
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            float u = float(i) / n, v = float(j) / n;
            mesh->Vertices.emplace_back(size.x * (u - 0.5f), 0, size.y * (v - 0.5f));
            mesh->Normals.push_back(Vector3::up());
            mesh->Uv.emplace_back(u, v);
        }
    }
    // Must match the fill order above: with n = 16, at(2, 1) is 17 + 2 = 19.
    auto at = [n](int i, int j) { return static_cast<uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // Clockwise seen from above: a (-x,-z), d (-x,+z), c (+x,+z), b (+x,-z).
            if ((i + j) % 2 == 0)
                mesh->Triangles.insert(mesh->Triangles.end(), {a, d, c, a, c, b});
            else
                mesh->Triangles.insert(mesh->Triangles.end(), {a, d, b, b, d, c});
        }
    }
    mesh->Name = "WaterGrid";
    mesh->MarkChanged();
    return mesh;
}

MeshPtr Primitives::Arrow(float length, float width) {
    Builder b;
    float head = length * 0.45f, shaft = width * 0.45f;
    float z0 = -length * 0.5f, zh = length * 0.5f - head, z1 = length * 0.5f;
    b.Face({{-shaft / 2, 0, z0}, {-shaft / 2, 0, zh}, {shaft / 2, 0, zh}, {shaft / 2, 0, z0}}, {},
           Vector3::up());
    b.Face({{-width / 2, 0, zh}, {0, 0, z1}, {width / 2, 0, zh}}, {}, Vector3::up());
    return b.Done("Arrow");
}

MeshPtr Primitives::Quad(Vector2 size) {
    Builder b;
    float x = size.x / 2, y = size.y / 2;
    b.Face({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
           Vector3::back());
    return b.Done("Quad");
}

const char* Primitives::ShapeNames() {
    // Must be kept in step with the names Generate compares against, as its error message prints
    // this list.
    return "Box, Sphere, Capsule, Cylinder, Cone, Plane, Water, Frame, Arrow, Quad";
}

namespace {

// Reads one optional parameter of a description, reporting wrong types.
struct Params {
    const Json& j;
    LoadContext& ctx;
    // Each getter adds its key here even when the description lacks it, so CheckKeys knows what
    // the shape accepts only after all its getters have run.
    std::vector<std::string> known{"shape"};

    float Number(const char* key, float fallback) {
        known.emplace_back(key);
        if (!j.is_object() || !j.contains(key)) return fallback;
        PathScope p(ctx, std::string(key));
        if (!j[key].is_number()) {
            ctx.Expected("a number", j[key]);
            return fallback;
        }
        return j[key].get<float>();
    }
    int Integer(const char* key, int fallback, int min) {
        known.emplace_back(key);
        if (!j.is_object() || !j.contains(key)) return fallback;
        PathScope p(ctx, std::string(key));
        // A value such as 12.0 is refused too, since JSON holds it as a float.
        if (!j[key].is_number_integer() || j[key].get<int>() < min || j[key].get<int>() > 512) {
            ctx.Expected("an integer from " + std::to_string(min) + " to 512", j[key]);
            return fallback;
        }
        return j[key].get<int>();
    }
    // A wrong length or one wrong element gives back the whole fallback, never a mix of read and
    // default values.
    template <class V, size_t N>
    V Vec(const char* key, V fallback) {
        known.emplace_back(key);
        if (!j.is_object() || !j.contains(key)) return fallback;
        PathScope p(ctx, std::string(key));
        const Json& v = j[key];
        if (!v.is_array() || v.size() != N) {
            ctx.Expected(N == 2 ? "[x, z]" : "[x, y, z]", v);
            return fallback;
        }
        V out = fallback;
        for (size_t i = 0; i < N; ++i) {
            if (!v[i].is_number()) {
                ctx.Expected("a number", v[i]);
                return fallback;
            }
            out[static_cast<int>(i)] = v[i].get<float>();
        }
        return out;
    }
    void CheckKeys() {
        if (!j.is_object()) return;
        for (auto& [k, v] : j.items()) {
            if (std::find(known.begin(), known.end(), k) == known.end()) {
                PathScope p(ctx, k);
                ctx.Error("unknown mesh parameter \"" + k + "\"");
            }
        }
    }
};

// A bad parameter does not stop the build: its getter records an error and returns the fallback,
// and Shared later discards the mesh.
MeshPtr Generate(const std::string& shape, const Json& j, LoadContext& ctx) {
    Params p{j, ctx};
    MeshPtr m;
    if (shape == "Box")
        m = Primitives::Box(p.Vec<Vector3, 3>("size", Vector3::one()));
    else if (shape == "Sphere")
        m = Primitives::Sphere(p.Number("radius", 0.5f), p.Integer("segments", 12, 3),
                               p.Integer("rings", 6, 2));
    else if (shape == "Capsule")
        m = Primitives::Capsule(p.Number("radius", 0.5f), p.Number("height", 2), p.Integer("segments", 12, 3),
                                p.Integer("rings", 3, 1));
    else if (shape == "Cylinder")
        m = Primitives::Cylinder(p.Number("radius", 0.5f), p.Number("height", 2),
                                 p.Integer("segments", 12, 3));
    else if (shape == "Cone")
        m = Primitives::Cone(p.Number("radius", 0.5f), p.Number("height", 1), p.Integer("segments", 12, 3));
    else if (shape == "Plane")
        m = Primitives::Plane(p.Vec<Vector2, 2>("size", {10, 10}), p.Integer("subdivisions", 1, 1));
    else if (shape == "Water")
        m = Primitives::WaterGrid(p.Vec<Vector2, 2>("size", {10, 10}), p.Integer("cells", 16, 1));
    else if (shape == "Arrow")
        m = Primitives::Arrow(p.Number("length", 1), p.Number("width", 0.6f));
    else if (shape == "Frame")
        m = Primitives::Frame(p.Vec<Vector2, 2>("size", {10, 10}), p.Number("width", 0.5f), p.Number("step", 0));
    else if (shape == "Quad")
        m = Primitives::Quad(p.Vec<Vector2, 2>("size", {1, 1}));
    else {
        PathScope s(ctx, std::string("shape"));
        ctx.Error("unknown mesh shape \"" + shape + "\", expected one of " + Primitives::ShapeNames());
        return nullptr;
    }
    p.CheckKeys();
    return m;
}

}  // namespace

MeshPtr Primitives::Shared(const Json& description, LoadContext& ctx) {
    std::string shape;
    if (description.is_string() && MeshAsset::IsMeshPath(description.get<std::string>()))
        return MeshAsset::Load(description.get<std::string>(), ctx);
    if (description.is_string())
        shape = description.get<std::string>();
    else if (description.is_object() && description.contains("shape") && description["shape"].is_string())
        shape = description["shape"].get<std::string>();
    else {
        ctx.Expected("a shape name or {\"shape\": ...}", description);
        return nullptr;
    }
    static std::mutex mutex;
    static std::map<std::string, MeshPtr> cache;
    // The key is the description's own text, so "Box" and {"shape": "Box"} make two entries and
    // two meshes.
    std::string key = description.dump();
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    // ctx may already hold errors from elsewhere, so only a rise in the count marks this
    // description as bad.
    size_t errorsBefore = ctx.Errors().size();
    MeshPtr m = Generate(shape, description, ctx);
    if (!m || ctx.Errors().size() != errorsBefore) return nullptr;
    // FieldCodec saves a mesh field by writing Source, so it must be set before the mesh is
    // shared.
    m->Source = description;
    // Generation ran unlocked, so another thread may have stored the same key meanwhile; emplace
    // then keeps that mesh and both callers get it.
    std::lock_guard lock(mutex);
    return cache.emplace(key, m).first->second;
}

}  // namespace engine
