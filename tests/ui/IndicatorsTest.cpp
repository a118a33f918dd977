// The health panel, the level caption and the completed screen's stars.
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/core/Json.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/characters/Player.h"
#include "game/levels/Level.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/UIScreens.h"
#include "ui/indicators/UIHealthbar.h"
#include "ui/indicators/UIStarsContainer.h"

using namespace engine;
using namespace Classes::UI;
using Classes::Impl::GameState;
using Classes::Impl::Characters::Player;

namespace {

// Drives the health panel, the level caption and the completed screen's stars by stepping a small
// hand-built scene and reading back text, colours, alpha and active flags. The health fixture
// hands the panel a player and the shared game state, so a test changes those two, steps, and
// looks at what the panel made of them. The caption test borrows that fixture for its host, whose
// level number hook reads the fixture's levelNumber. The stars tests have a fixture of their own,
// in which a level's list of failed chunks decides the star count once the completed screen is
// shown.
class HealthbarTest : public tipsy::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MakeHost();
        state = GameState::Gameplay;
        player = scene.CreateGameObject("Player")->AddComponent<Player>();
        GameObject* canvas = MakeCanvas(0, "Gameplay");
        health = canvas->AddComponent<UIHealthbar>();
        RectTransform* panel = MakeRect(canvas, "Health", {0, 1}, {0, 1}, {0, 1}, {40, -40}, {300, 120});
        health->CanvasGroup = panel->gameObject()->AddComponent<CanvasGroup>();
        // Starting from zero lets the fade test see the alpha climb from nothing after the first
        // frame.
        health->CanvasGroup->alpha = 0;
        health->HPText = MakeRect(panel->gameObject(), "HP", {0, 0}, {1, 1}, {0.5f, 0.5f}, {60, 0}, {-120, 0})
                             ->gameObject()
                             ->AddComponent<Text>();
        health->HeartImage = MakeImage(panel->gameObject(), "Heart", {0, 0, 120, 120});
        GameObject* video = scene.CreateGameObject("HeartVideo", panel->transform());
        video->AddComponent<RectTransform>();
        health->HeartVideoPlayer = video->AddComponent<VideoPlayer>();
        health->Text1HPColor = Color(0.937f, 0.278f, 0.435f, 1);
        health->Text1HPShakeAmp = 6;
        health->Text1HPShakeSpeed = 20;
        player->MaxHealth = 2;
        player->CurrentHealth = 2;
    }
    GameObject* Panel() const { return health->CanvasGroup->gameObject(); }

    Player* player = nullptr;
    UIHealthbar* health = nullptr;
};

// The label is CurrentHealth plus one: 2 reads "3 HP" and 0 reads "1 HP". Only the 0 case brings
// the red colour, the shake and the faster heart.
TEST_F(HealthbarTest, ItReadsOneMoreThanTheHitsLeftAndTurnsRedOnTheLastPoint) {
    StepSeconds(1);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(health->HPText->text, "3 HP");
    EXPECT_EQ(health->HPText->color, Color::white());
    // Taken while the text is still, as the shake's centre: the distance check below and the
    // return to place are both measured from it.
    Vector3 rest = health->HPText->transform()->localPosition();

    player->CurrentHealth = 0;
    Step();
    EXPECT_EQ(health->HPText->text, "1 HP");
    EXPECT_EQ(health->HPText->color, health->Text1HPColor);
    Vector3 a = health->HPText->transform()->localPosition();
    // Three more frames move the text to another point of its circle, so equal positions here
    // would mean the shake is stuck.
    Step(3);
    Vector3 b = health->HPText->transform()->localPosition();
    EXPECT_NEAR((a - rest).magnitude(), 6, 1e-3f) << "the text circles its place at the shake radius";
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(health->HeartVideoPlayer->PlaybackSpeed, 1.8f) << "the heart beats faster";

    // One point up from the last must undo the whole warning: the text is back exactly at rest,
    // not where the shake left it, and the video is back at normal speed.
    player->CurrentHealth = 1;
    Step();
    EXPECT_EQ(health->HPText->text, "2 HP");
    EXPECT_EQ(health->HPText->transform()->localPosition(), rest);
    EXPECT_FLOAT_EQ(health->HeartVideoPlayer->PlaybackSpeed, 1.0f);
}

TEST_F(HealthbarTest, TheHeartStyleChoosesPictureOrVideo) {
    // The first entry spells out its type and the bare braces after it take that type. Style 0
    // shows the picture and 1 the video, with the other one switched off.
    for (auto [style, picture, video] : {std::tuple{0, true, false}, {1, false, true}}) {
        health->HearthStyle = style;
        StepSeconds(0.5f);
        EXPECT_EQ(health->HeartImage->gameObject()->activeSelf(), picture);
        EXPECT_EQ(health->HeartVideoPlayer->gameObject()->activeSelf(), video);
    }
}

TEST_F(HealthbarTest, ItFadesInWithPlayAndStaysHiddenWithoutHealthOrPlayOrWhenOff) {
    // A single frame after SetUp, the alpha must have left zero but still be under a half.
    Step();
    float early = health->CanvasGroup->alpha;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 0.5f) << "a smooth fade, not a jump";
    StepSeconds(1.5f);
    EXPECT_NEAR(health->CanvasGroup->alpha, 1, 0.01f);

    // Leaving play starts a fade rather than a cut: something is still visible after 0.1 s, and
    // practically nothing 2 s later.
    state = GameState::Failed;
    StepSeconds(0.1f);
    EXPECT_GT(health->CanvasGroup->alpha, 0.05f) << "fades out";
    StepSeconds(2);
    EXPECT_LT(health->CanvasGroup->alpha, 1e-3f);

    state = GameState::Gameplay;
    // The state is back to Gameplay and CurrentHealth is still 2, so a MaxHealth of zero is the
    // one thing keeping the panel hidden.
    player->MaxHealth = 0;
    StepSeconds(1);
    EXPECT_LT(health->CanvasGroup->alpha, 1e-3f) << "no health to show";

    // Health is restored first, so that IsEnabled is the only reason left to hide. Unlike the
    // other two reasons, it switches the panel's object off within one frame.
    player->MaxHealth = 2;
    health->IsEnabled = false;
    Step();
    EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(HealthbarTest, TheLevelCaptionShowsTheStoredNumberPlusOneWhenItComesUp) {
    GameObject* caption = MakeRect(MakeCanvas(), "Level", {0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {0, 100})->gameObject();
    // Switched off before its components are added, so the first activation happens in the loop,
    // once levelNumber has been set.
    caption->SetActive(false);
    caption->AddComponent<Text>();
    auto* number = caption->AddComponent<UILevelNumber>();
    // The stored number counts from zero: 9 reads "Level 10" and 0 reads "Level 1". The text is
    // checked with no step in between, so it must be written during the activation itself.
    for (auto [stored, text] : {std::pair{9, "Level 10"}, {0, "Level 1"}}) {
        levelNumber = stored;
        caption->SetActive(true);
        EXPECT_EQ(caption->GetComponent<Text>()->text, text);
        // Switching off here makes the next pass a real activation; on a caption that is already
        // up, nothing would rewrite the text.
        caption->SetActive(false);
    }
    // The stored number is still 0 from the last pass, so the caption comes up as "Level 1" and
    // keeps that when 41 arrives.
    caption->SetActive(true);
    levelNumber = 41;
    Step();
    EXPECT_EQ(caption->GetComponent<Text>()->text, "Level 1") << "not refreshed while it stays up";
    // Both placeholders must be filled, with 41 + 1 = 42, and the new format takes effect at the
    // next activation.
    number->Format = "Stage {0} of {0}";
    caption->SetActive(false);
    caption->SetActive(true);
    EXPECT_EQ(caption->GetComponent<Text>()->text, "Stage 42 of 42");
}

// Puts a stars container on a completed screen. Its anchor sits inside a holder that starts
// switched off, and its only prefab is the small template built by Burst.
class StarsTest : public tipsy::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MakeHost();
        level = scene.CreateGameObject("Level")->AddComponent<Classes::Impl::Levels::Level>();
        host->CurrentLevel = [this] { return level; };
        completed = MakeScreen<UICompleted>("Completed");
        GameObject* holder = MakeRect(completed->gameObject(), "StarsHolder", {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0.5f, 0.5f}, {0, 300}, {900, 300})
                                 ->gameObject();
        RectTransform* anchor = MakeRect(holder, "Anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
        auto* stars = completed->gameObject()->AddComponent<UIStarsContainer>();
        stars->StarFXInstanceAnchor = anchor->transform();
        stars->StarsFXPrefabs.push_back({Burst(), "inline burst"});
        completed->StarsContainer = stars;
        holder->SetActive(false);
    }
    // Builds a burst with three star images from inline text. The refs A, B and C name the
    // children below, so renaming a child means changing its ref as well.
    static std::shared_ptr<Template> Burst() {
        const char* text = R"({"name": "Burst", "components": [
            {"type": "RectTransform", "sizeDelta": [600, 200]},
            {"type": "UIStarsBurst", "Stars": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}]}],
          "children": [
            {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "C", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
        std::vector<std::string> errors;
        auto t = Template::FromJson(Json::parse(text), "burst.json", errors);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return t;
    }
    Classes::Impl::Levels::Level* level = nullptr;
    UICompleted* completed = nullptr;
};

// The count is three minus the failed chunks, held at one or more: {2} gives 2, {0, 3} gives 1,
// and {0, 1, 2} would give 0 but is raised to 1. Which chunks failed makes no difference.
TEST_F(StarsTest, FewerStarsForEveryFailedChunkDownToOne) {
    for (auto [failed, stars] : {std::pair{std::vector<int>{}, 3}, {{2}, 2}, {{0, 3}, 1}, {{0, 1, 2}, 1}}) {
        level->FailedChunksIndexes = failed;
        // Hiding first makes the following Show a fresh one, which reads the new list of failed
        // chunks.
        completed->HideWithoutAnimation();
        completed->Show();
        // At 0.05 s the burst exists but is still off; the next 0.1 s brings the total to 0.15 s,
        // past the tenth of a second it waits.
        StepSeconds(0.05f);
        UIStarsBurst* burst = completed->StarsContainer->StarFXInstance();
        ASSERT_NE(burst, nullptr);
        EXPECT_FALSE(burst->gameObject()->activeSelf()) << "placed a tenth of a second later";
        StepSeconds(0.1f);
        EXPECT_TRUE(burst->gameObject()->activeSelf());
        EXPECT_EQ(burst->StarCount, stars) << failed.size() << " failed";
        EXPECT_FLOAT_EQ(burst->transform()->localScale().x, UIStarsContainer::InstanceScale);
    }
    // Four shows have run by now, and a single burst may remain under the screen.
    EXPECT_EQ(completed->gameObject()->GetComponentsInChildren<UIStarsBurst>(true).size(), 1u)
        << "each show replaces the last burst";
}

// Despawning straight after Show falls inside the wait before placement. The 0.3 s that follow
// outlast that wait, so a placement still pending would show up in the final search, which also
// counts inactive objects.
TEST_F(StarsTest, RemovingTheStarsBeforeTheirPlacementLeavesNothingBehind) {
    completed->Show();
    UIStarsContainer* stars = completed->StarsContainer.get();
    stars->DespawnStarsFXInstance();
    EXPECT_EQ(stars->StarFXInstance(), nullptr);
    // The anchor's parent is the holder, which must go off together with the burst.
    EXPECT_FALSE(stars->StarFXInstanceAnchor->parent()->gameObject()->activeSelf());
    StepSeconds(0.3f);
    EXPECT_TRUE(completed->gameObject()->GetComponentsInChildren<UIStarsBurst>(true).empty());
}

}  // namespace
