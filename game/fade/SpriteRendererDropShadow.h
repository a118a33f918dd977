// A flat dark copy of a sprite drawn just behind it at an offset: the drop shadow of arrows and signs. The
// shadow follows the sprite every frame and can fade and slide in or out.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"

namespace engine {
class SpriteRenderer;
}

namespace Classes::Impl::Fade {

class SpriteRendererDropShadow : public engine::Behaviour {
public:
    engine::Vector2 ShadowOffset;  // local units
    float ShadowAlpha = 1.0f;
    // Taken before the first frame: where ShowAnimated returns to.
    engine::Vector2 StartShadowOffset;
    float StartShadowAlpha = 1.0f;
    // Draws the sprite's alpha in one flat colour; made on first need when empty.
    engine::MaterialPtr ShadowMaterial;

    static void Describe(engine::FieldTable<SpriteRendererDropShadow>& t);

    void Animate(float toAlpha, engine::Vector2 toOffset, float time, engine::Ease ease);
    void HideAnimated(float time, engine::Ease ease);
    void ShowAnimated(float time, engine::Ease ease);

    engine::GameObject* ShadowObject() const { return shadowObject.get(); }

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> shadowObject;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SpriteRenderer> shadowSpriteRenderer;
};

}  // namespace Classes::Impl::Fade
