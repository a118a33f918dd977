/*
 * Feeds the level's progress to one of two bars, chosen by ProgressBarType. Show switches the
 * holders, resets or rebuilds the chosen bar and starts the slide; Update then pushes the level's
 * numbers into that bar each frame. The level comes from UIHost and may be null, as may the bar
 * and the player, so the feeding steps simply skip such a frame.
 */
#include "ui/UIGameplay.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/config/XConfig.h"
#include "game/characters/Player.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "ui/UIHost.h"
#include "ui/indicators/UICheckboxProgressBar.h"
#include "ui/indicators/UIProgressBarX.h"

namespace Classes::UI {

void UIGameplay::Describe(engine::FieldTable<UIGameplay>& t) {
    t.Include<UIAnimatedScreen>();
    t.Field("ProgressBarType", &UIGameplay::ProgressBarType).Remote("ui_gp_type");
    t.Field("ProgressBarOldHolder", &UIGameplay::ProgressBarOldHolder);
    t.Field("ProgressBarNewHolder", &UIGameplay::ProgressBarNewHolder);
}

void UIGameplay::Awake() {
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
}

UICheckboxProgressBar* UIGameplay::ProgressBarOld() {
    if (!progressBarOld) progressBarOld = gameObject()->GetComponentInChildren<UICheckboxProgressBar>(true);
    return progressBarOld.get();
}

UIProgressBarX* UIGameplay::ProgressBarNew() {
    if (!progressBarNew) progressBarNew = gameObject()->GetComponentInChildren<UIProgressBarX>(true);
    return progressBarNew.get();
}

// The bars are prepared only in this no-argument form; the inherited Show(callback) goes straight
// to ShowAnimated and leaves them untouched.
void UIGameplay::Show() {
    if (ProgressBarOldHolder) ProgressBarOldHolder->SetActive(ProgressBarType == 0);
    if (ProgressBarNewHolder) ProgressBarNewHolder->SetActive(ProgressBarType == 1);
    Impl::Levels::Level* level = UIHost::CallCurrentLevel();
    if (ProgressBarType != 0) {
        // The X bar takes its chunk count only here, so the chunks must be spawned before Show;
        // with no level it is rebuilt for 0. The checkbox bar rereads the count each frame.
        if (UIProgressBarX* bar = ProgressBarNew())
            bar->Rebuild(level ? static_cast<int>(level->SpawnedChunks.size()) : 0);
    } else if (UICheckboxProgressBar* bar = ProgressBarOld()) {
        bar->ResetCheckboxes();
    }
    ShowAnimated({});
}

void UIGameplay::Update() {
    if (ProgressBarType == 0)
        UpdateCheckboxBar();
    else
        UpdateXBar();
}

void UIGameplay::UpdateCheckboxBar() {
    UICheckboxProgressBar* bar = ProgressBarOld();
    Impl::Levels::Level* level = UIHost::CallCurrentLevel();
    if (!bar || !level) return;
    const int count = static_cast<int>(level->SpawnedChunks.size());
    bar->Capacity = count;
    bar->Current = level->CurrentActiveChunkIndex;
    using Style = UICheckbox::CheckboxColorStyle;
    std::vector<Style> styles;
    styles.reserve(static_cast<std::size_t>(std::max(bar->Capacity, 0)));
    const auto& failed = level->FailedChunksIndexes;
    for (int i = 0; i < bar->Capacity; ++i) {
        const bool isFailed = std::find(failed.begin(), failed.end(), i) != failed.end();
        // Failure is tested first, so a failed chunk stays red after the player has passed it.
        // With 5 chunks, Current 2 and chunk 1 failed the row reads green, red, white, white,
        // white.
        styles.push_back(isFailed ? Style::Red : i < bar->Current ? Style::Green : Style::White);
    }
    bar->SetCheckboxesColorStyles(styles);
    if (UIHost::CallCurrentState() == Impl::GameState::Completed) bar->Current = count;
}

void UIGameplay::UpdateXBar() {
    UIProgressBarX* bar = ProgressBarNew();
    Impl::Characters::Player* player = Impl::Characters::Player::Instance();
    Impl::Levels::Level* level = UIHost::CallCurrentLevel();
    if (!bar || !player || !level) return;
    Impl::Levels::Chunk* chunk = player->CurrentChunk();
    if (!chunk) return;
    // The chunk index is the whole part and the way through the chunk is added to it: index 2 and
    // 0.25 give 2.25.
    bar->Current = static_cast<float>(level->CurrentActiveChunkIndex) + chunk->CalculatePlayerDistanceToOutput01();
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIGameplay);
