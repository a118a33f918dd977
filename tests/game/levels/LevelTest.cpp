// The level: hand-made chunks snapped together, procedural chains spawned from descriptions (with the
// first-chunk rule for movable obstacles), launch, warm-up, the window of visible chunks that follows the
// player, restarts.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/ProceduralLevelData.h"
#include "tests/game/support/LevelTestKit.h"
#include "tests/game/support/RecordingChunkReceiver.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::Levels::ChunkTemplate;
using Classes::Impl::Levels::ProceduralChunkPlacement;
using Classes::Impl::Levels::ProceduralLevelData;
using Side = Classes::Impl::Levels::ChunkConnectionSide;

namespace {

// World height at which placed chunks rest. A chunk that is about to rise, or has finished
// sinking, sits 5 lower, so the tests look for 4.9 there.
constexpr float Rest = 9.9f;

// Drives a real level inside the test scene while a fake host plays the rest of the game. The host
// says which chunk the player stands on and whether gameplay runs, and records what the level asks
// of it. Nothing advances by itself: raising, sinking, warm-up and callbacks progress only while a
// test steps time, so an assertion right after a call sees the state at that very moment.
class LevelTest : public SceneTest {
protected:
    LevelTest() : host(scene) {}

    // A hand-made level of `count` straight chunks along +X, scattered in the template so that only snapping
    // puts them in a row. Chunks named in `movable` carry a movable obstacle.
    Level* MakeHandMadeLevel(int count, std::vector<int> movable = {}) {
        std::vector<Json> chunks;
        for (int i = 0; i < count; ++i) {
            const std::string name = "C" + std::to_string(i);
            // The name with a slash prefixes this chunk's ids, so that "C0/In", given below as the
            // spawn anchor, means the entry of chunk 0 and not that of a sibling.
            Json chunk = StraightChunkJson(name, Side::Left, name + "/");
            // Uneven steps in x, y and z: chunk 4 lies at (53, 8, 0) and chunk 5 at (67, 9, 5). No
            // two neighbours line up, so a chain that ends up straight can only come from
            // snapping.
            chunk["position"] = Json::array({i * 13.0f + (i % 3), 4 + i, (i % 2) * 5.0f});
            if (std::find(movable.begin(), movable.end(), i) != movable.end()) {
                chunk["children"].push_back(
                    {{"name", "Bar"}, {"components", Json::array({Json{{"type", "InteractiveObstacle"}}})}});
            }
            chunks.push_back(chunk);
        }
        // The template is kept in the fixture, while the level returned below belongs to the
        // scene. SpawnedChunks is already filled when this method returns, before any step or
        // preparation.
        templates.push_back(MakeTemplate(LevelJson("Level", chunks, "C0/In"), "test/level.json"));
        return templates.back()->Instantiate(scene)->GetComponent<Level>();
    }

    // Straight templates along X, the tail of a chain; the placements enter on In and leave on Out.
    ChunkTemplate StraightTemplate(const std::string& name, bool movable = false) {
        // No id prefix here, unlike the hand-made chunks: each of these becomes a template of its
        // own instead of a sibling inside one level template.
        Json json = StraightChunkJson(name, Side::Left);
        if (movable)
            json["children"].push_back(
                {{"name", "Bar"}, {"components", Json::array({Json{{"type", "InteractiveObstacle"}}})}});
        return MakeChunkTemplate(json, "test/" + name + ".json");
    }

    // Describes one link of a procedural chain. In and Out point at the connections of the
    // template itself, so the level has to find the matching connections on each copy it spawns.
    static ProceduralChunkPlacement Place(const ChunkTemplate& t) {
        ProceduralChunkPlacement p;
        p.ChunkPrefab = t;
        p.In = ConnectionOf(t.get(), "In");
        p.Out = ConnectionOf(t.get(), "Out");
        return p;
    }

    // A level without chunks, to be filled by SpawnProceduralChunks. Its position matters: the
    // first chunk takes x and z from it, but not the height.
    Level* MakeEmptyLevel(Vector3 at = {}) {
        GameObject* go = scene.CreateGameObject("Procedural");
        go->transform()->setPosition(at);
        return go->AddComponent<Level>();
    }

    // Reads each chunk's own active flag in chain order, for comparison with Window.
    static std::vector<bool> ActiveChunks(const Level* level) {
        std::vector<bool> out;
        for (auto& c : level->SpawnedChunks) out.push_back(c->gameObject()->activeSelf());
        return out;
    }

    // Reports the player on chunk i.
    void Enter(Level* level, int i) {
        // The host must know the new chunk before the level is told, because the notification
        // carries no argument and the level has to ask. No time passes here, so a chunk that
        // starts to rise or sink has not moved yet when Enter returns.
        host.CurrentChunk = level->SpawnedChunks[static_cast<size_t>(i)].get();
        level->OnPlayerChunkChanged();
    }

    TestLevelHost host;
    std::vector<std::shared_ptr<Template>> templates;
};

// Builds the expected flags: Window(6, {0, 1}) is two true values followed by four false ones. The
// indexes must lie below count, as they are not checked.
std::vector<bool> Window(int count, std::initializer_list<int> active) {
    std::vector<bool> out(static_cast<size_t>(count), false);
    for (int i : active) out[static_cast<size_t>(i)] = true;
    return out;
}

TEST_F(LevelTest, HandMadeChunksSnapIntoAChainAndLaunchShowsTheFirstTwo) {
    Level* level = MakeHandMadeLevel(6);
    ASSERT_TRUE(level->IsPreMadeLevel);
    ASSERT_EQ(level->SpawnedChunks.size(), 6u);
    // Taken before preparation, which replaces the template height 4 of chunk 0 by Rest but must
    // leave x and z alone.
    const Vector3 firstPlace = level->SpawnedChunks[0]->transform()->position();
    level->PrepareChunksForLaunch();
    level->LaunchLevel();

    EXPECT_EQ(level->SpawnedChunks[0]->transform()->position(), Vector3(firstPlace.x, Rest, firstPlace.z))
        << "the first chunk keeps its place and rests at the level's height";
    EXPECT_EQ(level->SpawnedChunks[0]->ActiveInputConnection, level->PlayerSpawnAnchor);
    for (size_t i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Chunk* previous = level->SpawnedChunks[i - 1].get();
        const Chunk* chunk = level->SpawnedChunks[i].get();
        // Entry and exit do not coincide: the next entry stands 0.8 beyond the exit along +X and
        // level with it in z. With an exit at x = 4 the entry belongs at 4.8.
        const Vector3 out = ConnectionOf(previous, "Out")->transform()->position();
        const Vector3 in = ConnectionOf(chunk, "In")->transform()->position();
        EXPECT_NEAR(in.x, out.x + 0.8f, 1e-4f);
        EXPECT_NEAR(in.z, out.z, 1e-4f);
        EXPECT_FLOAT_EQ(chunk->transform()->position().y, Rest);
        // Each joint is recorded on both sides, as the input of the later chunk and the output of
        // the earlier one, so both ends are checked.
        EXPECT_EQ(chunk->ActiveInputConnection.get(), ConnectionOf(chunk, "In"));
        EXPECT_EQ(previous->ActiveOutputConnection.get(), ConnectionOf(previous, "Out"));
    }
    EXPECT_EQ(ActiveChunks(level), Window(6, {0, 1}));
    EXPECT_EQ(level->CurrentActiveChunkIndex, 0);

    // The finish mark stands on the last chunk's exit, though that chunk is inactive.
    const Chunk* last = level->SpawnedChunks.back().get();
    ChunkConnection* finish = ConnectionOf(last, "Out");
    EXPECT_EQ(last->ActiveOutputConnection.get(), finish);
    EXPECT_TRUE(finish->FinishMark->activeSelf());
    EXPECT_FLOAT_EQ(finish->FinishMark->transform()->position().y, 11.57341f);
    EXPECT_FALSE(ConnectionOf(level->SpawnedChunks[0].get(), "Out")->FinishMark->activeSelf());

    // The whole list is compared, so an extra, missing or reordered host call fails as well. The
    // player is reset and placed before the follow update.
    EXPECT_EQ(host.Calls.Calls,
              (std::vector<std::string>{"ResetSober", "ResetAndPositionateOn", "UpdateFollow"}));
    ASSERT_EQ(host.PositionatedOn.size(), 1u);
    EXPECT_EQ(host.PositionatedOn[0], level->PlayerSpawnAnchor);
    EXPECT_EQ(host.FollowUpdates, std::vector<bool>{true});
}

TEST_F(LevelTest, SnappingTakesTheClosestValidPairOrLeavesAChunkWithoutOne) {
    // Up has the type In, so although it lies on the top side it cannot serve as an exit for B's
    // top connection.
    Json a = ChunkJson("A",
                       {{"In", Side::Left},
                        {"Out", Side::Right},
                        {"Up", Side::Top, Classes::Impl::Levels::ChunkConnectionType::In}},
                       "A/");
    // B's two left entries: the lower one is nearer A's exit; its top entry can never join a right exit.
    Json b = ChunkJson(
        "B",
        {{"Far", Side::Left, Classes::Impl::Levels::ChunkConnectionType::InOut, Vector3(-4, FloorTop, 3)},
         {"Near", Side::Left, Classes::Impl::Levels::ChunkConnectionType::InOut, Vector3(-4, FloorTop, -1)},
         {"Top", Side::Top}},
        "B/");
    // Both left entries now lie at x = 9 - 4 = 5, so only z decides: Far is 3 away from the exit's
    // line and Near is 1 away. Far is listed first on purpose, so taking the first valid pair
    // would give the wrong answer.
    b["position"] = Json::array({9, 0, 0});
    // B offers no exit that C could enter through (B's connections lie on the left and the top).
    Json c = ChunkJson(
        "C",
        {{"First", Side::Left, Classes::Impl::Levels::ChunkConnectionType::InOut, Vector3(-4, FloorTop, 2)},
         {"Second", Side::Left, Classes::Impl::Levels::ChunkConnectionType::InOut, Vector3(-4, FloorTop, -2)},
         {"Exit", Side::Top}},
        "C/");
    c["position"] = Json::array({30, 0, 0});
    templates.push_back(MakeTemplate(LevelJson("Level", {a, b, c}, "A/In"), "test/level.json"));
    Level* level = templates.back()->Instantiate(scene)->GetComponent<Level>();
    Chunk* chunkB = level->SpawnedChunks[1].get();
    Chunk* chunkC = level->SpawnedChunks[2].get();
    level->PrepareChunksForLaunch();
    EXPECT_EQ(chunkB->ActiveInputConnection.get(), ConnectionOf(chunkB, "Near"));
    EXPECT_NEAR(ConnectionOf(chunkB, "Near")->transform()->position().x,
                ConnectionOf(level->SpawnedChunks[0].get(), "Out")->transform()->position().x + 0.8f, 1e-4f);
    // A chunk without a valid pair is left exactly where the template put it. Even its height
    // stays 0 instead of being raised to Rest.
    EXPECT_EQ(chunkC->transform()->position(), Vector3(30, 0, 0));
    EXPECT_FALSE(chunkC->ActiveInputConnection);
}

// A tie must be settled by declaration order. With B at x = 12 both entries lie at x = 8, one at z
// = 2 and one at z = -2, equally far from A's exit. A later pair may replace the best one only
// when it is strictly closer; accepting equal distances would pick Second.
TEST_F(LevelTest, EqualDistancesKeepTheFirstPairFound) {
    Json a = ChunkJson("A", {{"In", Side::Bottom}, {"Out", Side::Right}}, "A/");
    Json b = ChunkJson(
        "B",
        {{"First", Side::Left, Classes::Impl::Levels::ChunkConnectionType::InOut, Vector3(-4, FloorTop, 2)},
         {"Second", Side::Left, Classes::Impl::Levels::ChunkConnectionType::InOut, Vector3(-4, FloorTop, -2)},
         {"Exit", Side::Right}},
        "B/");
    b["position"] = Json::array({12, 0, 0});
    templates.push_back(MakeTemplate(LevelJson("Level", {a, b}, "A/In"), "test/level.json"));
    Level* level = templates.back()->Instantiate(scene)->GetComponent<Level>();
    level->PrepareChunksForLaunch();
    Chunk* chunkB = level->SpawnedChunks[1].get();
    EXPECT_EQ(chunkB->ActiveInputConnection.get(), ConnectionOf(chunkB, "First"));
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << "snapping tries pairs without warnings";
}

// Follows one timeline with checks on both sides of each change: all five chunks at 2.45 s, only
// the first two at 2.55 s with the callback still pending, and the callback done by 2.85 s. The
// small steps keep the measured moment close to the expected 2.8 s, which is 0.3 s after the
// window closes.
TEST_F(LevelTest, WarmupShowsEveryChunkForItsTimeThenTheFirstTwoAndCallsBackLater) {
    Level* level = MakeHandMadeLevel(5);
    int completed = 0;
    float completedAt = -1;
    // The callback captures locals by reference, which holds because all the stepping that can
    // trigger it happens inside this test.
    level->PrepareChunksForLaunchWithWarmup(
        [&] {
            ++completed;
            completedAt = Time::realtimeSinceStartup();
        },
        2.5f);
    EXPECT_EQ(ActiveChunks(level), Window(5, {0, 1, 2, 3, 4}));
    // The finish mark is already on during warm-up, so it is shown along with everything else.
    EXPECT_TRUE(ConnectionOf(level->SpawnedChunks[4].get(), "Out")->FinishMark->activeSelf());
    StepSeconds(2.45f, 0.01f);
    EXPECT_EQ(ActiveChunks(level), Window(5, {0, 1, 2, 3, 4}));
    StepSeconds(0.1f, 0.01f);
    EXPECT_EQ(ActiveChunks(level), Window(5, {0, 1}));
    EXPECT_EQ(completed, 0);
    StepSeconds(0.3f, 0.01f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt, 2.8f, 0.03f);
    // Another second of play shows that the callback fires once and is not repeated.
    StepSeconds(1, 0.05f);
    EXPECT_EQ(completed, 1);
}

TEST_F(LevelTest, EnteringAChunkSinksThePreviousOneAndRaisesTheNext) {
    auto* receiver = scene.CreateGameObject("R")->AddComponent<RecordingChunkReceiver>();
    Level* level = MakeHandMadeLevel(6);
    CallRecorder enters;
    // The receiver becomes a child after chunk 3 was built, so the chunk has to collect its
    // receivers again below before its events can reach this one.
    receiver->transform()->SetParent(level->SpawnedChunks[3]->transform(), true);
    receiver->Calls = &enters;
    level->SpawnedChunks[3]->InitializeEventReceivers();
    level->PrepareChunksForLaunch();
    level->LaunchLevel();

    Enter(level, 1);
    Enter(level, 2);
    // Long enough for both moves to finish. Entering 1 sank chunk 0 and raised 2, entering 2 sank
    // 1 and raised 3, so 2 and 3 remain. Each of the two advances gave one haptic.
    StepSeconds(1.2f);
    EXPECT_EQ(ActiveChunks(level), Window(6, {2, 3}));
    EXPECT_EQ(host.Haptics, 2);

    Chunk* two = level->SpawnedChunks[2].get();
    Chunk* four = level->SpawnedChunks[4].get();
    // Drops whatever chunk 3 reported while it was placed and raised, so the next comparison
    // covers the player's entry alone.
    enters.Clear();
    Enter(level, 3);
    EXPECT_EQ(level->CurrentActiveChunkIndex, 3);
    EXPECT_EQ(enters.Calls, std::vector<std::string>{"PlayerEnter"});
    EXPECT_TRUE(two->IsDissapearing);
    EXPECT_TRUE(four->gameObject()->activeSelf());
    EXPECT_TRUE(four->IsAppearing);
    // No time has passed since the entry: chunk 4 is active but still at its starting height, 9.9
    // - 5 = 4.9.
    EXPECT_FLOAT_EQ(four->transform()->position().y, Rest - 5);
    EXPECT_EQ(host.Haptics, 3);
    StepSeconds(0.4f);

    // Back onto chunk 2 while it sinks: the index stays, chunk 2 goes on sinking and goes away under him.
    Enter(level, 2);
    EXPECT_EQ(level->CurrentActiveChunkIndex, 3);
    EXPECT_TRUE(two->IsDissapearing);
    EXPECT_EQ(host.Haptics, 3) << "chunk 1 was already gone";
    // With the earlier 0.4 s this makes 1.1 s since chunk 2 began to sink and chunk 4 to rise,
    // enough for both to finish. Stepping back neither restarted nor reversed either move.
    StepSeconds(0.7f);
    EXPECT_FALSE(two->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(two->transform()->position().y, Rest - 5);
    EXPECT_FLOAT_EQ(four->transform()->position().y, Rest);
    EXPECT_EQ(ActiveChunks(level), Window(6, {3, 4}));
}

TEST_F(LevelTest, TheLastChunkAddsNothingAndOnlyGameplayMovesTheWindow) {
    Level* level = MakeHandMadeLevel(3);
    level->PrepareChunksForLaunch();
    level->LaunchLevel();
    // Outside gameplay the notification is ignored altogether: neither the index nor the window
    // changes. The same entry is sent again below, and only then does it count.
    host.Gameplay = false;
    Enter(level, 1);
    EXPECT_EQ(level->CurrentActiveChunkIndex, 0);
    EXPECT_EQ(ActiveChunks(level), Window(3, {0, 1}));

    host.Gameplay = true;
    Enter(level, 1);
    StepSeconds(1.2f);
    Enter(level, 2);
    StepSeconds(1.2f);
    EXPECT_EQ(level->CurrentActiveChunkIndex, 2);
    // Entering the last chunk still sinks the one before it, but there is no index 3 to raise, so
    // a single chunk remains.
    EXPECT_EQ(ActiveChunks(level), Window(3, {2}));

    // No player chunk: nothing at all.
    host.CurrentChunk = nullptr;
    level->OnPlayerChunkChanged();
    EXPECT_EQ(ActiveChunks(level), Window(3, {2}));
}

TEST_F(LevelTest, RestartPutsThePlayerBackOnTheChunkWhereHeDiedWithItsObjectsRestored) {
    Level* level = MakeHandMadeLevel(7);
    // A crate on chunk 5, which is in view when the player dies on chunk 4.
    Chunk* five = level->SpawnedChunks[5].get();
    GameObject* crate = scene.CreateGameObject("Crate", five->transform());
    crate->transform()->setLocalPosition({1, 2.2f, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    body->setIsKinematic(true);
    // Must come after the crate is in place and its body is kinematic, because this state,
    // position (1, 2.2, 0) included, is what the restart brings back.
    five->InitializeObjects();
    auto* early = scene.CreateGameObject("R")->AddComponent<RecordingChunkReceiver>();
    CallRecorder earlyCalls;
    early->Calls = &earlyCalls;
    // Chunk 0 will have sunk long before the restart, so a call recorded here would mean that a
    // chunk out of view was restored.
    early->transform()->SetParent(level->SpawnedChunks[0]->transform(), true);

    level->PrepareChunksForLaunch();
    level->LaunchLevel();
    // Walks forward one chunk at a time and lets each move finish. After the entry into 4, chunk 3
    // has gone and 5 has risen, which leaves 4 and 5 in view.
    for (int i = 1; i <= 4; ++i) {
        Enter(level, i);
        StepSeconds(1.2f);
    }
    ASSERT_EQ(level->CurrentActiveChunkIndex, 4);
    // Disturbs both things the chunk remembers, the body's mode and the crate's place, so that a
    // restart which restores only one of them fails.
    body->setIsKinematic(false);
    crate->transform()->setLocalPosition({3, 7, 2});
    // Entered by hand as the death would be. The restart must neither remove this entry nor add
    // another, as the last check shows.
    level->FailedChunksIndexes.push_back(4);
    // The launch left the same three calls in the record, so without clearing it the comparison
    // after the restart could not tell the two apart.
    host.Calls.Clear();
    host.PositionatedOn.clear();

    level->RestartForCurrentChunk();
    EXPECT_EQ(ActiveChunks(level), Window(7, {4, 5}));
    // Checked without a step in between: the restart puts the visible chunks at rest at once, with
    // no rise to wait for.
    EXPECT_FLOAT_EQ(level->SpawnedChunks[4]->transform()->position().y, Rest);
    EXPECT_FLOAT_EQ(five->transform()->position().y, Rest);
    EXPECT_FALSE(five->IsAppearing);
    EXPECT_EQ(crate->transform()->localPosition(), Vector3(1, 2.2f, 0));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(earlyCalls.Calls.empty()) << "chunk 0 was out of view: not restored";
    ASSERT_EQ(host.PositionatedOn.size(), 1u);
    // The player returns to the entry of chunk 4, not to the level's spawn anchor on chunk 0.
    EXPECT_EQ(host.PositionatedOn[0].get(), ConnectionOf(level->SpawnedChunks[4].get(), "In"));
    EXPECT_EQ(host.Calls.Calls,
              (std::vector<std::string>{"ResetSober", "ResetAndPositionateOn", "UpdateFollow"}));
    EXPECT_EQ(level->CurrentActiveChunkIndex, 4);
    EXPECT_EQ(level->FailedChunksIndexes, std::vector<int>{4});
}

TEST_F(LevelTest, WithoutMovableObstaclesTheirChunksLeaveHandMadeLevels) {
    // Has to be set before the level is built, since the chunks with movable obstacles are already
    // missing from SpawnedChunks when the helper returns.
    host.UseMovableObstacles = false;
    Level* level = MakeHandMadeLevel(5, {2, 3});
    ASSERT_EQ(level->SpawnedChunks.size(), 3u);
    EXPECT_EQ(level->SpawnedChunks[2]->gameObject()->name(), "C4");
    // Gives the removed chunk objects a frame to be destroyed before the hierarchy is searched for
    // them.
    Step();
    EXPECT_FALSE(level->transform()->Find("C2"));
    EXPECT_FALSE(level->transform()->Find("C3"));
    level->PrepareChunksForLaunch();
    // Index 2 is now C4 and index 1 is C1, so the chain must close over the gap left by C2 and C3.
    EXPECT_NEAR(ConnectionOf(level->SpawnedChunks[2].get(), "In")->transform()->position().x,
                ConnectionOf(level->SpawnedChunks[1].get(), "Out")->transform()->position().x + 0.8f, 1e-4f);

    host.UseMovableObstacles = true;
    EXPECT_EQ(MakeHandMadeLevel(5, {2, 3})->SpawnedChunks.size(), 5u);
}

TEST_F(LevelTest, AProceduralChainOfTwelveJoinsEachChunkToThePreviousExit) {
    // Straight along X, a corner up, straight along Z, a corner right: a staircase of 12 chunks.
    using CT = Classes::Impl::Levels::ChunkConnectionType;
    const ChunkTemplate straightX = StraightTemplate("StraightX");
    const ChunkTemplate straightZ =
        MakeChunkTemplate(StraightChunkJson("StraightZ", Side::Bottom), "test/z.json");
    // The corners are one-way: this one is entered from the left and left at the top, the next is
    // entered from the bottom and left on the right. Each exit therefore faces the entry of the
    // following template, and the last one leads back to StraightX, so the four can repeat three
    // times.
    const ChunkTemplate cornerUp = MakeChunkTemplate(
        ChunkJson("CornerUp", {{"In", Side::Left, CT::In}, {"Out", Side::Top, CT::Out}}), "test/up.json");
    const ChunkTemplate cornerRight = MakeChunkTemplate(
        ChunkJson("CornerRight", {{"Out", Side::Right, CT::Out}, {"In", Side::Bottom, CT::In}}),
        "test/right.json");
    ProceduralLevelData data;
    for (int i = 0; i < 3; ++i)
        for (const ChunkTemplate* t : {&straightX, &cornerUp, &straightZ, &cornerRight})
            data.Chunks.push_back(Place(*t));

    Level* level = MakeEmptyLevel({-6, 0, 4});
    level->SpawnProceduralChunks(data);
    ASSERT_EQ(level->SpawnedChunks.size(), 12u);
    EXPECT_FALSE(level->IsPreMadeLevel);
    const Chunk* first = level->SpawnedChunks[0].get();
    // x and z come from the level at (-6, 0, 4), while the height is Rest although the level
    // itself lies at 0.
    EXPECT_EQ(first->transform()->position(), Vector3(-6, Rest, 4));
    EXPECT_EQ(level->PlayerSpawnAnchor.get(), ConnectionOf(first, "In"));
    EXPECT_EQ(first->ActiveInputConnection, level->PlayerSpawnAnchor);
    for (size_t i = 1; i < 12; ++i) {
        SCOPED_TRACE(i);
        const Chunk* previous = level->SpawnedChunks[i - 1].get();
        const Chunk* chunk = level->SpawnedChunks[i].get();
        EXPECT_EQ(chunk->transform()->parent(), level->transform());
        ChunkConnection* out = ConnectionOf(previous, "Out");
        ChunkConnection* in = ConnectionOf(chunk, "In");
        ASSERT_EQ(chunk->ActiveInputConnection.get(), in);
        const Vector3 gap = in->transform()->position() - out->transform()->position();
        // Unit vector pointing out of the exit's side. A right exit gives (1, 0, 0) and so a gap
        // of (0.8, 0, 0); a top exit gives (0, 0, 1) and a gap of (0, 0, 0.8). The whole vectors
        // are compared, so a sideways or vertical offset fails too.
        const Vector3 outward(static_cast<float>(ChunkConnection::GetHorizontalMultiplier(out->Side)), 0,
                              static_cast<float>(ChunkConnection::GetVerticalMultiplier(out->Side)));
        EXPECT_NEAR(Vector3::Distance(gap, outward * 0.8f), 0, 1e-3f);
        EXPECT_FLOAT_EQ(chunk->transform()->position().y, Rest);
    }
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());

    level->PrepareChunksForLaunch();
    EXPECT_TRUE(ConnectionOf(level->SpawnedChunks[11].get(), "Out")->FinishMark->activeSelf());
    // Preparation alone already closes the window to the first two chunks; LaunchLevel has not
    // been called.
    EXPECT_EQ(ActiveChunks(level), Window(12, {0, 1}));
}

TEST_F(LevelTest, APlacementWithoutAChunkIsLeftOutAndTheChainStaysJoined) {
    const ChunkTemplate plain = StraightTemplate("Plain");
    ProceduralLevelData data;
    // The third placement is default-made and has no template. It must be skipped without breaking
    // the link between its neighbours, which end up at indexes 1 and 2.
    data.Chunks = {Place(plain), Place(plain), ProceduralChunkPlacement{}, Place(plain)};

    Level* level = MakeEmptyLevel();
    level->SpawnProceduralChunks(data);
    EXPECT_TRUE(log.Contains("got a chunk placement without a chunk template"));
    ASSERT_EQ(level->SpawnedChunks.size(), 3u);
    const Vector3 out = ConnectionOf(level->SpawnedChunks[1].get(), "Out")->transform()->position();
    const Vector3 in = ConnectionOf(level->SpawnedChunks[2].get(), "In")->transform()->position();
    EXPECT_NEAR(in.x, out.x + 0.8f, 1e-4f) << "the chunk after the gap joins the one before it";
    EXPECT_NEAR(in.z, out.z, 1e-4f);
}

// Each spawn removes at most one leading placement with a movable obstacle and does not look at
// the next. The list goes from MovableA, MovableB, Plain, Plain to three entries, then to two, and
// then stays. The first run therefore still begins with MovableB.
TEST_F(LevelTest, AProceduralLevelNeverStartsOnAMovableObstacle) {
    const ChunkTemplate movableA = StraightTemplate("MovableA", true);
    const ChunkTemplate movableB = StraightTemplate("MovableB", true);
    const ChunkTemplate plain = StraightTemplate("Plain");
    ProceduralLevelData data;
    data.Chunks = {Place(movableA), Place(movableB), Place(plain), Place(plain)};

    Level* level = MakeEmptyLevel();
    // Changes its argument: the placement is erased from data itself, so the next spawn from the
    // same record starts with the shorter list.
    level->SpawnProceduralChunks(data);
    ASSERT_EQ(data.Chunks.size(), 3u) << "the stored description itself lost its first placement";
    EXPECT_EQ(data.Chunks[0].ChunkPrefab, movableB);
    ASSERT_EQ(level->SpawnedChunks.size(), 3u);
    EXPECT_EQ(level->SpawnedChunks[0]->gameObject()->name(), "MovableB(Clone)");

    // Spawned again, the record drops its new first placement, which holds a movable obstacle too.
    std::vector<GameObject*> old;
    // The objects are noted before the second spawn, which fills SpawnedChunks with new chunks.
    // They can still be asked about their destruction afterwards because no step has run.
    for (auto& c : level->SpawnedChunks) old.push_back(c->gameObject());
    log.Clear();
    level->SpawnProceduralChunks(data);
    EXPECT_EQ(log.Count("SpawnChunksFromPrefabs: chunk already have spawned chunks"), 1);
    for (GameObject* go : old) EXPECT_TRUE(go->IsDestroying());
    ASSERT_EQ(data.Chunks.size(), 2u);
    EXPECT_EQ(level->SpawnedChunks[0]->gameObject()->name(), "Plain(Clone)");

    // A plain first placement stays.
    level->SpawnProceduralChunks(data);
    EXPECT_EQ(data.Chunks.size(), 2u);
    EXPECT_EQ(level->SpawnedChunks.size(), 2u);
}

TEST_F(LevelTest, AProceduralJoinThatFailsKeepsTheChunkInTheChain) {
    using CT = Classes::Impl::Levels::ChunkConnectionType;
    const ChunkTemplate up =
        MakeChunkTemplate(ChunkJson("Up", {{"In", Side::Bottom}, {"Out", Side::Top}}), "test/up.json");
    const ChunkTemplate sideways = MakeChunkTemplate(
        ChunkJson("Sideways", {{"In", Side::Left, CT::In}, {"Out", Side::Right}}), "test/side.json");
    ProceduralLevelData data;
    data.Chunks = {Place(up), Place(sideways), Place(up)};
    Level* level = MakeEmptyLevel();
    level->SpawnProceduralChunks(data);
    ASSERT_EQ(level->SpawnedChunks.size(), 3u);
    // One message for each bad joint: Up leaves at the top but Sideways is entered from the left,
    // then Sideways leaves on the right but Up is entered from the bottom. Both chunks stay in the
    // list all the same, with no active input recorded for Sideways.
    EXPECT_EQ(log.Count("trying to connect vertical connection with horizontal connection"), 2);
    EXPECT_FALSE(level->SpawnedChunks[1]->ActiveInputConnection);
}

// The only placement is dropped by the rule for movable first chunks, so the description turns
// empty during the spawn itself. Preparing and launching must then cope with zero chunks and end
// in a log message.
TEST_F(LevelTest, ADescriptionWithoutChunksSpawnsNothing) {
    const ChunkTemplate movable = StraightTemplate("Movable", true);
    ProceduralLevelData data;
    data.Chunks = {Place(movable)};
    Level* level = MakeEmptyLevel();
    level->SpawnProceduralChunks(data);
    EXPECT_TRUE(level->SpawnedChunks.empty());
    EXPECT_TRUE(log.Contains("got a procedural description without chunks"));
    level->PrepareChunksForLaunch();
    level->LaunchLevel();
    EXPECT_TRUE(log.Contains("cannot launch at chunk 0 of 0"));
}

}  // namespace
