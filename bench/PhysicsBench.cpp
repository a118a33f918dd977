// One physics step of a scene with 200 bodies (boxes and balls tumbling onto a floor) and 30 ragdoll parts
// (three ten-bone figures held by character joints): while everything moves, and once it has settled.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// One row of the figure table. A parent has to stand in an earlier row than its children, because
// AddFigure looks it up among the bones built so far. Position is measured from the figure's root,
// not from the parent bone.
struct Bone {
    const char* Name;
    int Parent;  // index into the figure's bones, -1 for the pelvis
    Vector3 Position;
    float Radius, Height;
    int Direction;
    // A negative value hangs the capsule below its joint: ThighL has its origin at y = 0.95 and
    // its centre at 0.95 - 0.22 = 0.73.
    float CenterY;  // of the capsule, from the bone's origin
    float Mass;
};

// Ten capsules, standing on y = 0; each bone's origin is its joint with its parent.
const Bone kFigure[] = {
    {"Pelvis", -1, {0, 1.0f, 0}, 0.15f, 0.4f, 0, 0, 10},
    {"Spine", 0, {0, 1.1f, 0}, 0.15f, 0.6f, 1, 0.3f, 12},
    {"ArmL", 1, {-0.28f, 1.55f, 0}, 0.06f, 0.3f, 1, -0.15f, 2},
    {"ForearmL", 2, {-0.28f, 1.25f, 0}, 0.05f, 0.28f, 1, -0.14f, 1.5f},
    {"ArmR", 1, {0.28f, 1.55f, 0}, 0.06f, 0.3f, 1, -0.15f, 2},
    {"ForearmR", 4, {0.28f, 1.25f, 0}, 0.05f, 0.28f, 1, -0.14f, 1.5f},
    {"ThighL", 0, {-0.1f, 0.95f, 0}, 0.08f, 0.45f, 1, -0.22f, 5},
    {"ShinL", 6, {-0.1f, 0.5f, 0}, 0.06f, 0.45f, 1, -0.22f, 3},
    {"ThighR", 0, {0.1f, 0.95f, 0}, 0.08f, 0.45f, 1, -0.22f, 5},
    {"ShinR", 8, {0.1f, 0.5f, 0}, 0.06f, 0.45f, 1, -0.22f, 3},
};

// Owns the scene; the body pointers refer into it and are valid only as long as World is. The
// start vectors run parallel to Loose and Parts, index for index, which Restart relies on.
struct Setup {
    std::unique_ptr<Scene> World;
    std::vector<Rigidbody*> Loose;  // the 200 bodies
    std::vector<Rigidbody*> Parts;  // the 30 ragdoll parts
    std::vector<Vector3> LooseStart, PartStart;
};

void AddFigure(Setup& s, Vector3 at) {
    std::vector<Rigidbody*> bones;
    GameObject* root = s.World->CreateGameObject("Figure");
    root->transform()->setPosition(at);
    for (const Bone& b : kFigure) {
        Transform* parent =
            b.Parent < 0 ? root->transform() : bones[static_cast<size_t>(b.Parent)]->transform();
        GameObject* go = s.World->CreateGameObject(b.Name, parent);
        // This is a world position, set after parenting, so the parent's own offset is not added
        // again: the spine of the figure at z = 3 lands at (14, 1.1, 3).
        go->transform()->setPosition(at + b.Position);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->setRadius(b.Radius);
        capsule->setHeight(b.Height);
        capsule->setDirection(b.Direction);
        capsule->setCenter({0, b.CenterY, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(b.Mass);
        if (b.Parent >= 0) {
            auto* joint = go->AddComponent<CharacterJoint>();
            joint->ConnectedBody = bones[static_cast<size_t>(b.Parent)];
            joint->Axis = {0, 1, 0};
            joint->SwingAxis = {1, 0, 0};
        }
        bones.push_back(rb);
        s.Parts.push_back(rb);
        s.PartStart.push_back(go->transform()->position());
    }
}

Setup Build() {
    Time::Reset(true);
    Setup s;
    s.World = std::make_unique<Scene>();
    GameObject* floor = s.World->CreateGameObject("Floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({60, 1, 60});
    for (int i = 0; i < 200; ++i) {
        GameObject* go = s.World->CreateGameObject("Body");
        // Two layers of 10 by 10, spaced 1.6 apart. Integer division picks the row and the layer:
        // i = 137 gives x = 7 * 1.6 - 8 = 3.2, y = 1 + 1.5 = 2.5 and z = 3 * 1.6 - 8 = -3.2.
        const Vector3 at{static_cast<float>(i % 10) * 1.6f - 8, 1.0f + static_cast<float>(i / 100) * 1.5f,
                         static_cast<float>((i / 10) % 10) * 1.6f - 8};
        go->transform()->setPosition(at);
        if (i % 2 == 0)
            go->AddComponent<BoxCollider>()->setSize({0.8f, 0.8f, 0.8f});
        else
            go->AddComponent<SphereCollider>()->setRadius(0.45f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(1 + static_cast<float>(i % 3));
        s.Loose.push_back(rb);
        s.LooseStart.push_back(at);
    }
    for (int f = 0; f < 3; ++f) AddFigure(s, {14, 0, static_cast<float>(f) * 3 - 3});
    return s;
}

// Everything back at its start, falling again.
void Restart(Setup& s) {
    for (size_t i = 0; i < s.Loose.size(); ++i) {
        s.Loose[i]->transform()->setPosition(s.LooseStart[i]);
        s.Loose[i]->transform()->setRotation(Quaternion::identity());
        s.Loose[i]->setVelocity({0.3f, 0, 0});
    }
    // Parents come before their children in Parts, so a child dragged along when its parent is
    // moved is put right on its own turn.
    for (size_t i = 0; i < s.Parts.size(); ++i) {
        s.Parts[i]->transform()->setPosition(s.PartStart[i]);
        s.Parts[i]->transform()->setRotation(Quaternion::identity());
        // Indices 1, 11 and 21 are the spines of the three figures; they alone get a push along z,
        // and the other parts start with zero velocity.
        s.Parts[i]->setVelocity({0, 0, i % 10 == 1 ? 2.0f : 0.0f});
    }
}

// Steps taken while the bodies tumble: every 1.5 s of simulation the scene starts over, untimed.
void BM_PhysicsStep200Bodies30RagdollPartsMoving(benchmark::State& state) {
    Setup s = Build();
    auto world = PhysicsWorld::Find(*s.World);
    int steps = 0;
    double awake = 0;
    for (auto _ : state) {
        // True on the very first pass (0 % 75), so Restart's pushes apply from the beginning, then
        // again at 75, 150 and so on; 75 steps of 0.02 s make the 1.5 s. The increment also leaves
        // `steps` equal to the iteration count, the divisor of the awake average.
        if (steps++ % 75 == 0) {
            state.PauseTiming();
            Restart(s);
            state.ResumeTiming();
        }
        world->Step(kStep);
        awake += world->AwakeBodyCount();
    }
    state.counters["bodies"] = world->BodyCount();
    state.counters["joints"] = world->JointCount();
    state.counters["awake"] = awake / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStep200Bodies30RagdollPartsMoving)->Unit(benchmark::kMicrosecond);

// Steps once the same scene has come to rest and gone to sleep.
void BM_PhysicsStep200Bodies30RagdollPartsSettled(benchmark::State& state) {
    Setup s = Build();
    auto world = PhysicsWorld::Find(*s.World);
    // 1000 steps of 0.02 s are 20 s of untimed simulation from the pose Build left, without
    // Restart's pushes.
    for (int i = 0; i < 1000; ++i) world->Step(kStep);
    for (auto _ : state) world->Step(kStep);
    state.counters["bodies"] = world->BodyCount();
    // A single reading after the last step: zero confirms that the scene was asleep, while a
    // higher number means the timings include bodies still awake.
    state.counters["awake"] = world->AwakeBodyCount();
}
BENCHMARK(BM_PhysicsStep200Bodies30RagdollPartsSettled)->Unit(benchmark::kMicrosecond);

}  // namespace
