// Generated meshes: every face is wound clockwise seen from outside with its normal pointing out (what
// back-face culling and lighting need), sizes match their parameters, descriptions are shared and checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// One row of the table that the winding and bounds tests both loop over. `size` is what the mesh's
// bounds must measure, not the arguments it was built from, and `closed` picks which direction
// counts as outwards for its faces.
struct Shape {
    const char* name;
    MeshPtr mesh;
    Vector3 size;
    bool closed;  // a solid whose faces all point away from its centre
};

// A flat shape lies in the XZ plane, so its second parameter lands on Z and its Y size is 0: a
// Plane of {10, 6} must measure 10 x 0 x 6. The capsule's length includes its round ends, so
// radius 0.5 and length 2 give 1 x 2 x 1.
std::vector<Shape> Shapes() {
    return {
        {"box", Primitives::Box({2, 3, 4}), {2, 3, 4}, true},
        {"sphere", Primitives::Sphere(0.5f), {1, 1, 1}, true},
        {"capsule", Primitives::Capsule(0.5f, 2.0f), {1, 2, 1}, true},
        {"cylinder", Primitives::Cylinder(0.5f, 2.0f), {1, 2, 1}, true},
        {"cone", Primitives::Cone(0.5f, 1.0f), {1, 1, 1}, true},
        {"plane", Primitives::Plane({10, 6}, 3), {10, 0, 6}, false},
        {"water", Primitives::WaterGrid({8, 8}, 4), {8, 0, 8}, false},
        {"frame", Primitives::Frame({4, 3}, 0.5f, 0.7f), {4, 0, 3}, false},
        {"arrow", Primitives::Arrow(1.5f, 1.0f), {1, 0, 1.5f}, false},
    };
}

TEST(Primitives, FacesAreWoundClockwiseFromOutsideAndNormalsPointOut) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        const Mesh& m = *s.mesh;
        ASSERT_EQ(m.Triangles.size() % 3, 0u);
        ASSERT_FALSE(m.Triangles.empty());
        for (size_t i = 0; i < m.Triangles.size(); i += 3) {
            Vector3 a = m.Vertices[m.Triangles[i]], b = m.Vertices[m.Triangles[i + 1]],
                    c = m.Vertices[m.Triangles[i + 2]];
            // The cross product stands at right angles to the face and flips when two corners are
            // swapped. With a = (0, 0, 0), b = (0, 0, 1) and c = (1, 0, 0) it is (0, 1, 0), so
            // that order faces up.
            Vector3 winding = Vector3::Cross(b - a, c - a);
            // A triangle with two corners in one place has no area and no direction, so neither
            // check below would mean anything for it.
            if (winding.sqrMagnitude() < 1e-12f) continue;
            Vector3 n = m.Normals[m.Triangles[i]];
            EXPECT_GT(Vector3::Dot(winding, n), 0) << "triangle " << i / 3 << " is wound against its normal";
            // The solids are centred on the origin, so the middle of a face, read as a vector,
            // already points outwards. For a flat shape that vector would lie within the surface
            // itself, so up is used instead.
            Vector3 outward = s.closed ? (a + b + c) / 3.0f : Vector3::up();
            EXPECT_GT(Vector3::Dot(n, outward), -1e-4f) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

TEST(Primitives, BoundsMatchTheRequestedSize) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        Vector3 size = s.mesh->bounds().size();
        EXPECT_NEAR(size.x, s.size.x, 1e-3f);
        EXPECT_NEAR(size.y, s.size.y, 1e-3f);
        EXPECT_NEAR(size.z, s.size.z, 1e-3f);
        EXPECT_NEAR(s.mesh->bounds().center.y, 0, 1e-3f) << "shapes are centred on their origin";
    }
}

// The foam ring: open in the middle, cut into short pieces a vertex shader can bend, and v telling the inner
// edge (0) from the outer (1) so a shader can fade the foam out over the water.
TEST(Primitives, AFrameIsARingOfShortPiecesWithVRunningFromInsideToOutside) {
    const float step = 0.7f, width = 0.5f;
    MeshPtr frame = Primitives::Frame({4, 3}, width, step);
    const Mesh& m = *frame;
    ASSERT_EQ(m.Uv.size(), m.Vertices.size());
    for (size_t i = 0; i < m.Vertices.size(); ++i) {
        const Vector3 p = m.Vertices[i];
        // Distance inwards from the outer rectangle: 0 on the outer edge, `width` on the inner one.
        const float in = std::min(2.0f - std::fabs(p.x), 1.5f - std::fabs(p.z));
        // The outer corner (2, 0, 1.5) has `in` = 0 and needs v = 1; the inner corner (1.5, 0, 1)
        // has `in` = 0.5 and needs v = 0.
        EXPECT_NEAR(in, width * (1 - m.Uv[i].y), 1e-4f) << "vertex " << i;
        EXPECT_LT(in, width + 1e-4f) << "nothing inside the hole";
    }
    for (size_t i = 0; i < m.Triangles.size(); i += 3) {
        // The modulo closes the triangle: for k = 2 the edge runs from the third corner back to
        // the first.
        for (int k = 0; k < 3; ++k) {
            const Vector3 a = m.Vertices[m.Triangles[i + k]], b = m.Vertices[m.Triangles[i + (k + 1) % 3]];
            const Vector3 d = b - a;
            // Edges that run along a side are at most one step long.
            const float along = std::fabs(d.x) > std::fabs(d.z) ? std::fabs(d.x) : std::fabs(d.z);
            // An edge that moves on both axes, such as a quad's diagonal, may rightly be longer
            // than a step, so only edges parallel to an axis are measured.
            const float across = std::fabs(d.x) > std::fabs(d.z) ? std::fabs(d.z) : std::fabs(d.x);
            if (across < 1e-4f) EXPECT_LE(along, step + 1e-4f) << "triangle " << i / 3;
        }
    }
    const size_t unsplit = Primitives::Frame({4, 3}, width)->Triangles.size();
    EXPECT_EQ(unsplit, 4u * 2 * 3) << "without a step each side is one quad";
    EXPECT_GT(m.Triangles.size(), unsplit);
}

TEST(Primitives, SmoothNormalsOfABoxCornerPointDiagonallyOut) {
    MeshPtr box = Primitives::Box();
    const auto& smooth = box->SmoothNormals();
    ASSERT_EQ(smooth.size(), box->Vertices.size());
    for (size_t i = 0; i < smooth.size(); ++i) {
        // The box is centred on the origin, so a corner's position gives its diagonal. A plain
        // face normal would reach a dot product of only about 0.58 with a cube's diagonal, far
        // below the limit.
        Vector3 expected = box->Vertices[i].normalized();
        EXPECT_GT(Vector3::Dot(smooth[i], expected), 0.999f) << "vertex " << i;
    }
}

TEST(Primitives, SharedDescriptionsGiveOneMeshAndBadOnesAreNamed) {
    LoadContext ctx("props/crate.json");
    Json box = Json::parse(R"({"shape": "Box", "size": [1, 2, 3]})");
    MeshPtr a = Primitives::Shared(box, ctx);
    MeshPtr b = Primitives::Shared(box, ctx);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b) << "equal descriptions share one mesh, so their draws batch";
    EXPECT_EQ(a->Source, box);
    // A bare string is a full description too: the shape's name with every parameter left at its
    // default.
    EXPECT_EQ(Primitives::Shared(Json("Capsule"), ctx)->Name, "Capsule");
    EXPECT_TRUE(ctx.Errors().empty());

    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"("Teapot")", "props/crate.json: /shape: unknown mesh shape \"Teapot\""},
        {R"({"shape": "Box", "size": [1, 2]})", "props/crate.json: /size: expected [x, y, z]"},
        {R"({"shape": "Sphere", "segments": 1})", "props/crate.json: /segments: expected an integer from 3"},
        {R"({"shape": "Cone", "radius": "big"})", "props/crate.json: /radius: expected a number"},
        {R"({"shape": "Plane", "sizes": [1, 1]})", "props/crate.json: /sizes: unknown mesh parameter"},
        {R"(42)", "props/crate.json: /: expected a shape name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Errors stay in the context they were reported to, so each case gets a new one and
        // front() is that case's own first error.
        LoadContext bad("props/crate.json");
        EXPECT_FALSE(Primitives::Shared(Json::parse(c.json), bad));
        ASSERT_FALSE(bad.Errors().empty());
        // rfind from position 0 tests for a prefix, so a message may go on after the expected
        // text.
        EXPECT_EQ(bad.Errors().front().rfind(c.error, 0), 0u) << bad.Errors().front();
    }
}

}  // namespace
