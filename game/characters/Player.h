// The walker the player steers: turns towards the joystick with critically damped smoothing, walks by the
// root motion of his walk animations, finds the chunk under his feet, stands on a chunk's entry at every
// placement, turns to the camera, dances at the finish mark; and his harm: health, obstacle hits, falls into
// the water (death or a respawn at the active chunk's entry) and the ragdoll that takes over on death.
// One per scene.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/flow/GameScheduler.h"
#include "framework/sound/SoundData.h"
#include "framework/utils/TweenData.h"
#include "game/characters/Character.h"

namespace engine {
class Collider;
class GameObject;
class Joystick;
class Outline;
}  // namespace engine

namespace Classes::Impl::Levels {
class Chunk;
class ChunkConnection;
}  // namespace Classes::Impl::Levels

namespace Classes::Impl::Characters {

class PlayerCustomization;
class PlayerCustomizationPresets;

class Player : public Character {
public:
    enum class DeathReason : std::int32_t { CollisionWithObstacle = 0, FallIntoWater = 1 };

    // ---- harm ----
    engine::Ref<engine::Collider> LeftFootCollider;  // small colliders on the two foot bones
    engine::Ref<engine::Collider> RightFootCollider;
    int MaxHealth = 2;      // hits survived in one life
    int CurrentHealth = 2;  // hits left; a hit that takes it below 0 kills
    // A foot with no floor under it is in the water when less than this above the water's height.
    float WaterCheckYDistance = 0.3f;
    engine::Vector2 FallIntoWaterRagdollImpulse{1.5f, 2};  // N·s: x along the body's facing, y upwards
    Core::Sound::SoundData SplashSound;  // as he drops into the water
    Core::Sound::SoundData BumpSound;    // as he walks into an obstacle or a passer-by
    bool IgnoreWater = false;
    float RespawnOnFallIntoWaterDelay = 1.0f;                // seconds from a fall to the respawn
    engine::Vector2 ObstacleCollisionRagdollImpulse{-3, 2};  // N·s: x along the body's facing, y upwards
    float ObstacleCollisionDefaultObstacleImpulse = 4;  // N·s with which a lethal obstacle is knocked away
    // Obstacles are felt by the ragdoll's bodies (following the animation) instead of the capsule trigger.
    bool UseHighQualityCollisionDetection = false;
    // ---- control ----
    float ControlSmoothTime = 0.3f;           // seconds: time constant of the heading smoothing
    float ForwardMovingAnimatorSpeed = 1.0f;  // playback speed of the animations while walking
    float IdleAnimatorSpeed = 1.0f;           // and while standing
    bool NormalizeJoystickInput = false;      // the joystick gives direction only, at full length
    bool IsOutlineEnabled = true;
    // The turns towards the camera and back; Time is a turning speed in degrees per second.
    Core::Utils::TweenData LookAtCameraIn{180, engine::Ease::OutSine};
    Core::Utils::TweenData LookAtCameraOut{180, engine::Ease::InOutSine};

    static void Describe(engine::FieldTable<Player>& t);

    // The one player of the scene, looked up on first use; null when there is none.
    static Player* Instance();

    // ---- control ----
    bool IsControlable();
    bool CanStopWhileMoving();
    engine::Joystick* Joystick();
    Levels::Chunk* CurrentChunk() const { return currentChunk.get(); }
    void SetCurrentChunk(Levels::Chunk* chunk);
    bool PlacedOnSafePoint() const { return placedOnSafePoint; }
    float DefaultY() const { return defaultY; }
    const engine::Tween& CurrentYRotationTween() const { return currentYRotationTween; }

    void UpdateControl();
    void UpdateFootBasedLogic();
    void UpdateOutline();
    void UpdateForwardMovement() override;
    // The chunk under the collider: a sphere of rm times the collider's half width cast straight down on the
    // "Floor" layer from 10 above the player's height.
    Levels::Chunk* GetChunkUnderCollider(engine::Collider* c, float rm);
    void UpdateCurrentChunk(Levels::Chunk* lc, Levels::Chunk* rc);
    // Alive, at full health, standing on the connection's arrow at his own height, facing into its chunk.
    void ResetAndPositionateOn(Levels::ChunkConnection* connection);
    void Positionate(engine::Vector3 position, float yRotation);
    void StartLookAtCamera();
    void ResetLookAtCamera(std::function<void()> onCompleted);
    // speed in degrees per second.
    void TweenYRotation(float to, float speed, engine::Ease ease, std::function<void()> onCompleted);
    void OnCollisionWithFinishMarkTriggered(Levels::ChunkConnection* connectionFinishMark);

    // ---- dressing ----
    PlayerCustomization* Customization();
    PlayerCustomizationPresets* CustomizationPresets();
    bool UseCustomizationPresets();
    void InvalidateCustomizationForCurrentLevel();

    // ---- harm ----
    bool IsDead() const { return isDead; }
    void SetIsDead(bool value) { isDead = value; }
    // Costs one health point; false while the player survives, else he dies and true.
    bool DecrementHealthAndStartDeathIfNeeded(DeathReason deathReason, engine::Vector2 ragdollImpulse,
                                              engine::GameObject* deathObject);
    void StartDeath(DeathReason deathReason, engine::Vector2 ragdollImpulse, engine::GameObject* deathObject);
    void ResetDeath();
    bool RespawnOnFallIntoWater();
    bool IsFootAboveWater(Levels::Chunk* c, engine::Collider* footCollider);
    void StartFallIntoWaterIfNeeded(Levels::Chunk* lc, Levels::Chunk* rc);
    void ResetSafePoint();
    void InvalidateCollisionDetectionMethod();
    void FadeObject(engine::GameObject* g, engine::Collider* otherCollider);
    void OnCollisionWithObstacleTriggered(engine::Collider* otherCollider);
    // A fall in the respawn variant waits for its respawn.
    bool IsRespawnPending() const { return static_cast<bool>(pendingRespawn); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FillLevelHost();
    void FireWalkTrigger();
    float Heading() const;
    void SetHeading(float yRotation);
    void Respawn();

    static inline engine::Ref<Player> instance;
    engine::Ref<PlayerCustomization> customization;
    engine::Ref<PlayerCustomizationPresets> customizationPresets;
    bool isDead = false;
    bool placedOnSafePoint = false;
    engine::Ref<Levels::Chunk> currentChunk;
    int chunkSphereCastLayerMask = 0;
    engine::Ref<engine::Joystick> joystick;
    float controlSmoothVelocity = 0;  // degrees per second
    bool prevIsMovingForward = false;
    engine::Ref<engine::Outline> outline;
    float defaultY = 0;
    float lookAtCameraStoredRotation = 0;  // degrees
    engine::Tween currentYRotationTween;
    Core::DelayedEventRef pendingRespawn;
};

}  // namespace Classes::Impl::Characters

TIPSY_ENUM_NAMES(Classes::Impl::Characters::Player::DeathReason,
                 {Classes::Impl::Characters::Player::DeathReason::CollisionWithObstacle,
                  "CollisionWithObstacle"},
                 {Classes::Impl::Characters::Player::DeathReason::FallIntoWater, "FallIntoWater"});
