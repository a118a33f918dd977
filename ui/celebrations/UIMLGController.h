// The celebrations of the completed screen: on its show one scene, picked at random without repeating one
// before the others had their turn, fades in over the screen; the continue tap fades the layer out and stops
// the scene. It answers the screens' PlayRandomScene and StartFadeOut hooks.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/sound/SoundData.h"
#include "ui/celebrations/UIMLGScene.h"

namespace engine {
class CanvasGroup;
}

namespace Classes::UI {

class UIMLGController : public engine::Behaviour {
public:
    bool IsEnabled = false;
    engine::Ref<UIMLGScene> TestScene;  // when set, always this one
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    float FadeInTime = 0.3f;
    float FadeOutTime = 0.3f;
    // Played with every celebration (our addition: the level-complete fanfare).
    Core::Sound::SoundData Sound;

    static void Describe(engine::FieldTable<UIMLGController>& t);
    void Awake() override;
    void Start() override;

    // Every scene among the children, inactive ones included, read once.
    const std::vector<engine::Ref<UIMLGScene>>& Scenes();
    // The first scene whose object is active, or null.
    UIMLGScene* CurrentScene();

    void PlayRandomScene();
    void PlayScene(UIMLGScene* scene);
    void StartFadeOut();
    void StopCurrentSceneIfNeeded();

private:
    void AnswerHost();
    engine::Tween Fade(float to, float time);

    std::shared_ptr<std::vector<engine::Ref<UIMLGScene>>> scenes;
    engine::Tween fade;
};

}  // namespace Classes::UI
