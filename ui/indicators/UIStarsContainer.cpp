/*
 * Shows a star rating as a short animated burst. ShowStars removes the previous burst, picks a
 * template at random and creates an inactive copy beside the anchor; after a short delay the copy
 * is placed, told its star count, activated and started through ResetBurst. The container keeps a
 * reference to the current copy so that DespawnStarsFXInstance can remove it.
 */
#include "ui/indicators/UIStarsContainer.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Image.h"
#include "framework/flow/GameScheduler.h"
#include "framework/random/ListRandomExtensions.h"

namespace Classes::UI {

void UIStarsBurst::Describe(engine::FieldTable<UIStarsBurst>& t) {
    t.Field("Stars", &UIStarsBurst::Stars);
    t.Field("StarCount", &UIStarsBurst::StarCount);
    t.Field("PopDelay", &UIStarsBurst::PopDelay);
    t.Field("PopTime", &UIStarsBurst::PopTime);
    t.Field("EarnedColor", &UIStarsBurst::EarnedColor);
    t.Field("UnearnedColor", &UIStarsBurst::UnearnedColor);
}

void UIStarsBurst::ResetBurst() {
    // The old sequence has to stop first, or its tweens would go on scaling the stars that are set
    // up anew below.
    burst.Kill();
    burst = engine::Sequence::Create();
    int earned = 0;
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        engine::Image* star = Stars[i].get();
        if (!star) continue;
        // With StarCount 2 and three stars, the first two pop at 0 and 0.18 seconds and the third
        // stays at 0.8 scale in the unearned colour.
        const bool isEarned = static_cast<int>(i) < StarCount;
        star->color = isEarned ? EarnedColor : UnearnedColor;
        engine::Transform* t = star->transform();
        if (!isEarned) {
            t->setLocalScale({0.8f, 0.8f, 0.8f});
            continue;
        }
        t->setLocalScale({0, 0, 0});
        // earned counts the stars really scheduled, so an empty slot leaves no pause. OutBack
        // overshoots full size before settling at 1.
        burst.Insert(PopDelay * static_cast<float>(earned++),
                     engine::TweenTransform::Scale(t, 1.0f, PopTime).SetEase(engine::Ease::OutBack, 2.2f));
    }
}

void UIStarsBurst::OnDisable() {
    burst.Kill();
}

void UIStarsContainer::Describe(engine::FieldTable<UIStarsContainer>& t) {
    t.Field("StarsFXPrefabs", &UIStarsContainer::StarsFXPrefabs);
    t.Field("StarFXInstanceAnchor", &UIStarsContainer::StarFXInstanceAnchor);
}

void UIStarsContainer::ShowStars(StarsAmount amount) {
    DespawnStarsFXInstance();
    // The list is copied at the first call and shared with the picker from then on; later changes
    // to StarsFXPrefabs have no effect on this container.
    if (!prefabs) prefabs = std::make_shared<std::vector<engine::AssetRef<engine::Template>>>(StarsFXPrefabs);
    engine::AssetRef<engine::Template> prefab = Core::ListRandomExtensions::NonRecurringRandom(prefabs);
    if (!prefab || !StarFXInstanceAnchor) {
        engine::Log::Error("UIStarsContainer on " + gameObject()->name() +
                           ": no star effect template or no anchor; no stars shown");
        return;
    }
    engine::Transform* holder = StarFXInstanceAnchor->parent();
    engine::GameObject* copy = prefab->Instantiate(holder);
    starFXInstance = copy->GetComponent<UIStarsBurst>();
    // Deactivated before the holder is switched on, so the copy isn't seen in the wrong place
    // during the delay.
    copy->SetActive(false);
    if (holder) holder->gameObject()->SetActive(true);
    // The callback holds Refs because the copy may be despawned within the delay, for instance by
    // a second ShowStars; it then returns without touching anything.
    engine::Ref<UIStarsBurst> instance = starFXInstance;
    engine::Ref<engine::Transform> anchor = StarFXInstanceAnchor;
    const int count = static_cast<int>(amount);
    Core::GameScheduler::Schedule(PlacementDelay, [instance, anchor, count] {
        if (!instance || !anchor) return;
        engine::Transform* t = instance->transform();
        // The burst is drawn on the canvas, so it takes the anchor's place rather than a place in the world.
        t->setPosition(anchor->position());
        t->setRotation(anchor->rotation());
        t->setLocalScale({InstanceScale, InstanceScale, InstanceScale});
        // Must be set before ResetBurst, which reads it to divide earned from unearned stars.
        instance->StarCount = count;
        instance->gameObject()->SetActive(true);
        instance->ResetBurst();
    });
}

void UIStarsContainer::DespawnStarsFXInstance() {
    if (!starFXInstance) return;
    // The holder is switched off along with the burst; ShowStars turns it on again once it has a
    // new copy.
    if (StarFXInstanceAnchor && StarFXInstanceAnchor->parent())
        StarFXInstanceAnchor->parent()->gameObject()->SetActive(false);
    engine::Destroy(starFXInstance->gameObject());
    starFXInstance = {};
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIStarsBurst);
TIPSY_COMPONENT(Classes::UI::UIStarsContainer);
