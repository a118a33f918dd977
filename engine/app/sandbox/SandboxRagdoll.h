// A standing figure of capsules joined by joints: its bones are kinematic and sway while it stands; when
// the walker steps into its trigger it goes limp and falls as a ragdoll, pushed the way the walker went.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Rigidbody;

class SandboxRagdoll : public Behaviour {
public:
    Ref<Transform> SwayBone;   // the bone that sways while standing (the chest)
    float SwayDegrees = 6;     // amplitude
    float SwaySpeed = 2.2f;    // radians per second
    float PushImpulse = 2.5f;  // per bone, along the walker's heading

    static void Describe(FieldTable<SandboxRagdoll>& t);
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    bool IsCollapsed() const { return collapsed; }
    void Collapse(Vector3 push);

private:
    std::vector<Ref<Rigidbody>> bones;
    Quaternion swayRest;
    float swayTime = 0;
    bool collapsed = false;
};

}  // namespace engine
