/*
 * Draws a sprite as one unit quad, stretched and mirrored by a matrix and coloured through its
 * draw request. Awake() supplies the shared material if content gave none. Collect() lets the base
 * class append the requests, then writes tint and texture into them, so sprites that differ only
 * in these can share mesh and material.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Primitives.h"

namespace engine {

TIPSY_COMPONENT(engine::SpriteRenderer);

namespace {
const MeshPtr& UnitQuad() {
    static MeshPtr quad = Primitives::Quad({1, 1});
    return quad;
}
}  // namespace

void SpriteRenderer::Describe(FieldTable<SpriteRenderer>& t) {
    t.Include<Renderer>();
    t.Field("Sprite", &SpriteRenderer::Sprite);
    t.Field("Color", &SpriteRenderer::Color);
    t.Field("Size", &SpriteRenderer::Size);
    t.Field("FlipX", &SpriteRenderer::FlipX);
    t.Field("FlipY", &SpriteRenderer::FlipY);
}

MaterialPtr SpriteRenderer::DefaultMaterial() {
    // One instance serves all sprites without a material, so a change to it shows on each of them.
    static MaterialPtr m = [] {
        auto mat = std::make_shared<Material>("Sprite");
        mat->Name = "Sprites-Default";
        return mat;
    }();
    return m;
}

void SpriteRenderer::Awake() {
    CastShadows = false;
    if (Materials.empty()) Materials.push_back(DefaultMaterial());
}

Matrix4x4 SpriteRenderer::QuadMatrix() const {
    // Size {2, 1} with FlipX gives the scale (-2, 1, 1), mirroring about the object's origin
    // before its transform applies.
    Vector3 scale(Size.x * (FlipX ? -1.0f : 1.0f), Size.y * (FlipY ? -1.0f : 1.0f), 1);
    return transform()->localToWorldMatrix() * Matrix4x4::Scale(scale);
}

Bounds SpriteRenderer::bounds() const {
    return TransformBounds(UnitQuad()->bounds(), QuadMatrix());
}

void SpriteRenderer::Collect(const RenderView&, std::vector<DrawRequest>& out) const {
    // The list may already hold other renderers' requests; only those added from here on are
    // changed.
    size_t first = out.size();
    Matrix4x4 world = QuadMatrix();
    CollectMesh(UnitQuad().get(), world, TransformBounds(UnitQuad()->bounds(), world), nullptr, out);
    for (size_t i = first; i < out.size(); ++i) {
        out[i].Tint = Color;
        // Without a picture the quad shows as plain Color.
        out[i].MainTexture = Sprite ? Sprite.get() : Texture2D::White().get();
        out[i].CastShadows = false;
    }
}

}  // namespace engine
