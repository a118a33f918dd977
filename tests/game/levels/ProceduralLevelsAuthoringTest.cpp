// The level tool's part around the generator: walks that close a loop over their first chunk are caught by
// the overlap check, and walks that are too short by the length check; both are dropped, and generation goes
// on until the lists are full of records that pass.
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/levels/Chunk.h"
#include "game/levels/LevelChainCheck.h"
#include "game/levels/ProceduralLevelsAuthoring.h"
#include "game/levels/ProceduralLevelsGenerator.h"
#include "tests/game/support/LevelTestKit.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Impl::Levels;
using Side = ChunkConnectionSide;
using Type = ChunkConnectionType;

namespace {

// A 4 x 4 chunk with connections (arrow and finish mark included) on the middle of the named edges.
ChunkTemplate Square(const std::string& name, std::vector<tipsy::test::ConnectionSpec> connections) {
    for (auto& c : connections)
        c.Name = std::string("Connection-") + FieldCodec<ChunkConnectionSide>::NameOf(c.Side) + "-" +
                 FieldCodec<ChunkConnectionType>::NameOf(c.Type);
    return tipsy::test::MakeChunkTemplate(tipsy::test::ChunkJson(name, connections, "", {4, 4}),
                                          "chunks/" + name + ".json");
}

class AuthoringTest : public tipsy::test::SceneTest {
protected:
    AuthoringTest() {
        EXPECT_TRUE(Physics::LoadSettings(std::string(TIPSY_SOURCE_DIR) + "/content/physics.json"));
        std::vector<std::string> errors;
        proceduralLevel =
            Template::FromJson(Json::parse(R"({"name": "Procedural", "components": [{"type": "Level"}]})"),
                               "procedural.json", errors);
        generator = scene.CreateGameObject("Generator")->AddComponent<ProceduralLevelsGenerator>();
        // Right, down, left and up close a loop; the straight pieces let some walks get away.
        generator->ChunksPrefabs = {
            Square("TurnRight", {{"", Side::Bottom, Type::In}, {"", Side::Right, Type::Out}}),
            Square("TurnDown", {{"", Side::Left, Type::In}, {"", Side::Bottom, Type::Out}}),
            Square("TurnLeft", {{"", Side::Top, Type::In}, {"", Side::Left, Type::Out}}),
            Square("TurnUp", {{"", Side::Right, Type::In}, {"", Side::Top, Type::Out}}),
            Square("Up", {{"", Side::Bottom, Type::In}, {"", Side::Top, Type::Out}}),
            Square("Across", {{"", Side::Left, Type::In}, {"", Side::Right, Type::Out}}),
        };
        generator->LevelChunksAmount = 6;
        Random::InitState(5);
    }
    ~AuthoringTest() override { Physics::ResetSettings(); }

    std::shared_ptr<Template> proceduralLevel;
    ProceduralLevelsGenerator* generator = nullptr;
};

TEST_F(AuthoringTest, WithoutChecksSomeWalksOverlapTheirOwnChunks) {
    ProceduralLevelsAuthoring::Options o;
    o.Amount = 30;
    o.CheckRecords = false;
    auto result = ProceduralLevelsAuthoring::Generate(*generator, *proceduralLevel, scene, o);
    EXPECT_EQ(result.Rounds, 1);
    EXPECT_EQ(result.Lists.ProceduralLevelsData.size(), 30u);
    auto problems = ProceduralLevelsAuthoring::Validate(result.Lists, *proceduralLevel, scene);
    bool overlap = false;
    for (auto& p : problems) overlap |= p.find("overlap") != std::string::npos;
    EXPECT_TRUE(overlap);
    for (auto& p : problems) EXPECT_NE(p.find("overlap"), std::string::npos) << p;
}

TEST_F(AuthoringTest, WithChecksGenerationGoesOnUntilEveryKeptRecordPasses) {
    ProceduralLevelsAuthoring::Options o;
    o.Amount = 30;
    auto result = ProceduralLevelsAuthoring::Generate(*generator, *proceduralLevel, scene, o);
    EXPECT_TRUE(result.Complete);
    EXPECT_GT(result.Rejected, 0);
    EXPECT_GT(result.Rounds, 1);
    EXPECT_EQ(result.Lists.ProceduralLevelsData.size(), 30u);
    EXPECT_EQ(result.Lists.ProceduralLevelsDataNoMovableObstacles.size(), 30u);
    EXPECT_TRUE(ProceduralLevelsAuthoring::Validate(result.Lists, *proceduralLevel, scene).empty());
}

TEST_F(AuthoringTest, RecordsShorterThanTheMinimumAreDroppedAndReplaced) {
    ProceduralLevelsAuthoring::Options o;
    o.Amount = 30;
    o.MinChunks = 4;
    auto result = ProceduralLevelsAuthoring::Generate(*generator, *proceduralLevel, scene, o);
    EXPECT_TRUE(result.Complete);
    EXPECT_GT(result.TooShort, 0) << "the library makes short walks, which are dropped";
    for (const auto* list :
         {&result.Lists.ProceduralLevelsData, &result.Lists.ProceduralLevelsDataNoMovableObstacles}) {
        ASSERT_EQ(list->size(), 30u);
        for (const auto& record : *list) EXPECT_GE(record.Chunks.size(), 4u);
    }
}

TEST_F(AuthoringTest, ALoopBackOntoTheFirstChunkIsNamedWithBothChunks) {
    ProceduralLevelData loop;
    // Right, down, left, up and right again: the fifth chunk lands on the first.
    const int pick[] = {0, 1, 2, 3, 0};
    for (int i : pick) {
        const ChunkTemplate& t = generator->ChunksPrefabs[static_cast<size_t>(i)];
        auto conns = t->GetFilteredConnections(ChunkConnectionType::InOut, ChunkConnectionSideFilter::Random);
        loop.Chunks.push_back({conns[0], conns[1], t});
    }
    auto problems = LevelChainCheck::CheckRecord(loop, *proceduralLevel, scene);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "chunk 0 (TurnRight(Clone)) and chunk 4 (TurnRight(Clone)) overlap");
}

}  // namespace
