// The level generator's random walk: entries opposite the previous exit, the pool drawn without repetition
// and refilled only in the pass with movable obstacles, the one-template libraries, In-only templates, and
// the two stored lists that Generate rewrites.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "game/levels/Chunk.h"
#include "game/levels/LevelHost.h"
#include "game/levels/ProceduralLevelsGenerator.h"
#include "game/levels/StoredProceduralLevels.h"
#include "tests/game/support/LevelTestKit.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Impl::Levels;

namespace {

// One connection as text: side and type hold the names that the ChunkConnection fields are read
// from, such as "Left" and "InOut", so they go into the JSON unconverted.
struct Conn {
    const char* side;
    const char* type;
};

// A chunk template with the given connections in hierarchy order, optionally holding a movable obstacle.
ChunkTemplate MakeTemplate(const std::string& name, std::vector<Conn> connections, bool movable = false) {
    // The connections keep the order of the list, and each child is named after its side and type,
    // as in "Connection-Left-In". No floor, arrow or finish mark is added, since the tests here
    // look at which connections join and not at geometry.
    Json children = Json::array();
    for (const Conn& c : connections) {
        children.push_back(
            {{"name", std::string("Connection-") + c.side + "-" + c.type},
             {"components",
              Json::array({{{"type", "ChunkConnection"}, {"Side", c.side}, {"Type", c.type}}})}});
    }
    // The InteractiveObstacle component is what makes a template count as movable: the tests below
    // expect such a template in the first list and never in
    // ProceduralLevelsDataNoMovableObstacles.
    if (movable)
        children.push_back(
            {{"name", "Spinner"},
             {"components", Json::array({{{"type", "InteractiveObstacle"}, {"Rotate", true}}})}});
    Json root = {{"name", name}, {"components", Json::array({{{"type", "Chunk"}}})}, {"children", children}};
    return tipsy::test::MakeChunkTemplate(root, "chunks/" + name + ".json");
}

// Puts a LevelHost and a generator into the fixture's scene. The generator gets its lists through
// the host, so a test sets ChunksPrefabs and LevelChunksAmount, calls Generate and then reads the
// result from lists.
class GeneratorTest : public tipsy::test::SceneTest {
protected:
    GeneratorTest() {
        host = scene.CreateGameObject("Host")->AddComponent<LevelHost>();
        // The host hands out the address of the fixture's own lists, so each Generate call writes
        // into the same object and a later call replaces what an earlier one stored.
        host->ProceduralLevels = [this] { return &lists; };
        generator = scene.CreateGameObject("Generator")->AddComponent<ProceduralLevelsGenerator>();
        // A fixed seed makes each test repeat the same walk; tests that depend on particular seeds
        // call InitState again themselves.
        Random::InitState(1234);
    }

    // Template names of a record in walking order, with repeats kept, so that callers can detect
    // duplicates by putting them into a set.
    static std::vector<std::string> Names(const ProceduralLevelData& r) {
        std::vector<std::string> out;
        for (auto& p : r.Chunks) out.push_back(p.ChunkPrefab.Name());
        return out;
    }

    // Every join of every record passes the connection validation on the template's own connections.
    static void ExpectWalksJoin(const std::vector<ProceduralLevelData>& records) {
        for (const auto& r : records) {
            // Starts at 1 because a join needs a previous chunk; a record of one chunk has no join
            // and passes without a check.
            for (size_t i = 1; i < r.Chunks.size(); ++i) {
                const auto& prev = r.Chunks[i - 1];
                const auto& next = r.Chunks[i];
                EXPECT_EQ(next.In->Side, ChunkConnection::GetOppositeSide(prev.Out->Side));
                EXPECT_TRUE(ChunkConnection::ValidateChunksConnection(prev.Out.get(), next.In.get(), false));
                // A chunk has to be left by another connection than the one it was entered on,
                // which matters for InOut connections, as either of them could serve both ways.
                EXPECT_NE(next.In.get(), next.Out.get());
            }
        }
    }

    LevelHost* host = nullptr;
    ProceduralLevelsGenerator* generator = nullptr;
    StoredProceduralLevels lists;
};

// With a single template the pool is empty after each pick, so the length of a record shows
// directly whether the pool was refilled: 4 chunks with refilling, 1 without it.
TEST_F(GeneratorTest, OneTemplateFromLeftToRightFillsMovableLevelsAndLeavesStaticOnesAtOneChunk) {
    ChunkTemplate lr = MakeTemplate("LeftRight", {{"Left", "In"}, {"Right", "Out"}});
    generator->ChunksPrefabs = {lr};
    generator->LevelChunksAmount = 4;
    generator->Generate(3);

    ASSERT_EQ(lists.ProceduralLevelsData.size(), 3u);
    for (const auto& r : lists.ProceduralLevelsData) {
        ASSERT_EQ(r.Chunks.size(), 4u);
        for (const auto& p : r.Chunks) {
            EXPECT_EQ(p.ChunkPrefab, lr);
            EXPECT_EQ(p.In->Side, ChunkConnectionSide::Left);
            EXPECT_EQ(p.Out->Side, ChunkConnectionSide::Right);
        }
    }
    // Without movable obstacles the pool is never refilled inside a level.
    ASSERT_EQ(lists.ProceduralLevelsDataNoMovableObstacles.size(), 3u);
    for (const auto& r : lists.ProceduralLevelsDataNoMovableObstacles) EXPECT_EQ(r.Chunks.size(), 1u);
    // The walk does not stop at the first failed step. Each of the 3 static levels has its first
    // chunk and then tries the remaining 3 of its 4 steps, and 3 x 3 gives 9 messages. A short
    // level still counts as generated, hence no failure message below.
    EXPECT_EQ(log.Count("targetChunk == null || inConnection == null"), 9);
    EXPECT_EQ(log.Count("failed to generate procedural level"), 0);
    EXPECT_TRUE(log.Contains("New Chunk for i = 2: 'LeftRight' In = Left Out = Right"));
}

// The only template is movable, so the static pass has no first chunk to choose. Both messages
// appear twice, once for each static level asked for, and no empty record is stored in their
// place.
TEST_F(GeneratorTest, OneMovableTemplateGivesNoStaticLevelsAtAll) {
    generator->ChunksPrefabs = {MakeTemplate("Spinner", {{"Left", "In"}, {"Right", "Out"}}, true)};
    generator->LevelChunksAmount = 3;
    generator->Generate(2);
    EXPECT_EQ(lists.ProceduralLevelsData.size(), 2u);
    EXPECT_TRUE(lists.ProceduralLevelsDataNoMovableObstacles.empty());
    EXPECT_EQ(log.Count("firstChunkConnectionIn == null || firstChunkConnectionOut == null"), 2);
    EXPECT_EQ(log.Count("failed to generate procedural level"), 2);
}

// A chunk needs a way in and a way out. The first half offers nothing else than an In-only
// template, the second mixes it with a usable one that must then fill the records alone.
TEST_F(GeneratorTest, AnInOnlyTemplateIsNeverAFirstChunkNorALaterOne) {
    generator->ChunksPrefabs = {MakeTemplate("InOnly", {{"Left", "In"}, {"Right", "In"}})};
    generator->LevelChunksAmount = 3;
    generator->Generate(1);
    EXPECT_TRUE(lists.ProceduralLevelsData.empty());
    // One level is asked for and fails once in each of the two passes.
    EXPECT_EQ(log.Count("firstChunkConnectionIn == null || firstChunkConnectionOut == null"), 2);

    // Drops the messages of the first half, so that the count at the end of the test belongs to
    // the mixed library alone.
    log.Clear();
    ChunkTemplate lr = MakeTemplate("LeftRight", {{"Left", "In"}, {"Right", "Out"}});
    generator->ChunksPrefabs = {lr, MakeTemplate("InOnly", {{"Left", "In"}, {"Right", "In"}})};
    generator->LevelChunksAmount = 6;
    generator->Generate(8);
    for (const auto& list : {lists.ProceduralLevelsData, lists.ProceduralLevelsDataNoMovableObstacles})
        for (const auto& r : list)
            for (const auto& p : r.Chunks) EXPECT_EQ(p.ChunkPrefab, lr);
    // LeftRight exits on the right, so the next entry must be on the left, where InOnly has one
    // too. InOnly is therefore picked as a candidate and refused for its missing exit, and this
    // message proves that the refusal took place.
    EXPECT_GT(log.Count("outConnection == null"), 0);
}

// The six templates offer a follower for every exit: Up, TurnRight and TurnLeft after a top exit,
// Across and TurnUp after a right one, Across and BackUp after a left one. Walks can thus turn
// often, giving the joins something to get wrong.
TEST_F(GeneratorTest, AfterATopExitTheNextChunkEntersAtTheBottom) {
    generator->ChunksPrefabs = {
        MakeTemplate("Up", {{"Bottom", "In"}, {"Top", "Out"}}),
        MakeTemplate("TurnRight", {{"Bottom", "In"}, {"Right", "Out"}}),
        MakeTemplate("Across", {{"Left", "InOut"}, {"Right", "InOut"}}),
        MakeTemplate("TurnUp", {{"Left", "In"}, {"Top", "Out"}}),
        MakeTemplate("BackUp", {{"Right", "In"}, {"Top", "Out"}}),
        MakeTemplate("TurnLeft", {{"Bottom", "In"}, {"Left", "Out"}}),
    };
    generator->LevelChunksAmount = 8;
    generator->Generate(20);
    ASSERT_EQ(lists.ProceduralLevelsData.size(), 20u);
    ExpectWalksJoin(lists.ProceduralLevelsData);
    ExpectWalksJoin(lists.ProceduralLevelsDataNoMovableObstacles);
    int afterTop = 0;
    for (const auto& r : lists.ProceduralLevelsData) {
        for (size_t i = 1; i < r.Chunks.size(); ++i) {
            if (r.Chunks[i - 1].Out->Side != ChunkConnectionSide::Top) continue;
            ++afterTop;
            EXPECT_EQ(r.Chunks[i].In->Side, ChunkConnectionSide::Bottom);
            // The entry may be In or InOut, but a connection meant only for leaving must not be
            // used to enter.
            EXPECT_NE(r.Chunks[i].In->Type, ChunkConnectionType::Out);
        }
    }
    // Guards against an empty proof: without a single top exit in the 20 records, the checks
    // inside the loop would never have run.
    EXPECT_GT(afterTop, 0);
}

// All four templates go from bottom to top, so connections never restrict the choice, and the
// movable obstacle is the only thing that can keep a template out of a record.
TEST_F(GeneratorTest, StaticRecordsNeverHoldAMovableObstacle) {
    generator->ChunksPrefabs = {
        MakeTemplate("Up", {{"Bottom", "In"}, {"Top", "Out"}}),
        MakeTemplate("UpSpinner", {{"Bottom", "In"}, {"Top", "Out"}}, true),
        MakeTemplate("UpStone", {{"Bottom", "In"}, {"Top", "Out"}}),
        MakeTemplate("UpSlider", {{"Bottom", "In"}, {"Top", "Out"}}, true),
    };
    generator->LevelChunksAmount = 3;
    generator->Generate(12);
    bool movableSeen = false;
    for (const auto& r : lists.ProceduralLevelsData)
        for (const auto& p : r.Chunks) movableSeen |= p.ChunkPrefab->HasInteractiveObstacle();
    // Shows that the movable templates do get drawn in the other list, so their absence from the
    // static records comes from the rule and not from chance.
    EXPECT_TRUE(movableSeen);
    ASSERT_FALSE(lists.ProceduralLevelsDataNoMovableObstacles.empty());
    for (const auto& r : lists.ProceduralLevelsDataNoMovableObstacles)
        for (const auto& p : r.Chunks)
            EXPECT_FALSE(p.ChunkPrefab->HasInteractiveObstacle()) << p.ChunkPrefab.Name();
}

// Pool and level have the same size, 5, and any template can follow any other. A set of 5 names
// from 5 chunks therefore means that none was repeated.
TEST_F(GeneratorTest, ThePoolHandsOutEveryTemplateOnceBeforeAnyComesAgain) {
    for (const char* name : {"A", "B", "C", "D", "E"})
        generator->ChunksPrefabs.push_back(MakeTemplate(name, {{"Bottom", "In"}, {"Top", "Out"}}));
    generator->LevelChunksAmount = 5;
    for (int seed : {1, 2, 3, 4}) {
        Random::InitState(seed);
        generator->Generate(3);
        ASSERT_EQ(lists.ProceduralLevelsData.size(), 3u);
        // Level 0 empties the pool; level 1 starts it again; level 2 uses the same five again.
        for (const auto& r : lists.ProceduralLevelsData) {
            auto names = Names(r);
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 5u) << "seed " << seed;
        }
    }
}

// The pool carries over from one level to the next. With 6 templates and 3 chunks a level, levels
// 0 and 1 use up 3 + 3 = 6, then levels 2 and 3 do the same with a new pool.
TEST_F(GeneratorTest, ConsecutiveLevelsShareNoTemplateWhileThePoolLasts) {
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        generator->ChunksPrefabs.push_back(MakeTemplate(name, {{"Bottom", "In"}, {"Top", "Out"}}));
    generator->LevelChunksAmount = 3;
    generator->Generate(4);
    const auto& recs = lists.ProceduralLevelsData;
    ASSERT_EQ(recs.size(), 4u);
    // Only the pairs (0, 1) and (2, 3) are compared. The pool starts again between levels 1 and 2,
    // so those two may share templates.
    for (size_t pair : {0u, 2u}) {
        std::set<std::string> seen;
        for (size_t k : {pair, pair + 1})
            for (auto& n : Names(recs[k]))
                EXPECT_TRUE(seen.insert(n).second) << n << " repeated in levels " << pair;
        EXPECT_EQ(seen.size(), 6u);
    }
}

// The lists are filled first, so that the emptiness afterwards shows that Generate clears old
// records even when it has no level to make.
TEST_F(GeneratorTest, GenerateZeroLeavesBothListsEmpty) {
    generator->ChunksPrefabs = {MakeTemplate("Up", {{"Bottom", "In"}, {"Top", "Out"}})};
    generator->Generate(2);
    ASSERT_FALSE(lists.ProceduralLevelsData.empty());
    generator->Generate(0);
    EXPECT_TRUE(lists.ProceduralLevelsData.empty());
    EXPECT_TRUE(lists.ProceduralLevelsDataNoMovableObstacles.empty());
    // After a run without levels the pool holds the library's one template, undrawn.
    EXPECT_EQ(generator->currentChunksRepo().size(), 1u);
    // A negative amount behaves like zero.
    generator->Generate(-3);
    EXPECT_TRUE(lists.ProceduralLevelsData.empty());
}

TEST_F(GeneratorTest, AnEmptyLibraryGivesNoLevels) {
    generator->Generate(3);
    EXPECT_TRUE(lists.ProceduralLevelsData.empty());
    EXPECT_TRUE(lists.ProceduralLevelsDataNoMovableObstacles.empty());
    // 3 levels in each of the 2 passes fail, which makes 6.
    EXPECT_EQ(log.Count("failed to generate procedural level"), 6);
}

// LevelChunksAmount limits only the chunks added after the first one, so 1, 0 and -2 all give a
// record of one chunk.
TEST_F(GeneratorTest, LevelChunksAmountBelowTwoGivesOnlyTheFirstChunk) {
    generator->ChunksPrefabs = {MakeTemplate("Up", {{"Bottom", "In"}, {"Top", "Out"}})};
    for (int amount : {1, 0, -2}) {
        generator->LevelChunksAmount = amount;
        generator->Generate(2);
        for (const auto& r : lists.ProceduralLevelsData) EXPECT_EQ(r.Chunks.size(), 1u) << amount;
    }
}

// Running twice on one generator also shows that the pool left by the first run has no influence
// on the second.
TEST_F(GeneratorTest, TheSameSeedGivesTheSameRecords) {
    generator->ChunksPrefabs = {MakeTemplate("Up", {{"Bottom", "In"}, {"Top", "Out"}}),
                                MakeTemplate("TurnRight", {{"Bottom", "In"}, {"Right", "Out"}}),
                                MakeTemplate("Across", {{"Left", "InOut"}, {"Right", "InOut"}}),
                                MakeTemplate("TurnUp", {{"Left", "In"}, {"Top", "Out"}})};
    generator->LevelChunksAmount = 6;
    Random::InitState(99);
    generator->Generate(5);
    // Taken as a JSON copy because the next Generate rewrites the lists in place.
    Json first = lists.ToJson();
    Random::InitState(99);
    generator->Generate(5);
    EXPECT_EQ(lists.ToJson(), first);
    Random::InitState(100);
    generator->Generate(5);
    EXPECT_NE(lists.ToJson(), first);
}

// Clearing the host's function leaves the generator without a target. It must report this and stop
// before the walk starts, which the missing "New Chunk" message confirms.
TEST_F(GeneratorTest, WithoutStoredListsNothingIsGenerated) {
    host->ProceduralLevels = nullptr;
    generator->ChunksPrefabs = {MakeTemplate("Up", {{"Bottom", "In"}, {"Top", "Out"}})};
    generator->Generate(2);
    EXPECT_TRUE(log.Contains("ProceduralLevelsGenerator: no stored lists to write into"));
    EXPECT_FALSE(log.Contains("New Chunk"));
}

}  // namespace
