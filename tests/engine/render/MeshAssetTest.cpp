// Mesh files: what a tool writes reads back as the same mesh, broken files are refused with the place of each
// fault, a template names a mesh file in a mesh field, and a skinned arm loaded from a file bends on screen
// where its elbow bone turns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/app/WindowedDriver.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// A square beam two units long along +X: the upper half on bone "Upper" (at the origin), the lower half on
// bone "Lower" (at x 1), the ring at the elbow shared half and half. Red faces above the elbow, blue below.
MeshFileData Arm() {
    MeshFileData d;
    d.Name = "arm";
    d.Bones = {"Upper", "Lower"};
    // A bind pose takes mesh space to the bone's own space: the elbow at x 1 becomes 0 for
    // "Lower".
    d.BindPoses = {Matrix4x4::identity(), Matrix4x4::Translate({-1, 0, 0})};
    // The number of the beam's half serves as the palette index further down, so red has to come
    // first and blue second.
    d.Palette = {Color32(230, 40, 40, 255), Color32(40, 60, 230, 255)};
    const float h = 0.2f;
    // Three rings of four corners make 12 vertices, and a vertex's index is ring * 4 + corner. The
    // triangles below count on this order.
    for (float x : {0.0f, 1.0f, 2.0f}) {
        for (Vector2 c : {Vector2(-h, -h), Vector2(h, -h), Vector2(h, h), Vector2(-h, h)}) {
            d.Vertices.push_back({x, c.x, c.y});
            BoneWeight w;
            // The bone indexes come first, then their weights. Unused slots have weight 0, so the
            // bone index 0 in them has no effect. Comparing floats exactly works because x takes
            // just the three literals of the loop.
            if (x == 0) w = {{0, 0, 0, 0}, {1, 0, 0, 0}};
            if (x == 1) w = {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}};
            if (x == 2) w = {{1, 0, 0, 0}, {1, 0, 0, 0}};
            d.Weights.push_back(w);
        }
    }
    MeshFileData::Part part;
    for (uint32_t ring = 0; ring < 2; ++ring) {
        for (uint32_t s = 0; s < 4; ++s) {
            // The corners of one side: a and b are neighbours on this ring, c and e the same
            // corners on the next. The remainder closes the ring: for ring 1 and side 3, a is 7, b
            // is 4, c is 11 and e is 8. Two rings of four sides with two triangles each make 16
            // triangles; the ends of the beam stay open.
            uint32_t a = ring * 4 + s, b = ring * 4 + (s + 1) % 4, c = a + 4, e = b + 4;
            // Wound so that Cross(b - a, c - a) points out of the beam.
            part.Triangles.insert(part.Triangles.end(), {a, b, c, b, e, c});
            // Colours go by triangle, not by vertex, so each side adds two entries to match its
            // two triangles.
            part.Colors.insert(part.Colors.end(), {static_cast<int>(ring), static_cast<int>(ring)});
        }
    }
    d.SubMeshes = {part};
    return d;
}

class MeshFileTest : public tipsy::test::SceneTest {
protected:
    // Lets the plain file names in the tests stand for the files that Write puts into the
    // temporary directory.
    void SetUp() override { AssetDatabase::SetContentRoot(TempDir()); }
    // The database is reached through static calls and outlives a test, and more than one test
    // writes its own arm.mesh.json, so nothing loaded may carry over.
    void TearDown() override { AssetDatabase::Clear(); }

    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    void Write(const std::string& name, const Json& j) { std::ofstream(TempDir() / name) << j.dump(); }
    // Also checks for each input that the return value agrees with the list of errors: a refusal
    // without a message fails, and so does a message on success.
    std::vector<std::string> ParseErrors(const Json& j) {
        LoadContext ctx("bad.mesh.json");
        MeshFileData out;
        bool ok = MeshFileData::Parse(j, ctx, out);
        EXPECT_EQ(ok, !ctx.HasErrors());
        return ctx.Errors();
    }
};

TEST_F(MeshFileTest, ReadsBackWhatItWroteAsAFlatShadedSkinnedMesh) {
    const MeshFileData arm = Arm();
    Json written = arm.ToJson();
    LoadContext ctx("arm.mesh.json");
    MeshFileData read;
    ASSERT_TRUE(MeshFileData::Parse(written, ctx, read)) << ctx.Errors().front();
    EXPECT_EQ(read.ToJson(), written) << "writing what was read changes nothing";
    EXPECT_EQ(read.Bones, arm.Bones);
    ASSERT_EQ(read.Weights.size(), 12u);
    // Vertex 5 is the second corner of the elbow ring (1 * 4 + 1), whose weight is shared half and
    // half, so its second influence is bone 1.
    EXPECT_EQ(read.Weights[5].BoneIndex[1], 1);
    EXPECT_FLOAT_EQ(read.Weights[5].Weight[1], 0.5f);

    MeshPtr mesh = read.Build();
    ASSERT_EQ(mesh->Vertices.size(), 16u * 3) << "every triangle has corners of its own";
    EXPECT_EQ(mesh->BoneWeights.size(), mesh->Vertices.size());
    EXPECT_EQ(mesh->Colors.size(), mesh->Vertices.size());
    EXPECT_EQ(mesh->BoneNames, arm.Bones);
    // The bind pose has to survive writing, reading and building: it still takes the elbow to the
    // origin of "Lower".
    EXPECT_EQ(mesh->BindPoses[1].MultiplyPoint3x4({1, 0, 0}), Vector3(0, 0, 0));
    // Three corners in a row form one face, and in a flat shaded mesh the normal of the first
    // stands for the face. The beam's axis is the x axis, so the centre without its x points
    // outwards: the first face has its centre at y -0.067, z -0.2 and its normal along -Z, which
    // gives a dot product of 0.2.
    for (size_t i = 0; i < mesh->Vertices.size(); i += 3) {
        // The face normal points away from the beam's axis.
        Vector3 centre = (mesh->Vertices[i] + mesh->Vertices[i + 1] + mesh->Vertices[i + 2]) / 3.0f;
        EXPECT_GT(Vector3::Dot(mesh->Normals[i], Vector3(0, centre.y, centre.z)), 0) << "face " << i / 3;
    }
    // The last triangle belongs to the lower half, so its palette index 1 must have become the
    // blue itself.
    EXPECT_EQ(mesh->Colors.back(), Color32(40, 60, 230, 255));
}

TEST_F(MeshFileTest, RoundsNumbersAndKeepsEachVertexsWeightsSummingToOne) {
    MeshFileData d = Arm();
    // One value to be rounded to four places, one that rounds to zero from below, and one whole
    // number that needs no decimals.
    d.Vertices[0] = {0.123456f, -0.00001f, 2.0f};
    d.Weights[0] = {{0, 1, 0, 0}, {0.33333f, 0.66667f, 0, 0}};
    Json j = d.ToJson();
    // The text is compared and not the number, since the point is what ends up in the file.
    EXPECT_EQ(j["vertices"][0].dump(), "0.1235");
    EXPECT_EQ(j["vertices"][1].dump(), "0") << "no negative zero";
    EXPECT_EQ(j["vertices"][2].dump(), "2");
    // The heavier influence comes first and takes what rounding left over.
    EXPECT_EQ(j["weights"][0], 2);
    EXPECT_EQ(j["weights"][1], 1);
    // The list holds a count, then bone and weight in turn, so the two weights of vertex 0 stand
    // at places 2 and 4. They are added as doubles: two separately rounded numbers need not give
    // 1.
    EXPECT_DOUBLE_EQ(j["weights"][2].get<double>() + j["weights"][4].get<double>(), 1.0);
}

TEST_F(MeshFileTest, BrokenFilesNameEachFaultsPlace) {
    const Json good = Arm().ToJson();
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::string error;
    };
    // The places edited follow from the arm: 12 vertices give 36 numbers, so one more makes 37 and
    // the last valid index is 11. In the weights, vertex 0 has the count at place 0, its bone at 1
    // and its weight at 2.
    const std::vector<Case> cases = {
        {"unknown key", [](Json& j) { j["normals"] = Json::array(); },
         "bad.mesh.json: /normals: unknown mesh key; expected one of name, bones, bindPoses, vertices, "
         "weights, "
         "palette, submeshes"},
        {"no vertices", [](Json& j) { j.erase("vertices"); }, "bad.mesh.json: /: missing \"vertices\""},
        {"vertex not a number", [](Json& j) { j["vertices"][4] = "x"; },
         "bad.mesh.json: /vertices/4: expected a number, got string \"x\""},
        {"incomplete vertex", [](Json& j) { j["vertices"].push_back(1); },
         "bad.mesh.json: /vertices: expected x, y, z for each vertex, got 37 numbers"},
        {"triangle past the vertices", [](Json& j) { j["submeshes"][0]["triangles"][5] = 12; },
         "bad.mesh.json: /submeshes/0/triangles/5: expected a vertex index from 0 to 11, got 12"},
        {"colour past the palette", [](Json& j) { j["submeshes"][0]["colors"][2] = 2; },
         "bad.mesh.json: /submeshes/0/colors/2: expected a palette index from 0 to 1, got 2"},
        {"colours for fewer triangles", [](Json& j) { j["submeshes"][0]["colors"].erase(0); },
         "bad.mesh.json: /submeshes/0/colors: expected one palette index per triangle (16), got 15"},
        {"bad palette colour", [](Json& j) { j["palette"][1] = "blue"; },
         "bad.mesh.json: /palette/1: expected a colour \"#RRGGBB\", got string \"blue\""},
        {"bone index past the bones", [](Json& j) { j["weights"][1] = 2; },
         "bad.mesh.json: /weights/1: expected a bone index from 0 to 1, got 2"},
        {"weights not summing to one", [](Json& j) { j["weights"][2] = 0.5; },
         "bad.mesh.json: /weights/0: the weights of vertex 0 sum to 0.500000, expected 1"},
        {"too few weights",
         [](Json& j) {
             // The last vertex has a single influence, so its entry is three numbers: count, bone
             // and weight. Dropping them leaves whole entries for 11 vertices.
             for (int i = 0; i < 3; ++i) j["weights"].erase(j["weights"].size() - 1);
         },
         "bad.mesh.json: /weights: expected weights for each of the 12 vertices and nothing more"},
        {"bind pose missing", [](Json& j) { j["bindPoses"].erase(1); },
         "bad.mesh.json: /bindPoses: expected one bind pose per bone (2), got 1"},
        {"short bind pose",
         [](Json& j) {
             j["bindPoses"][0] = Json::array({1, 0, 0});
         },
         "bad.mesh.json: /bindPoses/0: expected 12 numbers (three rows of a 3x4 matrix), got list [1,0,0]"},
        {"no sub-meshes", [](Json& j) { j["submeshes"] = Json::array(); },
         "bad.mesh.json: /submeshes: expected at least one sub-mesh"},
    };
    for (const Case& c : cases) {
        // Each case breaks a fresh copy, so no fault carries over into the next.
        Json j = good;
        c.edit(j);
        auto errors = ParseErrors(j);
        ASSERT_FALSE(errors.empty()) << c.what;
        // The first error has to match in full; further ones that follow from the same fault are
        // allowed.
        EXPECT_EQ(errors.front(), c.error) << c.what;
    }
}

TEST_F(MeshFileTest, ATemplateNamesAMeshFileAndSavesItsPath) {
    Write("arm.mesh.json", Arm().ToJson());
    // The same file is named on the root and on its child, to show below that both get one mesh.
    const Json tpl = {
        {"name", "Thing"},
        {"components", {{{"type", "MeshFilter"}, {"Mesh", "arm.mesh.json"}}}},
        {"children",
         {{{"name", "Other"}, {"components", {{{"type", "MeshFilter"}, {"Mesh", "arm.mesh.json"}}}}}}}};
    std::vector<std::string> errors;
    auto t = Template::FromJson(tpl, "thing.json", errors);
    ASSERT_TRUE(t) << errors.front();
    GameObject* go = t->Instantiate(scene);
    const MeshPtr& mesh = go->GetComponent<MeshFilter>()->Mesh;
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Vertices.size(), 48u);
    EXPECT_EQ(mesh, go->transform()->Find("Other")->gameObject()->GetComponent<MeshFilter>()->Mesh)
        << "one file is one shared mesh";
    // Saving writes the file's path and not the mesh's contents, so a saved tree can be read as a
    // template again.
    EXPECT_EQ(SaveTree(go)["components"][0]["Mesh"], "arm.mesh.json");

    Json broken = Arm().ToJson();
    broken["vertices"][0] = nullptr;
    Write("broken.mesh.json", broken);
    // Two different faults in one template: a file with a bad vertex and a file that does not
    // exist. Both have to be reported, so reading goes on after the first.
    Json bad = tpl;
    bad["components"][0]["Mesh"] = "broken.mesh.json";
    bad["children"][0]["components"][0]["Mesh"] = "missing.mesh.json";
    errors.clear();
    EXPECT_FALSE(Template::FromJson(bad, "thing.json", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(
        errors[0],
        "thing.json: /components/0/Mesh: in \"broken.mesh.json\": broken.mesh.json: /vertices/0: expected a "
        "number, got null");
    // Just the beginning is compared; what follows "cannot open " is left open.
    EXPECT_EQ(errors[1].rfind("thing.json: /children/0/components/0/Mesh: in \"missing.mesh.json\": "
                              "missing.mesh.json: cannot open ",
                              0),
              0u)
        << errors[1];
}

TEST_F(MeshFileTest, ASkinnedArmFromAFileBendsWhereItsElbowTurns) {
    // Has to come before Open; the last argument 0 keeps a video driver already set in the
    // environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Write("arm.mesh.json", Arm().ToJson());
    // The bones are listed in the order of the mesh file, because the weights refer to them by
    // number. "Lower" sits at x 1, where its bind pose expects it, so the unturned arm has the
    // shape of the file. The unlit material needs no light in the scene.
    const Json tpl = Json::parse(R"({
      "name": "Arm",
      "children": [
        {"name": "Upper", "children": [{"name": "Lower", "position": [1, 0, 0]}]},
        {"name": "Skin", "components": [{"type": "SkinnedMeshRenderer", "Mesh": "arm.mesh.json",
          "Materials": [{"shader": "Unlit"}],
          "Bones": [{"ref": "Upper"}, {"ref": "Upper/Lower"}], "RootBone": {"ref": "Upper"}}]}
      ]
    })");
    std::vector<std::string> errors;
    auto t = Template::FromJson(tpl, "arm.json", errors);
    ASSERT_TRUE(t) << errors.front();
    WindowedDriver driver({.VirtualClock = true});
    ASSERT_TRUE(driver.Open()) << "no GL 3.3 window under SDL's offscreen driver";
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->transform()->setPosition({1, 0.5f, -6});
    auto* camera = cam->AddComponent<Camera>();
    // Plain black lets the test recognise an empty spot by its exact colour.
    camera->BackgroundColor = Color::black();
    GameObject* arm = t->Instantiate(scene);
    Transform* lower = arm->transform()->Find("Upper/Lower");
    ASSERT_TRUE(lower);
    driver.Attach(scene);

    // Each call draws one more frame and reads it back, so a bone turned beforehand shows in the
    // picture returned.
    auto shoot = [&] {
        Screenshot shot;
        EXPECT_TRUE(driver.Frame(&shot));
        return shot;
    };
    // Finds the pixel of a point in the world through the camera that drew it. The cast cuts off
    // the fraction, so points should lie well inside the beam or well outside it, not on its edge.
    auto at = [&](const Screenshot& s, Vector3 world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return s.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The limits lie well between the two palette colours (red 230 against 40, blue 40 against
    // 230), so small deviations do not matter.
    auto isBlue = [](Color32 c) { return c.b > 150 && c.r < 90; };
    auto isRed = [](Color32 c) { return c.r > 150 && c.b < 90; };

    Screenshot straight = shoot();
    EXPECT_TRUE(isRed(at(straight, {0.4f, 0, 0})));
    EXPECT_TRUE(isBlue(at(straight, {1.7f, 0, 0}))) << "the lower arm lies along +X";
    EXPECT_EQ(at(straight, {1, 0.9f, 0}), Color32(0, 0, 0, 255)) << "nothing above the elbow yet";

    // A quarter turn about Z takes the bone's +X to +Y, so the point 0.75 along the lower arm
    // moves from (1.75, 0, 0) to (1, 0.75, 0).
    lower->setLocalRotation(Quaternion::Euler(0, 0, 90));
    Screenshot bent = shoot();
    const Vector3 hand = lower->TransformPoint({0.75f, 0, 0});
    // Checks the transform before the picture: were the bone itself in the wrong place, the pixel
    // checks below would say nothing about the skinning.
    ASSERT_GT(hand.y, 0.7f) << "the elbow turns the lower arm upwards";
    EXPECT_TRUE(isBlue(at(bent, hand))) << "the lower arm is drawn where its bone put it";
    // The turned lower arm stands around x 1 and is 0.4 wide, so x 1.7 lies well outside it.
    EXPECT_EQ(at(bent, {1.7f, 0, 0}), Color32(0, 0, 0, 255)) << "and no longer where it lay";
    EXPECT_TRUE(isRed(at(bent, {0.4f, 0, 0}))) << "the upper arm stays";
}

}  // namespace
