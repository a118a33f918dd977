/*
 * Drives a dressing screen whose rows change the player's customization and show its current
 * values. A click on a row steps the customization, then asks the parent screen to relabel its
 * rows; randomizing follows the same order. The rows keep no copy of the selection: labels are
 * read back from the customization each time. Screen and rows look it up on every use through
 * PlayersCustomization.
 */
#include "ui/customization/UICustomization.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/characters/Player.h"
#include "ui/UIHost.h"
#include "ui/UIScreens.h"

namespace Classes::UI {

using Impl::Characters::PlayerCustomization;
using Impl::Characters::PlayerGender;
using Impl::Characters::PlayerSkinColor;

namespace {

// Searches the enum's name table; a value without an entry reads "undefined".
template <class E>
std::string NameOf(E value) {
    for (auto& [v, label] : engine::EnumNames<E>::Values)
        if (v == value) return std::string(label);
    return "undefined";
}

}  // namespace

// May return null when the scene holds none either, so callers check the result.
PlayerCustomization* PlayersCustomization() {
    Impl::Characters::Player* player = Impl::Characters::Player::Instance();
    if (player && player->Customization()) return player->Customization();
    return engine::FindObjectOfType<PlayerCustomization>();
}

void UICustomization::Describe(engine::FieldTable<UICustomization>& t) {
    t.Include<UIAnimatedScreen>();
    t.Action("OnRandomizeClick", &UICustomization::OnRandomizeClick);
    t.Action("OnSliderValueChanged", &UICustomization::OnSliderValueChanged);
    t.Action("OnExitClick", &UICustomization::OnExitClick);
}

void UICustomization::OnExitClick() {
    UIHost::Call(&UIHost::OnCustomizationExitClick);
}

void UICustomization::Show() {
    UIHost::Call(&UIHost::CustomizeClick);
    // Labels are refreshed before the screen animates in, since the customization may have changed
    // while it was closed.
    InvalidateAll();
    ShowAnimated({});
}

void UICustomization::InvalidateAll() {
    // Inactive rows are included, so that one switched on later already has the label of the last
    // refresh.
    for (UICustomizationSlider* row : gameObject()->GetComponentsInChildren<UICustomizationSlider>(true))
        row->Invalidate();
}

void UICustomization::OnRandomizeClick() {
    MediumHaptic();
    if (PlayerCustomization* c = PlayersCustomization()) c->RandomizeCustomization(false);
    InvalidateAll();
}

void UICustomization::OnSliderValueChanged() {
    InvalidateAll();
}

std::string ClothElementTypeToString(UICustomizationSlider::ClothesPartType type) {
    using P = UICustomizationSlider::ClothesPartType;
    if (type == P::TShirt) return "Shirt";
    if (type == P::Accessory) return "Glass";
    return NameOf(type);
}

void UICustomizationSlider::Describe(engine::FieldTable<UICustomizationSlider>& t) {
    t.Field("Target", &UICustomizationSlider::Target);
    t.Field("Text", &UICustomizationSlider::Text);
    t.Field("ClothElement", &UICustomizationSlider::ClothElement);
    t.Action("OnNextClick", &UICustomizationSlider::OnNextClick);
    t.Action("OnPrevClick", &UICustomizationSlider::OnPrevClick);
}

PlayerCustomization* UICustomizationSlider::Customization() const {
    return PlayersCustomization();
}

UICustomization* UICustomizationSlider::ParentScreen() const {
    return gameObject()->GetComponentInParent<UICustomization>(true);
}

void UICustomizationSlider::OnNextClick() {
    Step(true);
}

void UICustomizationSlider::OnPrevClick() {
    Step(false);
}

// Gender and skin colour flip between two choices, so next and previous do the same there; the
// head and the clothing slots step by direction. Without a customization the click still gives its
// haptic and relabels the rows.
void UICustomizationSlider::Step(bool next) {
    MediumHaptic();
    PlayerCustomization* c = Customization();
    if (c) {
        switch (Target) {
            case CustomizationTarget::Gender:
                c->SetCurrentGender(c->GetCurrentGender() == PlayerGender::Female ? PlayerGender::Male
                                                                                 : PlayerGender::Female);
                break;
            case CustomizationTarget::SkinColor:
                c->SetCurrentSkinColor(c->GetCurrentSkinColor() == PlayerSkinColor::Black ? PlayerSkinColor::White
                                                                                          : PlayerSkinColor::Black);
                break;
            case CustomizationTarget::Head:
                if (next)
                    c->SetNextHeadIndex();
                else
                    c->SetPrevHeadIndex();
                break;
            case CustomizationTarget::ClothElement:
                if (next)
                    c->SetNextGenderElementIndex(ClothElement);
                else
                    c->SetPrevGenderElementIndex(ClothElement);
                break;
        }
    }
    // All rows are relabelled, not just this one, so a step that also alters another row's value
    // shows there too.
    if (UICustomization* screen = ParentScreen()) screen->InvalidateAll();
}

std::string UICustomizationSlider::Label() const {
    PlayerCustomization* c = Customization();
    if (!c) return "undefined";
    switch (Target) {
        case CustomizationTarget::Gender:
            return NameOf(c->CurrentCustomizationData.SelectedGender);
        case CustomizationTarget::SkinColor:
            return NameOf(c->CurrentCustomizationData.SelectedSkinColor);
        // Indices count from 0 and labels from 1: index 0 reads "Head 1".
        case CustomizationTarget::Head: return "Head " + std::to_string(c->GetCurrentHeadIndex(true) + 1);
        case CustomizationTarget::ClothElement: {
            // An index of -1 stands for an empty slot: the T-shirt row then reads "No Shirt",
            // while index 2 reads "Shirt 3".
            const int index = c->GetCurrentGenderElementIndex(ClothElement, true);
            const std::string name = ClothElementTypeToString(ClothElement);
            return index == -1 ? "No " + name : name + " " + std::to_string(index + 1);
        }
    }
    return "undefined";
}

void UICustomizationSlider::Invalidate() {
    if (Text) Text->text = Label();
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UICustomization);
TIPSY_COMPONENT(Classes::UI::UICustomizationSlider);
