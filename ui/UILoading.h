// The loading screen: a backdrop that covers the view while a level is spawned and warmed up, with a caption
// that fades in and out (the backdrop itself appears and goes in one step). It also holds the warm-up times
// the game controller waits behind it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/flow/SingletonBehaviour.h"
#include "ui/UIScreen.h"

namespace engine {
class GameObject;
class Joystick;
class Text;
}  // namespace engine

namespace Classes::UI {

class UILoading : public Core::SingletonBehaviour<UILoading> {
public:
    static constexpr float FadeTime = 0.3f;  // seconds of the caption's fades

    engine::Ref<engine::GameObject> Background;
    engine::Ref<engine::Text> LoadingText;
    float StartupWarmupTime = 2.5f;  // seconds, the first launch after start-up
    float UIWarmupTime = 1.0f;       // seconds, every later launch

    static void Describe(engine::FieldTable<UILoading>& t);
    void Awake() override;

    // Covers the view; with animation the caption fades in and onCompleted runs when it is in, else at once.
    void Show(bool withAnimation, Callback onCompleted = {});
    // Uncovers the view at once.
    void Hide();
    // Fades the caption out, then uncovers the view and runs onCompleted.
    void Hide(Callback onCompleted);

private:
    void SetTextAlpha(float alpha);
    engine::Tween FadeText(float alpha);
};

// The first touch on the main menu: fires the game controller's OnInitialInputReceived once, when the
// joystick is showing and available; the game controller re-arms it on every return to the main menu.
class UIInitialInputReceiver : public Core::SingletonBehaviour<UIInitialInputReceiver> {
public:
    bool IsInitialInputReceived = false;
    engine::Ref<engine::Joystick> Joystick;

    static void Describe(engine::FieldTable<UIInitialInputReceiver>& t);
    void Update() override;
};

}  // namespace Classes::UI
