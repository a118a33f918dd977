// The committed clips and controllers in content/animations: every file loads and keys only bones of the
// humanoid rig, the walks move the character as fast as the art direction asks and the drunk ones weave him
// from side to side, the player's controller follows the triggers and parameters that the player's code sets
// (its walk states carry the game's walk behaviour, hence a game test), and the passers-by greet and idle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;

namespace {

class ContentAnimations : public tipsy::test::SceneTest {
protected:
    void SetUp() override {
        previousRoot = AssetDatabase::ContentRoot();
        AssetDatabase::SetContentRoot(std::filesystem::path(TIPSY_SOURCE_DIR) / "content");
    }
    void TearDown() override { AssetDatabase::SetContentRoot(previousRoot); }

    Animator* Player() {
        GameObject* go = scene.CreateGameObject("Player");
        HumanoidRig::Build(scene, go->transform());
        auto* a = go->AddComponent<Animator>();
        a->Controller.Target = AnimatorController::Load("animations/player.controller.json");
        return a;
    }
    void Run(float seconds) { Step(static_cast<int>(seconds * 100 + 0.5f), 0.01f); }
    static bool In(Animator* a, const char* state) {
        return !a->IsInTransition() && a->GetCurrentAnimatorStateInfo().IsName(state);
    }

    std::filesystem::path previousRoot;
};

TEST_F(ContentAnimations, EveryClipLoadsAndKeysOnlyRigBones) {
    int clips = 0;
    for (auto& entry : std::filesystem::directory_iterator(AssetDatabase::ContentRoot() / "animations")) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".json" || file.find(".controller.") != std::string::npos) continue;
        SCOPED_TRACE(file);
        auto clip = AnimationClip::Load("animations/" + file);
        ASSERT_TRUE(clip);
        for (const BoneTrack& t : clip->Tracks) EXPECT_NE(HumanoidRig::Find(t.Bone), nullptr) << t.Bone;
        if (file.rfind("walk-", 0) == 0) {
            EXPECT_TRUE(clip->Loop);
            const Vector3 pace = clip->AverageRootVelocity();
            EXPECT_GE(pace.z, 1.0f);
            EXPECT_LE(pace.z, 1.5f);
            EXPECT_NEAR(pace.x, 0, 1e-4f) << "a walk goes straight ahead over a loop, however it weaves";
            // How far the root strays to each side over one loop.
            float left = 0, right = 0;
            for (int i = 1; i <= 64; ++i) {
                Vector3 motion, turn;
                clip->AddRootMotion(0, clip->Length * static_cast<float>(i) / 64, motion, turn);
                left = std::min(left, motion.x);
                right = std::max(right, motion.x);
            }
            if (file == "walk-sober.json")
                EXPECT_LT(right - left, 0.01f) << "sober, he walks a straight line";
            else
                EXPECT_GT(right - left, 0.1f) << "a drunk walk weaves the whole body from side to side";
        }
        ++clips;
    }
    EXPECT_GE(clips, 8);
    for (const char* c : {"animations/player.controller.json", "animations/npc.controller.json"})
        EXPECT_TRUE(AnimatorController::Load(c)) << c;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(ContentAnimations, PlayerControllerSpeaksThePlayersVocabulary) {
    auto c = AnimatorController::Load("animations/player.controller.json");
    ASSERT_TRUE(c);
    using Type = AnimatorControllerParameterType;
    const std::pair<const char*, Type> expected[] = {
        {"Speed", Type::Float},          {"Idle", Type::Trigger},
        {"WalkTrigger1", Type::Trigger}, {"WalkTrigger2", Type::Trigger},
        {"WalkTrigger3", Type::Trigger}, {"WalkTriggerSober", Type::Trigger},
        {"Dance", Type::Trigger},        {"WalkAnimationSpeed", Type::Float},
        {"IsSober", Type::Bool}};
    for (auto& [name, type] : expected) {
        int i = c->FindParameter(AnimatorController::StringToHash(name));
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(c->Parameters[static_cast<size_t>(i)].Type, type) << name;
    }
    EXPECT_EQ(c->States[static_cast<size_t>(c->DefaultState)].Name, "Idle");
    EXPECT_EQ(c->BoneNames.size(), HumanoidRig::Bones().size());
}

TEST_F(ContentAnimations, PlayerWalksStopsSobersUpAndDances) {
    Animator* a = Player();
    a->ApplyRootMotion = true;
    Run(0.5f);
    ASSERT_TRUE(In(a, "Idle"));
    EXPECT_EQ(a->transform()->position(), Vector3::zero());

    // The first touch: a walk variant's trigger and the walking speed in the same frame.
    a->SetTrigger("WalkTrigger2");
    a->SetFloat("Speed", 0.4f);
    Run(0.5f);
    ASSERT_TRUE(In(a, "Walk2")) << "the trigger wins over the plain speed transition";
    const float start = a->transform()->position().z;
    const float startTime =
        a->GetCurrentAnimatorStateInfo().NormalizedTime * a->GetCurrentAnimatorStateInfo().Length;
    a->SetFloat("WalkAnimationSpeed", 1.2f);
    // Less than the 1.8 loops after which a walk may hand over to another variant.
    Run(1.5f);
    auto walk2 = AnimationClip::Load("animations/walk-stagger.json");
    Vector3 motion, turn;
    walk2->AddRootMotion(startTime, startTime + 1.2f * 1.5f, motion, turn);
    EXPECT_NEAR(a->transform()->position().z - start, motion.z, 1e-3f)
        << "the clip's root curve at 1.2 times its pace";

    // A hand-over between variants.
    a->SetTrigger("WalkTrigger3");
    Run(0.5f);
    EXPECT_TRUE(In(a, "Walk3"));

    // Sober mode while walking, and back.
    a->SetBool("IsSober", true);
    Run(0.5f);
    EXPECT_TRUE(In(a, "WalkSober"));
    a->SetBool("IsSober", false);
    Run(0.5f);
    EXPECT_TRUE(In(a, "Walk1"));

    // Stopping: the speed falls to zero and "Idle" fires.
    a->SetFloat("Speed", 0);
    a->SetTrigger("Idle");
    Run(0.5f);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_FALSE(a->GetBool("Idle"));
    const Vector3 stood = a->transform()->position();
    Run(1.0f);
    EXPECT_EQ(a->transform()->position(), stood);

    // A placement while standing fires "Idle" again; it is used up, so the next walk is not cut short.
    a->SetTrigger("Idle");
    Run(0.5f);
    EXPECT_FALSE(a->GetBool("Idle"));
    a->SetTrigger("WalkTrigger1");
    a->SetFloat("Speed", 0.4f);
    Run(1.0f);
    EXPECT_TRUE(In(a, "Walk1"));

    // The finish mark: the dance drawn when the walk started.
    const char* dance = a->GetInteger("DanceVariant") == 1 ? "Dance" : "Dance2";
    a->SetFloat("Speed", 0);
    a->SetTrigger("Dance");
    Run(0.5f);
    EXPECT_TRUE(In(a, dance));
    Run(3.0f);
    EXPECT_TRUE(In(a, dance)) << "the dance goes on until something else is asked for";
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(ContentAnimations, StumbleReturnsToTheWalkOrToIdleAndFallHolds) {
    Animator* a = Player();
    a->SetFloat("Speed", 0.4f);
    Run(0.5f);
    ASSERT_TRUE(In(a, "Walk1"));
    a->SetTrigger("Stumble");
    Run(0.3f);
    EXPECT_TRUE(In(a, "Stumble"));
    Run(1.5f);
    EXPECT_TRUE(In(a, "Walk1"));

    a->SetFloat("Speed", 0);
    a->SetTrigger("Stumble");
    Run(2.0f);
    EXPECT_TRUE(In(a, "Idle"));

    a->SetTrigger("Fall");
    Run(3.0f);
    EXPECT_TRUE(In(a, "Fall"));
    EXPECT_GT(a->GetCurrentAnimatorStateInfo().NormalizedTime, 2.5f);
    EXPECT_LT(a->transform()->Find("Hips")->localPosition().y, 0.3f) << "he lies on the floor";
}

TEST_F(ContentAnimations, DrunkWalksHandOverAmongTheVariantsAndDanceVariantsAreBothDrawn) {
    Random::InitState(7);
    Animator* a = Player();
    a->SetTrigger("WalkTrigger1");
    a->SetFloat("Speed", 0.4f);
    std::set<std::string> walks, dances;
    std::string last;
    int handOvers = 0;
    for (int frame = 0; frame < 3000; ++frame) {  // 30 s: at least seven hand-overs at 3.8 loops at most
        Run(0.01f);
        if (a->IsInTransition()) continue;
        const std::string state(a->GetCurrentAnimatorStateInfo().Name);
        if (state != last) {
            ++handOvers;
            walks.insert(state);
            last = state;
        }
        dances.insert(std::to_string(a->GetInteger("DanceVariant")));
    }
    EXPECT_GE(handOvers, 7);
    EXPECT_EQ(walks, (std::set<std::string>{"Walk1", "Walk2", "Walk3"}))
        << "never the sober walk, never idle";
    EXPECT_EQ(dances, (std::set<std::string>{"1", "2"}));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(ContentAnimations, PassersByIdleInTheirVariantsAndGreetThePlayer) {
    GameObject* go = scene.CreateGameObject("Passer-by");
    HumanoidRig::Build(scene, go->transform());
    auto* a = go->AddComponent<Animator>();
    a->Controller.Target = AnimatorController::Load("animations/npc.controller.json");
    for (const char* idle : {"Idle", "IdleLookAround", "IdleHandsOnHips"}) {
        a->Play(idle);
        Run(0.5f);
        EXPECT_TRUE(In(a, idle));
    }
    for (const char* greeting : {"Wave", "Turn"}) {
        a->Play("Idle");
        Run(0.3f);
        a->SetTrigger(greeting);
        Run(0.5f);
        EXPECT_TRUE(In(a, greeting));
        Run(3.0f);
        EXPECT_TRUE(In(a, "Idle")) << "after the " << greeting;
    }
    EXPECT_EQ(a->transform()->position(), Vector3::zero()) << "a passer-by stays on his spot";
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

}  // namespace
