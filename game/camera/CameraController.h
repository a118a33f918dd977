// The game camera: every frame it moves towards a point at a fixed offset from the walker, turns towards a
// point just ahead of him or, after his death, of his falling body (or to a fixed rotation in some states) and eases its field of view, each with its
// own smoothing. It also plays the camera's side of the game's events: the stumble (a colour-invert flash
// and a shake), the death (stumble, blink, grey picture), the completion blink, and the transitions that
// cover and reveal the view (a ragged circular wipe or a black fade); and it switches the post-processing
// effects for the testers. One per scene, on the camera's object.
#pragma once

#include <functional>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/flow/SingletonBehaviour.h"
#include "framework/utils/TweenData.h"
#include "game/camera/CameraFollowParams.h"
#include "game/camera/CameraHost.h"

namespace engine {
class Camera;
class TweenAnimation;
class CircleWipeEffect;
class GameObject;
}  // namespace engine

namespace Classes::Impl::Drunk {
class ColorInvertEffect;
class GrayscaleEffect;
}  // namespace Classes::Impl::Drunk

namespace Classes::Impl::Cameras {

class CameraController : public Core::SingletonBehaviour<CameraController> {
public:
    using Callback = std::function<void()>;

    // The colour-invert flash of a stumble.
    class DeathColorInvertFXSettings {
    public:
        bool IsEnabled = false;
        float Delay = 0;  // seconds from the stumble to the flash
        Core::Utils::TweenData In;
        Core::Utils::TweenData Out;
        float IdleDuration = 0;  // seconds at the peak
        float InvertValue = 0.8f;

        static void Describe(engine::FieldTable<DeathColorInvertFXSettings>& t);
    };

    engine::Ref<engine::Camera> Camera;  // the camera on this object when none is given
    float CustomDefaultFov = -1;         // degrees; when positive, the default field of view
    // Followed when the scene has no player (a viewer's walker); the player's object otherwise.
    engine::Ref<engine::GameObject> FollowTarget;
    CameraFollowGenericParams DefaultFollowParams{{0, 21, -20}, {21, 0, 0}, nullptr, -1, false};
    CameraFollowGenericParams CustomizationFollowParams;
    float FollowSmoothPosition = 0.1f;  // seconds
    float FollowSmoothRotation = 0.1f;  // degrees per second: the camera's greatest turning speed
    float FollowSmoothFOV = 0.1f;       // seconds
    bool FollowShouldLookAtTarget = true;
    float FollowLookAtForwardDistance = 0.1f;  // world units ahead of the walker
    engine::Ref<Drunk::ColorInvertEffect> DeathColorInvertEffect;
    engine::Ref<Drunk::GrayscaleEffect> DeathGrayscaleEffect;
    BlinkInfo DeathGrayscaleBlinkInfo;
    float DeathGrayscaleBlinkDelay = 0;  // seconds
    float DeathGrayscaleFade = 1;        // strength of the grey picture
    bool DeathGrayscaleEnabled = true;
    DeathColorInvertFXSettings DeathColorInvertEffectSettings;
    float DeathShakeDelay = 0;   // seconds from the stumble to the shake
    float CompletedDelay = 0.2f;  // seconds from completion to its blink
    BlinkInfo CompletedBlink;
    float ScreenTransitionMin = 0;  // wipe cutoff that leaves the view open
    float ScreenTransitionMax = 1;  // and that covers it
    float ScreenTransitionInTime = 0.5f;
    engine::Ease ScreenTransitionInEase = engine::Ease::Linear;
    float ScreenTransitionOutTime = 0.5f;
    engine::Ease ScreenTransitionOutEase = engine::Ease::Linear;
    float ScreenTransitionZoomOffset = 0;  // degrees added to the field of view as a reveal begins
    float ScreenTransitionZoomTime = 0.5f;
    engine::Ease ScreenTransitionZoomEase = engine::Ease::Linear;
    bool UseFadeScreenTranslation = false;  // the black fade instead of the wipe

    static void Describe(engine::FieldTable<CameraController>& t);

    // ---- following ----
    void UpdateFollow(bool noSmooth);
    float DefaultFOV() const { return defaultFOV; }
    float DefaultYPosition() const { return defaultYPosition; }
    // The provider the next follow step reads.
    const ICameraFollowParamsProvider& CurrentFollowParams() const;

    // ---- effects ----
    void StartStumble(Callback inCompleted);
    void StartDeathFX(Callback uiShowCallback);
    void ResetDeathFX();
    void PlayCompletedFX(Callback blinkInCompleted);
    void StartScreenTranslationIn(Callback onCompleted);
    void StartScreenTranslationOut(Callback onCompleted, bool withZoom);
    // Tweens the wipe's cutoff from where it stands to `to`; `from` is not read.
    engine::Tween TweenScreenTransitionCutoff(float from, float to, float t, engine::Ease ease);
    bool IsInScreenTransition() const { return isInScreenTransition; }
    float CurrentScreenTransitionZoomOffset() const { return currentScreenTransitionZoomOffset; }
    // DeathColorInvertEffectSettings.Delay + In.Time: when the flash peaks after a stumble.
    float DeathColorInvertInEndTime() const;

    // ---- post-processing, for the testers; a missing component reads false and ignores writes ----
    bool ColorEnhancementEnabled() const;
    void SetColorEnhancementEnabled(bool value);
    bool AntiAliasingEnabled() const;
    void SetAntiAliasingEnabled(bool value);
    bool PostEffectsLayerEnabled() const;
    void SetPostEffectsLayerEnabled(bool value);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void FillHosts();
    engine::GameObject* FindFollowTarget();
    void StartColorInvertFlash(Callback inCompleted);
    void RestartShake();
    void StartZoom();
    void Blink(const BlinkInfo& info, Callback inCompleted);
    void Fade(bool in, float time, engine::Ease ease, Callback onCompleted);
    void ReportMissing(const char* what, bool& reported);

    float defaultFOV = 60;
    engine::Vector3 followPositionVelocity;
    engine::Vector3 walkingHeading = engine::Vector3::forward();  // the followed object's, last seen alive
    float followFOVVelocity = 0;
    float defaultYPosition = 0;
    engine::Ref<engine::CircleWipeEffect> screenTransition;
    bool isInScreenTransition = false;
    float currentScreenTransitionZoomOffset = 0;
    const ICameraFollowParamsProvider* followParams = &DefaultFollowParams;
    float stepTime = 0;  // seconds of the step the follow runs in
    engine::Tween invertTween, cutoffTween, zoomTween;
    // The shake last restarted, its own strength as content gave it, and the comfort scale it was made with.
    engine::Ref<engine::TweenAnimation> scaledShake;
    engine::Vector3 shakeStrength;
    float shakeScale = 1;
    bool reportedBlinker = false, reportedFader = false, reportedInvert = false, reportedWipe = false;
};

}  // namespace Classes::Impl::Cameras
