// The shipped passers-by: every look of the library dressed on its template, the passers-by the chunks place
// standing on their floors at the characters' height, and one of them greeting the player, falling over when
// bumped and getting up again when its chunk is restored, all with the game's own files.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/NPC.h"
#include "game/characters/NPCCustomization.h"
#include "game/levels/Chunk.h"
#include "game/levels/LevelContentValidator.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

namespace Classes::Impl::Characters {
namespace {

using engine::AssetDatabase;
using engine::GameObject;
using engine::Template;

// One expected look. The slug and the skin are file names without folder and extension, and the
// gender is also the name of the library set that holds the model.
struct Look {
    const char* slug;
    const char* gender;
    const char* skin;
    const char* mask;  // the model of the masks set it wears, or null
};
// Two of the six wear a mask, one from each gender, so both the shown and the hidden mask are
// covered.
constexpr Look kLooks[] = {
    {"old-sailor", "Male", "skin-light", nullptr},         {"beach-boy", "Male", "skin-dark", "Male Sunglasses"},
    {"student", "Male", "skin-light", nullptr},            {"grandma", "Female", "skin-light", nullptr},
    {"surfer", "Female", "skin-dark", "Female Headphones"}, {"artist", "Female", "skin-light", nullptr},
};

class PassersByContentTest : public tipsy::test::SceneTest {
protected:
    // The cache is emptied after switching to the game's content, so that assets loaded by an
    // earlier test are not used in place of the game's own files.
    PassersByContentTest() {
        EXPECT_TRUE(tipsy::test::UseGameContent());
        AssetDatabase::Clear();
    }
    // Asset cache and physics settings are reached through static calls and outlive the fixture,
    // so both are reset for the tests that follow.
    ~PassersByContentTest() override {
        AssetDatabase::Clear();
        engine::Physics::ResetSettings();
    }
    // A template that does not load is recorded as a failure and gives null, so callers must check
    // the result before using it.
    GameObject* Spawn(const std::string& path) {
        auto tpl = Template::Load(path);
        EXPECT_TRUE(tpl) << path;
        return tpl ? tpl->Instantiate(scene) : nullptr;
    }
};

TEST_F(PassersByContentTest, EveryLookOfTheLibraryIsWornByItsTemplate) {
    auto libraryTemplate = Template::Load("characters/passers-by/library.json");
    ASSERT_TRUE(libraryTemplate);
    GameObject* libraryObject = libraryTemplate->Instantiate(scene);
    auto* library = libraryObject->GetComponent<NPCCustomizationLibrary>();
    ASSERT_NE(library, nullptr);
    // The names bind by position, so they have to follow the field order of Look.
    for (const auto& [slug, gender, skin, mask] : kLooks) {
        SCOPED_TRACE(slug);
        GameObject* npc = Spawn(std::string("characters/passers-by/") + slug + ".json");
        ASSERT_NE(npc, nullptr);
        auto* look = npc->GetComponent<NPCCustomization>();
        ASSERT_NE(look, nullptr);
        ASSERT_NE(npc->GetComponent<NPC>(), nullptr);
        EXPECT_EQ(look->SetName, gender);
        NPCCustomizationSet* set = library->FindSet(gender);
        ASSERT_NE(set, nullptr);
        const NPCCustomizationModel* model = nullptr;
        // The template stores its own copy of the model's name. Looking it up in the set catches a
        // template whose model was renamed or removed in the library, as the pointer then stays
        // null.
        for (const auto& m : set->Models)
            if (m.Name == look->CurrentModel.Name) model = &m;
        ASSERT_NE(model, nullptr) << look->CurrentModel.Name << " is not in the set";
        ASSERT_TRUE(model->Mesh);

        engine::SkinnedMeshRenderer* body = look->NPCRenderer.get();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->gameObject()->activeInHierarchy());
        EXPECT_EQ(body->sharedMesh(), model->Mesh);
        EXPECT_EQ(body->localBounds().center, model->Bounds.center);
        // The first of the two materials is the skin, which must be both the recorded material and
        // the file named in the table.
        ASSERT_EQ(body->Materials.size(), 2u);
        EXPECT_EQ(body->Materials[0], look->CurrentModelMaterial);
        EXPECT_EQ(body->Materials[0]->Path, std::string("characters/materials/") + skin + ".json");
        // Skinning pairs bones with bind poses by index, so the counts must agree, and an
        // unresolved bone would leave a gap in that pairing.
        EXPECT_EQ(body->Bones.size(), body->sharedMesh()->BindPoses.size());
        for (const auto& bone : body->Bones) EXPECT_TRUE(bone);
        // The body renderer is the only one drawing: the player's parts, clothes anchors and sensors are off.
        EXPECT_EQ(npc->GetComponentsInChildren<engine::SkinnedMeshRenderer>().size(), 1u);
        ASSERT_NE(look->MaskRenderer.get(), nullptr);
        // The mask object exists on every passer-by, and only its active flag tells whether a mask
        // is worn.
        EXPECT_EQ(look->MaskRenderer->gameObject()->activeSelf(), mask != nullptr);
        if (mask) {
            // Masks are kept in a set of their own, apart from the sets found by gender, so they
            // are searched for separately.
            const NPCCustomizationModel* worn = nullptr;
            for (const auto& m : library->MasksSet.Models)
                if (m.Name == mask) worn = &m;
            ASSERT_NE(worn, nullptr) << mask;
            EXPECT_EQ(look->CurrentMaskMesh, worn->Mesh);
            EXPECT_EQ(look->MaskRenderer->GetComponent<engine::MeshFilter>()->sharedMesh(), worn->Mesh);
        } else {
            EXPECT_EQ(look->CurrentMaskMesh, nullptr);
        }
        EXPECT_EQ(npc->transform()->Find("TriggerCapsule")->gameObject()->activeSelf(), false);
    }
}

TEST_F(PassersByContentTest, TheChunksPassersByStandOnTheirFloorsAsTallAsThePlayer) {
    GameObject* chunk = Spawn("chunks/table-plaza.json");
    ASSERT_NE(chunk, nullptr);
    Step(2);
    // The walking surface lies 1.6 above the chunk's origin. With the chunk at height 0 the
    // passers-by stand at 1.6, and the head joint is accepted from 2.86 to 3.10.
    const float floorTop = chunk->transform()->position().y + 1.6f;
    const auto npcs = chunk->GetComponentsInChildren<NPC>();
    ASSERT_EQ(npcs.size(), 2u);
    for (NPC* npc : npcs) {
        SCOPED_TRACE(npc->gameObject()->name());
        EXPECT_NEAR(npc->transform()->position().y, floorTop, 1e-3f);
        auto* look = npc->GetComponent<NPCCustomization>();
        ASSERT_NE(look, nullptr);
        // The drawn body, posed by its idle: from the soles on the floor to the crown about 1.8 above.
        engine::Bounds drawn = look->NPCRenderer->bounds();
        const auto* mesh = look->NPCRenderer->sharedMesh().get();
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(drawn.size().y, 1.8f);  // the culling box has room for the arms
        // This is the head's joint and not the crown, hence about 1.38 above the floor and not
        // 1.8. The path is spelled out in full, so renaming any bone on the way breaks the lookup.
        const engine::Transform* head = npc->transform()->Find("Skeleton/Hips/Spine/Chest/Neck/Head");
        ASSERT_NE(head, nullptr);
        EXPECT_NEAR(head->position().y - floorTop, 1.38f, 0.12f);
        // The foot joints sit a little above the soles, so 0.02 to 0.14 over the floor is
        // accepted.
        for (const char* foot : {"Skeleton/Hips/UpperLeg.L/LowerLeg.L/Foot.L", "Skeleton/Hips/UpperLeg.R/LowerLeg.R/Foot.R"})
            EXPECT_NEAR(npc->transform()->Find(foot)->position().y - floorTop, 0.08f, 0.06f) << foot;
    }
}

TEST_F(PassersByContentTest, APasserByGreetsFallsWhenBumpedAndGetsUpWhenItsChunkIsRestored) {
    GameObject* floor = Spawn("chunks/straight-wood.json");
    ASSERT_NE(floor, nullptr);
    NPC* npc = floor->GetComponentInChildren<NPC>();
    ASSERT_NE(npc, nullptr);
    // Set after the passer-by was spawned, which works because the trigger's name is read when the
    // player enters.
    npc->PlayerEnterAnimationTrigger = "Wave";
    engine::Animator* animator = npc->AnimationStateMachine();
    ASSERT_NE(animator, nullptr);
    StepSeconds(0.5f);
    npc->OnPlayerEnter();
    StepSeconds(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Wave"));
    // By now 3.5 seconds have passed since the player entered, so the wave must have finished and
    // returned to the idle by itself.
    StepSeconds(3.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle")) << "the wave ends in the idle";

    engine::Transform* hips = npc->transform()->Find("Skeleton/Hips");
    // Measured before the bump and used twice: the fall must lower the hips by more than 0.4, and
    // the restore must bring them back to within 0.1.
    const float standing = hips->position().y;
    npc->OnCollisionWithPlayer({1, 0, 0}, nullptr);
    StepSeconds(2.0f);
    EXPECT_TRUE(npc->Ragdoll()->IsEnabled());
    EXPECT_LT(hips->position().y, standing - 0.4f) << "it lies on the floor";
    EXPECT_GT(hips->position().y, floor->transform()->position().y + 1.6f) << "on the floor, not through it";

    floor->GetComponent<Levels::Chunk>()->RestoreChunk();
    Step(2);
    EXPECT_FALSE(npc->Ragdoll()->IsEnabled());
    EXPECT_TRUE(animator->enabled());
    EXPECT_NEAR(hips->position().y, standing, 0.1f);
    // A kinematic body is not moved by forces, so the hips follow the animation again and do not
    // drop.
    EXPECT_TRUE(hips->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(PassersByContentTest, TheContentCheckFindsPassersByThatCouldNotPlayOrFall) {
    std::vector<std::string> errors;
    // NPC-A names an unknown state and a parameter that is no trigger. NPC-B leaves both blank,
    // which is allowed and must give no message. NPC-C uses no template, so it lacks the ragdoll
    // and the animator and gives two messages.
    auto chunk = Template::FromJson(engine::Json::parse(R"({"name": "Yard", "components": [{"type": "Chunk"}],
        "children": [
          {"template": "characters/passers-by/artist.json", "name": "NPC-A",
           "components": [{"type": "NPC", "AnimationName": "Dancing", "PlayerEnterAnimationTrigger": "Speed"}]},
          {"template": "characters/passers-by/grandma.json", "name": "NPC-B",
           "components": [{"type": "NPC", "AnimationName": "", "PlayerEnterAnimationTrigger": " "}]},
          {"name": "NPC-C", "components": [{"type": "NPC"}]}]})"),
                                    "chunks/yard.json", errors);
    ASSERT_TRUE(chunk) << (errors.empty() ? "" : errors.front());
    std::vector<std::string> passersBy;
    // Only problems about the passers-by are kept, so other complaints about this bare yard do not
    // disturb the exact comparison, which also fixes the order of the messages.
    for (const std::string& p : Levels::LevelContentValidator::CheckChunkTemplate(*chunk, "chunks/yard.json"))
        if (p.find(": NPC-") != std::string::npos) passersBy.push_back(p);
    EXPECT_EQ(passersBy, (std::vector<std::string>{
                             "chunks/yard.json: NPC-A: AnimationName \"Dancing\" is not a state of its controller",
                             "chunks/yard.json: NPC-A: PlayerEnterAnimationTrigger \"Speed\" is not a trigger of its "
                             "controller",
                             "chunks/yard.json: NPC-C: no CharacterRagdoll to fall with",
                             "chunks/yard.json: NPC-C: no Animator with a controller",
                         }));
}

}  // namespace
}  // namespace Classes::Impl::Characters
