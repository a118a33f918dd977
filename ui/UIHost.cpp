/*
 * Gives the screens one static way to reach optional hooks, each call testing first for a host and
 * then for a filled-in hook.
 */
#include "ui/UIHost.h"

#include "engine/core/Scene.h"
#include "game/levels/Level.h"

namespace Classes::UI {

UIHost* UIHost::Find() {
    return IsExist() ? Instance() : nullptr;
}

UIHost::GameState UIHost::CallCurrentState() {
    UIHost* host = Find();
    return host && host->CurrentState ? host->CurrentState() : GameState::Gameplay;
}

Impl::Levels::Level* UIHost::CallCurrentLevel() {
    UIHost* host = Find();
    // A null from the hook is passed on as it is; the scene is searched only when the hook is
    // absent.
    if (host && host->CurrentLevel) return host->CurrentLevel();
    return engine::FindObjectOfType<Impl::Levels::Level>();
}

int UIHost::CallCurrentLevelNumber() {
    UIHost* host = Find();
    return host && host->CurrentLevelNumber ? host->CurrentLevelNumber() : 0;
}

bool UIHost::CallABTestUseCustomization() {
    UIHost* host = Find();
    return host && host->ABTestUseCustomization ? host->ABTestUseCustomization() : true;
}

void UIHost::Call(std::function<void()> UIHost::*hook) {
    UIHost* host = Find();
    // The test is needed because invoking an empty std::function throws std::bad_function_call.
    if (host && host->*hook) (host->*hook)();
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIHost);
