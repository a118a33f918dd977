// The dressing screen: a column of selector rows (gender, skin, head, the clothing slots) with previous and
// next buttons, and a randomize button. Every change goes straight to the player's customization, which
// dresses him and stores the record; the rows' labels follow.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/characters/PlayerCustomization.h"
#include "ui/UIScreen.h"

namespace engine {
class Text;
}

namespace Classes::UI {

class UICustomization : public UIAnimatedScreen {
public:
    using UIAnimatedScreen::Hide;
    using UIAnimatedScreen::Show;

    static void Describe(engine::FieldTable<UICustomization>& t);

    void Show() override;
    void InvalidateAll();
    void OnRandomizeClick();
    void OnSliderValueChanged();
    // The done button: the game controller closes the screen.
    void OnExitClick();
};

class UICustomizationSlider : public engine::Behaviour {
public:
    enum class CustomizationTarget : std::int32_t { SkinColor = 0, Head = 1, Gender = 2, ClothElement = 3 };
    using ClothesPartType = Impl::Characters::PlayerCustomization::ClothesPartType;

    CustomizationTarget Target = CustomizationTarget::Gender;
    engine::Ref<engine::Text> Text;
    ClothesPartType ClothElement = ClothesPartType::Hat;

    static void Describe(engine::FieldTable<UICustomizationSlider>& t);

    Impl::Characters::PlayerCustomization* Customization() const;
    Classes::UI::UICustomization* ParentScreen() const;
    bool IsClothCustomizationSlider() const { return Target == CustomizationTarget::ClothElement; }

    void OnNextClick();
    void OnPrevClick();
    void Invalidate();
    // What the label reads now.
    std::string Label() const;

private:
    void Step(bool next);
};

// The player's customization; without a player (a dressing stand), the scene's customization.
Impl::Characters::PlayerCustomization* PlayersCustomization();

// "Shirt" for the T-shirt, "Glass" for the accessory, else the slot's own name.
std::string ClothElementTypeToString(UICustomizationSlider::ClothesPartType type);

}  // namespace Classes::UI

TIPSY_ENUM_NAMES(Classes::UI::UICustomizationSlider::CustomizationTarget,
                 {Classes::UI::UICustomizationSlider::CustomizationTarget::SkinColor, "SkinColor"},
                 {Classes::UI::UICustomizationSlider::CustomizationTarget::Head, "Head"},
                 {Classes::UI::UICustomizationSlider::CustomizationTarget::Gender, "Gender"},
                 {Classes::UI::UICustomizationSlider::CustomizationTarget::ClothElement, "ClothElement"});
