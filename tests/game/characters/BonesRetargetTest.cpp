// Copying the skeleton binding from the woman's model to the man's: counterparts are found by name with
// "male" replaced by "female", inactive objects included.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/BonesRetarget.h"
#include "tests/support/SceneFixture.h"

namespace Classes::Impl::Characters {
namespace {

class BonesRetargetTest : public tipsy::test::SceneTest {
protected:
    // The scene owns the object; the caller gets a plain pointer to the renderer on it.
    engine::SkinnedMeshRenderer* Renderer(const std::string& name, engine::GameObject* parent) {
        return scene.CreateGameObject(name, parent->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    }
    engine::Transform* Bone(const std::string& name, engine::GameObject* parent) {
        return scene.CreateGameObject(name, parent->transform())->transform();
    }
};

TEST_F(BonesRetargetTest, EachRendererTakesTheBonesOfItsFemaleCounterpart) {
    engine::GameObject* source = scene.CreateGameObject("Woman");
    engine::GameObject* skeleton = scene.CreateGameObject("Skeleton", source->transform());
    // Shirt and hat get different bone lists and different root bones, so a binding copied from
    // the wrong counterpart shows up.
    engine::Transform* hips = Bone("Hips", skeleton);
    engine::Transform* spine = Bone("Spine", skeleton);
    engine::GameObject* clothes = scene.CreateGameObject("Clothes", source->transform());
    auto* shirt = Renderer("female_shirt", clothes);
    shirt->Bones = {hips, spine};
    shirt->RootBone = hips;
    // The name holds "female" twice to match "male_hat_male". Replacing only the first "male"
    // would look for "female_hat_male", which does not exist.
    auto* hat = Renderer("female_hat_female", clothes);
    hat->Bones = {spine};
    hat->RootBone = spine;
    // Switching off the parent makes both source renderers inactive in the hierarchy, so they are
    // found only by a search that includes inactive objects.
    clothes->SetActive(false);
    scene.CreateGameObject("female_shoes", source->transform());  // a counterpart without a renderer

    engine::GameObject* destination = scene.CreateGameObject("Man");
    auto* manShirt = Renderer("male_shirt", destination);
    auto* manHat = Renderer("male_hat_male", destination);
    auto* manShoes = Renderer("male_shoes", destination);
    // The name contains no "male", so it stays "belt" after the replacement, and the source has no
    // object called that.
    auto* belt = Renderer("belt", destination);
    engine::Transform* own = Bone("OwnBone", destination);
    // The shoes and the belt start with a bone of their own, so the checks at the end can tell
    // "left alone" from "cleared".
    manShoes->Bones = {own};
    belt->Bones = {own};
    manHat->gameObject()->SetActive(false);

    auto* retarget = scene.CreateGameObject("Retarget")->AddComponent<BonesRetarget>();
    retarget->BonesSource = source;
    retarget->BonesDestination = destination;
    // Four renderers are under the destination and two are counted: shirt and hat. The shoes find
    // an object without a renderer and the belt finds no object.
    EXPECT_EQ(retarget->Retarget(), 2);

    EXPECT_EQ(manShirt->Bones, shirt->Bones);
    EXPECT_EQ(manShirt->RootBone.get(), hips);
    EXPECT_EQ(manHat->Bones, hat->Bones) << "every \"male\" is replaced";
    EXPECT_EQ(manHat->RootBone.get(), spine);
    EXPECT_EQ(manShoes->Bones, (std::vector<engine::Ref<engine::Transform>>{own}));
    EXPECT_EQ(belt->Bones, (std::vector<engine::Ref<engine::Transform>>{own}));
}

}  // namespace
}  // namespace Classes::Impl::Characters
