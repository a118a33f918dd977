/*
 * Runs the health readout and, separately, the level caption. Each frame Update eases the panel's
 * opacity towards 1 or 0, as ShouldBeVisible decides, and goes on to the text and the heart just
 * while the panel can be seen. The text's resting place is measured once, and the shake is added
 * to that stored place. The caption is composed through FormatWith when its object is enabled.
 */
#include "ui/indicators/UIHealthbar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "framework/config/XConfig.h"
#include "game/characters/Player.h"
#include "ui/UIHost.h"

namespace Classes::UI {

using Impl::Characters::Player;

// Two fields carry a remote key. Update reads both from the members rather than from a copy, so a
// changed value takes effect at its next run.
void UIHealthbar::Describe(engine::FieldTable<UIHealthbar>& t) {
    t.Field("CanvasGroup", &UIHealthbar::CanvasGroup);
    t.Field("CanvasGroupFadeSmoothTime", &UIHealthbar::CanvasGroupFadeSmoothTime);
    t.Field("HPText", &UIHealthbar::HPText);
    t.Field("HearthStyle", &UIHealthbar::HearthStyle).Remote("ui_gp_hp_hs");
    t.Field("HeartVideoPlayer", &UIHealthbar::HeartVideoPlayer);
    t.Field("HeartImage", &UIHealthbar::HeartImage);
    t.Field("HeartDefaultSpeed", &UIHealthbar::HeartDefaultSpeed);
    t.Field("Heart1HPSpeed", &UIHealthbar::Heart1HPSpeed);
    t.Field("Text1HPColor", &UIHealthbar::Text1HPColor);
    t.Field("Text1HPShakeAmp", &UIHealthbar::Text1HPShakeAmp);
    t.Field("Text1HPShakeSpeed", &UIHealthbar::Text1HPShakeSpeed);
    t.Field("IsEnabled", &UIHealthbar::IsEnabled).Remote("ui_gp_hp_on");
}

void UIHealthbar::Awake() {
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
}

void UIHealthbar::MeasureText() {
    if (textMeasured || !HPText) return;
    // Measured at the first showing, after the canvas is laid out; asking for the rectangle first puts the Transform where the anchors say, so the measure is its real place.
    if (engine::RectTransform* rt = HPText->rectTransform()) rt->rect();
    textDefaultLocalPosition = HPText->transform()->localPosition();
    textMeasured = true;
}

bool UIHealthbar::ShouldBeVisible() const {
    Player* player = Player::Instance();
    return player && player->MaxHealth > 0 && IsEnabled &&
           UIHost::CallCurrentState() == Impl::GameState::Gameplay;
}

void UIHealthbar::Update() {
    if (!CanvasGroup) return;
    engine::GameObject* panel = CanvasGroup->gameObject();
    // Switching the display off skips the fade: the panel goes at once, and alpha keeps its value
    // for when the display is enabled again.
    if (!IsEnabled) {
        panel->SetActive(false);
        return;
    }
    const float target = ShouldBeVisible() ? 1.0f : 0.0f;
    CanvasGroup->alpha = engine::Mathf::SmoothDamp(CanvasGroup->alpha, target, canvasGroupFadeSmoothVelocity,
                                                   CanvasGroupFadeSmoothTime, INFINITY, engine::Time::deltaTime());
    Player* player = Player::Instance();
    const int h = player ? player->CurrentHealth : 0;
    // Tested after the fade step, so a panel fading out stays active until its alpha has reached
    // zero, and one fading in is activated once a step has lifted alpha above it.
    if (engine::Mathf::Approximately(CanvasGroup->alpha, 0)) {
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    // Health is shown one higher than it is stored: CurrentHealth 2 reads "3 HP", and 0 is the
    // last hit point, "1 HP".
    const bool lastPoint = h < 1;
    if (HPText) {
        MeasureText();
        HPText->text = std::to_string(h + 1) + " HP";
        engine::Vector3 offset{0, 0, 0};
        if (lastPoint) {
            const float t = engine::Time::realtimeSinceStartup();
            // Sine and cosine of the same angle trace a circle of radius Text1HPShakeAmp. At speed
            // 10 one turn takes about 0.63 seconds; at amplitude 0 the text stands still.
            offset = {std::sin(t * Text1HPShakeSpeed) * Text1HPShakeAmp,
                      std::cos(t * Text1HPShakeSpeed) * Text1HPShakeAmp, 0};
        }
        // Added to the stored place, not to the current one, so offsets don't pile up and a zero
        // offset brings the text home.
        HPText->transform()->setLocalPosition(textDefaultLocalPosition + offset);
        HPText->color = lastPoint ? Text1HPColor : engine::Color::white();
    }
    // A style other than 0 or 1 hides both hearts.
    if (HeartImage) HeartImage->gameObject()->SetActive(HearthStyle == 0);
    if (HeartVideoPlayer) {
        HeartVideoPlayer->gameObject()->SetActive(HearthStyle == 1);
        if (HeartVideoPlayer->gameObject()->activeInHierarchy()) {
            const float wanted = lastPoint ? Heart1HPSpeed : HeartDefaultSpeed;
            // Written on a real change only. Going from 1.0 to 1.8 passes the test, but two speeds
            // within 0.1 of each other would not switch.
            if (std::abs(HeartVideoPlayer->PlaybackSpeed - wanted) > 0.1f) HeartVideoPlayer->PlaybackSpeed = wanted;
        }
    }
}

// Works in one pass, so a "{0}" inside the value is not expanded again. Near the end compare sees
// fewer than three characters and simply fails to match.
std::string FormatWith(const std::string& format, const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += value;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

void UILevelNumber::Describe(engine::FieldTable<UILevelNumber>& t) {
    t.Field("Format", &UILevelNumber::Format);
    t.Field("Offset", &UILevelNumber::Offset);
}

void UILevelNumber::OnEnable() {
    // With the default Format and Offset, level number 0 reads "Level 1".
    if (auto* text = GetComponent<engine::Text>())
        text->text = FormatWith(Format, std::to_string(UIHost::CallCurrentLevelNumber() + Offset));
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIHealthbar);
TIPSY_COMPONENT(Classes::UI::UILevelNumber);
