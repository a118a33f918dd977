// The health panel of the gameplay overlay: a hit-point text ("3 HP") beside a heart, picture or looping
// video, fading in while the game is in play. On the last hit point the heart beats faster and the text
// circles and turns red. Also the level caption.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "framework/flow/SingletonBehaviour.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

namespace Classes::UI {

class UIHealthbar : public Core::SingletonBehaviour<UIHealthbar> {
public:
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    float CanvasGroupFadeSmoothTime = 0.2f;  // seconds
    engine::Ref<engine::Text> HPText;
    int HearthStyle = 1;  // 0 the heart picture, 1 the heart video
    engine::Ref<engine::VideoPlayer> HeartVideoPlayer;
    engine::Ref<engine::Image> HeartImage;
    float HeartDefaultSpeed = 1.0f;
    float Heart1HPSpeed = 1.8f;
    engine::Color Text1HPColor = engine::Color::red();
    float Text1HPShakeAmp = 0;    // canvas units
    float Text1HPShakeSpeed = 0;  // radians per second
    bool IsEnabled = true;

    static void Describe(engine::FieldTable<UIHealthbar>& t);
    void Awake() override;
    void Update() override;

    // The player has health to show, the display is on and the game is in play.
    bool ShouldBeVisible() const;

private:
    void MeasureText();

    float canvasGroupFadeSmoothVelocity = 0;
    engine::Vector3 textDefaultLocalPosition;
    bool textMeasured = false;
};

class UILevelNumber : public engine::Behaviour {
public:
    std::string Format = "Level {0}";
    int Offset = 1;

    static void Describe(engine::FieldTable<UILevelNumber>& t);
    // The caption is written when the object becomes active and stays until the next time.
    void OnEnable() override;
};

// Replaces every "{0}" of a composite format with the value.
std::string FormatWith(const std::string& format, const std::string& value);

}  // namespace Classes::UI
