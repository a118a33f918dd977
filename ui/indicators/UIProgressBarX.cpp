/*
 * Spreads one progress number over a row of cells. The bar clamps Current to its capacity and
 * writes a Value into each cell; the cell's own Update then turns that Value into a fill amount
 * and, on reaching 1, plays the check mark's entrance. Rebuild has to run first, since capacity
 * starts at 0 and Current is clamped to it.
 */
#include "ui/indicators/UIProgressBarX.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Image.h"
#include "ui/indicators/TemplateCopy.h"

namespace Classes::UI {

void UIProgressBarXChunk::Describe(engine::FieldTable<UIProgressBarXChunk>& t) {
    t.Field("Value", &UIProgressBarXChunk::Value);
    t.Field("CheckboxBackground", &UIProgressBarXChunk::CheckboxBackground);
    t.Field("CheckboxMark", &UIProgressBarXChunk::CheckboxMark);
    t.Field("CheckboxBackgroundTween", &UIProgressBarXChunk::CheckboxBackgroundTween);
    t.Field("CheckboxMarkTween", &UIProgressBarXChunk::CheckboxMarkTween);
    t.Field("FillImage", &UIProgressBarXChunk::FillImage);
    t.Field("CanDecrementFillProgress", &UIProgressBarXChunk::CanDecrementFillProgress);
}

// Forgetting the last state makes a cell that is already full play its check mark again after
// being enabled.
void UIProgressBarXChunk::OnEnable() {
    prevMaxFill = 0;
    prevIsChecked = false;
}

// The designed sizes must be read before UpdateCheckbox first sets them to zero, or the tweens
// would end at zero too. Only x of the scale is kept, so the mark is taken to be scaled evenly.
void UIProgressBarXChunk::Start() {
    if (CheckboxBackground) checkboxBackgroundDefaultWidth = CheckboxBackground->rectTransform()->sizeDelta.x;
    if (CheckboxMark) checkboxMarkDefaultScale = CheckboxMark->transform()->localScale().x;
}

void UIProgressBarXChunk::Update() {
    UpdateFill();
    UpdateCheckbox();
}

void UIProgressBarXChunk::UpdateFill() {
    if (!FillImage) return;
    // The highest fill is tracked in both modes. With decrementing off, a Value going from 0.6 to
    // 0.4 still shows 0.6.
    prevMaxFill = std::max(prevMaxFill, Value);
    FillImage->fillAmount = CanDecrementFillProgress ? Value : prevMaxFill;
}

void UIProgressBarXChunk::UpdateCheckbox() {
    if (!CheckboxMark || !CheckboxBackground) return;
    bool checked = Value >= 1;
    if (!checked) CheckboxBackground->gameObject()->SetActive(false);
    // Acts on the step from unchecked to checked alone; without the remembered state the tweens
    // would restart each frame.
    if (checked && !prevIsChecked) {
        CheckboxBackground->gameObject()->SetActive(true);
        engine::RectTransform* backdrop = CheckboxBackground->rectTransform();
        backdrop->SetSizeWithCurrentAnchors(0, 0);
        // The tween can outlive the cell, as when Rebuild destroys it midway. The lambdas
        // therefore hold a Ref and do nothing once it is empty.
        engine::Ref<engine::RectTransform> rt(backdrop);
        engine::Tween::To([rt] { return rt ? rt->sizeDelta.x : 0.0f; },
                          [rt](float w) {
                              if (rt) rt->SetSizeWithCurrentAnchors(0, w);
                          },
                          checkboxBackgroundDefaultWidth, CheckboxBackgroundTween.Time)
            .SetEase(CheckboxBackgroundTween.Ease)
            .SetTarget(backdrop);
        engine::Transform* mark = CheckboxMark->transform();
        mark->setLocalScale({0, 0, 0});
        engine::TweenTransform::Scale(mark, checkboxMarkDefaultScale, CheckboxMarkTween.Time)
            .SetEase(CheckboxMarkTween.Ease);
    }
    prevIsChecked = checked;
}

void UIProgressBarX::Describe(engine::FieldTable<UIProgressBarX>& t) {
    t.Field("Current", &UIProgressBarX::Current);
    t.Field("ChunkTemplate", &UIProgressBarX::ChunkTemplate);
    t.Field("Chunks", &UIProgressBarX::Chunks);
}

// Hides the template so that it doesn't stand in the row as an extra cell.
void UIProgressBarX::Awake() {
    if (ChunkTemplate) ChunkTemplate->gameObject()->SetActive(false);
}

void UIProgressBarX::Update() {
    UpdateChunksValues();
}

void UIProgressBarX::UpdateChunksValues() {
    Current = std::clamp(Current, 0.0f, static_cast<float>(capacity));
    // With four cells and Current 2.4 the values are 1, 1, 0.4, 0. At 2.995 the third cell is held
    // at 0.99, short of the check mark's threshold; at 4 all are full.
    const float whole = std::floor(Current);
    for (std::size_t i = 0; i < Chunks.size(); ++i) {
        UIProgressBarXChunk* cell = Chunks[i].get();
        if (!cell) continue;
        const float index = static_cast<float>(i);
        // A cell is full from the moment Current reaches its end: at a whole number (the player on the next
        // chunk's entry) the cell behind him stays full instead of dropping to empty for that frame.
        if (Current >= index + 1)
            cell->Value = 1;
        else if (index == whole)
            cell->Value = std::clamp(Current - whole, 0.0f, 0.99f);
        else
            cell->Value = 0;
    }
}

// newCapacity must not be negative, because std::clamp needs its upper bound to be at least the
// lower one, 0. Current is kept and clamped at the next update. Without a template the old cells
// still go and the row stays empty.
void UIProgressBarX::Rebuild(int newCapacity) {
    capacity = newCapacity;
    for (auto& cell : Chunks)
        if (cell) engine::Destroy(cell->gameObject());
    Chunks.clear();
    if (!ChunkTemplate) return;
    for (int i = 0; i < capacity; ++i)
        Chunks.emplace_back(CopyLikeTemplate(*ChunkTemplate->gameObject())->GetComponent<UIProgressBarXChunk>());
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIProgressBarXChunk);
TIPSY_COMPONENT(Classes::UI::UIProgressBarX);
