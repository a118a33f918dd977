// The alternative level progress bar: one checkbox per chunk, checked for the chunks passed and coloured
// white, green or red (a chunk where the player died). The finish chunk's box checks only on completion.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "framework/utils/TweenData.h"

namespace engine {
class Image;
}

namespace Classes::UI {

class UICheckbox : public engine::Behaviour {
public:
    enum class CheckboxColorStyle : std::int32_t { White = 0, Green = 1, Red = 2 };

    engine::Color WhiteColor = engine::Color::white();
    engine::Color GreenColor = engine::Color::green();
    engine::Color RedColor = engine::Color::red();
    CheckboxColorStyle ColorStyle = CheckboxColorStyle::White;
    bool IsChecked = false;
    engine::Ref<engine::Image> Mark;
    engine::Ref<engine::Image> MarkMark;
    engine::Ref<engine::Image> Outline;
    float UncheckMarkFadeTime = 0.2f;  // seconds
    Core::Utils::TweenData CheckInTween;
    Core::Utils::TweenData CheckOutData;

    static void Describe(engine::FieldTable<UICheckbox>& t);
    void Awake() override;
    void Update() override;

    void SetChecked();
    void SetUnchecked();
    void InvalidateCheckedStateWithoutAnimation();
    // The outline shrinks, the mark shows, the outline grows back.
    void PlayCheckAnimation();
    void PlayUncheckAnimation();
    engine::Color StyleColor() const;

private:
    bool prevIsChecked = false;
    float outlineDefaultScale = 1;
};

class UICheckboxProgressBar : public engine::Behaviour {
public:
    using CheckboxColorStyle = UICheckbox::CheckboxColorStyle;

    int Capacity = 0;
    int Current = 0;  // boxes with an index below it are checked
    engine::Ref<UICheckbox> CheckboxTemplate;
    std::vector<engine::Ref<UICheckbox>> Checkboxes;

    static void Describe(engine::FieldTable<UICheckboxProgressBar>& t);
    void Awake() override;
    void Start() override;
    void Update() override;

    void SetCheckboxesColorStyles(const std::vector<CheckboxColorStyle>& cs);
    void ResetCheckboxes();
    void Rebuild();
    void Rebuild(int newCapacity, int newCurrent);

private:
    void UpdateCheckboxesCheckedState(bool withoutAnimation);
    int prevCapacity = 0;
};

}  // namespace Classes::UI

TIPSY_ENUM_NAMES(Classes::UI::UICheckbox::CheckboxColorStyle,
                 {Classes::UI::UICheckbox::CheckboxColorStyle::White, "White"},
                 {Classes::UI::UICheckbox::CheckboxColorStyle::Green, "Green"},
                 {Classes::UI::UICheckbox::CheckboxColorStyle::Red, "Red"});
