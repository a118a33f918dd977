/*
 * Holds a figure's rigid bodies kinematic and swings one bone until a walker enters the trigger,
 * then hands the bodies to physics with a push. Awake gathers the bodies and the rest rotation
 * that Update swings around. Collapse sets the flag that ends both the sway and any further
 * trigger handling.
 */
#include "engine/app/sandbox/SandboxRagdoll.h"

#include <cmath>

#include "engine/app/sandbox/SandboxWalker.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

TIPSY_COMPONENT(engine::SandboxRagdoll);

void SandboxRagdoll::Describe(FieldTable<SandboxRagdoll>& t) {
    t.Field("SwayBone", &SandboxRagdoll::SwayBone);
    t.Field("SwayDegrees", &SandboxRagdoll::SwayDegrees);
    t.Field("SwaySpeed", &SandboxRagdoll::SwaySpeed);
    t.Field("PushImpulse", &SandboxRagdoll::PushImpulse);
}

void SandboxRagdoll::Awake() {
    for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
        body->setIsKinematic(true);
        bones.emplace_back(body);
    }
    if (SwayBone) swayRest = SwayBone->localRotation();
}

void SandboxRagdoll::Update() {
    if (collapsed || !SwayBone) return;
    swayTime += Time::deltaTime();
    float a = std::sin(swayTime * SwaySpeed) * SwayDegrees;
    // Offsetting from the stored rest rotation, not the current one, keeps the swing from adding
    // up frame after frame.
    SwayBone->setLocalRotation(swayRest * Quaternion::Euler(a * 0.4f, 0, a));
}

void SandboxRagdoll::OnTriggerEnter(Collider* other) {
    if (collapsed || !other) return;
    auto* walker = other->gameObject()->GetComponentInParent<SandboxWalker>();
    if (!walker) return;
    Collapse(walker->transform()->forward());
}

void SandboxRagdoll::Collapse(Vector3 push) {
    // Set first, so Update stops writing the bone's rotation once physics moves it.
    collapsed = true;
    Vector3 dir = Vector3(push.x, 0, push.z).normalized();
    for (auto& ref : bones) {
        Rigidbody* body = ref.get();
        if (!body) continue;
        body->setIsKinematic(false);
        body->WakeUp();
        // The upper body takes more of the push, so the figure topples rather than slides.
        float height = body->position().y - transform()->position().y;
        // With PushImpulse 2.5, a bone 1.5 above the root gets 2.5 * 2 = 5, one level with it
        // 1.25.
        body->AddForce(dir * (PushImpulse * (0.5f + height)), ForceMode::Impulse);
    }
    Log::Info("SandboxRagdoll: " + gameObject()->name() + " falls over");
}

}  // namespace engine
