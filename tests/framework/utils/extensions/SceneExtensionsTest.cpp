// Operations on vectors, transforms, layer masks and scene objects: component replacement, world placement
// under a parent, mask bits modulo 32, depth-first search by name, and get-or-add.
#include <gtest/gtest.h>

#include "framework/utils/extensions/ComponentExtensions.h"
#include "framework/utils/extensions/GameObjectExtensions.h"
#include "framework/utils/extensions/LayerMaskExtensions.h"
#include "framework/utils/extensions/TransformExtensions.h"
#include "framework/utils/extensions/Vector3Extensions.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Core::Extensions;

namespace {
// Checks small helpers on vectors, layer masks, transforms and scene objects. The first two groups
// work on plain values, while the rest build small hierarchies in the fixture's scene and compare
// world placement, search results or component identity. Marker has no behaviour of its own, so
// the get-or-add test can tell by pointer and count whether a component was reused or added.
struct Marker : Behaviour {};
}  // namespace
TIPSY_COMPONENT(Marker);

TEST(Vector3Extensions, ReplaceOneComponentAndConvert) {
    const Vector3 v(1, 2, 3);
    const Vector2 w(4, 5);
    struct Case {
        Vector3 got, want;
    };
    // WithZ turns a Vector2 into a Vector3, so it fits this table; WithX and WithY keep a Vector2
    // two-dimensional and are checked below it.
    for (Case c : {Case{WithX(v, 9), {9, 2, 3}}, Case{WithY(v, 9), {1, 9, 3}}, Case{WithZ(v, 9), {1, 2, 9}},
                   Case{WithZ(w, 9), {4, 5, 9}}}) {
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_EQ(WithX(w, 9), Vector2(9, 5));
    EXPECT_EQ(WithY(w, 9), Vector2(4, 9));
    EXPECT_EQ(ToVector2(v), Vector2(1, 2));
}

TEST(LayerMaskExtensions, TestsTheBitOfTheLayerModulo32) {
    const LayerMask mask(0b1010);
    struct Case {
        int layer;
        bool in;
    };
    // Only bits 1 and 3 are set. Layer 33 wraps to 1 and 35 to 3; -31 wraps to 1 as well, which
    // C++'s % alone does not give, since -31 % 32 is -31. Shifting by an unreduced count would be
    // undefined.
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false},
                   Case{33, true}, Case{32, false}, Case{35, true}, Case{-31, true}, Case{-32, false}}) {
        EXPECT_EQ(IsInLayerMask(mask, c.layer), c.in) << c.layer;
    }
    // Layer 31 is the sign bit of the int, so a test for a result greater than zero could miss it.
    EXPECT_TRUE(IsInLayerMask(LayerMask(static_cast<int>(0x80000000u)), 31));
    EXPECT_FALSE(IsInLayerMask(LayerMask(0), 5));
}

class SceneExtensionsTest : public tipsy::test::SceneTest {};

TEST_F(SceneExtensionsTest, SetPositionReplacesOneWorldComponentUnderAnyParent) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform()->setPosition({10, 0, 0});
    // Turned a quarter about y, moved and scaled, the parent maps a world axis to a different
    // local axis. Writing the number straight into the local position would therefore miss the
    // expected place.
    parent->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->setLocalScale({2, 2, 2});
    Transform* t = scene.CreateGameObject("Child", parent->transform())->transform();
    t->setPosition({1, 2, 3});

    EXPECT_EQ(SetPositionX(t, 7), t);
    EXPECT_EQ(t->position(), Vector3(7, 2, 3));
    // The setters return the transform, so calls can be nested; the inner one, for y, takes effect
    // first.
    SetPositionZ(SetPositionY(t, -4), 0.5f);
    EXPECT_EQ(t->position(), Vector3(7, -4, 0.5f));
}

TEST_F(SceneExtensionsTest, SetRotationYKeepsTheOtherWorldAngles) {
    GameObject* parent = scene.CreateGameObject("Parent");
    // The parent's own 30 degrees make the child's local and world yaw differ, so setting the
    // local angle to 90 would leave it at another world angle.
    parent->transform()->setRotation(Quaternion::Euler(0, 30, 0));
    Transform* t = scene.CreateGameObject("Child", parent->transform())->transform();
    t->setRotation(Quaternion::Euler(10, 20, 30));

    EXPECT_EQ(SetRotationY(t, 90), t);
    EXPECT_EQ(t->rotation(), Quaternion::Euler(10, 90, 30));
    SetRotationY(t, -45);
    // Comparing rotations instead of angles avoids the question whether -45 reads back as 315.
    EXPECT_EQ(t->rotation(), Quaternion::Euler(10, -45, 30));
}

TEST_F(SceneExtensionsTest, TransformOperationsOnNoTransformAreReported) {
    // Null in gives null out, along with a message that names the operation.
    EXPECT_EQ(SetPositionX(nullptr, 1), nullptr);
    EXPECT_EQ(SetRotationY(nullptr, 1), nullptr);
    EXPECT_TRUE(log.Contains("TransformExtensions.SetPositionX: the transform is null"));
    EXPECT_TRUE(log.Contains("TransformExtensions.SetRotationY: the transform is null"));
}

TEST_F(SceneExtensionsTest, FindObjectSearchesDepthFirstIncludingInactiveObjects) {
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* a = scene.CreateGameObject("A", root->transform());
    GameObject* deep = scene.CreateGameObject("Hat", a->transform());
    GameObject* b = scene.CreateGameObject("Hat", root->transform());
    GameObject* hidden = scene.CreateGameObject("Shoes", b->transform());
    // This also makes the first Hat inactive in the hierarchy, and the search must still find it.
    // The second Hat sits one level higher, so a breadth-first search would return that one
    // instead.
    a->SetActive(false);
    hidden->SetActive(false);

    EXPECT_EQ(FindObject(root, "Root"), root) << "the parent itself comes first";
    EXPECT_EQ(FindObject(root, "Hat"), deep) << "the first child's subtree before the second child";
    EXPECT_EQ(FindObject(root, "Shoes"), hidden);
    EXPECT_EQ(FindObject(b, "Hat"), b);
    EXPECT_EQ(FindObject(root, "hat"), nullptr) << "names match exactly";
    EXPECT_EQ(FindObject(a, "Shoes"), nullptr) << "only the parent's own subtree";
    EXPECT_EQ(FindObject(nullptr, "Root"), nullptr);
}

TEST_F(SceneExtensionsTest, GetOrAddComponentAddsOnlyWhenMissing) {
    GameObject* go = scene.CreateGameObject("Thing");
    Marker* added = GetOrAddComponent<Marker>(go);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(GetOrAddComponent<Marker>(go), added);
    // The cast selects the overload for components, which looks on the object that owns the
    // transform and so finds the same Marker.
    EXPECT_EQ(GetOrAddComponent<Marker>(static_cast<Component*>(go->transform())), added);
    // Three calls have been made on this object, yet only the first may add a component.
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);

    GameObject* other = scene.CreateGameObject("Other");
    Marker* viaComponent = GetOrAddComponent<Marker>(static_cast<Component*>(other->transform()));
    ASSERT_NE(viaComponent, nullptr);
    EXPECT_EQ(viaComponent->gameObject(), other);
    // The cast gives the null a type; a bare nullptr would fit both pointer overloads and not
    // compile.
    EXPECT_EQ(GetOrAddComponent<Marker>(static_cast<GameObject*>(nullptr)), nullptr);
}

TEST_F(SceneExtensionsTest, EditorOnlyNamingLeavesTheNameAlone) {
    GameObject* go = scene.CreateGameObject("Chunk");
    // Both forms, with and without a variable name, must leave the object's name as it was.
    SetGameObjectNameWithVariableInEditorOnly(go, "Index", 3);
    SetGameObjectNameWithVariableInEditorOnly(go, 3);
    EXPECT_EQ(go->name(), "Chunk");
}
