/*
 * Steps through the game's screens one page at a time with the arrow keys, without a real game
 * behind them. It fills the UI host's hooks with sample answers, so the screens read their state,
 * level and level number from here. The current page is the shared state: the hooks, the camera
 * placement and the sample data all follow from it. Buttons on the screens move the page as well,
 * mostly through the controller's own transitions.
 */
#include "ui/UIGallery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/characters/Player.h"
#include "game/levels/Level.h"
#include "ui/UIController.h"
#include "ui/UIGameplay.h"
#include "ui/UIHost.h"
#include "ui/UILoading.h"
#include "ui/UIScreens.h"
#include "ui/UISettingsPanel.h"
#include "ui/customization/UICustomization.h"
#include "ui/indicators/UICheckboxProgressBar.h"
#include "ui/indicators/UIProgressBarX.h"
#include "ui/indicators/UIStarsContainer.h"

namespace Classes::UI {

using Impl::GameState;

namespace {

// The sample level: six chunks, the player in the fourth, a death on the second.
constexpr int kChunks = 6;
constexpr float kProgress = 3.55f;

GameState StateOf(int page) {
    switch (page) {
        case UIGallery::GameplayX:
        case UIGallery::GameplayCheckboxes: return GameState::Gameplay;
        case UIGallery::Failed: return GameState::Failed;
        case UIGallery::Completed: return GameState::Completed;
        case UIGallery::Customization: return GameState::Customization;
        // The loading page has no state of its own and lands here, as does the negative page that
        // stands before the first one is shown.
        default: return GameState::MainMenu;
    }
}

}  // namespace

void UIGallery::Describe(engine::FieldTable<UIGallery>& t) {
    t.Field("Controller", &UIGallery::Controller);
    t.Field("LoadingScreen", &UIGallery::LoadingScreen);
    t.Field("Settings", &UIGallery::Settings);
    t.Field("Caption", &UIGallery::Caption);
    t.Field("Camera", &UIGallery::Camera);
    t.Field("DressingCameraPosition", &UIGallery::DressingCameraPosition);
    t.Field("DressingCameraAngles", &UIGallery::DressingCameraAngles);
    t.Field("StartPage", &UIGallery::StartPage);
    t.Field("RepeatTime", &UIGallery::RepeatTime);
}

const char* UIGallery::PageName(int index) {
    static const char* const names[] = {"Loading",           "Main menu", "Gameplay", "Gameplay, checkbox bar",
                                        "Failed",            "Completed", "Customization"};
    // The bounds check covers a StartPage outside the list: it gets an empty name instead of a
    // read past the array.
    return index >= 0 && index < PageCount ? names[index] : "";
}

void UIGallery::Awake() {
    engine::GameObject* go = engine::CreateGameObject("Gallery level", transform());
    // Switched off before Level is added, so the component joins an inactive object and serves
    // only as a holder of data for the screens.
    go->SetActive(false);
    level = go->AddComponent<Impl::Levels::Level>();
    level->SpawnedChunks.resize(kChunks);  // the screens only count them
    if (Camera) {
        // Remembered here because the customization page moves the camera, and the other pages put
        // it back to this spot.
        cameraPosition = Camera->position();
        cameraAngles = Camera->eulerAngles();
    }
    FillHost();
}

void UIGallery::FillHost() {
    UIHost* host = UIHost::Instance();
    engine::Ref<UIGallery> self(this);
    host->CurrentState = [self] { return self ? StateOf(self->page) : GameState::MainMenu; };
    host->CurrentLevel = [self] { return self ? self->level.get() : nullptr; };
    // The completed screen shows after the level number has moved on to the next level.
    host->CurrentLevelNumber = [self] { return self && self->page == Completed ? 12 : 11; };
    host->ABTestUseCustomization = [] { return true; };
    // The buttons step the flow the way the game would.
    auto controller = [self]() -> UIController* { return self && self->Controller ? self->Controller.get() : nullptr; };
    host->OnCustomizationShowClick = [self, controller] {
        if (UIController* c = controller()) c->MainMenuToCustomization();
        // The controller has already started the animated swap, so the page is set directly.
        // ShowPage would hide every screen at once and cut the animation short.
        if (self) self->page = Customization;
        if (self) self->PlaceCamera();
    };
    host->OnCustomizationExitClick = [self, controller] {
        if (UIController* c = controller()) c->CustomizationToMainMenu();
        if (self) self->page = MainMenu;
        if (self) self->PlaceCamera();
    };
    host->OnFailedRestartClicked = [self, controller] {
        if (UIController* c = controller()) c->FailedToMainMenu();
        // No camera move is needed: the failed page and the main menu use the same camera
        // placement.
        if (self) self->page = MainMenu;
    };
    host->OnCompletedContinueClick = [self] {
        if (self) self->ShowPage(MainMenu);
    };
}

int UIGallery::StepFromKeys() {
    using engine::Input;
    using engine::KeyCode;
    const bool right = Input::GetKey(KeyCode::RightArrow), left = Input::GetKey(KeyCode::LeftArrow);
    // A fresh press steps at once and restarts the repeat timer, so time left over from an earlier
    // hold does not matter. When both keys are down, right wins.
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::LeftArrow)) {
        heldFor = 0;
        return right ? 1 : -1;
    }
    if (!right && !left) return 0;
    // Unscaled time keeps the repeat going when the game's time scale is zero.
    heldFor += engine::Time::unscaledDeltaTime();
    if (heldFor < RepeatTime) return 0;
    // Subtracting keeps the surplus, so the repeat rate does not drift with frame length. With
    // RepeatTime 0.4, a hold that reaches 0.41 steps and carries 0.01 into the next wait.
    heldFor -= RepeatTime;
    return right ? 1 : -1;
}

void UIGallery::Update() {
    // A negative page means nothing has been shown yet. The first page waits for Update because
    // UIController::Start hides the screens and would undo one shown in Awake.
    if (page < 0) {
        // No level places the character here, so he is dressed once by hand.
        if (auto* look = PlayersCustomization()) look->InvalidateCustomization();
        ShowPage(StartPage);
    }
    // Adding PageCount keeps the left side of the remainder from going negative. With seven pages,
    // left from page 0 gives (0 - 1 + 7) % 7 = 6, and right from page 6 gives 7 % 7 = 0.
    if (int step = StepFromKeys()) ShowPage((page + step + PageCount) % PageCount);
    FeedSamples();
}

void UIGallery::HideAll() {
    if (LoadingScreen) LoadingScreen->Hide();
    if (Settings) Settings->Close();
    if (!Controller) return;
    UIController& c = *Controller;
    if (c.UIMainMenu) c.UIMainMenu->HideWithoutAnimation();
    if (c.UIFailed) c.UIFailed->Hide();
    if (c.UICompleted) {
        c.UICompleted->HideWithoutAnimation();
        if (c.UICompleted->StarsContainer) c.UICompleted->StarsContainer->DespawnStarsFXInstance();
    }
    if (c.UIGameplay) c.UIGameplay->HideWithoutAnimation();
    if (c.UICustomization) c.UICustomization->HideWithoutAnimation();
}

void UIGallery::PlaceCamera() {
    if (!Camera) return;
    const bool dressing = page == Customization;
    Camera->setPosition(dressing ? DressingCameraPosition : cameraPosition);
    Camera->setRotation(engine::Quaternion::Euler(dressing ? DressingCameraAngles : cameraAngles));
}

void UIGallery::ShowPage(int index) {
    HideAll();
    // The page is set before the camera is placed and before a screen shows, since PlaceCamera and
    // the host's CurrentState both read it.
    page = index;
    PlaceCamera();
    const std::string title = std::to_string(page + 1) + " / " + std::to_string(int(PageCount)) + "   " + PageName(page);
    if (Caption) Caption->text = title;
    engine::Log::Info("UIGallery: page " + title);
    // Indexes count from zero, so 1 marks the second chunk as the one with a death. The other
    // pages get an empty list, which also clears what an earlier page left.
    level->FailedChunksIndexes = page == GameplayCheckboxes || page == Completed ? std::vector<int>{1}
                                                                                : std::vector<int>{};
    // The cast drops the fraction: 3.55 becomes 3, the fourth chunk.
    level->CurrentActiveChunkIndex = static_cast<int>(kProgress);
    if (auto* player = Impl::Characters::Player::Instance())
        player->CurrentHealth = page == GameplayCheckboxes ? 0 : player->MaxHealth;
    if (!Controller) return;
    UIController& c = *Controller;
    switch (page) {
        case Loading:
            if (LoadingScreen) LoadingScreen->Show(true);
            break;
        case MainMenu:
            if (c.UIMainMenu) c.UIMainMenu->Show();
            if (Settings) Settings->Open();
            break;
        case GameplayX:
        case GameplayCheckboxes:
            if (c.UIGameplay) {
                // The bar type is chosen before Show, so the screen has it from the moment it
                // appears.
                c.UIGameplay->ProgressBarType = page == GameplayX ? 1 : 0;
                c.UIGameplay->Show();
            }
            break;
        case Failed:
            // Goes through the controller's own transition, which also hands the failed screen its
            // death reason.
            c.GameplayToFailed(Impl::Characters::Player::DeathReason::FallIntoWater);
            break;
        case Completed: c.GameplayToCompleted(); break;
        case Customization:
            if (c.UICustomization) c.UICustomization->Show();
            break;
        default: break;
    }
}

// Without a player walking a level the overlay's X bar would stay empty: the gallery stands in for him.
void UIGallery::FeedSamples() {
    if (!Controller || !Controller->UIGameplay || page != GameplayX) return;
    // Written on every Update while this page is up, right after any page change, so the bar gets
    // its value in the same frame if it already exists.
    if (UIProgressBarX* bar = Controller->UIGameplay->ProgressBarNew()) bar->Current = kProgress;
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIGallery);
