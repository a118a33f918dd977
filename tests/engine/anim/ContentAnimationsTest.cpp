// The committed clips and controllers in content/animations: every file loads and keys only bones of the
// humanoid rig, the walks move the character as fast as the art direction asks, and the player's controller
// follows the triggers and parameters that the player's code sets.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;

namespace {

// Plays the committed controllers and clips on a humanoid built in an empty scene and checks where
// the animator ends up. Player builds the character, Run advances the scene in steps of 0.01 s,
// and In asks whether one state has fully taken over. Parameters are set between runs, so the
// first step of the next Run is the first to see them. The content root is shared by the whole
// process, so the fixture points it at the source tree for each test and puts the old value back.
class ContentAnimations : public tipsy::test::SceneTest {
protected:
    void SetUp() override {
        previousRoot = AssetDatabase::ContentRoot();
        AssetDatabase::SetContentRoot(std::filesystem::path(TIPSY_SOURCE_DIR) / "content");
    }
    void TearDown() override { AssetDatabase::SetContentRoot(previousRoot); }

    // The bones go under the object before the animator is added, so they exist by the time a
    // controller is there to move them.
    Animator* Player() {
        GameObject* go = scene.CreateGameObject("Player");
        HumanoidRig::Build(scene, go->transform());
        auto* a = go->AddComponent<Animator>();
        a->Controller.Target = AnimatorController::Load("animations/player.controller.json");
        return a;
    }
    // Adding 0.5 before the cast rounds to the nearest step; a product that lands just under a
    // whole number would otherwise lose one. Run(0.3f) gives 30 steps.
    void Run(float seconds) { Step(static_cast<int>(seconds * 100 + 0.5f), 0.01f); }
    // False for the whole of a cross-fade, so a test must run past the fade before it asks for the
    // new state.
    static bool In(Animator* a, const char* state) {
        return !a->IsInTransition() && a->GetCurrentAnimatorStateInfo().IsName(state);
    }

    std::filesystem::path previousRoot;
};

TEST_F(ContentAnimations, EveryClipLoadsAndKeysOnlyRigBones) {
    int clips = 0;
    for (auto& entry : std::filesystem::directory_iterator(AssetDatabase::ContentRoot() / "animations")) {
        const std::string file = entry.path().filename().string();
        // Controllers end in .json too, so the extension alone would let them through to the clip
        // loader.
        if (entry.path().extension() != ".json" || file.find(".controller.") != std::string::npos) continue;
        SCOPED_TRACE(file);
        auto clip = AnimationClip::Load("animations/" + file);
        ASSERT_TRUE(clip);
        for (const BoneTrack& t : clip->Tracks) EXPECT_NE(HumanoidRig::Find(t.Bone), nullptr) << t.Bone;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "walk-stagger.json" passes.
        if (file.rfind("walk-", 0) == 0) {
            EXPECT_TRUE(clip->Loop);
            EXPECT_GE(clip->RootVelocity.z, 1.0f);
            EXPECT_LE(clip->RootVelocity.z, 1.5f);
            EXPECT_NEAR(clip->RootVelocity.x, 0, 1e-6f)
                << "a walk goes straight ahead; the sway is in the bones";
        }
        ++clips;
    }
    // Without a lower bound, an empty folder would pass the loop above unnoticed.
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
        // A negative index means the parameter is missing, so it has to be ruled out before the
        // cast to size_t.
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
    // Speed alone leads from Idle to Walk1, as the stumble test shows, so reaching Walk2 proves
    // that the trigger was preferred.
    a->SetFloat("Speed", 0.4f);
    Run(0.5f);
    ASSERT_TRUE(In(a, "Walk2")) << "the trigger wins over the plain speed transition";
    // Measured after the fade has ended, so the distance below comes from Walk2 alone.
    const float start = a->transform()->position().z;
    a->SetFloat("WalkAnimationSpeed", 1.2f);
    Run(2.0f);
    auto walk2 = AnimationClip::Load("animations/walk-stagger.json");
    // Distance is clip speed times playback speed times seconds. For walks between 1.0 and 1.5
    // units a second that is 2.4 to 3.6 units here.
    EXPECT_NEAR(a->transform()->position().z - start, walk2->RootVelocity.z * 1.2f * 2.0f, 1e-3f);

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
    // Reading a trigger as a bool tells whether it is still waiting; false means a transition has
    // used it up.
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

    // The finish mark.
    a->SetFloat("Speed", 0);
    a->SetTrigger("Dance");
    Run(0.5f);
    EXPECT_TRUE(In(a, "Dance"));
    Run(3.0f);
    EXPECT_TRUE(In(a, "Dance")) << "the dance goes on until something else is asked for";
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(ContentAnimations, StumbleReturnsToTheWalkOrToIdleAndFallHolds) {
    Animator* a = Player();
    a->SetFloat("Speed", 0.4f);
    Run(0.5f);
    ASSERT_TRUE(In(a, "Walk1"));
    a->SetTrigger("Stumble");
    // Long enough for the fade into Stumble to end, and short enough that the stumble has not yet
    // handed back to the walk.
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
    // The time counts on past 1, so this shows Fall held for more than two and a half clip lengths
    // without a restart.
    EXPECT_GT(a->GetCurrentAnimatorStateInfo().NormalizedTime, 2.5f);
    EXPECT_LT(a->transform()->Find("Hips")->localPosition().y, 0.3f) << "he lies on the floor";
}

}  // namespace
