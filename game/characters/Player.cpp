// The control half of the player: steering, walking and standing, the chunk under his feet, placement,
// the turns towards the camera and the finish mark. The harm half lives in PlayerHarm.cpp.
#include "game/characters/Player.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Outline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenTransform.h"
#include "framework/config/XConfig.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/PlayerHost.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/Level.h"
#include "game/levels/LevelHost.h"

namespace Classes::Impl::Characters {

using engine::Vector3;
using Levels::Chunk;
using Levels::ChunkConnection;

void Player::Describe(engine::FieldTable<Player>& t) {
    t.Include<Character>();
    t.Field("LeftFootCollider", &Player::LeftFootCollider);
    t.Field("RightFootCollider", &Player::RightFootCollider);
    t.Field("MaxHealth", &Player::MaxHealth).Remote("p_maxhealth");
    t.Field("CurrentHealth", &Player::CurrentHealth).Console();
    t.Field("WaterCheckYDistance", &Player::WaterCheckYDistance);
    t.Field("FallIntoWaterRagdollImpulse", &Player::FallIntoWaterRagdollImpulse);
    t.Field("SplashSound", &Player::SplashSound);
    t.Field("BumpSound", &Player::BumpSound);
    t.Field("IgnoreWater", &Player::IgnoreWater).Console();
    t.Field("RespawnOnFallIntoWaterDelay", &Player::RespawnOnFallIntoWaterDelay).Console();
    t.Field("ObstacleCollisionRagdollImpulse", &Player::ObstacleCollisionRagdollImpulse);
    t.Field("ObstacleCollisionDefaultObstacleImpulse", &Player::ObstacleCollisionDefaultObstacleImpulse);
    t.Field("UseHighQualityCollisionDetection", &Player::UseHighQualityCollisionDetection)
        .Remote("p_phys_hq");
    t.Field("ControlSmoothTime", &Player::ControlSmoothTime).Remote("p_smooth");
    t.Field("ForwardMovingAnimatorSpeed", &Player::ForwardMovingAnimatorSpeed).Remote("p_speed_mov");
    t.Field("IdleAnimatorSpeed", &Player::IdleAnimatorSpeed).Remote("p_speed_idle");
    t.Field("NormalizeJoystickInput", &Player::NormalizeJoystickInput).Remote("p_js_snap");
    t.Field("IsOutlineEnabled", &Player::IsOutlineEnabled).Remote("p_outline");
    t.Field("LookAtCameraIn", &Player::LookAtCameraIn);
    t.Field("LookAtCameraOut", &Player::LookAtCameraOut);
}

Player* Player::Instance() {
    // The reference is empty before the first call and after the player is destroyed, and either
    // way the scene is searched again.
    if (!instance) instance = engine::FindObjectOfType<Player>();
    return instance.get();
}

// ---- lifecycle ----

void Player::Awake() {
    Character::Awake();
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
    // The height at waking is the one ResetAndPositionateOn puts the player back to, so he must
    // wake at his walking height.
    defaultY = transform()->position().y;
    chunkSphereCastLayerMask = engine::LayerMask::GetMask({"Floor"});
    outline = GetComponent<engine::Outline>();
    prevSpeed = 0;
    FillLevelHost();
}

// The level asks the player through its host; the hooks capture a Ref, so a destroyed player stops answering.
void Player::FillLevelHost() {
    Levels::LevelHost* host = Levels::LevelHost::Instance();
    engine::Ref<Player> self(this);
    host->CurrentChunk = [self]() -> Chunk* { return self ? self->CurrentChunk() : nullptr; };
    host->PlayerPosition = [self]() -> Vector3 {
        return self ? self->transform()->position() : Vector3::zero();
    };
    host->ResetAndPositionateOn = [self](ChunkConnection* c) {
        if (self) self->ResetAndPositionateOn(c);
    };
}

void Player::Update() {
    // Steering runs on the IsMovingForward that UpdateForwardMovement left in the previous frame.
    // The foot check comes before the walk decision, so whatever it changes already counts there
    // in the same frame.
    UpdateControl();
    UpdateFootBasedLogic();
    UpdateOutline();
    UpdateForwardMovement();
}

void Player::OnDestroy() {
    Core::GameScheduler::Cancel(pendingRespawn);
    currentYRotationTween.Kill(false);
}

// ---- steering ----

bool Player::IsControlable() {
    const GameState state = PlayerHost::CallCurrentState();
    return !isDead && (state == GameState::Gameplay || state == GameState::MainMenu);
}

bool Player::CanStopWhileMoving() {
    return PlayerHost::CallStopWhenNoInput();
}

// The joystick hides itself while unavailable, so the look-up includes inactive objects.
engine::Joystick* Player::Joystick() {
    if (!joystick) joystick = engine::FindObjectOfType<engine::Joystick>(true);
    return joystick.get();
}

float Player::Heading() const {
    return transform()->eulerAngles().y;
}

void Player::SetHeading(float yRotation) {
    Vector3 euler = transform()->eulerAngles();
    euler.y = yRotation;
    transform()->setEulerAngles(euler);
}

void Player::UpdateControl() {
    engine::Joystick* js = Joystick();
    if (!js) return;
    const CharacterRagdoll* ragdoll = Ragdoll();
    // Set every frame before the early return below, so the joystick also learns of a fall or a
    // state change while the player stands.
    js->SetIsAvailable(IsControlable() && !(ragdoll && ragdoll->IsEnabled()));
    js->NormalizeInput = NormalizeJoystickInput;
    if (!IsMovingForward || !js->IsActive()) return;

    const float target = js->CalculateYRotationByCurrentDirection();
    // NaN means the joystick has no direction to give; let through, it would spoil the heading and
    // the stored smoothing velocity for the frames after.
    if (std::isnan(target)) return;
    // A running turn, such as the one towards the camera, would write the same heading, so
    // steering ends it.
    if (currentYRotationTween.IsActive()) {
        currentYRotationTween.Kill(false);
        currentYRotationTween = {};
    }
    // The smoothing takes the short way round, from 350 to 10 degrees by +20 and not by -340.
    // controlSmoothVelocity carries the turning speed from frame to frame.
    const float current = Heading();
    SetHeading(engine::Mathf::SmoothDampAngle(current, target, controlSmoothVelocity, ControlSmoothTime,
                                              engine::Mathf::Infinity, engine::Time::deltaTime()));

    const engine::Vector2 d = js->Direction();
    char direction[64];
    std::snprintf(direction, sizeof direction, "(%.2f, %.2f)", d.x, d.y);
    PlayerHost::CallDebugLog("Player.Control", "JoystickDirection", direction);
    PlayerHost::CallDebugLog("Player.Control", "TargetRotation", std::to_string(target));
    PlayerHost::CallDebugLog("Player.Control", "CurrentRotation", std::to_string(current));
}

// ---- walking and standing ----

void Player::UpdateForwardMovement() {
    const GameState state = PlayerHost::CallCurrentState();
    engine::Animator* animator = AnimationStateMachine();
    // Outside Gameplay the walk can still play, but it does not carry the player along.
    if (animator) animator->ApplyRootMotion = state == GameState::Gameplay;

    const CharacterRagdoll* ragdoll = Ragdoll();
    const bool fallen = ragdoll && ragdoll->IsEnabled();
    // If the player is controllable and may stand, the joystick decides. Otherwise he walks by
    // himself during Gameplay unless he has fallen. In what remains, IsMovingForward keeps its
    // last value.
    if (IsControlable() && (CanStopWhileMoving() || PlayerHost::CallIsSoberActive() || placedOnSafePoint)) {
        engine::Joystick* js = Joystick();
        IsMovingForward = js && js->IsActive();
        // The safe point lets him stand only until the first input; from the next frame on he
        // walks unaided unless one of the other two conditions holds.
        if (IsMovingForward) placedOnSafePoint = false;
    } else if (state == GameState::Gameplay && !fallen) {
        // A fallen body (dead, or waiting for its respawn) does not take up the walk again by itself.
        IsMovingForward = true;
    }

    // Only the change from standing to walking fires a trigger, which is why prevIsMovingForward
    // is stored last.
    if (IsMovingForward && !prevIsMovingForward) FireWalkTrigger();
    // This is the animator's own Speed, separate from the "Speed" parameter the base method
    // handles; the base needs IsMovingForward settled first.
    if (animator) animator->Speed = IsMovingForward ? ForwardMovingAnimatorSpeed : IdleAnimatorSpeed;
    Character::UpdateForwardMovement();
    prevIsMovingForward = IsMovingForward;
}

void Player::FireWalkTrigger() {
    engine::Animator* animator = AnimationStateMachine();
    if (!animator) return;
    // A trigger stays set until a transition uses it, so a leftover one could start a second walk
    // later.
    for (const char* t : {"WalkTrigger1", "WalkTrigger2", "WalkTrigger3", "WalkTriggerSober"})
        animator->ResetTrigger(t);
    // The numbered triggers end at 3, so Range(1, 4) has to leave out its upper bound.
    if (PlayerHost::CallIsSoberActive())
        animator->SetTrigger("WalkTriggerSober");
    else
        animator->SetTrigger("WalkTrigger" + std::to_string(engine::Random::Range(1, 4)));
}

// ---- the chunk under the feet ----

void Player::UpdateFootBasedLogic() {
    if (isDead) return;
    Chunk* lc = GetChunkUnderCollider(LeftFootCollider.get(), 1);
    Chunk* rc = GetChunkUnderCollider(RightFootCollider.get(), 1);
    UpdateCurrentChunk(lc, rc);
    StartFallIntoWaterIfNeeded(lc, rc);
}

Chunk* Player::GetChunkUnderCollider(engine::Collider* c, float rm) {
    if (!c) return nullptr;
    const Vector3 foot = c->transform()->position();
    // The cast starts 10 above the body's height and not the foot's, so a lifted foot does not
    // shift it: with the body at y 0 it starts at y 10.
    const Vector3 origin{foot.x, transform()->position().y + 10, foot.z};
    // The extents are half sizes: a foot 0.3 wide with rm 1 gives a radius of 0.15.
    const float radius = rm * c->bounds().extents.x;
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(origin, radius, Vector3::down(), hit, std::numeric_limits<float>::max(),
                                     chunkSphereCastLayerMask))
        return nullptr;
    // Floor without a Chunk on it or its parents gives null, just like hitting nothing.
    return hit.Collider->GetComponentInParent<Chunk>();
}

void Player::SetCurrentChunk(Chunk* chunk) {
    // Sets the chunk without telling the level; UpdateCurrentChunk is the path that does.
    currentChunk = chunk;
}

void Player::UpdateCurrentChunk(Chunk* lc, Chunk* rc) {
    // One foot is not enough to leave a chunk. From A, feet on B and A keep A, both on B give B,
    // and both on none give null. From null, one foot suffices, the left one first.
    Chunk* current = currentChunk.get();
    Chunk* next = current;
    if (!current)
        next = lc ? lc : rc;
    else if (lc == rc && lc != current)
        next = lc;  // both feet agree, also on having no chunk under them
    if (next == current) return;
    // Stored before the call, so a level that asks through the CurrentChunk hook gets the new
    // chunk.
    currentChunk = next;
    if (Levels::Level* level = PlayerHost::CallCurrentLevel()) level->OnPlayerChunkChanged();
}

// ---- placement ----

void Player::ResetAndPositionateOn(ChunkConnection* connection) {
    Core::GameScheduler::Cancel(pendingRespawn);  // the level's placement comes first
    // Runs ahead of the null check, so it takes effect without a connection too.
    ResetDeath();
    if (!connection) {
        engine::Log::Warning("Player: ResetAndPositionateOn: no connection to stand on; the player stays");
        return;
    }
    const engine::Transform* marker =
        connection->Triangle ? connection->Triangle->transform() : connection->transform();
    // Only x and z come from the marker; the height is defaultY, so a player who sank comes up
    // again.
    const Vector3 at = marker->position();
    Positionate({at.x, defaultY, at.z}, connection->GetPlayerSpawnRotation());
    IsMovingForward = false;
    if (engine::Animator* animator = AnimationStateMachine()) animator->SetTrigger("Idle");
    InvalidateCustomizationForCurrentLevel();
    InvalidateCollisionDetectionMethod();
}

void Player::Positionate(Vector3 position, float yRotation) {
    engine::Animator* animator = AnimationStateMachine();
    // Keeps the animator from moving the object while it is placed. It ends enabled even if it was
    // off before, for instance after a ragdoll.
    if (animator) animator->setEnabled(false);
    transform()->setPosition(position);
    SetHeading(yRotation);
    if (animator) animator->setEnabled(true);
}

// ---- turning towards the camera ----

void Player::StartLookAtCamera() {
    // Stored before the camera check, so ResetLookAtCamera has a heading to return to even when
    // there is no camera.
    lookAtCameraStoredRotation = Heading();
    const std::optional<Vector3> camera = PlayerHost::CallCameraPosition();
    if (!camera) return;
    const Vector3 towards = *camera - transform()->position();
    const float heading = engine::Quaternion::LookRotation(towards).eulerAngles().y;
    TweenYRotation(heading, LookAtCameraIn.Time, LookAtCameraIn.Ease, nullptr);
}

void Player::ResetLookAtCamera(std::function<void()> onCompleted) {
    TweenYRotation(lookAtCameraStoredRotation, LookAtCameraOut.Time, LookAtCameraOut.Ease,
                   std::move(onCompleted));
}

void Player::TweenYRotation(float to, float speed, engine::Ease ease, std::function<void()> onCompleted) {
    currentYRotationTween.Kill(false);
    // SetSpeedBased makes the Time given by the callers a speed in degrees per second: 180 turns a
    // quarter circle in half a second.
    const Vector3 euler = transform()->eulerAngles();
    currentYRotationTween =
        engine::TweenTransform::Rotate(transform(), {euler.x, to, euler.z}, speed)
            .SetSpeedBased()
            .SetEase(ease)
            .OnComplete([self = engine::Ref<Player>(this), done = std::move(onCompleted)] {
                if (!self) return;
                // Cleared before the callback, which may start another turn whose handle must not
                // be wiped.
                self->currentYRotationTween = {};
                if (done) done();
            });
}

// ---- the finish ----

void Player::OnCollisionWithFinishMarkTriggered(ChunkConnection* connectionFinishMark) {
    if (PlayerHost::CallCurrentState() != GameState::Gameplay) return;
    if (connectionFinishMark) connectionFinishMark->gameObject()->SetActive(false);
    // Holds only once the state leaves Gameplay, since UpdateForwardMovement can set it again.
    IsMovingForward = false;
    if (engine::Animator* animator = AnimationStateMachine()) animator->SetTrigger("Dance");
    StartLookAtCamera();
    PlayerHost::CallOnPlayerCompletedLevel(connectionFinishMark);
}

void Player::UpdateOutline() {
    // Applied every frame, so a changed IsOutlineEnabled takes effect without a restart.
    if (outline) outline->setEnabled(IsOutlineEnabled);
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::Player);
