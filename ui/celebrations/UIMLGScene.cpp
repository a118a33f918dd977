/*
 * Gathers a celebration's tweens and video players and starts or stops them together with its
 * object. The lists are filled once, by whichever of Awake, Play or Stop comes first, and later
 * calls reuse them. Play switches the object on at once but restarts the pieces a frame later;
 * Stop halts them before switching it off.
 */
#include "ui/celebrations/UIMLGScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/flow/GameScheduler.h"
#include "framework/sound/SoundController.h"

namespace Classes::UI {

void UIMLGScene::Describe(engine::FieldTable<UIMLGScene>& t) {
    t.Field("Sound", &UIMLGScene::Sound);
}

void UIMLGScene::Awake() {
    InitializeIfNeeded();
}

namespace {
// Switched on below the scene's root: the scene itself is off until it plays, its pieces need not be.
bool ActiveBelow(const engine::GameObject* object, const engine::GameObject* root) {
    // The walk ends below the root and ignores its flag: the scene may be off while collecting,
    // and counting that would reject every piece.
    for (const engine::Transform* t = object->transform(); t && t->gameObject() != root; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

template <class T>
void Collect(const engine::GameObject* root, std::vector<engine::Ref<T>>& into) {
    for (T* c : root->GetComponentsInChildren<T>(true))
        if (ActiveBelow(c->gameObject(), root)) into.emplace_back(c);
}
}  // namespace

void UIMLGScene::InitializeIfNeeded() {
    if (isInitialized) return;
    isInitialized = true;
    Collect(gameObject(), tweens);
    Collect(gameObject(), videoPlayers);
}

void UIMLGScene::Play() {
    InitializeIfNeeded();
    gameObject()->SetActive(true);
    if (Sound.Clip) Core::Sound::SoundController::Instance()->Play(Sound);
    engine::Ref<UIMLGScene> self = this;
    Core::GameScheduler::ScheduleInNextFrame([self] {
        // The scene may be gone by the time the frame comes.
        if (!self) return;
        for (auto& t : self->tweens)
            if (t) t->Restart();
        for (auto& v : self->videoPlayers)
            if (v) v->Play();
    });
}

void UIMLGScene::Stop() {
    InitializeIfNeeded();
    for (auto& t : tweens)
        if (t) t->Pause();
    for (auto& v : videoPlayers)
        if (v) v->Stop();
    gameObject()->SetActive(false);
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIMLGScene);
