/*
 * Start builds a child object with a second SpriteRenderer and copies the sprite's picture, size
 * and flips to it. LateUpdate then carries ShadowAlpha, ShadowOffset, the sprite's enabled state
 * and its rotation over to that copy. The animation methods tween just the two fields, so their
 * effect reaches the screen through LateUpdate and needs the shadow that Start makes.
 */
#include "game/fade/SpriteRendererDropShadow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/utils/extensions/ColorExtensions.h"

namespace Classes::Impl::Fade {

void SpriteRendererDropShadow::Describe(engine::FieldTable<SpriteRendererDropShadow>& t) {
    t.Field("ShadowOffset", &SpriteRendererDropShadow::ShadowOffset);
    t.Field("ShadowAlpha", &SpriteRendererDropShadow::ShadowAlpha);
    t.Field("ShadowMaterial", &SpriteRendererDropShadow::ShadowMaterial);
}

void SpriteRendererDropShadow::Start() {
    StartShadowOffset = ShadowOffset;
    StartShadowAlpha = ShadowAlpha;
    // Running Start again replaces the earlier shadow instead of stacking a second one on it.
    if (shadowObject) engine::Destroy(shadowObject.get());
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer) {
        engine::Log::Error("SpriteRendererDropShadow: \"" + gameObject()->name() +
                           "\" has no SpriteRenderer");
        return;
    }
    // The sprite shader multiplies the picture by the tint, so a black tint draws its alpha in flat black.
    if (!ShadowMaterial) ShadowMaterial = std::make_shared<engine::Material>("Sprite");

    engine::GameObject* shadow =
        gameObject()->scene()->CreateGameObject(gameObject()->name() + "Shadow", transform());
    // A local scale of one leaves the shadow with the scale it inherits from the sprite's object.
    shadow->transform()->setLocalScale(engine::Vector3::one());
    auto* renderer = shadow->AddComponent<engine::SpriteRenderer>();
    renderer->Sprite = spriteRenderer->Sprite;
    renderer->Size = spriteRenderer->Size;
    renderer->FlipX = spriteRenderer->FlipX;
    renderer->FlipY = spriteRenderer->FlipY;
    renderer->setSharedMaterial(ShadowMaterial);
    renderer->Color = engine::Color::black();
    // One step lower in the sorting order puts the shadow behind its sprite: a sprite at 5 gets a
    // shadow at 4.
    renderer->SortingOrder = spriteRenderer->SortingOrder - 1;
    shadowObject = shadow;
    shadowSpriteRenderer = renderer;
    // Applies alpha, offset and rotation at once, so the new shadow does not wait for the next
    // update to look right.
    LateUpdate();
}

void SpriteRendererDropShadow::LateUpdate() {
    if (!shadowSpriteRenderer || !spriteRenderer) return;
    // Replaces just the alpha, so the black tint given in Start stays.
    shadowSpriteRenderer->Color = Core::Extensions::WithAlpha(shadowSpriteRenderer->Color, ShadowAlpha);
    shadowSpriteRenderer->setEnabled(spriteRenderer->enabled());
    engine::Transform* t = shadowObject->transform();
    t->setLocalPosition(engine::Vector3(ShadowOffset.x, ShadowOffset.y, 0));
    t->setRotation(transform()->rotation());
}

void SpriteRendererDropShadow::Animate(float toAlpha, engine::Vector2 toOffset, float time,
                                       engine::Ease ease) {
    // The tweens may outlive the component, so their callbacks test this reference: once it is
    // empty they read a zero value and write nothing.
    engine::Ref<SpriteRendererDropShadow> self(this);
    engine::Tween::To([self] { return self ? self->ShadowAlpha : 0.0f; },
                      [self](float a) {
                          if (self) self->ShadowAlpha = a;
                      },
                      toAlpha, time)
        .SetEase(ease)
        .SetTarget(this);
    engine::Tween::To([self] { return self ? self->ShadowOffset : engine::Vector2(); },
                      [self](engine::Vector2 o) {
                          if (self) self->ShadowOffset = o;
                      },
                      toOffset, time)
        .SetEase(ease)
        .SetTarget(this);
}

void SpriteRendererDropShadow::HideAnimated(float time, engine::Ease ease) {
    Animate(0, engine::Vector2(0, 0), time, ease);
}

void SpriteRendererDropShadow::ShowAnimated(float time, engine::Ease ease) {
    Animate(StartShadowAlpha, StartShadowOffset, time, ease);
}

}  // namespace Classes::Impl::Fade

TIPSY_COMPONENT(Classes::Impl::Fade::SpriteRendererDropShadow);
