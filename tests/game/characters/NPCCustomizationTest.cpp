// Looks of the passers-by: recording the skinned meshes under a builder into a library set, and dressing a
// passer-by with a model, a material and a mask.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "game/characters/NPCCustomization.h"
#include "game/characters/NPCCustomizationSetBuilder.h"
#include "tests/support/SceneFixture.h"

namespace Classes::Impl::Characters {
namespace {

using engine::Bounds;
using engine::Vector3;

// Every call makes a separate mesh, so comparing pointers tells two meshes apart even when they
// share a name.
engine::MeshPtr NamedMesh(const std::string& name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->Name = name;
    return mesh;
}

engine::MaterialPtr NamedMaterial(const std::string& name) {
    auto material = std::make_shared<engine::Material>("Standard");
    material->Name = name;
    return material;
}

class NPCLooksTest : public tipsy::test::SceneTest {
protected:
    // The object and its mesh get the same name, which lets the tests follow a recorded model back
    // to the renderer it came from.
    engine::SkinnedMeshRenderer* Body(const std::string& name, engine::GameObject* parent, Bounds box) {
        auto* renderer =
            scene.CreateGameObject(name, parent->transform())->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->setSharedMesh(NamedMesh(name));
        renderer->setLocalBounds(box);
        return renderer;
    }
    // "Tall" is a direct child and is created before "Group", while "Short" sits one level deeper.
    // The expected order of the models, Tall and then Short, rests on this layout, and finding
    // Short needs a search through all levels.
    NPCCustomizationSetBuilder* MakeBuilder(const std::string& setName) {
        engine::GameObject* go = scene.CreateGameObject("Builder");
        auto* builder = go->AddComponent<NPCCustomizationSetBuilder>();
        builder->SetName = setName;
        builder->MaterialVariants = {NamedMaterial("Coat"), NamedMaterial("Dress")};
        Body("Tall", go, Bounds({0, 1, 0}, {1, 2, 1}));
        engine::GameObject* group = scene.CreateGameObject("Group", go->transform());
        Body("Short", group, Bounds({0, 0.5f, 0}, {1, 1, 1}));
        group->SetActive(false);  // inactive models are recorded too
        return builder;
    }
};

TEST_F(NPCLooksTest, RecordingASetAddsEverySkinnedMeshUnderTheBuilderAndRecordingAgainDoublesThem) {
    auto* library = scene.CreateGameObject("Library")->AddComponent<NPCCustomizationLibrary>();
    // A set with another name is already there, so the new one must be appended at index 1, and
    // picking the first set instead of matching the name would be noticed.
    library->CustomizationSets.push_back({"Elders", {}, {}});
    NPCCustomizationSetBuilder* builder = MakeBuilder("Tourists");

    EXPECT_EQ(builder->CreateCustomizationSet(), 2);
    ASSERT_EQ(library->CustomizationSets.size(), 2u);
    const NPCCustomizationSet& set = library->CustomizationSets[1];
    EXPECT_EQ(set.Name, "Tourists");
    EXPECT_EQ(set.MaterialVariants, builder->MaterialVariants);
    ASSERT_EQ(set.Models.size(), 2u);
    EXPECT_EQ(set.Models[0].Name, "Tall");
    EXPECT_EQ(set.Models[0].Mesh->Name, "Tall");
    EXPECT_EQ(set.Models[0].Bounds, Bounds({0, 1, 0}, {1, 2, 1}));
    EXPECT_EQ(set.Models[1].Name, "Short");

    // One material replaces two, so the later count of 2 can only come from the set's original
    // materials.
    builder->MaterialVariants = {NamedMaterial("Other")};
    builder->CreateCustomizationSet();
    ASSERT_EQ(library->CustomizationSets.size(), 2u) << "the set is found by name";
    // The set is fetched again instead of through the earlier reference, which would dangle if the
    // list of sets had grown and moved its elements.
    const NPCCustomizationSet& again = library->CustomizationSets[1];
    ASSERT_EQ(again.Models.size(), 4u);
    EXPECT_EQ(again.Models[2].Name, "Tall");
    // After two recordings the models run Tall, Short, Tall, Short, so index 3 repeats index 1.
    // Equal pointers show that the mesh is shared and not copied.
    EXPECT_EQ(again.Models[3].Mesh, again.Models[1].Mesh);
    EXPECT_EQ(again.MaterialVariants.size(), 2u) << "an existing set keeps its materials";
    EXPECT_TRUE(library->CustomizationSets[0].Models.empty());
}

TEST_F(NPCLooksTest, WithoutALibraryInTheSceneNothingIsRecorded) {
    NPCCustomizationSetBuilder* builder = MakeBuilder("Tourists");
    EXPECT_EQ(builder->CreateCustomizationSet(), 0);
    // Asking for the library must not create one as a side effect, so it is still absent after the
    // failed recording.
    EXPECT_FALSE(NPCCustomizationLibrary::IsExist());
    EXPECT_TRUE(
        log.Contains("NPCCustomizationSetBuilder on \"Builder\": no NPCCustomizationLibrary in the scene"));
}

TEST_F(NPCLooksTest, DressingSetsTheBodyMeshBoxAndMaterialAndShowsTheMaskOnlyWithAMesh) {
    engine::GameObject* npc = scene.CreateGameObject("Passer-by");
    auto* looks = npc->AddComponent<NPCCustomization>();
    auto* body =
        scene.CreateGameObject("Body", npc->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    engine::GameObject* maskObject = scene.CreateGameObject("Mask", npc->transform());
    auto* maskFilter = maskObject->AddComponent<engine::MeshFilter>();
    looks->NPCRenderer = body;
    // The component is given only the mask's renderer. The mesh belongs to the filter beside it on
    // the same object, so ApplyMask has to reach the filter from the renderer.
    looks->MaskRenderer = maskObject->AddComponent<engine::MeshRenderer>();

    const NPCCustomizationModel model{"Tall", NamedMesh("Tall"), Bounds({0, 1, 0}, {1, 2, 1})};
    const engine::MaterialPtr coat = NamedMaterial("Coat");
    const engine::MeshPtr mask = NamedMesh("Fox");
    looks->ApplyCustomization(model, nullptr, coat, mask);
    EXPECT_EQ(looks->CurrentModel.Name, "Tall");
    EXPECT_EQ(looks->CurrentModelMaterial, coat);
    EXPECT_EQ(body->sharedMesh(), model.Mesh);
    EXPECT_EQ(body->localBounds(), model.Bounds);
    EXPECT_EQ(body->sharedMaterial(), coat.get());
    EXPECT_TRUE(maskObject->activeSelf());
    EXPECT_EQ(maskFilter->sharedMesh(), mask);
    EXPECT_EQ(looks->CurrentMaskMesh, mask);

    // A null mask switches the mask object off and clears CurrentMaskMesh, but leaves the filter
    // alone. CurrentMaskMesh therefore tells what is worn, and the filter's mesh does not.
    looks->ApplyMask(nullptr);
    EXPECT_FALSE(maskObject->activeSelf());
    EXPECT_EQ(looks->CurrentMaskMesh, nullptr);
    EXPECT_EQ(maskFilter->sharedMesh(), mask) << "a hidden mask keeps its mesh";

    const engine::MaterialPtr dress = NamedMaterial("Dress");
    // Afterwards the renderer shows the dress while CurrentModelMaterial still names the coat, so
    // the recorded material can differ from the drawn one.
    looks->ApplyMaterial(dress);
    EXPECT_EQ(body->sharedMaterial(), dress.get());
    EXPECT_EQ(looks->CurrentModelMaterial, coat) << "only ApplyCustomization records the material";

    // Without a mask renderer the mask is only remembered.
    looks->MaskRenderer = {};
    looks->ApplyMask(mask);
    EXPECT_EQ(looks->CurrentMaskMesh, mask);
    // The count covers the whole test, including the call without a mask renderer, which must pass
    // without an error in the log.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Classes::Impl::Characters
