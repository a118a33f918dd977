// The physics world of one scene, over Bullet: created with the scene's first collider, body or joint and
// kept alive by the scene's fixed-step hook. Components talk to it; game code uses Physics and them instead.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/Physics.h"

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class Scene;
enum class ForceMode;

// Each fixed step it applies what changed in the scene (colliders enabled or disabled, bodies switched
// between kinematic and dynamic, objects moved by the game), steps the simulation by Time::fixedDeltaTime(),
// writes the dynamic bodies' Transforms and then delivers the contacts the step found to the components.
class PhysicsWorld {
public:
    // After the animators' fixed-step hook (order -100), so kinematic bones follow this step's pose.
    static constexpr int StepHookOrder = 0;

    // The scene's world, created (and hooked in) on first use.
    static std::shared_ptr<PhysicsWorld> For(Scene& scene);
    // The scene's world if it has one.
    static std::shared_ptr<PhysicsWorld> Find(const Scene& scene);

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One simulation step of dt seconds followed by contact delivery; the scene's hook calls it.
    void Step(float dt);
    // Brings the world up to date with the scene (membership, shapes, moved Transforms) without stepping.
    void SyncTransforms();

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 bool hitTriggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                    int layerMask, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers);

    // Counts for tests and benchmarks.
    int BodyCount() const;       // dynamic and kinematic bodies in the simulation
    int AwakeBodyCount() const;  // dynamic bodies not asleep
    int ColliderCount() const;   // enabled colliders known to the world
    int JointCount() const;      // joints in effect

    // ---- called by the components ----
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void ShapeChanged(Collider* collider);
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void SettingsChanged(Rigidbody* body);
    void Add(CharacterJoint* joint);
    void Remove(CharacterJoint* joint);
    void Refresh(CharacterJoint* joint);

    Vector3 Velocity(const Rigidbody* body) const;
    void SetVelocity(Rigidbody* body, Vector3 value);
    Vector3 AngularVelocity(const Rigidbody* body) const;
    void SetAngularVelocity(Rigidbody* body, Vector3 value);
    Vector3 WorldCenterOfMass(const Rigidbody* body) const;
    void AddForce(Rigidbody* body, Vector3 force, ForceMode mode);
    void AddForceAtPosition(Rigidbody* body, Vector3 force, Vector3 position, ForceMode mode);
    void AddTorque(Rigidbody* body, Vector3 torque, ForceMode mode);
    void MovePosition(Rigidbody* body, Vector3 position);
    void MoveRotation(Rigidbody* body, Quaternion rotation);
    void Teleport(Rigidbody* body);
    void WakeUp(Rigidbody* body);
    void Sleep(Rigidbody* body);
    bool IsSleeping(const Rigidbody* body) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
