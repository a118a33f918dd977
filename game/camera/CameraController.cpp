// The follow half of the camera controller: the parameters, the step that moves, turns and zooms the camera
// after the walker, and the hooks through which the level and the player reach it. The effects live in
// CameraControllerEffects.cpp.
#include "game/camera/CameraController.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CircleWipeEffect.h"
#include "framework/config/XConfig.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerHost.h"
#include "game/drunk/ColorFilters.h"
#include "game/levels/LevelHost.h"

namespace Classes::Impl::Cameras {

using engine::Quaternion;
using engine::Vector3;
using Characters::Player;
using Characters::PlayerHost;

void CameraController::DeathColorInvertFXSettings::Describe(engine::FieldTable<DeathColorInvertFXSettings>& t) {
    t.Field("IsEnabled", &DeathColorInvertFXSettings::IsEnabled);
    t.Field("Delay", &DeathColorInvertFXSettings::Delay);
    t.Field("In", &DeathColorInvertFXSettings::In);
    t.Field("Out", &DeathColorInvertFXSettings::Out);
    t.Field("IdleDuration", &DeathColorInvertFXSettings::IdleDuration);
    t.Field("InvertValue", &DeathColorInvertFXSettings::InvertValue);
}

void CameraController::Describe(engine::FieldTable<CameraController>& t) {
    t.Field("Camera", &CameraController::Camera);
    t.Field("CustomDefaultFov", &CameraController::CustomDefaultFov).Remote("cam_fov");
    t.Field("FollowTarget", &CameraController::FollowTarget);
    t.Field("DefaultFollowParams", &CameraController::DefaultFollowParams);
    t.Field("CustomizationFollowParams", &CameraController::CustomizationFollowParams);
    t.Field("FollowSmoothPosition", &CameraController::FollowSmoothPosition).Remote("cam_sm_pos");
    t.Field("FollowSmoothRotation", &CameraController::FollowSmoothRotation).Remote("cam_sm_rot");
    t.Field("FollowSmoothFOV", &CameraController::FollowSmoothFOV).Remote("cam_sm_fov");
    t.Field("FollowShouldLookAtTarget", &CameraController::FollowShouldLookAtTarget).Console();
    t.Field("FollowLookAtForwardDistance", &CameraController::FollowLookAtForwardDistance).Remote("cam_frwdst");
    t.Field("DeathColorInvertEffect", &CameraController::DeathColorInvertEffect);
    t.Field("DeathGrayscaleEffect", &CameraController::DeathGrayscaleEffect);
    t.Field("DeathGrayscaleBlinkInfo", &CameraController::DeathGrayscaleBlinkInfo);
    t.Field("DeathGrayscaleBlinkDelay", &CameraController::DeathGrayscaleBlinkDelay);
    t.Field("DeathGrayscaleFade", &CameraController::DeathGrayscaleFade);
    t.Field("DeathGrayscaleEnabled", &CameraController::DeathGrayscaleEnabled).Console();
    t.Field("DeathColorInvertEffectSettings", &CameraController::DeathColorInvertEffectSettings);
    t.Field("DeathShakeDelay", &CameraController::DeathShakeDelay);
    t.Field("CompletedDelay", &CameraController::CompletedDelay);
    t.Field("CompletedBlink", &CameraController::CompletedBlink);
    t.Field("ScreenTransitionMin", &CameraController::ScreenTransitionMin);
    t.Field("ScreenTransitionMax", &CameraController::ScreenTransitionMax);
    t.Field("ScreenTransitionInTime", &CameraController::ScreenTransitionInTime);
    t.Field("ScreenTransitionInEase", &CameraController::ScreenTransitionInEase);
    t.Field("ScreenTransitionOutTime", &CameraController::ScreenTransitionOutTime);
    t.Field("ScreenTransitionOutEase", &CameraController::ScreenTransitionOutEase);
    t.Field("ScreenTransitionZoomOffset", &CameraController::ScreenTransitionZoomOffset);
    t.Field("ScreenTransitionZoomTime", &CameraController::ScreenTransitionZoomTime);
    t.Field("ScreenTransitionZoomEase", &CameraController::ScreenTransitionZoomEase);
    t.Field("UseFadeScreenTranslation", &CameraController::UseFadeScreenTranslation).Remote("cam_usefade");
}

// ---- lifecycle ----

void CameraController::Awake() {
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
    if (!Camera) Camera = GetComponent<engine::Camera>();
    // Keeps the field of view the camera starts with as the fallback for providers that set none.
    // With no camera the field's own value stays, and a positive CustomDefaultFov replaces either
    // in Update.
    defaultFOV = Camera ? Camera->FieldOfView : defaultFOV;
    // The height the camera was placed at, taken before a follow step moves it; providers that use
    // the camera's own y hold it there.
    defaultYPosition = transform()->position().y;
    screenTransition = GetComponent<engine::CircleWipeEffect>();
    if (screenTransition) screenTransition->setEnabled(false);
    // Last, because the level can ask for a step as soon as the hook is set, and a step reads the
    // two defaults above.
    FillHosts();
}

// The level and the player reach the camera through their hosts; the hooks capture a Ref, so a destroyed
// camera stops answering.
void CameraController::FillHosts() {
    engine::Ref<CameraController> self(this);
    Levels::LevelHost* level = Levels::LevelHost::Instance();
    level->UpdateFollow = [self](bool noSmooth) {
        if (!self) return;
        // A step asked for by the level comes outside Update and FixedUpdate, so it sets the step
        // time itself; otherwise it would use the one left by the last loop.
        self->stepTime = engine::Time::deltaTime();
        self->UpdateFollow(noSmooth);
    };
    // Once the camera is gone the hooks answer with a null transform, an end time of 0 and the
    // origin, so users of this one have to expect null.
    level->CameraTransform = [self]() -> engine::Transform* { return self ? self->transform() : nullptr; };
    level->DeathColorInvertInEndTime = [self] { return self ? self->DeathColorInvertInEndTime() : 0.0f; };
    PlayerHost* player = PlayerHost::Instance();
    player->CameraPosition = [self] { return self ? self->transform()->position() : Vector3::zero(); };
    player->StartStumble = [self] {
        if (self) self->StartStumble(nullptr);
    };
}

void CameraController::OnDestroy() {
    invertTween.Kill();
    cutoffTween.Kill();
    zoomTween.Kill();
}

namespace {

// The mode of the animation that moves the followed object: the camera moves in the same loop.
engine::AnimatorUpdateMode FollowedUpdateMode(engine::GameObject* followed) {
    const engine::Animator* animator = nullptr;
    // With a player in the scene only his animator counts: if he has none the mode is Normal, and
    // the followed object isn't asked.
    if (Player* player = Player::Instance()) animator = player->AnimationStateMachine();
    else if (followed) animator = followed->GetComponent<engine::Animator>();
    return animator ? animator->UpdateMode : engine::AnimatorUpdateMode::Normal;
}

}  // namespace

void CameraController::Update() {
    // Comes before the mode check so that it also applies when the steps run in FixedUpdate, and
    // is read each frame to pick up a later change.
    if (CustomDefaultFov > 0) defaultFOV = CustomDefaultFov;
    if (FollowedUpdateMode(FindFollowTarget()) != engine::AnimatorUpdateMode::Normal) return;
    stepTime = engine::Time::deltaTime();
    UpdateFollow(false);
}

void CameraController::FixedUpdate() {
    // The counterpart of the test in Update, so at most one of the two loops moves the camera.
    // Following a body moved at the physics rate from the frame loop would make it judder.
    if (FollowedUpdateMode(FindFollowTarget()) != engine::AnimatorUpdateMode::AnimatePhysics) return;
    stepTime = engine::Time::fixedDeltaTime();
    UpdateFollow(false);
}

// ---- following ----

// The player's object when the scene has one; else whatever the scene set (a viewer's walker).
engine::GameObject* CameraController::FindFollowTarget() {
    if (Player* player = Player::Instance()) FollowTarget = player->gameObject();
    return FollowTarget.get();
}

const ICameraFollowParamsProvider& CameraController::CurrentFollowParams() const {
    // Set by UpdateFollow, so it tells the choice of the last step that had an active target and
    // lags behind a state change until the next one.
    return *followParams;
}

void CameraController::UpdateFollow(bool noSmooth) {
    Player* player = Player::Instance();
    engine::GameObject* target = FindFollowTarget();
    if (player) {
        // Done at each step, before the death branch can point the default at the ragdoll, so a
        // revived player is followed again without a separate reset.
        DefaultFollowParams.CustomFollowOrigin = player->transform();
        CustomizationFollowParams.CustomFollowOrigin = player->transform();
    }
    if (!target || !target->activeInHierarchy()) return;
    const bool dead = player && player->IsDead();
    // While the player is dead the camera keeps looking at what it follows: the falling body.
    const engine::Transform* lookTarget = target->transform();
    if (dead) {
        // The falling body leads the camera across; the height stays with the player's own object.
        Characters::CharacterRagdoll* ragdoll = player->Ragdoll();
        if (ragdoll && ragdoll->ImpulseTarget) {
            // Moves the origin of the default parameters only: a target with its own
            // CameraFollowParams keeps that provider's origin, though the camera still looks at
            // the body.
            DefaultFollowParams.CustomFollowOrigin = ragdoll->ImpulseTarget->transform();
            lookTarget = ragdoll->ImpulseTarget->transform();
        }
    } else {
        // No longer updated once the player is dead, which leaves the last heading of the walk for
        // the look-ahead below.
        walkingHeading = target->transform()->forward();
    }
    const GameState state = PlayerHost::CallCurrentState();
    const ICameraFollowParamsProvider* provider = target->GetComponent<CameraFollowParams>();
    if (!provider) provider = &DefaultFollowParams;
    // Comes last so that Customization wins over the target's own component, which in turn wins
    // over the default.
    if (state == GameState::Customization) provider = &CustomizationFollowParams;
    followParams = provider;

    engine::Transform* origin = provider->GetCameraCustomFollowOrigin();
    if (!origin) origin = target->transform();
    // Zero counts as a custom value and only a negative one falls back: with an own value of 0.3,
    // -1 gives 0.3 and 0 gives 0.
    const auto pick = [](float custom, float own) { return custom >= 0 ? custom : own; };
    float smoothPosition = pick(provider->GetCustomSmoothPosition(), FollowSmoothPosition);
    float rotationSpeed = pick(provider->GetCustomSmoothRotation(), FollowSmoothRotation);
    float smoothFOV = pick(provider->GetCustomSmoothFOV(), FollowSmoothFOV);
    if (noSmooth) {
        // These two are smoothing times and shrink to zero; the rotation value is a speed in
        // degrees per second, so it grows instead.
        smoothPosition = smoothFOV = 0;
        rotationSpeed = 999;
    }

    const Vector3 from = origin->position();
    // Takes x and z from the origin and y from the target, then adds the offset along the world
    // axes, whichever way the target faces: origin (3, 0.4, 10), target height 0 and offset (0, 5,
    // -6) give (3, 5, 4).
    Vector3 targetPosition =
        Vector3(from.x, target->transform()->position().y, from.z) + provider->GetCameraFollowPositionOffset();
    // Replaces the sum, so the offset's y has no effect in this case.
    if (provider->GetUseCameraY()) targetPosition.y = defaultYPosition;
    const float fov = provider->GetCameraFollowFOV();
    // The zoom offset is part of the goal and so gets smoothed too: a default of 60 and an offset
    // of 10 aim at 70.
    const float targetFOV = (fov > 0 ? fov : defaultFOV) + currentScreenTransitionZoomOffset;

    engine::Transform* self = transform();
    // A step without smoothing lands exactly, whatever the step's time (the level places the camera
    // before the first frame has any).
    if (noSmooth) {
        self->setPosition(targetPosition);
        // SmoothDamp keeps its speed in this field between steps; left over, it would push the
        // camera off the new place on the next smoothed step.
        followPositionVelocity = Vector3::zero();
    } else {
        self->setPosition(engine::Mathf::SmoothDamp(self->position(), targetPosition, followPositionVelocity,
                                                     smoothPosition, engine::Mathf::Infinity, stepTime));
    }

    Quaternion goal = Quaternion::Euler(provider->GetCameraFollowRotation());
    const bool fixedRotation =
        !FollowShouldLookAtTarget || state == GameState::Customization || state == GameState::Completed;
    if (!fixedRotation) {
        // The look-ahead runs along the way the player was walking: a tumbling body faces anywhere.
        const Vector3 lookAt = lookTarget->position() + walkingHeading * FollowLookAtForwardDistance;
        // Measured from the position just set, so the camera has to be moved before it is turned.
        const Vector3 direction = lookAt - self->position();
        // A direction no longer than 0.0001 units gives no usable rotation, so the provider's
        // fixed one stays the goal.
        if (direction.sqrMagnitude() > 1e-8f) goal = Quaternion::LookRotation(direction);
    }
    // The product caps the turn of this step: 90 degrees per second over 0.02 seconds allows 1.8
    // degrees, and a nearer goal is reached exactly.
    self->setRotation(Quaternion::RotateTowards(self->rotation(), goal, rotationSpeed * stepTime));

    // The transform has been moved and turned by now, so an object without a camera still follows.
    if (!Camera) return;
    if (noSmooth) {
        Camera->FieldOfView = targetFOV;
        followFOVVelocity = 0;
    } else {
        Camera->FieldOfView = engine::Mathf::SmoothDamp(Camera->FieldOfView, targetFOV, followFOVVelocity,
                                                        smoothFOV, engine::Mathf::Infinity, stepTime);
    }
}

}  // namespace Classes::Impl::Cameras

TIPSY_COMPONENT(Classes::Impl::Cameras::CameraController);
