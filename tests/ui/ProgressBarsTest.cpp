// The two progress bars: the X bar's cell fills for a progress in chunks, a cell that keeps its highest
// fill, the checkbox bar's rebuild on a capacity change, and the gameplay overlay choosing and feeding them.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/UIGameplay.h"
#include "ui/indicators/UICheckboxProgressBar.h"
#include "ui/indicators/UIProgressBarX.h"

using namespace engine;
using namespace Classes::UI;
using Classes::Impl::GameState;
using Classes::Impl::Levels::Level;
using Style = UICheckbox::CheckboxColorStyle;

namespace {

// Checks the X bar, the checkbox bar and the gameplay overlay that picks between them. The fixture
// puts both bars under one gameplay screen and gives the level four chunks, the source of the
// fours expected further down. Some tests work on a bar or a single cell directly, setting a value
// and calling its update, while others show the overlay and let it feed the bars from the level
// and the game state. Time is stepped only where a layout, a tween or a frame update has to run
// before the result can be read.
class ProgressBarsTest : public tipsy::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MakeHost();
        state = GameState::Gameplay;
        gameplay = MakeScreen<UIGameplay>("Gameplay");
        // Each bar wakes with its template set, as a loaded screen does.
        newHolder = MakeRect(gameplay->gameObject(), "NewHolder", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-80, 90});
        newHolder->gameObject()->SetActive(false);
        newHolder->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 12;
        xbar = newHolder->gameObject()->AddComponent<UIProgressBarX>();
        xbar->ChunkTemplate = MakeCell(newHolder->gameObject());
        newHolder->gameObject()->SetActive(true);
        oldHolder = MakeRect(gameplay->gameObject(), "OldHolder", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-80, 90});
        oldHolder->gameObject()->SetActive(false);
        oldHolder->gameObject()->AddComponent<HorizontalLayoutGroup>();
        boxes = oldHolder->gameObject()->AddComponent<UICheckboxProgressBar>();
        boxes->CheckboxTemplate = MakeBox(oldHolder->gameObject());
        oldHolder->gameObject()->SetActive(true);
        gameplay->ProgressBarNewHolder = newHolder->gameObject();
        gameplay->ProgressBarOldHolder = oldHolder->gameObject();
        level = scene.CreateGameObject("Level")->AddComponent<Level>();
        level->SpawnedChunks.resize(4);  // the bars only count the chunks
        host->CurrentLevel = [this] { return level; };
        Step();
    }
    // Builds the template cell. The mark is a child of the checkbox background, so switching the
    // background off hides both.
    UIProgressBarXChunk* MakeCell(GameObject* parent) {
        RectTransform* rt = MakeRect(parent, "Cell", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 60});
        auto* cell = rt->gameObject()->AddComponent<UIProgressBarXChunk>();
        cell->FillImage = MakeImage(rt->gameObject(), "Fill", {0, 0, 200, 60});
        cell->FillImage->type = Image::Type::Filled;
        cell->CheckboxBackground = MakeImage(rt->gameObject(), "CheckBack", {150, 0, 60, 60});
        cell->CheckboxMark = MakeImage(cell->CheckboxBackground->gameObject(), "Mark", {0, 0, 60, 60});
        return cell;
    }
    // Builds the template box with its two tweens at 0.1 s each. The waits in the checkbox tests
    // are chosen around these times, so change them together.
    UICheckbox* MakeBox(GameObject* parent) {
        RectTransform* rt = MakeRect(parent, "Box", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        auto* box = rt->gameObject()->AddComponent<UICheckbox>();
        box->Outline = MakeImage(rt->gameObject(), "Outline", {0, 0, 80, 80});
        box->Mark = MakeImage(rt->gameObject(), "Mark", {10, 10, 60, 60});
        box->MarkMark = MakeImage(box->Mark->gameObject(), "Inner", {10, 10, 40, 40});
        box->CheckInTween = {0.1f, Ease::InQuad};
        box->CheckOutData = {0.1f, Ease::OutBack};
        return box;
    }
    // Copies the fills in cell order, so that a whole row can be compared with a list.
    std::vector<float> Values() const {
        std::vector<float> v;
        for (auto& c : xbar->Chunks) v.push_back(c->Value);
        return v;
    }
    std::vector<bool> Checked() const {
        std::vector<bool> v;
        for (auto& b : boxes->Checkboxes) v.push_back(b->IsChecked);
        return v;
    }

    UIGameplay* gameplay = nullptr;
    RectTransform* newHolder = nullptr;
    RectTransform* oldHolder = nullptr;
    UIProgressBarX* xbar = nullptr;
    UICheckboxProgressBar* boxes = nullptr;
    Level* level = nullptr;
};

// Cell i holds Current minus i, kept between 0 and 1: 2.5 gives 1, 1, 0.5 and 0. Values outside 0
// to 4 are clamped first, so 9 fills the row and -3 empties it.
TEST_F(ProgressBarsTest, TheXBarFillsTheCellThePlayerIsInAndChecksTheOnesBehindHim) {
    xbar->Rebuild(4);
    struct Case {
        float Current;
        std::vector<float> Values;
    };
    // For 3.999 the last cell is expected at 0.99 and not 0.999, which the tolerance of 1e-5 can
    // tell apart; a cell that is nearly done must not look full.
    for (const Case& c : {Case{2.5f, {1, 1, 0.5f, 0}}, Case{3.999f, {1, 1, 1, 0.99f}}, Case{0, {0, 0, 0, 0}},
                          Case{2, {1, 1, 0, 0}}, Case{9, {1, 1, 1, 1}}, Case{-3, {0, 0, 0, 0}}}) {
        xbar->Current = c.Current;
        xbar->UpdateChunksValues();
        // Stops the test on a wrong size, because the loop below indexes four cells.
        ASSERT_EQ(Values().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(Values()[i], c.Values[i], 1e-5f) << c.Current << " cell " << i;
    }
    // Relies on -3 being the last case of the table; with cases appended after it, this would read
    // a different Current.
    EXPECT_EQ(xbar->Current, 0) << "below zero is clamped to zero";
    xbar->Current = 9;
    xbar->UpdateChunksValues();
    EXPECT_EQ(xbar->Current, 4) << "above the capacity is clamped to it";
}

TEST_F(ProgressBarsTest, TheXBarsCellsAreCopiesOfTheTemplateThatTheRowArranges) {
    xbar->Rebuild(3);
    // The row is arranged during a frame, so the cells have no useful positions until this step.
    Step();
    ASSERT_EQ(xbar->Chunks.size(), 3u);
    EXPECT_FALSE(xbar->ChunkTemplate->gameObject()->activeSelf());
    // Far to the left of any cell, so that the first comparison passes. The margin of 150 stays
    // below the template's width of 200, yet cells lying on top of each other would fail it.
    float previousX = -1e9f;
    for (auto& cell : xbar->Chunks) {
        EXPECT_TRUE(cell->gameObject()->activeSelf());
        float x = cell->GetComponent<RectTransform>()->ScreenRect().x;
        EXPECT_GT(x, previousX + 150) << "side by side, left to right";
        previousX = x;
    }
    xbar->Rebuild(2);
    Step();
    EXPECT_EQ(xbar->Chunks.size(), 2u);
    // Counts the objects under the holder and not just the list, so cells left over from the first
    // rebuild would be found. The template is a child here too, but it is switched off and this
    // search passes over it.
    EXPECT_EQ(newHolder->gameObject()->GetComponentsInChildren<UIProgressBarXChunk>().size(), 2u);
}

// With decrementing off the fill is a high-water mark: 0.3, 0.7, 0.4 leaves it at 0.7. Value
// itself still follows what was set, which is why allowing decrements later shows 0.4 without a
// new assignment.
TEST_F(ProgressBarsTest, ACellThatMayNotDecrementKeepsItsHighestFillUntilItIsSwitchedOnAgain) {
    xbar->Rebuild(1);
    UIProgressBarXChunk* cell = xbar->Chunks[0].get();
    cell->CanDecrementFillProgress = false;
    for (float v : {0.3f, 0.7f, 0.4f}) {
        cell->Value = v;
        cell->UpdateFill();
    }
    EXPECT_FLOAT_EQ(cell->FillImage->fillAmount, 0.7f);
    cell->CanDecrementFillProgress = true;
    cell->UpdateFill();
    EXPECT_FLOAT_EQ(cell->FillImage->fillAmount, 0.4f) << "a cell that may go down shows its value";
    cell->CanDecrementFillProgress = false;
    // Switching the object off and on must forget the old maximum. If it were kept, the 0.2 set
    // below would be held at an earlier, higher fill.
    cell->gameObject()->SetActive(false);
    cell->gameObject()->SetActive(true);
    cell->Value = 0.2f;
    cell->UpdateFill();
    EXPECT_FLOAT_EQ(cell->FillImage->fillAmount, 0.2f);
}

TEST_F(ProgressBarsTest, TheCheckMarkPopsInOnlyOnTheFrameACellFirstFills) {
    xbar->Rebuild(2);
    Step();
    UIProgressBarXChunk* cell = xbar->Chunks[0].get();
    GameObject* back = cell->CheckboxBackground->gameObject();
    EXPECT_FALSE(back->activeSelf());
    // 1.2 fills the first cell and puts the player a fifth of the way into the second.
    xbar->Current = 1.2f;
    Step(2);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_LT(cell->CheckboxMark->transform()->localScale().x, 1) << "the mark grows in";
    // Long enough for the pop to end. The extra frame after it would catch a pop that restarts for
    // as long as the cell is full.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(cell->CheckboxMark->transform()->localScale().x, 1);
    Step();
    EXPECT_FLOAT_EQ(cell->CheckboxMark->transform()->localScale().x, 1) << "no second pop while it stays full";
    // Dropping to 0.5 leaves the first cell only half full, so its checkbox has to go away again.
    xbar->Current = 0.5f;
    Step();
    EXPECT_FALSE(back->activeSelf());
}

// Type 0 shows the checkbox bar and 1 the X bar; an unknown type such as 7 shows neither.
TEST_F(ProgressBarsTest, TheGameplayOverlayPicksItsBarByType) {
    struct Case {
        int Type;
        bool Old, New;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{7, false, false}}) {
        // Hidden before each change so that Show runs anew and chooses again for the new type.
        gameplay->HideWithoutAnimation();
        gameplay->ProgressBarType = c.Type;
        gameplay->Show();
        Step();
        EXPECT_EQ(oldHolder->gameObject()->activeSelf(), c.Old) << c.Type;
        EXPECT_EQ(newHolder->gameObject()->activeSelf(), c.New) << c.Type;
        if (c.Type != 0) {
            EXPECT_EQ(xbar->Capacity(), 4) << "the X bar is rebuilt for any type but 0";
        } else {
            EXPECT_EQ(boxes->Checkboxes.size(), 4u);
        }
    }
}

// Current is limited to the capacity minus one: 5 of 5 becomes 4, 4 of 2 becomes 1, and 3 of 6
// stays 3. The capacities differ from one case to the next, so the step finds a change to rebuild
// for.
TEST_F(ProgressBarsTest, ACapacityChangeLowersCurrentBeforeTheRebuild) {
    for (auto [capacity, current, expected] : {std::tuple{5, 5, 4}, {2, 4, 1}, {6, 3, 3}}) {
        boxes->Capacity = capacity;
        boxes->Current = current;
        Step();
        EXPECT_EQ(boxes->Current, expected) << capacity;
        EXPECT_EQ(boxes->Checkboxes.size(), static_cast<std::size_t>(capacity));
    }
}

// With chunk 3 active, boxes 0 to 2 count as passed. A failed chunk is checked like the others and
// differs only in its red style.
TEST_F(ProgressBarsTest, TheCheckboxBarChecksThePassedChunksAndKeepsAFailedOneRed) {
    gameplay->ProgressBarType = 0;
    gameplay->Show();
    level->FailedChunksIndexes = {1};
    level->CurrentActiveChunkIndex = 3;
    Step();
    // Outlasts the two 0.1 s tweens of a box, so the marks and colours have settled when they are
    // read.
    StepSeconds(0.3f);
    EXPECT_EQ(Checked(), (std::vector<bool>{true, true, true, false})) << "the finish box waits for completion";
    std::vector<Style> styles;
    for (auto& b : boxes->Checkboxes) styles.push_back(b->ColorStyle);
    EXPECT_EQ(styles, (std::vector<Style>{Style::Green, Style::Red, Style::Green, Style::White}));
    EXPECT_EQ(boxes->Checkboxes[1]->Outline->color, boxes->Checkboxes[1]->RedColor);
    EXPECT_TRUE(boxes->Checkboxes[0]->Mark->gameObject()->activeSelf());

    // The last box depends on the game state and not on the chunk index, which stays at 3.
    state = GameState::Completed;
    Step();
    Step();
    StepSeconds(0.3f);
    EXPECT_EQ(Checked(), (std::vector<bool>{true, true, true, true}));
}

// Checking runs in two halves: the outline shrinks, then the mark appears while the outline grows
// back. Unchecking skips both.
TEST_F(ProgressBarsTest, UncheckingHidesTheMarkAtOnceAndCheckingPlaysTheOutline) {
    boxes->Rebuild(2, 0);
    boxes->setEnabled(false);  // the box alone, without the bar setting its state every frame
    UICheckbox* box = boxes->Checkboxes[0].get();
    box->IsChecked = true;
    // Called by hand so the box reacts without time passing, which shows its state at the very
    // start of the tween.
    box->Update();
    EXPECT_FALSE(box->Mark->gameObject()->activeSelf()) << "the mark waits for the outline to shrink";
    // Just past the 0.1 s shrink. The next 0.15 s brings the total to 0.27 s, beyond both tweens,
    // so the outline is back at full size.
    StepSeconds(0.12f);
    EXPECT_TRUE(box->Mark->gameObject()->activeSelf());
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(box->Outline->transform()->localScale().x, 1);
    box->IsChecked = false;
    box->Update();
    EXPECT_FALSE(box->Mark->gameObject()->activeSelf());
}

}  // namespace
