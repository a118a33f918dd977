// Templates: loading every field kind, Instantiate with inner references remapped, nested templates,
// scene files, and strict refusal of broken files with the file and JSON path named.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace demo {

// Builds objects from JSON text and checks the fields, the references, the JSON saved again and
// the exact error messages. The sample components below list their fields in tables, which the
// loader, the saver and the error texts all draw on. Short cases go through FromText without a
// file; nesting, caching and scenes need real files, which Write puts under a temporary folder
// that serves as the content root. Errors land in the caller's list where one is passed, and
// otherwise in the log.
enum class Side { Left = 0, Right = 1 };

// A plain record, not a component: it is not registered and appears in a file only as the object
// under "Move". Error messages call it "record".
struct Tuning {
    float Time = 0.2f;
    int Loops = 0;
    static void Describe(FieldTable<Tuning>& t) {
        t.Field("Time", &Tuning::Time);
        t.Field("Loops", &Tuning::Loops);
    }
};

class Holder : public Behaviour {
public:
    // Differs from zero, so a field that was left alone can be told from one that was cleared.
    int Count = 1;
    float Speed = 0;
    std::string Label;
    Side Where = Side::Left;
    Vector3 Offset;
    Color Tint;
    Ref<GameObject> Target;
    // A component reference is written as the path of its object. It also accepts a class derived
    // from Holder, which the chunk below relies on.
    Ref<Holder> Peer;
    std::vector<Ref<Transform>> Points;
    Tuning Move;
    std::vector<int> Order;
    // Required once it is named: if the template it points to does not load, the owner is refused
    // too. Compare Shelf::Item.
    AssetRef<Template> Spawn;
    // Not in the field table, so it is never saved; each new instance starts from 0 and shows its
    // own wake-ups.
    int AwakeCount = 0;
    void Awake() override { ++AwakeCount; }

    // The order matters to the tests: an unknown field is answered with the known names in this
    // order, starting "Count, Speed".
    static void Describe(FieldTable<Holder>& t) {
        t.Field("Count", &Holder::Count);
        t.Field("Speed", &Holder::Speed);
        t.Field("Label", &Holder::Label);
        t.Field("Where", &Holder::Where);
        t.Field("Offset", &Holder::Offset);
        t.Field("Tint", &Holder::Tint);
        t.Field("Target", &Holder::Target);
        t.Field("Peer", &Holder::Peer);
        t.Field("Points", &Holder::Points);
        t.Field("Move", &Holder::Move);
        t.Field("Order", &Holder::Order);
        t.Field("Spawn", &Holder::Spawn);
    }
};

// Holds a template it can do without.
class Shelf : public Behaviour {
public:
    // Keeps its path even when the file does not load, so the field is empty but still says what
    // it asked for.
    OptionalAssetRef<Template> Item;
    static void Describe(FieldTable<Shelf>& t) { t.Field("Item", &Shelf::Item); }
};

// Adds one field to a base class's table.
class SpecialHolder : public Holder {
public:
    bool Extra = false;
    static void Describe(FieldTable<SpecialHolder>& t) {
        // Takes over the fields of Holder, so a SpecialHolder entry may set Count or Label as well
        // as Extra.
        t.Include<Holder>();
        t.Field("Extra", &SpecialHolder::Extra);
    }
};

}  // namespace demo

// Names are matched by exact case: "Right" loads, while "left" is an error.
TIPSY_ENUM_NAMES(demo::Side, {demo::Side::Left, "Left"}, {demo::Side::Right, "Right"});
TIPSY_COMPONENT(demo::Holder);
TIPSY_COMPONENT(demo::SpecialHolder);
TIPSY_COMPONENT(demo::Shelf);

class TemplateTest : public tipsy::test::SceneTest {
protected:
    // The layer name must be known before any text is parsed, since the chunk asks for "Floor" by
    // name and expects index 8.
    void SetUp() override {
        AssetDatabase::SetContentRoot(TempDir());
        Layers::SetName(8, "Floor");
    }
    // Root and layer names are shared by the whole process, so both go back to their usual values
    // for the tests that follow.
    void TearDown() override {
        AssetDatabase::SetContentRoot("content");
        Layers::Reset();
    }
    // Replaces a file that is already there. The stream is a temporary, so the text is written out
    // and the file closed by the end of the statement, and the next line can load it.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((TempDir() / rel).parent_path());
        std::ofstream(TempDir() / rel) << text;
    }
    // The text must be well-formed JSON, as the parser throws otherwise; malformed text is tested
    // through real files. "t.json" is just the name that the messages show.
    std::shared_ptr<Template> FromText(const std::string& text, std::vector<std::string>& errors) {
        return Template::FromJson(Json::parse(text), "t.json", errors);
    }
};

// Paths in references start at the template's root: "." is Chunk itself and "Floor/Arrow" its
// grandchild. They name objects that come later in the text, so they cannot be resolved until the
// children exist. "Floor" is both a layer name and a child's name, and the two have nothing to do
// with each other.
static const char* kChunk = R"({
  "name": "Chunk",
  "layer": "Floor",
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "components": [{
    "type": "Holder", "Count": 4, "Speed": 2.5, "Label": "hi", "Where": "Right", "Offset": [0, 1, 0],
    "Tint": "#FF000080", "Target": {"ref": "Floor/Arrow"}, "Peer": {"ref": "Floor"},
    "Points": [{"ref": "."}, {"ref": "Floor/Arrow"}], "Move": {"Time": 0.5, "Loops": -1}, "Order": [3, 1, 2]
  }],
  "children": [
    {"name": "Floor", "components": [{"type": "SpecialHolder", "Extra": true, "enabled": false}],
     "children": [{"name": "Arrow", "active": false}]}
  ]
})";

TEST_F(TemplateTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    std::vector<std::string> errors;
    auto tpl = FromText(kChunk, errors);
    ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors.front());

    GameObject* a = tpl->Instantiate(scene);
    // The second copy is there to catch references that cross from one instance to the other.
    GameObject* b = tpl->Instantiate(scene);
    auto* h = a->GetComponent<demo::Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Count, 4);
    EXPECT_FLOAT_EQ(h->Speed, 2.5f);
    EXPECT_EQ(h->Label, "hi");
    EXPECT_EQ(h->Where, demo::Side::Right);
    // The last two digits are alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_EQ(h->Tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_FLOAT_EQ(h->Move.Time, 0.5f);
    EXPECT_EQ(h->Order, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(a->layer(), 8);
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));

    // References point into each copy, never into the prototype or the other copy.
    GameObject* arrowA = a->transform()->Find("Floor/Arrow")->gameObject();
    EXPECT_EQ(h->Target.get(), arrowA);
    // The component on Floor is a SpecialHolder, so this also covers a base-class reference to a
    // derived component.
    EXPECT_EQ(h->Peer.get(),
              a->transform()->Find("Floor")->gameObject()->GetComponent<demo::SpecialHolder>());
    ASSERT_EQ(h->Points.size(), 2u);
    EXPECT_EQ(h->Points[0].get(), a->transform());
    EXPECT_EQ(h->Points[1].get(), arrowA->transform());
    EXPECT_EQ(b->GetComponent<demo::Holder>()->Target.get(),
              b->transform()->Find("Floor/Arrow")->gameObject());

    // Awake ran inside Instantiate for the active objects (a disabled behaviour wakes too); never for the
    // prototype.
    EXPECT_EQ(h->AwakeCount, 1);
    auto* special = a->transform()->Find("Floor")->gameObject()->GetComponent<demo::SpecialHolder>();
    EXPECT_TRUE(special->Extra);
    EXPECT_FALSE(special->enabled());
    EXPECT_EQ(special->AwakeCount, 1);
    // An inactive object is still found by path and can still be the target of a reference.
    EXPECT_FALSE(arrowA->activeSelf());
    EXPECT_EQ(tpl->Root()->GetComponent<demo::Holder>()->AwakeCount, 0);  // the prototype never wakes
}

TEST_F(TemplateTest, SaveLoadRoundTripIsStable) {
    std::vector<std::string> errors;
    auto tpl = FromText(kChunk, errors);
    ASSERT_TRUE(tpl);
    // The first save is the yardstick: loading it and saving again must give the same JSON, or
    // files would drift with each save.
    Json saved = SaveTree(tpl->Root());
    auto again = Template::FromJson(saved, "saved.json", errors);
    ASSERT_TRUE(again) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(SaveTree(again->Root()), saved);
    // A live instance saves like its prototype: its pointers turn back into paths within its own
    // tree, and its wake count leaves no trace.
    EXPECT_EQ(SaveTree(tpl->Instantiate(scene)), saved);
    EXPECT_EQ(saved["components"][0]["Target"], Json({{"ref", "Floor/Arrow"}}));
}

TEST_F(TemplateTest, NestedTemplatesAndAssetReferences) {
    // The crate's own reference says "Lid", counted from the crate's root, wherever the crate is
    // placed later.
    Write("props/crate.json",
          R"({"name": "Crate", "components": [{"type": "Holder", "Target": {"ref": "Lid"}}],
                                  "children": [{"name": "Lid"}]})");
    // The yard renames its crate to Box, so its path into the crate is "Box/Lid", counted from the
    // yard's root.
    Write("chunks/yard.json",
          R"({"name": "Yard", "components": [{"type": "Holder", "Spawn": "props/crate.json",
                                   "Target": {"ref": "Box/Lid"}}],
                                  "children": [{"template": "props/crate.json", "name": "Box", "position": [2, 0, 0]}]})");
    auto yard = Template::Load("chunks/yard.json");
    ASSERT_TRUE(yard);
    GameObject* go = yard->Instantiate(scene);
    GameObject* box = go->transform()->Find("Box")->gameObject();
    EXPECT_EQ(box->transform()->localPosition(), Vector3(2, 0, 0));
    // Two paths lead to one object: "Lid" as the crate wrote it and "Box/Lid" as the yard wrote
    // it.
    EXPECT_EQ(box->GetComponent<demo::Holder>()->Target.get(), box->transform()->Find("Lid")->gameObject());
    EXPECT_EQ(go->GetComponent<demo::Holder>()->Target.get(), box->transform()->Find("Lid")->gameObject());
    auto* holder = go->GetComponent<demo::Holder>();
    ASSERT_TRUE(holder->Spawn);
    EXPECT_EQ(holder->Spawn.get(), Template::Load("props/crate.json").get());  // cached once
}

// An instance may change its copy: fields of the copy's components, inner objects reached by name, and
// components and children it adds; other instances of the same template stay as the template says.
TEST_F(TemplateTest, AnInstanceChangesAndAddsToItsCopy) {
    Write("props/crate.json", R"({"name": "Crate", "components": [{"type": "Holder", "Count": 2, "Label": "crate"}],
        "children": [{"name": "Lid", "components": [{"type": "Holder", "Count": 5}]}]})");
    // Under a nested template, a component is matched by type and a child by name. Holder and Lid
    // therefore change what the crate has, while Shelf, Knob and Sticker are new. References
    // written here count from the yard's root, even inside Box.
    Write("yard.json", R"({"name": "Yard", "children": [
        {"template": "props/crate.json", "name": "Box",
         "components": [{"type": "Holder", "Count": 3, "Target": {"ref": "Box/Lid/Knob"}}, {"type": "Shelf"}],
         "children": [{"name": "Lid", "active": false, "components": [{"type": "Holder", "Label": "lid"}],
                       "children": [{"name": "Knob", "position": [0, 1, 0]}]},
                      {"name": "Sticker"}]},
        {"template": "props/crate.json", "name": "Plain"}]})");
    auto yard = Template::Load("yard.json");
    ASSERT_TRUE(yard);
    GameObject* go = yard->Instantiate(scene);
    GameObject* box = go->transform()->Find("Box")->gameObject();
    // A second Holder here would mean that the entry was added instead of merged.
    ASSERT_EQ(box->GetComponents<demo::Holder>().size(), 1u);
    auto* holder = box->GetComponent<demo::Holder>();
    EXPECT_EQ(holder->Count, 3);
    EXPECT_EQ(holder->Label, "crate");  // a field the instance leaves alone keeps the template's value
    EXPECT_NE(box->GetComponent<demo::Shelf>(), nullptr);
    GameObject* lid = box->transform()->Find("Lid")->gameObject();
    EXPECT_FALSE(lid->activeSelf());
    // The instance gave Lid just a label, so the count of 5 from the crate file stays.
    EXPECT_EQ(lid->GetComponent<demo::Holder>()->Count, 5);
    EXPECT_EQ(lid->GetComponent<demo::Holder>()->Label, "lid");
    ASSERT_NE(lid->transform()->Find("Knob"), nullptr);
    EXPECT_EQ(holder->Target.get(), lid->transform()->Find("Knob")->gameObject());
    EXPECT_EQ(box->transform()->childCount(), 2);  // Lid changed, Sticker added

    // The sibling made from the same file shows that the changes went into Box's copy and not into
    // the shared template.
    GameObject* plain = go->transform()->Find("Plain")->gameObject();
    EXPECT_EQ(plain->GetComponent<demo::Holder>()->Count, 2);
    EXPECT_TRUE(plain->transform()->Find("Lid")->gameObject()->activeSelf());
    EXPECT_EQ(plain->transform()->Find("Lid/Knob"), nullptr);
    EXPECT_EQ(plain->GetComponent<demo::Shelf>(), nullptr);

    std::vector<std::string> errors;
    // Changes to a nested template are checked as strictly as any object, and the paths in the
    // messages point into the outer file, where the mistake stands.
    EXPECT_FALSE(FromText(R"({"children": [{"template": "props/crate.json",
        "children": [{"name": "Lid", "colour": 3, "components": [{"type": "Holder", "Cnt": 1}]}]}]})", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "t.json: /children/0/children/0/colour: unknown key of an object");
    EXPECT_NE(errors[1].find("/children/0/children/0/components/0"), std::string::npos) << errors[1];
}

TEST_F(TemplateTest, SceneFilesResolveReferencesAcrossRoots) {
    // A scene has no single root, so a path starts with the name of a top-level object. Player
    // refers to Camera, which comes after it, so references have to wait until the whole scene is
    // built.
    Write("scenes/s.json", R"({"name": "S", "objects": [
        {"name": "Player", "components": [{"type": "Holder", "Target": {"ref": "Camera/Rig"}}]},
        {"name": "Camera", "children": [{"name": "Rig"}]}]})");
    ASSERT_TRUE(LoadScene("scenes/s.json", scene));
    auto* h = scene.Find("Player")->GetComponent<demo::Holder>();
    EXPECT_EQ(h->Target.get(), scene.Find("Camera/Rig"));
    EXPECT_EQ(h->AwakeCount, 1);
}

TEST_F(TemplateTest, BrokenFilesAreRefusedWithFileAndPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The messages are compared by their start, so an entry may stop early. "." means the
    // template's root and not the object that holds the reference: a Holder on child X that asks
    // for "." fails, because the root has no Holder. The layer 4294967299 is 2^32 + 3; cut to 32
    // bits it would pass as layer 3, so the range must be checked before the number is narrowed.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Nope"}]})",
         "t.json: /components/0/type: unknown component \"Nope\""},
        {R"({"components": [{"type": "Holder", "Cont": 1}]})",
         "t.json: /components/0/Cont: unknown field of Holder; expected one of: Count, Speed"},
        {R"({"components": [{"type": "Holder", "Count": "four"}]})",
         "t.json: /components/0/Count: expected an integer, got string \"four\""},
        {R"({"components": [{"type": "Holder", "Where": "left"}]})",
         "t.json: /components/0/Where: expected one of Left, Right, got string \"left\""},
        {R"({"components": [{"type": "Holder", "Target": {"ref": "Missing/Child"}}]})",
         "t.json: /components/0/Target: no object at path \"Missing/Child\" in this template"},
        {R"({"components": [{"type": "Holder", "Peer": {"ref": "."}}], "children": [{"name": "X"}]})",
         nullptr},
        {R"({"children": [{"name": "X", "components": [{"type": "Holder", "Peer": {"ref": "."}}]}]})",
         "t.json: /children/0/components/0/Peer: object \".\" has no Holder"},
        {R"({"components": [{"type": "Holder", "Peer": {"ref": "Plain"}}], "children": [{"name": "Plain"}]})",
         "t.json: /components/0/Peer: object \"Plain\" has no Holder"},
        {R"({"children": [{"name": "B", "position": [1, 2]}]})",
         "t.json: /children/0/position: expected [x, y, z], got list [1,2]"},
        {R"({"components": [{"type": "Holder", "Count": 3000000000}]})",
         "t.json: /components/0/Count: expected an integer from -2147483648 to 2147483647, got 3000000000"},
        {R"({"layer": "Nowhere"})", "t.json: /layer: expected a layer name or index, got string \"Nowhere\""},
        {R"({"layer": 4294967299})", "t.json: /layer: expected a layer name or index, got 4294967299"},
        {R"({"colour": "#fff"})", "t.json: /colour: unknown key of an object"},
        {R"({"components": [{"type": "Holder", "Move": {"Time": 1, "Ease": "Linear"}}]})",
         "t.json: /components/0/Move/Ease: unknown field of record; expected one of: Time, Loops"},
        {R"({"components": [{"type": "Holder", "Order": [1, 2.5]}]})",
         "t.json: /components/0/Order/1: expected an integer, got 2.5"},
        {R"({"components": [{"type": "Holder", "Tint": "#GG0000"}]})",
         "t.json: /components/0/Tint: expected a colour"},
        {R"({"components": [{"type": "Holder", "Spawn": "props/none.json"}]})",
         "t.json: /components/0/Spawn: in \"props/none.json\": props/none.json: cannot open"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto tpl = FromText(c.json, errors);
        if (!c.error) {
            EXPECT_TRUE(tpl) << c.json;  // controls: the same shapes that are valid
            continue;
        }
        EXPECT_FALSE(tpl) << c.json;
        // Has to stop the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_EQ(errors.front().rfind(c.error, 0), 0u) << "got: " << errors.front();
    }
}

TEST_F(TemplateTest, EveryErrorIsReportedNotOnlyTheFirst) {
    std::vector<std::string> errors;
    auto tpl =
        FromText(R"({"components": [{"type": "Holder", "Count": "x", "Speed": "y"}], "bad": 1})", errors);
    EXPECT_FALSE(tpl);
    // One each for Count, Speed and the unknown key "bad"; a fault in one component does not end
    // the check of the rest.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(TemplateTest, ABrokenSceneAddsNothingAndLogs) {
    Write("scenes/bad.json",
          R"({"objects": [{"name": "Ok"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
    // The valid object "Ok" comes first, so an empty scene afterwards shows that nothing is left
    // behind from a file that fails further on.
    EXPECT_FALSE(LoadScene("scenes/bad.json", scene));
    EXPECT_TRUE(scene.Objects().empty());
    EXPECT_TRUE(log.Contains("scenes/bad.json: /objects/1/components/0/type: unknown component \"Nope\""));
    // Text that cannot be parsed at all has no JSON path to name, so the message holds the file
    // and the reason.
    Write("scenes/notjson.json", "{ nope");
    EXPECT_FALSE(LoadScene("scenes/notjson.json", scene));
    EXPECT_TRUE(log.Contains("scenes/notjson.json: not valid JSON"));
}

TEST_F(TemplateTest, TextTheJsonReaderRefusesNamesFileAndPlace) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // Exactly at the limit of 256. On its own it reads, but as a value inside an object it is one
    // level deeper, at 257, and is refused.
    const std::string deepest = std::string(256, '[') + std::string(256, ']');
    struct Case {
        std::string Text;
        const char* Error;  // the start of the one error; null when the file reads
    };
    // A double reaches about 1.8e308, so 1e999 overflows and 1e308 does not. The path leads to the
    // number itself, through list indexes where needed; a bare number at the top has no path, so
    // the message goes straight to the reason.
    const Case cases[] = {
        {R"({"a": [1, 2, 1e999]})", "f.json: /a/2: number overflow parsing '1e999'"},
        {R"({"name": "A", "position": [0, -1e999, 0]})",
         "f.json: /position/1: number overflow parsing '-1e999'"},
        {R"({"components": [{"type": "Holder"}, {"Speed": 1E400}]})",
         "f.json: /components/1/Speed: number overflow parsing '1E400'"},
        {"1e999", "f.json: number overflow parsing '1e999'"},
        {R"({"deep": )" + deep + "}", "f.json: /deep/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"},
        {R"({"deep": )" + deepest + "}", "f.json: /deep/0/0"},
        {deepest, nullptr},
        {R"({"a": 1e308, "b": -2.5e-300})", nullptr},
    };
    for (const Case& c : cases) {
        Write("f.json", c.Text);
        std::vector<std::string> errors;
        Json json;
        bool read = ReadJsonFile(TempDir() / "f.json", "f.json", json, errors);
        if (!c.Error) {
            EXPECT_TRUE(read) << c.Text.substr(0, 60);
            EXPECT_TRUE(errors.empty());
            continue;
        }
        EXPECT_FALSE(read) << c.Text.substr(0, 60);
        // Reading stops at the first fault of this kind, so there must be exactly one message.
        ASSERT_EQ(errors.size(), 1u) << c.Text.substr(0, 60);
        EXPECT_EQ(errors[0].rfind(c.Error, 0), 0u) << errors[0];
    }
    // The nesting limit is the one error of a too deep file, whatever it holds further in.
    Write("f.json", R"({"deep": )" + deep + "}");
    std::vector<std::string> errors;
    Json json;
    EXPECT_FALSE(ReadJsonFile(TempDir() / "f.json", "f.json", json, errors));
    ASSERT_EQ(errors.size(), 1u);
    // The path of so deep a place is cut short with dots before the reason is given.
    EXPECT_NE(errors[0].find("...: nested deeper than 256 levels"), std::string::npos) << errors[0];

    // A scene holding such a number is refused like any broken scene.
    Write("scenes/huge.json",
          R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Speed": 1e999}]}]})");
    EXPECT_FALSE(LoadScene("scenes/huge.json", scene));
    EXPECT_TRUE(scene.Objects().empty());
    EXPECT_TRUE(
        log.Contains("scenes/huge.json: /objects/0/components/0/Speed: number overflow parsing '1e999'"));
}

TEST_F(TemplateTest, SelfReferencingTemplatesAreRefused) {
    // Each file is valid alone; the loop appears when a asks for b and b asks for a again. Loading
    // must notice this, or it would never come to an end.
    Write("loop/a.json", R"({"children": [{"template": "loop/b.json"}]})");
    Write("loop/b.json", R"({"children": [{"template": "loop/a.json"}]})");
    EXPECT_FALSE(Template::Load("loop/a.json"));
    EXPECT_TRUE(log.Contains("refers to itself"));
}

TEST_F(TemplateTest, ABrokenTemplateIsReadAndReportedOnceHoweverManyFilesNeedIt) {
    // The one real fault of this test. The files that use the leg are correct in themselves, so
    // each message about them must lead back here.
    Write("parts/leg.json", R"({"name": "Leg", "components": [{"type": "Holder", "Count": "four"}]})");
    // Two legs and a reference into the first: one line for the table, about the leg's own fault.
    Write("table.json", R"({"name": "Table", "components": [{"type": "Holder", "Target": {"ref": "Leg-1"}}],
        "children": [{"template": "parts/leg.json", "name": "Leg-1"}, {"template": "parts/leg.json"}]})");
    Write("stool.json", R"({"name": "Stool", "children": [{"template": "parts/leg.json"}]})");
    const std::string fault = "parts/leg.json: /components/0/Count: expected an integer, got string \"four\"";

    std::vector<std::string> errors;
    EXPECT_FALSE(AssetDatabase::Load<Template>("table.json", &errors));
    // The second leg fails for the same reason, and the reference to "Leg-1" has no target because
    // of it; neither may add a line of its own.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    // The message nests: first the place in the table that asks for the leg, then the leg's own
    // file, path and fault.
    EXPECT_EQ(errors[0], "table.json: /children/0/template: in \"parts/leg.json\": " + fault);

    errors.clear();
    EXPECT_FALSE(AssetDatabase::Load<Template>("stool.json", &errors));
    // The failure is remembered with the leg, so a later user gets a short pointer instead of the
    // full fault again.
    EXPECT_EQ(errors,
              std::vector<std::string>{"stool.json: /children/0/template: in \"parts/leg.json\": "
                                       "parts/leg.json: did not load (reported where it was first read)"});
    EXPECT_TRUE(AssetDatabase::Failed<Template>("parts/leg.json"));

    // Without a list to fill, a repeated request logs nothing; the file is not read again until the cache
    // is dropped.
    Write("parts/leg.json", R"({"name": "Leg"})");
    EXPECT_FALSE(Template::Load("parts/leg.json"));
    // Holds for the test up to here: the two loads above gave their errors to the list, and the
    // repeated request stays silent.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // Drops the remembered failures along with the loaded templates. The stool can then load,
    // because its leg is read again from the corrected file.
    AssetDatabase::Clear();
    EXPECT_FALSE(AssetDatabase::Failed<Template>("parts/leg.json"));
    EXPECT_TRUE(Template::Load("stool.json"));
}

TEST_F(TemplateTest, AnOptionalReferenceToABrokenFileLeavesTheFieldEmptyAndTheOwnerLoads) {
    Write("props/vase.json", R"({"name": "Vase", "colour": 3})");
    Write("props/lamp.json", R"({"name": "Lamp"})");
    Write("shelf-a.json", R"({"components": [{"type": "Shelf", "Item": "props/vase.json"}]})");
    Write("shelf-b.json", R"({"components": [{"type": "Shelf", "Item": "props/vase.json"}]})");
    Write("shelf-c.json", R"({"components": [{"type": "Shelf", "Item": "props/lamp.json"}]})");
    // The order matters: shelf-a is the first to ask for the broken vase, so its name is the one
    // in the log, while shelf-b finds the failure already known.
    for (const char* file : {"shelf-a.json", "shelf-b.json", "shelf-c.json"}) {
        SCOPED_TRACE(file);
        std::vector<std::string> errors;
        auto shelf = AssetDatabase::Load<Template>(file, &errors);
        ASSERT_TRUE(shelf);
        // The owner's list stays empty although its item failed; that fault goes to the log
        // instead.
        EXPECT_TRUE(errors.empty()) << errors.front();
        const auto& item = shelf->Root()->GetComponent<demo::Shelf>()->Item;
        // Only the lamp is a valid file, so shelf-c is the one with a filled item.
        EXPECT_EQ(static_cast<bool>(item), std::string(file) == "shelf-c.json");
        EXPECT_EQ(item.Path, std::string(file) == "shelf-c.json" ? "props/lamp.json" : "props/vase.json");
    }
    // Two shelves name the vase, yet just one log entry mentions it.
    EXPECT_EQ(log.Count("props/vase.json"), 1) << testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_TRUE(
        log.Contains("shelf-a.json: /components/0/Item: in \"props/vase.json\": props/vase.json: "
                     "/colour: unknown key of an object"));

    // What the owner itself gets wrong still refuses it.
    Write("shelf-d.json", R"({"components": [{"type": "Shelf", "Item": 7}]})");
    // A number is no path at all, so this is the owner's own mistake; being optional excuses a
    // file that does not load, not a value of the wrong kind.
    EXPECT_FALSE(Template::Load("shelf-d.json"));
}
