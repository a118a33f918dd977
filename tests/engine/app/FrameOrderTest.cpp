// The order of one frame of the loop, as the headless driver runs it: each fixed step is FixedUpdate then
// the physics step with its trigger messages; then Update, routines, tweens, the animators with their root
// motion, LateUpdate, drawing, end-of-frame routines and callbacks, and last the destroys. A camera that
// follows a root-motion character in LateUpdate relies on the animator having moved it already.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorMoveReceiver.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/tween/Tween.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;

namespace {

tipsy::test::CallRecorder rec;

// On a kinematic body inside a trigger zone: leaves the zone in its first Update, destroys one victim per
// frame and asks for an end-of-frame callback every frame. LateUpdate notes where the walker stands.
class FramePlayer : public Behaviour {
public:
    std::vector<GameObject*> Victims;
    Transform* Walker = nullptr;
    std::vector<Vector3> WalkerSeenInLateUpdate;
    int Updates = 0;

    void FixedUpdate() override { rec.Add("FixedUpdate"); }
    void OnTriggerEnter(Collider*) override { rec.Add("OnTriggerEnter"); }
    void OnTriggerExit(Collider*) override { rec.Add("OnTriggerExit"); }
    void Update() override {
        rec.Add("Update");
        if (Updates++ == 0) transform()->setPosition({40, 0, 0});
        if (!Victims.empty()) {
            engine::Destroy(Victims.front());
            Victims.erase(Victims.begin());
        }
        gameObject()->scene()->OnEndOfFrame([] { rec.Add("EndOfFrame callback"); });
    }
    void LateUpdate() override {
        rec.Add("LateUpdate");
        WalkerSeenInLateUpdate.push_back(Walker->position());
    }

    Routine EachFrame() {
        for (;;) {
            co_yield WaitForNextFrame{};
            rec.Add("Routine");
        }
    }
    Routine EachEndOfFrame() {
        for (;;) {
            co_yield WaitForEndOfFrame{};
            rec.Add("EndOfFrame routine");
        }
    }
};

class FrameVictim : public Behaviour {
public:
    void OnDestroy() override { rec.Add("OnDestroy"); }
};

// Takes the walker's root motion and applies it as the animator would.
class FrameMoveTaker : public Behaviour, public AnimatorMoveReceiver {
public:
    void OnAnimatorMove(Animator& a) override {
        rec.Add("OnAnimatorMove");
        a.ApplyBuiltinRootMotion();
    }
};

// The camera's image effect: called once per drawn frame, headless runs too.
class FrameDrawProbe : public ImageEffect {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        rec.Add("Draw");
        ImageEffect::OnRenderImage(source, destination);
    }
};

}  // namespace

TIPSY_COMPONENT(FramePlayer);
TIPSY_COMPONENT(FrameVictim);
TIPSY_COMPONENT(FrameMoveTaker);
TIPSY_COMPONENT(FrameDrawProbe);

namespace {

class FrameOrder : public tipsy::test::AnimatorFixture {
protected:
    void SetUp() override {
        AnimatorFixture::SetUp();
        rec.Clear();
    }
    void TearDown() override {
        scene.Clear();
        rec.Clear();
        AnimatorFixture::TearDown();
    }
};

TEST_F(FrameOrder, EachPhaseOfTwoFramesRunsInItsPlace) {
    // Two fixed steps a frame show that trigger messages follow the physics step that found them.
    HeadlessDriver driver({.FrameTime = 2 * Time::fixedDeltaTime()});

    WriteClip("walk.json", 1, true, 0, 0, {0, 0, 1.5f});
    Write("walker.controller.json", R"({"states": [{"name": "Walk", "clip": "walk.json"}]})");
    Animator* walker = MakeCharacter("walker.controller.json");
    walker->gameObject()->AddComponent<FrameMoveTaker>();

    GameObject* zone = scene.CreateGameObject("Zone");
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->setSize({2, 2, 2});
    zoneBox->setIsTrigger(true);

    GameObject* playerObject = scene.CreateGameObject("Player");
    playerObject->AddComponent<Rigidbody>()->setIsKinematic(true);
    playerObject->AddComponent<SphereCollider>();
    auto* player = playerObject->AddComponent<FramePlayer>();
    player->Walker = walker->transform();
    for (const char* name : {"Victim 1", "Victim 2"}) player->Victims.push_back(scene.CreateGameObject(name));
    for (GameObject* v : player->Victims) v->AddComponent<FrameVictim>();
    player->StartRoutine(player->EachFrame());
    player->StartRoutine(player->EachEndOfFrame());

    float tweened = 0;
    Tween::To([&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 10.0f).OnUpdate([] {
        rec.Add("Tween");
    });

    GameObject* cameraObject = scene.CreateGameObject("Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<FrameDrawProbe>();

    driver.Attach(scene);
    ASSERT_TRUE(rec.Calls.empty()) << "nothing of the frame runs before it";

    const std::vector<std::string> tail = {"Update",
                                           "Routine",
                                           "Tween",
                                           "OnAnimatorMove",
                                           "LateUpdate",
                                           "Draw",
                                           "EndOfFrame routine",
                                           "EndOfFrame callback",
                                           "OnDestroy"};
    for (const char* trigger : {"OnTriggerEnter", "OnTriggerExit"}) {
        SCOPED_TRACE(trigger);
        rec.Clear();
        driver.Frame();
        std::vector<std::string> expected = {"FixedUpdate", trigger, "FixedUpdate"};
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(rec.Calls, expected);
        ASSERT_FALSE(player->WalkerSeenInLateUpdate.empty());
        EXPECT_EQ(player->WalkerSeenInLateUpdate.back(), walker->transform()->position())
            << "LateUpdate sees the walker where this frame's root motion put it";
    }
    EXPECT_GT(walker->transform()->position().z, 0.1f) << "the root motion moved the walker";
    EXPECT_GT(tweened, 0.0f);
}

}  // namespace
