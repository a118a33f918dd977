// The one-purpose components that touch what is drawn: the scrolling texture, random child colours, fitting
// an object to a world size and the profiler request. They run headless, with a scene renderer on the null
// backend drawing every frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneRenderer.h"
#include "framework/utils/EnableProfiler.h"
#include "framework/utils/GameObjectResizer.h"
#include "framework/utils/RandomColor.h"
#include "framework/utils/TextureRepeater.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Core::Utils;

// Runs each component in a small scene and checks the state it leaves behind, and for materials
// also what the camera would draw. Tests build boxes with MakeBox, let Step run the components'
// start and frame work, then read materials back from the renderers or from a freshly built frame.
// The resizer is a plain static call and needs no Step. RandomColorTest adds a row of boxes that
// begin with one common material, so that both the new colours and the untouched original can be
// checked.
class RenderingComponentsTest : public tipsy::test::SceneTest {
protected:
    RenderingComponentsTest() {
        GameObject* eye = scene.CreateGameObject("Camera");
        // Set back along z so that boxes left at the origin do not surround the camera.
        eye->transform()->setPosition({0, 0, -20});
        camera = eye->AddComponent<Camera>();
    }

    // Returns the renderer, from which tests reach the object and its transform. A null parent
    // leaves the box at the top of the scene, and the material may be null when nothing is to be
    // drawn.
    MeshRenderer* MakeBox(const std::string& name, Vector3 size, MaterialPtr material,
                          Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        go->AddComponent<MeshFilter>()->setSharedMesh(Primitives::Box(size));
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(std::move(material));
        return renderer;
    }

    // The materials the camera would draw the renderer with this frame.
    std::vector<const Material*> DrawnMaterials(const Renderer* renderer) const {
        // Builds a new frame on each call, so it shows the state at that moment. Only the opaque
        // list is searched, and a renderer missing from it gives an empty result.
        std::vector<const Material*> out;
        for (const DrawRequest& d : sceneRenderer.BuildFrame(*camera).Opaque)
            if (d.Owner == renderer) out.push_back(d.MaterialData);
        return out;
    }

    // Must stay declared before sceneRenderer, which is constructed with it: members are built in
    // declaration order and destroyed in reverse.
    NullBackend backend;
    SceneRenderer sceneRenderer{scene, backend};
    Camera* camera = nullptr;
};

// --- TextureRepeater ---

TEST_F(RenderingComponentsTest, TextureRepeaterOffsetIsGameTimeTimesSpeedWrappedIntoZeroToFive) {
    struct Case {
        Vector2 speed;
        Vector2 offset;  // at 2 s of game time
        const char* why;
    };
    // The offset is speed times 2 s, wrapped into 0 to 5: 3 gives 6 and wraps to 1, -1 gives -2
    // and wraps up to 3, -3 gives -6 and wraps to 4, and 12 gives 24, which is 4 after four laps.
    const Case cases[] = {
        {{1, 0.5f}, {2, 1}, "inside the first lap"},
        {{3, 1.75f}, {1, 3.5f}, "past one lap of 5"},
        {{-1, -3}, {3, 4}, "negative speeds wrap from the top"},
        {{2.5f, 0}, {0, 0}, "exactly 5 is the start of the next lap"},
        {{0, 12}, {0, 4}, "several laps"},
    };
    std::vector<TextureRepeater*> repeaters;
    for (const Case& c : cases) {
        auto* repeater = scene.CreateGameObject("Belt")->AddComponent<TextureRepeater>();
        // Each repeater has its own material, or they would overwrite each other's offset.
        repeater->TargetMaterial = std::make_shared<Material>("Standard");
        repeater->RepeatSpeed = c.speed;
        repeaters.push_back(repeater);
    }
    Step(8, 0.25f);  // exactly 2 s
    // 0.25 is exact in binary, so eight steps add up to exactly 2 and an exact comparison works.
    // The expected offsets hold only at this time, so the test stops if the clock differs.
    ASSERT_EQ(Time::time(), 2.0f);
    for (size_t i = 0; i < repeaters.size(); ++i) {
        // The vector carries the tiling in x and y and the offset in z and w.
        const Vector4 st = repeaters[i]->TargetMaterial->GetVector("_MainTex_ST");
        EXPECT_NEAR(st.z, cases[i].offset.x, 1e-5f) << cases[i].why;
        EXPECT_NEAR(st.w, cases[i].offset.y, 1e-5f) << cases[i].why;
        EXPECT_EQ(st.x, 1) << "a material without a tiling tiles once";
        EXPECT_EQ(st.y, 1);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(RenderingComponentsTest, TextureRepeaterMovesOnlyTheOffsetOfTheSharedMaterialItDraws) {
    auto shared = std::make_shared<Material>("Standard");
    // The tiling of 4 by 2 has to survive, while the starting offset of 0.3 is overwritten and not
    // added to: after 1 s the offset is 0.5 and 1, simply the speed.
    shared->SetVector("_MainTex_ST", {4, 2, 0.3f, 0.3f});
    MeshRenderer* first = MakeBox("Belt A", {1, 1, 1}, shared);
    MeshRenderer* second = MakeBox("Belt B", {1, 1, 1}, shared);
    auto* repeater = first->gameObject()->AddComponent<TextureRepeater>();
    repeater->TargetMaterial = shared;
    repeater->RepeatSpeed = {0.5f, 1};

    Step(4, 0.25f);  // 1 s
    EXPECT_EQ(shared->GetVector("_MainTex_ST"), Vector4(4, 2, 0.5f, 1)) << "the tiling is kept";
    // Both renderers still share the material, so both scroll together in what is drawn.
    for (const Renderer* r : {static_cast<Renderer*>(first), static_cast<Renderer*>(second)}) {
        // Compares material pointers, so a private copy made for one of the renderers would be
        // caught even if its values were equal.
        const auto drawn = DrawnMaterials(r);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0], shared.get());
    }
    Step(4, 0.25f);  // 2 s
    // The offset comes from the total time, so it doubles to 1 and 2 between 1 s and 2 s.
    EXPECT_EQ(shared->GetVector("_MainTex_ST"), Vector4(4, 2, 1, 2));
}

TEST_F(RenderingComponentsTest, TextureRepeaterFollowsGameTimeNotRealTime) {
    auto* repeater = scene.CreateGameObject("Slow belt")->AddComponent<TextureRepeater>();
    repeater->TargetMaterial = std::make_shared<Material>("Standard");
    repeater->RepeatSpeed = {1, 2};
    Time::setTimeScale(0.5f);
    Step(8, 0.25f);  // 2 s of real time, 1 s of game time
    // The time scale is global state and has to be put back to 1. The offsets already written stay
    // as they are: real time would have given 2 and 4 instead of 1 and 2.
    Time::setTimeScale(1);
    const Vector4 st = repeater->TargetMaterial->GetVector("_MainTex_ST");
    EXPECT_NEAR(st.z, 1, 1e-5f);
    EXPECT_NEAR(st.w, 2, 1e-5f);
}

TEST_F(RenderingComponentsTest, TextureRepeaterWithoutAMaterialSaysSoOnce) {
    // The component is left without a material for five frames, and the message must appear once,
    // not once per frame.
    scene.CreateGameObject("Conveyor")->AddComponent<TextureRepeater>()->RepeatSpeed = {1, 1};
    Step(5);
    EXPECT_EQ(log.Count("TextureRepeater on \"Conveyor\": TargetMaterial is not set"), 1);
}

// --- RandomColor ---

class RandomColorTest : public RenderingComponentsTest {
protected:
    // The pointers refer to objects that belong to the scene. Children are listed in the order
    // they were created, which lets two rows be compared child by child.
    struct Row {
        GameObject* parent;
        std::vector<MeshRenderer*> children;
    };
    // A parent with three boxes sharing `material`.
    Row MakeRow(const std::string& name) {
        Row row{scene.CreateGameObject(name), {}};
        for (const char* child : {"A", "B", "C"})
            row.children.push_back(MakeBox(child, {1, 1, 1}, material, row.parent->transform()));
        return row;
    }
    // Reads whatever material the renderer holds at the moment: the common one before the
    // colouring, the child's own afterwards.
    static Color MainColour(Renderer* r) { return r->sharedMaterial()->GetColor("_MainColor"); }

    // Kept in the fixture so that a test can check after the colouring that the original was not
    // changed.
    MaterialPtr material = std::make_shared<Material>("Standard");
};

TEST_F(RandomColorTest, EachDirectChildGetsItsOwnOpaqueColourBeforeTheFirstFrame) {
    Row row = MakeRow("Houses");
    // Hangs below child A with the same material, so colouring that went deeper than one level
    // would change it.
    MeshRenderer* grandchild = MakeBox("Chimney", {1, 1, 1}, material, row.children[0]->transform());
    row.parent->AddComponent<RandomColor>();
    // Adding the component does nothing visible yet; the colours appear with the first Step.
    EXPECT_EQ(MainColour(row.children[0]), Color::white()) << "nothing before Start: the shader's default";

    Step();
    std::vector<Color> seen;
    for (MeshRenderer* child : row.children) {
        const Color c = MainColour(child);
        for (float channel : {c.r, c.g, c.b}) {
            EXPECT_GE(channel, 0.0f) << child->gameObject()->name();
            EXPECT_LE(channel, 1.0f) << child->gameObject()->name();
        }
        EXPECT_EQ(c.a, 1);
        // Both properties get the same colour. The property name has to match the one RandomColor
        // sets letter for letter.
        EXPECT_EQ(child->sharedMaterial()->GetColor("_AmbinetColor"), c);
        const auto drawn = DrawnMaterials(child);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0]->GetColor("_MainColor"), c) << "the coloured material is the one drawn";
        // Checks each colour against the earlier ones, which would fail if the children had been
        // given one common copy.
        for (const Color& other : seen) EXPECT_NE(other, c) << "children share a colour";
        seen.push_back(c);
    }
    EXPECT_EQ(material->GetColor("_MainColor"), Color::white()) << "the shared material keeps its colours";
    EXPECT_EQ(material->GetColor("_AmbinetColor"), Color::white());
    // A pointer comparison: the grandchild still holds the original material itself, not an equal
    // copy.
    EXPECT_EQ(grandchild->sharedMaterial(), material.get()) << "only direct children are coloured";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(RandomColorTest, ColoursComeFromTheSharedRandomSequence) {
    // Three channels for each of three children: nine draws from the sequence, none elsewhere.
    Random::InitState(1234);
    // Works out the state that nine draws lead to from this seed. A component that drew more or
    // fewer would end in another state, for instance twelve draws if alpha were random too.
    for (int i = 0; i < 9; ++i) Random::value();
    const Random::State afterNine = Random::GetState();

    std::vector<std::vector<Color>> runs;
    for (const char* name : {"First", "Second"}) {
        // Seeding comes before the row is built, so a draw made while creating objects would show
        // as well. In the second pass the first row is still in the scene, and its component must
        // not draw again.
        Random::InitState(1234);
        Row row = MakeRow(name);
        row.parent->AddComponent<RandomColor>();
        Step();
        EXPECT_EQ(Random::GetState(), afterNine) << name;
        runs.emplace_back();
        for (MeshRenderer* child : row.children) runs.back().push_back(MainColour(child));
    }
    EXPECT_EQ(runs[0], runs[1]) << "the same seed gives the same colours";
}

TEST_F(RandomColorTest, EveryMaterialOfAChildGetsTheColourAndAChildWithoutARendererIsReported) {
    GameObject* parent = scene.CreateGameObject("Props");
    MeshRenderer* twoTone = MakeBox("TwoTone", {1, 1, 1}, material, parent->transform());
    // Gives the box a second material with another shader, so colouring only the first one would
    // be noticed.
    twoTone->Materials.push_back(std::make_shared<Material>("Unlit"));
    // Sits between the two boxes, so the component has to report it and carry on to reach the last
    // child.
    scene.CreateGameObject("Empty", parent->transform());
    MeshRenderer* last = MakeBox("Last", {1, 1, 1}, material, parent->transform());
    parent->AddComponent<RandomColor>();
    Step();

    const auto materials = twoTone->materials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[1]->GetColor("_MainColor"), materials[0]->GetColor("_MainColor"));
    // The ambient colour of the second material is compared with the main colour of the first: one
    // colour is drawn per child, not per material.
    EXPECT_EQ(materials[1]->GetColor("_AmbinetColor"), materials[0]->GetColor("_MainColor"));
    EXPECT_EQ(materials[0]->GetColor("_MainColor").a, 1);
    EXPECT_EQ(log.Count("RandomColor on \"Props\": child \"Empty\" has no MeshRenderer"), 1);
    EXPECT_TRUE(last->sharedMaterial()->HasProperty("_MainColor"))
        << "children after the bad one still coloured";
}

// --- GameObjectResizer ---

TEST_F(RenderingComponentsTest, ResizerScalesChosenAxesSoTheDrawnSizeIsTheNewSize) {
    struct Case {
        const char* name;
        Vector3 meshSize;
        Vector3 targetScale;
        Vector3 childScale;  // the renderer sits on a child of the target unless this is zero
        bool x, y, z;
        Vector3 newSize;
        // The expected local scale, which is the old scale times the new size divided by the drawn
        // size. It stays unchanged on axes that are not chosen.
        Vector3 wantScale;
    };
    // In the second case a mesh of 2 at scale 2 is drawn 4 wide, so a size of 8 doubles the scale
    // to 4. In the third, a mesh of 4 under a child scale of 0.5 is drawn 2 wide, and 6, 1 and 4
    // give the target scales 3, 0.5 and 2.
    const Case cases[] = {
        {"own renderer", {2, 4, 1}, {1, 1, 1}, {}, true, false, true, {6, 1, 3}, {3, 1, 3}},
        {"already scaled", {2, 2, 2}, {2, 1, 1}, {}, true, false, false, {8, 8, 8}, {4, 1, 1}},
        {"renderer on a scaled child",
         {4, 4, 4},
         {1, 1, 1},
         {0.5f, 0.5f, 0.5f},
         true,
         true,
         true,
         {6, 1, 4},
         {3, 0.5f, 2}},
        {"no axis chosen", {2, 2, 2}, {1.5f, 1, 1}, {}, false, false, false, {9, 9, 9}, {1.5f, 1, 1}},
    };
    for (const Case& c : cases) {
        const bool onChild = c.childScale != Vector3::zero();
        // A separate target has to exist before the box that is parented to it. Otherwise the
        // target is the box's own object and is filled in below.
        GameObject* target = onChild ? scene.CreateGameObject(c.name) : nullptr;
        MeshRenderer* renderer =
            MakeBox(onChild ? "Shape" : c.name, c.meshSize, std::make_shared<Material>("Standard"),
                    onChild ? target->transform() : nullptr);
        if (onChild)
            renderer->transform()->setLocalScale(c.childScale);
        else
            target = renderer->gameObject();
        target->transform()->setLocalScale(c.targetScale);
        // Measured after both scales are set and before the resize, as the reference for axes that
        // must not change.
        const Vector3 before = renderer->bounds().size();

        GameObjectResizer::SetObjectSize(target->transform(), renderer, c.newSize, c.x, c.y, c.z);
        const Vector3 scale = target->transform()->localScale();
        // No Step runs in between, so the bounds have to follow the new scale at once.
        const Vector3 after = renderer->bounds().size();
        const bool chosen[3] = {c.x, c.y, c.z};
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(scale[axis], c.wantScale[axis], 1e-5f) << c.name << " axis " << axis;
            EXPECT_NEAR(after[axis], chosen[axis] ? c.newSize[axis] : before[axis], 1e-4f)
                << c.name << " axis " << axis;
        }
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(RenderingComponentsTest, ResizerCountsANearZeroDrawnSizeAsATenth) {
    // A plane is flat on y, and a renderer without a mesh has zero bounds on every axis.
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->AddComponent<MeshFilter>()->setSharedMesh(Primitives::Plane({10, 10}));
    auto* plane = floor->AddComponent<MeshRenderer>();
    // The plane is 10 by 10, so 5 / 10 gives 0.5 on x and 20 / 10 gives 2 on z. The flat y axis
    // would divide by zero if its size were not counted as 0.1.
    GameObjectResizer::SetObjectSize(floor->transform(), plane, {5, 2, 20}, true, true, true);
    EXPECT_NEAR(floor->transform()->localScale().x, 0.5f, 1e-6f);
    EXPECT_NEAR(floor->transform()->localScale().y, 20.0f, 1e-5f) << "2 / 0.1";
    EXPECT_NEAR(floor->transform()->localScale().z, 2.0f, 1e-6f);

    GameObject* empty = scene.CreateGameObject("NoMesh");
    empty->transform()->setLocalScale({2, 2, 2});
    auto* meshless = empty->AddComponent<MeshRenderer>();
    // With the old scale of 2, y becomes 0.5 x 2 / 0.1 = 10. A new size of 0 is allowed and gives
    // a scale of exactly 0.
    GameObjectResizer::SetObjectSize(empty->transform(), meshless, {1, 0.5f, 0}, true, true, true);
    const Vector3 scale = empty->transform()->localScale();
    EXPECT_NEAR(scale.x, 20.0f, 1e-4f) << "1 x 2 / 0.1";
    EXPECT_NEAR(scale.y, 10.0f, 1e-4f);
    EXPECT_EQ(scale.z, 0);
}

TEST_F(RenderingComponentsTest, ResizerReportsAMissingTargetOrRenderer) {
    MeshRenderer* box = MakeBox("Box", {1, 1, 1}, nullptr);
    GameObjectResizer::SetObjectSize(nullptr, box, {2, 2, 2}, true, true, true);
    GameObjectResizer::SetObjectSize(box->transform(), nullptr, {2, 2, 2}, true, true, true);
    // Both refused calls must leave the box at its starting scale, including the second one, which
    // had a valid target.
    EXPECT_EQ(box->transform()->localScale(), Vector3::one());
    EXPECT_EQ(log.Count("GameObjectResizer.SetObjectSize: the target is null"), 1);
    EXPECT_EQ(log.Count("GameObjectResizer.SetObjectSize: the renderer is null"), 1);
}

// --- EnableProfiler ---

TEST_F(RenderingComponentsTest, EnableProfilerAsksWhenCreatedAndAgainBeforeItsFirstFrame) {
    // The request count is shared by the whole run, so the test measures increases from here and
    // does not expect fixed totals.
    const int before = EnableProfiler::SwitchOnRequests();
    scene.CreateGameObject("Profiling")->AddComponent<EnableProfiler>();
    // The first request is made by AddComponent itself, before any frame has run.
    EXPECT_EQ(EnableProfiler::SwitchOnRequests(), before + 1);
    Step(3);
    // Three frames add only one more request, so the second one belongs to the start of the
    // component and not to each frame.
    EXPECT_EQ(EnableProfiler::SwitchOnRequests(), before + 2);
    // Only the run's very first request says there is nothing to switch on.
    EXPECT_EQ(log.Count("EnableProfiler: this engine has no profiler"), before == 0 ? 1 : 0);
}
