// A full-screen colour overlay that fades in and out: the flashes and screen transitions of the camera and
// the screens. A blink (in, hold, out) is one sequence that a later blink or fade cancels before it finishes,
// callbacks and all; a plain fade is not kept and runs to its end whatever starts after it.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "framework/flow/SingletonBehaviour.h"
#include "game/camera/CameraHost.h"
#include "ui/UIScreen.h"

namespace engine {
class Image;
}

namespace Classes::UI {

class UIBlinker : public Core::SingletonBehaviour<UIBlinker> {
public:
    // The camera's flashes and the failed screen's restart share one record: the camera cannot reach the
    // screens, so the record lives with the camera's host and the blinker answers that host's hooks.
    using BlinkInfo = Impl::Cameras::BlinkInfo;

    static void Describe(engine::FieldTable<UIBlinker>& t);
    // Takes the image on its object and answers the camera host's blink and fade hooks (again before the
    // first frame, for a host that woke after the blinker).
    void Awake() override;
    void Start() override { FillCameraHost(); }

    const engine::Sequence& CurrentBlinkSequence() const { return currentBlinkSequence; }
    bool IsCurrentlyBlinking() const { return static_cast<bool>(currentBlinkSequence); }
    engine::Image* image() const { return overlay.get(); }

    void Fade(float time, float from, float to, engine::Ease ease, engine::Color colour, Callback onComplete);
    void FadeIn(float time, engine::Ease ease, engine::Color colour, Callback onCompleted);
    void FadeOut(float time, engine::Ease ease, engine::Color colour, Callback onCompleted);
    // inCompleted runs at the peak, outCompleted when the overlay has gone again.
    void StartBlink(const BlinkInfo& info, Callback inCompleted, Callback outCompleted);

private:
    void FillCameraHost();
    engine::Tween AlphaTo(float alpha, float time, engine::Ease ease);

    engine::Ref<engine::Image> overlay;
    engine::Sequence currentBlinkSequence;
};

}  // namespace Classes::UI
