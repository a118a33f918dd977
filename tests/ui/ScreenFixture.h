// Screens built in code on a 1080 x 1920 canvas: a screen object with panels that slide between two markers,
// and the scene-wide host the screens call back through, recording what they asked for.
#pragma once

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UIFixture.h"
#include "ui/UIHost.h"
#include "ui/UIScreen.h"

namespace tipsy::test {

class ScreenTest : public UITest {
protected:
    // A screen canvas with a raycaster and the screen component T.
    template <class T>
    T* MakeScreen(const std::string& name) {
        engine::GameObject* go = MakeCanvas(0, name);
        go->AddComponent<engine::GraphicRaycaster>();
        return go->AddComponent<T>();
    }
    // A panel at `hidden`, with its markers at `shown` and `hidden`, appended to the screen's animations; a copy
    // of the record is returned (the list may move when it grows).
    Classes::UI::UIScreenSideAnimation AddPanel(Classes::UI::UIAnimatedScreen* screen, const std::string& name,
                                                 engine::Vector2 shown, engine::Vector2 hidden, bool showSlides,
                                                 bool hideSlides, float time = 0.3f) {
        engine::GameObject* root = screen->gameObject();
        Classes::UI::UIScreenSideAnimation a;
        a.Side = MakeRect(root, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, hidden, {400, 200});
        a.Shown = MakeRect(root, name + "Shown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, shown, {10, 10});
        a.Hided = MakeRect(root, name + "Hided", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, hidden, {10, 10});
        a.ShowAnimation = showSlides;
        a.HideAnimation = hideSlides;
        a.ShowTweenData = {time, engine::Ease::OutCubic};
        a.HideTweenData = {time, engine::Ease::InCubic};
        screen->Animations.push_back(a);
        return a;
    }
    static engine::Vector2 LocalXY(const engine::RectTransform* rt) {
        engine::Vector3 p = rt->transform()->localPosition();
        return {p.x, p.y};
    }
    // The host, with every callback hook recording its name.
    Classes::UI::UIHost* MakeHost() {
        host = scene.CreateGameObject("Host")->AddComponent<Classes::UI::UIHost>();
        using H = Classes::UI::UIHost;
        for (auto [hook, name] : {std::pair{&H::OnInitialInputReceived, "OnInitialInputReceived"},
                                  {&H::OnFailedRestartClicked, "OnFailedRestartClicked"},
                                  {&H::OnCompletedContinueClick, "OnCompletedContinueClick"},
                                  {&H::OnMainMenuShowStarted, "OnMainMenuShowStarted"},
                                  {&H::OnMainMenuShow, "OnMainMenuShow"},
                                  {&H::OnMainMenuHide, "OnMainMenuHide"},
                                  {&H::ShowSquareIfNeeded, "ShowSquareIfNeeded"},
                                  {&H::HideSquare, "HideSquare"},
                                  {&H::HelpClick, "HelpClick"},
                                  {&H::CustomizeClick, "CustomizeClick"},
                                  {&H::PlayRandomScene, "PlayRandomScene"},
                                  {&H::StartFadeOut, "StartFadeOut"}}) {
            std::string n = name;
            host->*hook = [this, n] { calls.Add(n); };
        }
        host->CurrentState = [this] { return state; };
        host->CurrentLevelNumber = [this] { return levelNumber; };
        return host;
    }

    Classes::UI::UIHost* host = nullptr;
    Classes::Impl::GameState state = Classes::Impl::GameState::MainMenu;
    int levelNumber = 0;
    CallRecorder calls;
};

}  // namespace tipsy::test
