// A ball-and-socket joint with twist and swing limits, for ragdolls: holds this object's Rigidbody to
// `ConnectedBody`, or to a fixed point in the world when there is none.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct JointState;
}

// The pivot is at `Anchor`; the body twists about `Axis` between the two twist limits and swings about
// `SwingAxis` and the third axis up to the swing limits. The pose the two bodies have when the joint first
// takes effect is its rest pose. Limits in degrees.
class CharacterJoint : public Component {
public:
    Ref<Rigidbody> ConnectedBody;
    Vector3 Anchor;                // local position of the pivot on this object
    Vector3 Axis{1, 0, 0};         // local twist axis
    Vector3 SwingAxis{0, 1, 0};    // local axis of the first swing
    float LowTwistLimit = -20;     // degrees, at most 0
    float HighTwistLimit = 70;     // degrees, at least 0
    float Swing1Limit = 40;        // degrees about SwingAxis, 0..85
    float Swing2Limit = 40;        // degrees about Axis × SwingAxis, 0..180
    bool EnableCollision = false;  // whether the two joined bodies collide with each other

    static void Describe(FieldTable<CharacterJoint>& t);
    ~CharacterJoint() override;

    // Call after changing a field while the joint is in effect: it is rebuilt before the next step, with the
    // bodies' poses at that moment as its new rest pose.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::shared_ptr<PhysicsWorld> world;
    physics_detail::JointState* state = nullptr;
};

}  // namespace engine
