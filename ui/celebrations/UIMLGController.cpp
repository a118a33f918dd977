/*
 * Picks a celebration scene, plays it while a canvas group fades in, and fades the group out
 * before switching the scene off. Waking and starting both hand the host two callbacks that lead
 * to PlayRandomScene and StartFadeOut. Both directions share one fade tween, and the running scene
 * isn't stored but found again by its active flag. With IsEnabled off, playing and stopping do
 * nothing.
 */
#include "ui/celebrations/UIMLGController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/random/ListRandomExtensions.h"
#include "framework/sound/SoundController.h"
#include "ui/UIHost.h"

namespace Classes::UI {

void UIMLGController::Describe(engine::FieldTable<UIMLGController>& t) {
    t.Field("IsEnabled", &UIMLGController::IsEnabled);
    t.Field("TestScene", &UIMLGController::TestScene);
    t.Field("CanvasGroup", &UIMLGController::CanvasGroup);
    t.Field("FadeInTime", &UIMLGController::FadeInTime);
    t.Field("FadeOutTime", &UIMLGController::FadeOutTime);
    t.Field("Sound", &UIMLGController::Sound);
    t.Action("PlayRandomScene", &UIMLGController::PlayRandomScene);
    t.Action("StartFadeOut", &UIMLGController::StartFadeOut);
}

void UIMLGController::Awake() {
    AnswerHost();
}

void UIMLGController::Start() {
    AnswerHost();  // a host made after this woke
}

// Assigns the hooks rather than appending, so the second call from Start just replaces the first
// pair.
void UIMLGController::AnswerHost() {
    UIHost* host = UIHost::Find();
    if (!host) return;
    engine::Ref<UIMLGController> self = this;
    host->PlayRandomScene = [self] {
        if (self) self->PlayRandomScene();
    };
    host->StartFadeOut = [self] {
        if (self) self->StartFadeOut();
    };
}

const std::vector<engine::Ref<UIMLGScene>>& UIMLGController::Scenes() {
    if (!scenes) {
        scenes = std::make_shared<std::vector<engine::Ref<UIMLGScene>>>();
        for (auto* s : gameObject()->GetComponentsInChildren<UIMLGScene>(true)) scenes->emplace_back(s);
    }
    return *scenes;
}

UIMLGScene* UIMLGController::CurrentScene() {
    for (const auto& s : Scenes())
        if (s && s->gameObject()->activeSelf()) return s.get();
    return nullptr;
}

void UIMLGController::PlayRandomScene() {
    if (!IsEnabled) return;
    if (TestScene) {
        PlayScene(TestScene.get());
        return;
    }
    // Called for its side effect: it fills the shared list, which is still null before the first
    // use.
    Scenes();
    PlayScene(Core::ListRandomExtensions::NonRecurringRandom(scenes).get());
}

engine::Tween UIMLGController::Fade(float to, float time) {
    fade.Kill();
    engine::Ref<engine::CanvasGroup> group = CanvasGroup;
    // Without a group the returned tween is empty, which StartFadeOut finds inactive.
    if (!group) return {};
    fade = engine::Tween::To([group] { return group ? group->alpha : 0.0f; },
                             [group](float a) {
                                 if (group) group->alpha = a;
                             },
                             to, time)
               .SetUpdate(true)
               .SetTarget(group.get());
    return fade;
}

void UIMLGController::PlayScene(UIMLGScene* scene) {
    if (!IsEnabled || !scene) return;
    // A previous fade may have left the layer partly visible; zero makes the new one start from
    // transparent.
    if (CanvasGroup) CanvasGroup->alpha = 0;
    Fade(1, FadeInTime);
    if (Sound.Clip) Core::Sound::SoundController::Instance()->Play(Sound);
    scene->Play();
}

void UIMLGController::StartFadeOut() {
    if (!IsEnabled) return;
    engine::Ref<UIMLGController> self = this;
    engine::Tween t = Fade(0, FadeOutTime);
    if (t.IsActive()) {
        t.OnComplete([self] {
            if (self) self->StopCurrentSceneIfNeeded();
        });
    } else {
        // With no fade to wait for, the scene has to be stopped here or it would stay on.
        StopCurrentSceneIfNeeded();
    }
}

void UIMLGController::StopCurrentSceneIfNeeded() {
    if (!IsEnabled) return;
    if (UIMLGScene* s = CurrentScene()) s->Stop();
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIMLGController);
