// The gameplay overlay: the level's progress (the X bar by default, the checkbox bar when the remote
// "ui_gp_type" says 0), fed every frame from the level and the player, beside the health panel and the level
// caption.
#pragma once

#include "engine/core/Ref.h"
#include "ui/UIScreen.h"

namespace engine {
class GameObject;
}

namespace Classes::UI {

class UICheckboxProgressBar;
class UIProgressBarX;

class UIGameplay : public UIAnimatedScreen {
public:
    using UIAnimatedScreen::Hide;
    using UIAnimatedScreen::Show;

    int ProgressBarType = 1;  // 0 the checkbox bar, 1 the X bar
    engine::Ref<engine::GameObject> ProgressBarOldHolder;
    engine::Ref<engine::GameObject> ProgressBarNewHolder;

    static void Describe(engine::FieldTable<UIGameplay>& t);
    void Awake() override;
    void Update() override;
    void Show() override;

    // The first bar of each kind among the screen's children (inactive ones too), kept once found.
    UICheckboxProgressBar* ProgressBarOld();
    UIProgressBarX* ProgressBarNew();

private:
    void UpdateCheckboxBar();
    void UpdateXBar();

    engine::Ref<UICheckboxProgressBar> progressBarOld;
    engine::Ref<UIProgressBarX> progressBarNew;
};

}  // namespace Classes::UI
