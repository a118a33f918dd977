// Rigidbody, a simulated body made of the colliders on its object and on its children, with its force modes,
// constraint flags and detection modes.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyState;
}

enum class ForceMode {
    Force,           // a force in newtons, applied over the next step
    Acceleration,    // an acceleration over the next step, whatever the mass
    Impulse,         // an instant change of momentum (N·s): velocity changes by impulse / mass
    VelocityChange,  // an instant change of velocity, whatever the mass
};

enum class CollisionDetectionMode {
    Discrete,    // tested at the end of each step only
    Continuous,  // swept so that a fast body does not pass through thin colliders (bodies of one collider)
    ContinuousDynamic,  // treated as Continuous
};

// Axes a body may not move along or turn about, in world space. Combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (static_cast<int>(value) & static_cast<int>(flags)) == static_cast<int>(flags);
}

// The colliders on its object and on children without a Rigidbody of their own form one compound shape.
// Dynamic bodies are moved by the world, which writes their Transforms (world position and rotation) after
// every step; kinematic bodies follow their Transforms (or MovePosition/MoveRotation) and push dynamic ones,
// except across a jump of more than 1 m in one step, which is a teleport. Moving a dynamic body's Transform
// from game code teleports it and wakes it; a body switched to dynamic starts at rest.
class Rigidbody : public Component {
public:
    static void Describe(FieldTable<Rigidbody>& t);
    ~Rigidbody() override;

    float mass() const { return bodyMass; }
    void setMass(float kilograms);  // values at or below 0 are logged and replaced by a small mass
    bool isKinematic() const { return kinematic; }
    void setIsKinematic(bool value);
    bool useGravity() const { return gravity; }
    void setUseGravity(bool value);
    // Linear and angular damping per second (0 none); higher values slow the body faster.
    float drag() const { return linearDrag; }
    void setDrag(float value);
    float angularDrag() const { return rotationalDrag; }
    void setAngularDrag(float value);
    RigidbodyConstraints constraints() const { return frozen; }
    void setConstraints(RigidbodyConstraints value);
    CollisionDetectionMode collisionDetectionMode() const { return detection; }
    void setCollisionDetectionMode(CollisionDetectionMode value);
    // The fastest the solver may push this body out of an overlap, world units per second.
    float maxDepenetrationVelocity() const { return maxDepenetration; }
    void setMaxDepenetrationVelocity(float value);

    // World units per second (of the centre of mass) and radians per second, in world space.
    Vector3 velocity() const;
    void setVelocity(Vector3 value);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 radiansPerSecond);

    // The body's placement (its Transform's world position and rotation). Setting it teleports the body.
    Vector3 position() const;
    void setPosition(Vector3 value);
    Quaternion rotation() const;
    void setRotation(Quaternion value);
    Vector3 worldCenterOfMass() const;
    // Moves a kinematic body to the pose during the next step, pushing what lies in its way; the Transform
    // follows after that step. On a dynamic body it teleports at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Forces act over the next step; impulses and velocity changes at once. All wake the body.
    // Kinematic bodies ignore them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Settled bodies sleep and cost almost nothing; anything that moves them wakes them again.
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    float bodyMass = 1;
    bool kinematic = false;
    bool gravity = true;
    float linearDrag = 0;
    float rotationalDrag = 0.05f;
    RigidbodyConstraints frozen = RigidbodyConstraints::None;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    float maxDepenetration = 1e32f;
    // Kept while the body is out of the world (inactive, or not yet stepped), applied when it joins.
    Vector3 heldVelocity, heldAngularVelocity;
    std::shared_ptr<PhysicsWorld> world;
    physics_detail::BodyState* state = nullptr;
};

// In JSON a constraints value is a list of flag names, such as ["FreezeRotationX", "FreezeRotationZ"], or
// the integer of the flags.
template <>
struct FieldCodec<RigidbodyConstraints> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static std::string TypeName() { return "a list of constraint names or an integer"; }
    static Json Save(const RigidbodyConstraints& v, const SaveContext&);
    static void Load(RigidbodyConstraints& v, const Json& j, LoadContext& c);
    static void Copy(const RigidbodyConstraints& s, RigidbodyConstraints& d, CloneContext&) { d = s; }
};

}  // namespace engine

TIPSY_ENUM_NAMES(engine::ForceMode, {engine::ForceMode::Force, "Force"},
                 {engine::ForceMode::Acceleration, "Acceleration"}, {engine::ForceMode::Impulse, "Impulse"},
                 {engine::ForceMode::VelocityChange, "VelocityChange"});
TIPSY_ENUM_NAMES(engine::CollisionDetectionMode, {engine::CollisionDetectionMode::Discrete, "Discrete"},
                 {engine::CollisionDetectionMode::Continuous, "Continuous"},
                 {engine::CollisionDetectionMode::ContinuousDynamic, "ContinuousDynamic"});
