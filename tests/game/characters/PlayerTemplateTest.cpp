// The shipped player template: the man's body with the woman's model on the same skeleton, the player's
// parts found where the template points, each preset look shown on its own model with its garments, and a
// change of look that keeps the feet, the sensors and the ragdoll.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCapsuleCollisionTrigger.h"
#include "game/characters/PlayerCustomization.h"
#include "game/characters/PlayerCustomizationPresets.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {
namespace {

using namespace Classes::Impl::Characters;

// Each test gets a fresh instance of the shipped template in its scene and looks at it without
// stepping. The paths used by the helpers are relative to the template's root.
class PlayerTemplateTest : public SceneTest {
protected:
    PlayerTemplateTest() {
        UseGameContent();
        auto tpl = engine::Template::Load("characters/player.json");
        // An expectation and not an assertion, because GoogleTest's fatal assertions return from
        // the function and cannot be used in a constructor. If loading fails, root stays null and
        // each test stops at its own first assertion.
        EXPECT_TRUE(tpl) << testing::PrintToString(log.Texts(engine::LogLevel::Error));
        if (tpl) root = tpl->Instantiate(scene);
    }
    // The content root is static, so it is set back for the tests that run later in the same
    // process.
    ~PlayerTemplateTest() override { engine::AssetDatabase::SetContentRoot("content"); }

    // Null covers both a path that is not there and an object without a skinned renderer. Shown
    // then counts either as not shown, so a misspelt path would satisfy an EXPECT_FALSE.
    engine::SkinnedMeshRenderer* Renderer(const std::string& path) const {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    }
    // A part counts as shown when its object and all its parents are active, its renderer is
    // enabled and it has a mesh. Switching off a whole model is therefore enough to hide its
    // parts.
    bool Shown(const std::string& path) const {
        engine::SkinnedMeshRenderer* r = Renderer(path);
        return r && r->gameObject()->activeInHierarchy() && r->enabled() && r->sharedMesh();
    }

    engine::GameObject* root = nullptr;
};

TEST_F(PlayerTemplateTest, ThePlayersPartsAreWhereTheTemplatePoints) {
    ASSERT_NE(root, nullptr);
    auto* player = root->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->AnimationStateMachine(), nullptr);
    EXPECT_TRUE(player->AnimationStateMachine()->ApplyRootMotion);
    ASSERT_TRUE(player->LeftFootCollider && player->RightFootCollider);
    // The sensor is recognised by the bone it hangs on, so swapped feet would fail here.
    EXPECT_EQ(player->LeftFootCollider->transform()->parent()->gameObject()->name(), "Foot.L");
    EXPECT_FALSE(player->LeftFootCollider->enabled()) << "a sensor of place and size only";
    EXPECT_EQ(player->RightFootCollider->transform()->parent()->gameObject()->name(), "Foot.R");
    CharacterRagdoll* ragdoll = player->Ragdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->Rigidbodies().size(), 11u);
    ASSERT_TRUE(ragdoll->ImpulseTarget);
    EXPECT_EQ(ragdoll->ImpulseTarget->gameObject()->name(), "Hips");
    // Inactive objects are searched too, so the capsule is found whatever its state. The link back
    // to the player is checked because the capsule sits on a child object.
    auto* capsule = root->GetComponentInChildren<PlayerCapsuleCollisionTrigger>(true);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->Player(), player);
    auto* look = root->GetComponent<PlayerCustomization>();
    ASSERT_TRUE(look && look->MaleCustomization && look->FemaleCustomization);
    EXPECT_EQ(look->MaleCustomization->Gender, PlayerGender::Male);
    EXPECT_EQ(look->FemaleCustomization->Gender, PlayerGender::Female);
    ASSERT_NE(root->GetComponent<PlayerCustomizationPresets>(), nullptr);
    // Two is a lower bound, so presets can be added to the template without touching this test.
    EXPECT_GE(root->GetComponent<PlayerCustomizationPresets>()->FirstLevelsPresets.size(), 2u);
}

TEST_F(PlayerTemplateTest, EachPresetShowsItsOwnModelDressedAndTheBodyStays) {
    ASSERT_NE(root, nullptr);
    auto* player = root->GetComponent<Player>();
    auto* look = root->GetComponent<PlayerCustomization>();
    const auto& presets = root->GetComponent<PlayerCustomizationPresets>()->FirstLevelsPresets;
    // The ragdoll and the foot are remembered before the first change of look. Comparing with
    // these pointers inside the loop shows that no preset replaced or switched off the shared
    // parts.
    CharacterRagdoll* ragdoll = player->Ragdoll();
    engine::Collider* foot = player->LeftFootCollider.get();
    for (size_t i = 0; i < presets.size(); ++i) {
        SCOPED_TRACE(i);
        // The preset is applied first, and InvalidateCustomization then brings the models in line
        // with it. The checks follow at once, with no frame between.
        look->ApplyPreset(presets[i]);
        look->InvalidateCustomization();
        const bool female = presets[i].Gender == PlayerGender::Female;
        // The gender picks which model must be seen: a female preset expects
        // "Body/FemaleModel/Mesh.Head" shown and "Body/Model/Mesh.Head" hidden, a male one the
        // reverse. Since the presets share one instance, a model left on by the preset before
        // would be caught.
        const std::string shown = female ? "Body/FemaleModel/" : "Body/Model/";
        const std::string hidden = female ? "Body/Model/" : "Body/FemaleModel/";
        EXPECT_TRUE(Shown(shown + "Mesh.Head"));
        EXPECT_FALSE(Shown(hidden + "Mesh.Head"));
        EXPECT_TRUE(Shown(shown + "Clothes.TShirt")) << "the shirt of the preset is worn";
        EXPECT_TRUE(Shown(shown + "Clothes.Shoes"));
        EXPECT_EQ(player->Ragdoll(), ragdoll) << "one skeleton under both models";
        EXPECT_TRUE(foot->gameObject()->activeInHierarchy());
    }
    // The count covers the whole test, loading included, so an error logged under any preset fails
    // it.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << testing::PrintToString(log.Texts(engine::LogLevel::Error));
}

}  // namespace
}  // namespace tipsy::test
