// A picture on a quad in the world, facing the object's -Z (towards a camera looking along +Z), tinted by
// Color; fading a sprite is a change of Color's alpha. Sprites with the same picture and material are drawn
// in one batch.
#pragma once

#include "engine/render/MaterialJson.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    TexturePtr Sprite = Texture2D::White();  // designer-set: a built-in name or a picture's content path
    engine::Color Color = engine::Color::white();
    Vector2 Size = {1, 1};  // world units
    bool FlipX = false;
    bool FlipY = false;

    static void Describe(FieldTable<SpriteRenderer>& t);
    // The material sprites draw with when none is set: the "Sprite" shader, alpha-blended.
    static MaterialPtr DefaultMaterial();

    Bounds bounds() const override;
    void Collect(const RenderView& view, std::vector<DrawRequest>& out) const override;
    void Awake() override;

private:
    Matrix4x4 QuadMatrix() const;
};

}  // namespace engine
