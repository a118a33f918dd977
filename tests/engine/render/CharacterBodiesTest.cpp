// The shipped character bodies: each template's renderers bind the bones their meshes name, every head and
// garment of the catalogue fits the renderer it is worn in and hides only body parts that exist, the
// sensors sit where the game looks for them, and the ragdoll falls onto a floor and stays on it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Checks the shipped bodies against the catalogue that describes them. SetUp makes the game
// content available and parses the catalogue, Body instantiates the template of one gender into
// the fixture's scene, and At and BoneNames look inside that instance. The first test compares
// catalogue meshes with the renderers that would wear them, the second inspects the trigger
// colliders, and the third turns the kinematic skeleton into a ragdoll and lets physics run. The
// asset database is static state, so the content has to be set up before anything is loaded and is
// cleared again after each test.
class CharacterBodies : public tipsy::test::SceneTest {
protected:
    void SetUp() override {
        // Has to come first, since Resolve below needs the content in place. A failed assertion in
        // SetUp makes gtest skip the test body, which could not run without the catalogue.
        ASSERT_TRUE(tipsy::test::UseGameContent());
        std::ifstream in(AssetDatabase::Resolve("characters/catalogue.json"));
        catalogue = Json::parse(in);
    }
    void TearDown() override { AssetDatabase::Clear(); }

    // Gives null when the template cannot be loaded, so callers assert on the result before they
    // use it.
    GameObject* Body(const std::string& gender) {
        auto t = Template::Load(catalogue["models"][gender]["template"].get<std::string>());
        return t ? t->Instantiate(scene) : nullptr;
    }
    // Keeps the order of the bones and writes "(missing)" for an unbound one, so the list stays as
    // long as the bone array and a failed comparison shows which slot is empty.
    static std::vector<std::string> BoneNames(const SkinnedMeshRenderer& r) {
        std::vector<std::string> names;
        for (const auto& b : r.Bones) names.push_back(b ? b->gameObject()->name() : "(missing)");
        return names;
    }
    static GameObject* At(GameObject* root, const std::string& path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    Json catalogue;
};

TEST_F(CharacterBodies, RenderersBindTheBonesTheirMeshesNameAndEveryPresetFitsItsRenderer) {
    for (const char* gender : {"Male", "Female"}) {
        SCOPED_TRACE(gender);
        const Json& model = catalogue["models"][gender];
        GameObject* body = Body(gender);
        ASSERT_TRUE(body);
        std::vector<std::string> partNames;
        // Follows the entry's ref path inside the current gender's body. Null means either that
        // the object is absent or that it has no SkinnedMeshRenderer, so results are asserted
        // before use.
        auto renderer = [&](const Json& part) -> SkinnedMeshRenderer* {
            GameObject* go = At(body, part["skinnedMesh"][0]["ref"].get<std::string>());
            return go ? go->GetComponent<SkinnedMeshRenderer>() : nullptr;
        };
        for (const Json& part : model["characterParts"]) {
            partNames.push_back(part["name"]);
            SkinnedMeshRenderer* r = renderer(part);
            ASSERT_TRUE(r && r->Mesh) << part["name"];
            // Order matters as much as the names: skin weights refer to bones by index, so two
            // swapped entries would bend the mesh with the wrong bones.
            EXPECT_EQ(r->Mesh->BoneNames, BoneNames(*r)) << part["name"];
            EXPECT_EQ(r->Materials.size(), static_cast<size_t>(r->Mesh->subMeshCount()))
                << part["name"] << ": one material per sub-mesh, or the last one is drawn twice";
        }
        EXPECT_NE(std::find(partNames.begin(), partNames.end(), "Head"), partNames.end());
        // Head presets are compared with the first entry of characterParts, so the catalogue has
        // to list the head first.
        SkinnedMeshRenderer* head = renderer(model["characterParts"][0]);
        for (const Json& h : model["headsPresets"]) {
            LoadContext ctx("catalogue");
            MeshPtr mesh = Primitives::Shared(h["mesh"][0], ctx);
            ASSERT_TRUE(mesh) << h["name"];
            EXPECT_EQ(mesh->BoneNames, BoneNames(*head)) << h["name"];
            EXPECT_EQ(mesh->subMeshCount(), 2) << h["name"] << ": skin and paint";
        }
        std::map<std::string, SkinnedMeshRenderer*> anchors;
        for (const Json& a : model["clothesAnchors"]) anchors[a["partType"]] = renderer(a);
        // Pairs each preset list with the partType of the anchor that wears it. A new kind of
        // garment is checked only once it has a row here.
        const std::pair<const char*, const char*> lists[] = {{"hatsPresets", "Hat"},
                                                             {"shirtsPresets", "TShirt"},
                                                             {"pantsPresets", "Pants"},
                                                             {"shoesPresets", "Shoes"},
                                                             {"accessoryPresets", "Accessory"}};
        for (auto [list, type] : lists) {
            // operator[] yields a null pointer for a type without an anchor, and the assertion
            // below then names that type.
            SkinnedMeshRenderer* anchor = anchors[type];
            ASSERT_TRUE(anchor) << type;
            EXPECT_FALSE(model[list].empty()) << list;
            for (const Json& preset : model[list]) {
                LoadContext ctx("catalogue");
                MeshPtr mesh = Primitives::Shared(preset["mesh"][0], ctx);
                ASSERT_TRUE(mesh) << preset["name"];
                EXPECT_EQ(mesh->BoneNames, BoneNames(*anchor)) << preset["name"];
                EXPECT_EQ(anchor->Materials.size(), static_cast<size_t>(mesh->subMeshCount()))
                    << preset["name"];
                // Looked up among the parts of this gender's body, so a name that exists only on
                // the other body fails.
                for (const Json& hidden : preset["hideParts"])
                    EXPECT_NE(std::find(partNames.begin(), partNames.end(), hidden), partNames.end())
                        << preset["name"] << " hides " << hidden << ", which is no body part";
            }
        }
    }
}

TEST_F(CharacterBodies, SensorsSitOnTheFeetAndRoundTheBodyOnThePlayerLayer) {
    const int player = LayerMask::NameToLayer("Player"), ragdoll = LayerMask::NameToLayer("Ragdoll");
    ASSERT_GE(player, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(player, ragdoll))
        << "the sensors never meet their own ragdoll";
    for (const char* gender : {"Male", "Female"}) {
        SCOPED_TRACE(gender);
        GameObject* body = Body(gender);
        ASSERT_TRUE(body);
        for (const char* foot : {"Foot.L", "Foot.R"}) {
            // foot + 4 skips the four letters of "Foot" and leaves the side: "Foot.L" gives
            // Skeleton/Hips/UpperLeg.L/LowerLeg.L/Foot.L.
            Transform* bone = body->transform()->Find(std::string("Skeleton/Hips/UpperLeg") + (foot + 4) +
                                                      "/LowerLeg" + (foot + 4) + "/" + foot);
            ASSERT_TRUE(bone) << foot;
            Transform* sensor = bone->Find("FootCollider");
            ASSERT_TRUE(sensor) << foot;
            auto* sphere = sensor->gameObject()->GetComponent<SphereCollider>();
            ASSERT_TRUE(sphere);
            EXPECT_TRUE(sphere->isTrigger());
            EXPECT_EQ(sensor->gameObject()->layer(), player);
            EXPECT_LT(sphere->bounds().min().y, 0.05f) << "reaches down to the sole";
        }
        GameObject* capsule = At(body, "TriggerCapsule");
        ASSERT_TRUE(capsule);
        EXPECT_EQ(capsule->layer(), player);
        auto* c = capsule->GetComponent<Collider>();
        ASSERT_TRUE(c && c->isTrigger());
        EXPECT_EQ(c->attachedRigidbody(), capsule->GetComponent<Rigidbody>())
            << "a body of its own, so static finish marks and obstacles are seen";
        // The top of the capsule stands for the height of the body: anything from 1.75 to 1.85
        // passes.
        EXPECT_NEAR(c->bounds().max().y, 1.8f, 0.05f);
    }
}

TEST_F(CharacterBodies, TheRagdollFallsOntoTheFloorAndRestsOnIt) {
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->setLayer(LayerMask::NameToLayer("Floor"));
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the level from which
    // the heights below are measured.
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({10, 1, 10});
    for (const char* gender : {"Male", "Female"}) {
        SCOPED_TRACE(gender);
        GameObject* body = Body(gender);
        ASSERT_TRUE(body);
        // The first body is still in the scene when the second one falls, so they are placed 4
        // units apart, both well inside the floor's edges at x = -5 and 5.
        body->transform()->setPosition({gender[0] == 'M' ? -2.0f : 2.0f, 0, 0});
        Step(2);
        auto bodies = At(body, "Skeleton")->GetComponentsInChildren<Rigidbody>(true);
        EXPECT_GE(bodies.size(), 11u);
        Rigidbody* hips = At(body, "Skeleton/Hips")->GetComponent<Rigidbody>();
        ASSERT_TRUE(hips);
        for (Rigidbody* b : bodies) {
            EXPECT_TRUE(b->isKinematic())
                << b->gameObject()->name() << " follows the animation until it falls";
            EXPECT_EQ(b->gameObject()->layer(), LayerMask::NameToLayer("Ragdoll"));
            for (Collider* c : b->gameObject()->GetComponents<Collider>()) {
                EXPECT_FALSE(c->enabled()) << b->gameObject()->name();
                // Colliders on and kinematic off belong together and must be done for every body
                // before the next step: a dynamic body without a collider would drop through the
                // floor.
                c->setEnabled(true);
            }
            b->setIsKinematic(false);
        }
        // The push along z topples the body. It comes after the loop because a kinematic body does
        // not respond to forces.
        hips->AddForce({0, 0, 6}, ForceMode::Impulse);
        // Leaves time to fall and also to settle; the speed limit of 0.3 below relies on the
        // second part.
        StepSeconds(4);
        const float hipsY = hips->position().y;
        EXPECT_LT(hipsY, 0.5f) << "the body has fallen";
        EXPECT_GT(hipsY, 0.03f) << "onto the floor, not through it";
        for (Rigidbody* b : bodies) {
            // This is the position of the body and not its lowest point, with 0.02 allowed for
            // slight overlap at the contact.
            EXPECT_GT(b->position().y, -0.02f) << b->gameObject()->name() << " sank into the floor";
            EXPECT_LT(b->velocity().magnitude(), 0.3f) << b->gameObject()->name() << " still moves";
        }
    }
}

}  // namespace
