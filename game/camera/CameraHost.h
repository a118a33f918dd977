// Where the camera reaches the full-screen colour overlay that blinks and fades the view (the screens'
// blinker). The blinker fills in the hooks when it wakes, capturing a Ref, never a bare this; the camera
// controller says what stands in for a hook nobody filled in. One per scene; the camera never creates it.
#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/FieldTable.h"
#include "engine/tween/Ease.h"
#include "framework/flow/SingletonBehaviour.h"

namespace Classes::Impl::Cameras {

// A flash of the whole view in one colour: up to MaxAlpha, held, and back to clear.
class BlinkInfo {
public:
    engine::Color Color = engine::Color::white();  // its alpha is replaced during the blink
    float InTime = 0.1f;                           // seconds
    engine::Ease InEase = engine::Ease::Linear;
    float OutTime = 0.1f;  // seconds
    engine::Ease OutEase = engine::Ease::Linear;
    float MaxAlpha = 1;
    float FadedTime = 0;  // seconds at MaxAlpha before the fade out

    static void Describe(engine::FieldTable<BlinkInfo>& t);
};

class CameraHost : public Core::SingletonBehaviour<CameraHost> {
public:
    using Callback = std::function<void()>;

    // inCompleted when the overlay is at its peak, outCompleted when it is clear again.
    std::function<void(const BlinkInfo& info, Callback inCompleted, Callback outCompleted)> StartBlink;
    // The overlay in colour from clear to opaque (FadeIn) or back (FadeOut) over time seconds.
    std::function<void(float time, engine::Ease ease, engine::Color colour, Callback onCompleted)> FadeIn;
    std::function<void(float time, engine::Ease ease, engine::Color colour, Callback onCompleted)> FadeOut;

    // The scene's host, or null (never creates one).
    static CameraHost* Find();
};

}  // namespace Classes::Impl::Cameras
