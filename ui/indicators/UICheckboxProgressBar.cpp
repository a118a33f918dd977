/*
 * Shows progress as a row of checkboxes copied from a template, each animating its own changes.
 * The bar writes IsChecked on its boxes in every update; a box compares it with prevIsChecked in
 * its own update and plays the check animation or hides the mark. A change of Capacity rebuilds
 * the row, and rebuilt boxes take their state without animation. The last box is held unchecked
 * until the host reports the completed state.
 */
#include "ui/indicators/UICheckboxProgressBar.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Image.h"
#include "ui/indicators/TemplateCopy.h"
#include "ui/UIHost.h"

namespace Classes::UI {

// ---- one box ----

void UICheckbox::Describe(engine::FieldTable<UICheckbox>& t) {
    t.Field("WhiteColor", &UICheckbox::WhiteColor);
    t.Field("GreenColor", &UICheckbox::GreenColor);
    t.Field("RedColor", &UICheckbox::RedColor);
    t.Field("ColorStyle", &UICheckbox::ColorStyle);
    t.Field("IsChecked", &UICheckbox::IsChecked);
    t.Field("Mark", &UICheckbox::Mark);
    t.Field("MarkMark", &UICheckbox::MarkMark);
    t.Field("Outline", &UICheckbox::Outline);
    t.Field("UncheckMarkFadeTime", &UICheckbox::UncheckMarkFadeTime);
    t.Field("CheckInTween", &UICheckbox::CheckInTween);
    t.Field("CheckOutData", &UICheckbox::CheckOutData);
}

void UICheckbox::Awake() {
    // Only x is kept, and the check animation grows the outline back to that one value, so the
    // outline is expected to be scaled evenly.
    if (Outline) outlineDefaultScale = Outline->transform()->localScale().x;
    prevIsChecked = IsChecked;
    InvalidateCheckedStateWithoutAnimation();
}

engine::Color UICheckbox::StyleColor() const {
    switch (ColorStyle) {
        case CheckboxColorStyle::Red: return RedColor;
        case CheckboxColorStyle::Green: return GreenColor;
        default: return WhiteColor;
    }
}

void UICheckbox::Update() {
    if (prevIsChecked && !IsChecked) SetUnchecked();
    if (!prevIsChecked && IsChecked) PlayCheckAnimation();
    const engine::Color c = StyleColor();
    if (MarkMark) MarkMark->color = c;
    if (Outline) Outline->color = c;
    // With an outline, PlayCheckAnimation has just cleared prevIsChecked through SetUnchecked;
    // without this line the animation would start anew on the next update.
    prevIsChecked = IsChecked;
}

void UICheckbox::SetChecked() {
    prevIsChecked = true;
    if (!Mark) return;
    // PlayUncheckAnimation fades the alpha to 0, so it has to be restored before the mark can
    // show.
    Mark->color.a = 1;
    Mark->gameObject()->SetActive(true);
}

void UICheckbox::SetUnchecked() {
    prevIsChecked = false;
    if (Mark) Mark->gameObject()->SetActive(false);
}

// Brings prevIsChecked in line as well, so the next Update finds no change to animate.
void UICheckbox::InvalidateCheckedStateWithoutAnimation() {
    if (IsChecked)
        SetChecked();
    else
        SetUnchecked();
    prevIsChecked = IsChecked;
}

void UICheckbox::PlayCheckAnimation() {
    SetUnchecked();
    if (!Outline) {
        SetChecked();
        return;
    }
    engine::Ref<UICheckbox> self(this);
    engine::Transform* outline = Outline->transform();
    engine::TweenTransform::Scale(outline, 0.0f, CheckInTween.Time)
        .SetEase(CheckInTween.Ease)
        .OnComplete([self] {
            if (!self || !self->Outline) return;
            // If IsChecked was cleared during the shrink, the mark still appears here, but
            // prevIsChecked is then true, so the next Update sees the difference and hides it.
            self->SetChecked();
            engine::TweenTransform::Scale(self->Outline->transform(), self->outlineDefaultScale,
                                          self->CheckOutData.Time)
                .SetEase(self->CheckOutData.Ease);
        });
}

void UICheckbox::PlayUncheckAnimation() {
    if (!Mark) return;
    engine::Ref<UICheckbox> self(this);
    engine::Ref<engine::Image> mark = Mark;
    engine::Tween::ToAlpha([mark] { return mark ? mark->color : engine::Color::clear(); },
                           [mark](engine::Color c) {
                               if (mark) mark->color = c;
                           },
                           0, UncheckMarkFadeTime)
        .SetTarget(Mark.get())
        .OnComplete([self] {
            if (self) self->SetUnchecked();
        });
}

// ---- the bar ----

void UICheckboxProgressBar::Describe(engine::FieldTable<UICheckboxProgressBar>& t) {
    t.Field("Capacity", &UICheckboxProgressBar::Capacity);
    t.Field("Current", &UICheckboxProgressBar::Current);
    t.Field("CheckboxTemplate", &UICheckboxProgressBar::CheckboxTemplate);
    t.Field("Checkboxes", &UICheckboxProgressBar::Checkboxes);
}

void UICheckboxProgressBar::Awake() {
    if (CheckboxTemplate) CheckboxTemplate->gameObject()->SetActive(false);
    // Matches the capacity that Start builds for, so the first Update doesn't rebuild.
    prevCapacity = Capacity;
}

void UICheckboxProgressBar::Start() {
    Rebuild();
}

void UICheckboxProgressBar::Update() {
    if (Capacity != prevCapacity) {
        // Keeps the last box open: with Current at 7, going from 10 boxes to 5 sets Current to 4,
        // which checks boxes 0 to 3.
        Current = std::min(Current, Capacity - 1);
        Rebuild();
        prevCapacity = Capacity;
    }
    UpdateCheckboxesCheckedState(false);
}

// Surplus styles or boxes are left alone. A box shows its new colour at its next update, and a
// rebuild drops the styles because the boxes are made anew.
void UICheckboxProgressBar::SetCheckboxesColorStyles(const std::vector<CheckboxColorStyle>& cs) {
    const std::size_t n = std::min(cs.size(), Checkboxes.size());
    for (std::size_t i = 0; i < n; ++i)
        if (Checkboxes[i]) Checkboxes[i]->ColorStyle = cs[i];
}

void UICheckboxProgressBar::Rebuild(int newCapacity, int newCurrent) {
    Capacity = newCapacity;
    Current = newCurrent;
    Rebuild();
}

void UICheckboxProgressBar::Rebuild() {
    for (auto& box : Checkboxes)
        if (box) engine::Destroy(box->gameObject());
    Checkboxes.clear();
    if (CheckboxTemplate) {
        for (int i = 0; i < Capacity; ++i)
            Checkboxes.emplace_back(CopyLikeTemplate(*CheckboxTemplate->gameObject())->GetComponent<UICheckbox>());
    }
    UpdateCheckboxesCheckedState(true);
}

void UICheckboxProgressBar::UpdateCheckboxesCheckedState(bool withoutAnimation) {
    const int n = std::min(Capacity, static_cast<int>(Checkboxes.size()));
    for (int i = 0; i < n; ++i) {
        UICheckbox* box = Checkboxes[static_cast<std::size_t>(i)].get();
        if (!box) continue;
        box->IsChecked = i < Current;
        if (withoutAnimation) box->InvalidateCheckedStateWithoutAnimation();
    }
    // With Capacity and Current both 5, the loop checks box 4 and the lines below clear it again
    // in the same call. Once the state is Completed they are skipped, and the box's own Update
    // animates the check.
    if (UIHost::CallCurrentState() == Impl::GameState::Completed || Checkboxes.empty()) return;
    if (UICheckbox* last = Checkboxes.back().get()) {
        last->IsChecked = false;
        last->InvalidateCheckedStateWithoutAnimation();
    }
}

void UICheckboxProgressBar::ResetCheckboxes() {
    UICheckbox* templ = CheckboxTemplate.get();
    // Searches the children rather than the list, so boxes the list doesn't hold go too; the
    // template is spared, since Rebuild copies it.
    for (UICheckbox* box : gameObject()->GetComponentsInChildren<UICheckbox>(true))
        if (box != templ) engine::Destroy(box->gameObject());
    if (templ) templ->gameObject()->SetActive(false);
    Checkboxes.clear();
    Rebuild();
    const int n = std::min(Capacity, static_cast<int>(Checkboxes.size()));
    for (int i = 0; i < n; ++i) {
        if (UICheckbox* box = Checkboxes[static_cast<std::size_t>(i)].get()) {
            // Current is left as it was, so the bar's next update checks the boxes below it again.
            box->IsChecked = false;
            box->SetUnchecked();
        }
    }
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UICheckbox);
TIPSY_COMPONENT(Classes::UI::UICheckboxProgressBar);
