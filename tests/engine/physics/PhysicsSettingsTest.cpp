// The physics settings file: layer names, ignored layer pairs and options are applied together, and a file
// with any mistake is refused whole with every mistake named by file and JSON path.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using tipsy::test::PhysicsTest;

namespace {

// The tests pass JSON files to Physics::LoadSettings and read the outcome back through Physics,
// LayerMask and the log. These settings belong to no scene: the base fixture resets them around
// each test, and within a test a successful load stays in force until the next one. The refusal
// test depends on this, loading a good file first and checking after each bad one that its values
// still stand. The last test loads twice around a running simulation, so the new matrix has to
// reach bodies that already exist.
class PhysicsSettingsTest : public PhysicsTest {
protected:
    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the caller gets the path to load.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = TempDir() / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(PhysicsSettingsTest, ASettingsFileNamesLayersAndSetsTheMatrixAndOptions) {
    const std::string path = Write("physics.json", R"({
        "layers": {"8": "Floor", "9": "Player", "10": "NPC", "4": "Water"},
        "ignore": [["Player", "NPC"], ["NPC", "NPC"], ["Water", "Floor"]],
        "gravity": [0, -20, 0],
        "queriesHitTriggers": false,
        "contactPairsMode": "EnableKinematicStaticPairs"
    })");
    ASSERT_TRUE(Physics::LoadSettings(path));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Floor"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("NPC"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);  // built-in names stay
    // The file lists each pair once, but the matrix is symmetric: ["Player", "NPC"] must answer
    // for (9, 10) and (10, 9). ["NPC", "NPC"] makes layer 10 ignore itself, while layer 9 still
    // meets itself.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 10));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 10));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
    EXPECT_FALSE(Physics::queriesHitTriggers());
    EXPECT_EQ(Physics::contactPairsMode(), ContactPairsMode::EnableKinematicStaticPairs);

    // A second file replaces the first: what it leaves out is back to the defaults.
    ASSERT_TRUE(Physics::LoadSettings(Write("small.json", R"({"layers": {"12": "Chunk"}})")));
    // -1 is the answer for a name that no layer has.
    EXPECT_EQ(LayerMask::NameToLayer("Floor"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Chunk"), 12);
    // Pairs are looked up by index, so a leftover from the first file would show here even though
    // 9 and 10 have lost their names.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

TEST_F(PhysicsSettingsTest, TheGamesOwnSettingsLoad) {
    ASSERT_TRUE(Physics::LoadSettings(TIPSY_SOURCE_DIR "/content/physics.json"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_GE(LayerMask::NameToLayer("Floor"), 0);
}

TEST_F(PhysicsSettingsTest, BadSettingsAreRefusedWholeNamingFileAndPath) {
    // The baseline differs from the defaults, so a refusal that reset everything would be caught
    // as well as one that applied half a file.
    ASSERT_TRUE(Physics::LoadSettings(Write("good.json", R"({"layers": {"8": "Floor", "9": "Player"},
                                                            "ignore": [["Floor", "Player"]]})")));
    struct Case {
        const char* Json;
        // Order matters, because the whole list is compared with the log. Cases with two entries
        // show that checking goes on past the first mistake.
        std::vector<std::string> Errors;  // each after "<file>: "
    };
    const Case cases[] = {
        {R"({"layers": {"8": 3}})", {"/layers/8: expected a layer name, got 3"}},
        {R"({"layers": {"8": ""}})", {"/layers/8: expected a layer name, got string \"\""}},
        {R"({"layers": {"40": "Far", "x": "Near"}})",
         {"/layers/40: \"40\" is not a layer index 0..31", "/layers/x: \"x\" is not a layer index 0..31"}},
        {R"({"layers": {"4": "Sea"}})",
         {"/layers/4: layer 4 is built in as \"Water\" and cannot be renamed \"Sea\""}},
        {R"({"layers": {"8": "Floor", "9": "Floor"}})",
         {"/layers/9: layer name \"Floor\" is already layer 8"}},
        {R"({"layers": {"8": "Floor"}, "ignore": [["Floor", "Ghost"]]})",
         {"/ignore/0/1: no layer is named \"Ghost\""}},
        {R"({"ignore": ["Player", ["Default", 2]]})",
         {"/ignore/0: expected a pair of layer names [\"A\", \"B\"], got string \"Player\"",
          "/ignore/1/1: expected a layer name, got 2"}},
        {R"({"ignore": {"Player": "NPC"}})",
         {"/ignore: expected a list of layer name pairs, such as [[\"Player\", \"NPC\"]], got object "
          "{\"Player\":\"NPC\"}"}},
        {R"({"gravity": [0, -9.8]})", {"/gravity: expected [x, y, z], got list [0,-9.8]"}},
        {R"({"queriesHitTriggers": "yes"})",
         {"/queriesHitTriggers: expected true or false, got string \"yes\""}},
        {R"({"contactPairsMode": "All"})",
         {"/contactPairsMode: expected one of Default, EnableKinematicKinematicPairs, "
          "EnableKinematicStaticPairs, "
          "EnableAllContactPairs, got string \"All\""}},
        {R"({"layer": {"8": "Floor"}})",
         {"/layer: unknown key \"layer\" (expected layers, ignore, gravity, queriesHitTriggers, "
          "contactPairsMode)"}},
        {R"([1, 2])",
         {"/: expected an object with layers, ignore, gravity, queriesHitTriggers and contactPairsMode, got "
          "list "
          "[1,2]"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        // Without this, errors of the previous case would be compared too.
        log.Clear();
        const std::string path = Write("bad" + std::to_string(index++) + ".json", c.Json);
        EXPECT_FALSE(Physics::LoadSettings(path));
        std::vector<std::string> expected;
        for (const std::string& e : c.Errors) expected.push_back(path + ": " + e);
        EXPECT_EQ(log.Texts(LogLevel::Error), expected);
        // Nothing of the bad file took effect.
        EXPECT_EQ(LayerMask::NameToLayer("Floor"), 8);
        EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
        EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    }

    log.Clear();
    const std::string broken = Write("broken.json", R"({"layers": )");
    EXPECT_FALSE(Physics::LoadSettings(broken));
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the parser's own wording free.
    EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind(broken + ": not valid JSON: ", 0), 0u);

    log.Clear();
    const std::string missing = (TempDir() / "none.json").string();
    EXPECT_FALSE(Physics::LoadSettings(missing));
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{missing + ": cannot be read"});
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 9);
}

TEST_F(PhysicsSettingsTest, ALoadedMatrixFiltersAWorldThatAlreadyRuns) {
    ASSERT_TRUE(Physics::LoadSettings(Write("a.json", R"({"layers": {"8": "Floor", "9": "Ghost"}})")));
    BoxCollider* floor = Floor();
    floor->gameObject()->setLayer(8);
    // A unit box centred at 0.5 has its underside at y = 0, exactly on the floor's top, so it
    // starts at rest.
    Rigidbody* ghost = BoxBody("Ghost", {0, 0.5f, 0});
    ghost->gameObject()->setLayer(9);
    Seconds(1);
    EXPECT_NEAR(ghost->position().y, 0.5f, 0.02f);
    // The layers are repeated because a load replaces everything: without them "Ghost" would name
    // no layer and the file would be refused.
    ASSERT_TRUE(Physics::LoadSettings(
        Write("b.json", R"({"layers": {"8": "Floor", "9": "Ghost"}, "ignore": [["Floor", "Ghost"]]})")));
    Seconds(1);
    // One second of free fall is about 4.9 m, which takes the box from 0.5 to roughly -4.4, well
    // past this limit.
    EXPECT_LT(ghost->position().y, -1.0f);
}

}  // namespace
