// Chunks: rising, sinking and fading with their completion rules, materials put back after a fade, joins, the
// player's progress, connection look-ups on templates, restoring loose objects and knocking them over.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fade/FadeShaderReplacementLibrary.h"
#include "game/levels/ChunksSequenceTest.h"
#include "game/levels/ObjectPhysicsData.h"
#include "tests/game/support/LevelTestKit.h"
#include "tests/game/support/RecordingChunkReceiver.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::Fade::FadeShaderReplacementLibrary;
using Classes::Impl::Levels::ChunkConnectionSideFilter;
using Classes::Impl::Levels::ObjectPhysicsData;
using Side = Classes::Impl::Levels::ChunkConnectionSide;
using Type = Classes::Impl::Levels::ChunkConnectionType;
using Filter = ChunkConnectionSideFilter;
using AnimationType = Chunk::ChunkAnimationType;

namespace {

// Fixture that spawns chunks from JSON templates into the test scene, drives them with Step and
// StepSeconds, and reads the outcome from transforms, materials and the recorded call list. The
// recorder is shared by the receivers and by the tests' own completion callbacks, so one list
// shows the order between the two.
class ChunkTest : public SceneTest {
protected:
    // The scene belongs to the base class, so it is already constructed when the host takes it.
    ChunkTest() : host(scene) {}

    // A level holding one straight chunk entered on the left, resting at `restHeight`.
    Chunk* MakeChunkInLevel(float restHeight = 9.9f) {
        // The rest height is stored on the level and not on the chunk, so tests that pass their
        // own value can tell which height an appearance goes to.
        GameObject* levelObject = scene.CreateGameObject("Level");
        levelObject->AddComponent<Level>()->ChunkYPosition = restHeight;
        Chunk* chunk = Spawn(StraightChunkJson("Straight", Side::Left));
        chunk->transform()->SetParent(levelObject->transform(), true);
        return chunk;
    }

    // The template is kept in `templates` for the rest of the test, and its path comes from the
    // JSON name: "Straight" gives "test/Straight.json". The position is set after instantiation,
    // so it replaces whatever the template gave the root.
    Chunk* Spawn(const Json& json, Vector3 at = {}) {
        templates.push_back(MakeTemplate(json, "test/" + json["name"].get<std::string>() + ".json"));
        GameObject* go = templates.back()->Instantiate(scene);
        go->transform()->setPosition(at);
        return go->GetComponent<Chunk>();
    }

    // The receiver has to be a child of the chunk and exist before InitializeEventReceivers runs,
    // because that call is what collects it. It writes into the fixture's recorder through a plain
    // pointer, which it does not own.
    RecordingChunkReceiver* AddReceiver(Chunk* chunk) {
        auto* r =
            scene.CreateGameObject("Receiver", chunk->transform())->AddComponent<RecordingChunkReceiver>();
        r->Calls = &calls;
        chunk->InitializeEventReceivers();
        return r;
    }

    // Returns a borrowed pointer to the first floor material. Starting a fade can give the
    // renderer its own instance, so a pointer taken before the fade must be fetched again.
    Material* FloorMaterial(Chunk* chunk) { return chunk->Floor()->Materials.front().get(); }

    TestLevelHost host;
    CallRecorder calls;
    std::vector<std::shared_ptr<Template>> templates;
};

// With `true` as the first argument everything happens inside the call: begin, end, then the
// completion callback. The level rests at 7.25 instead of the default 9.9 and the chunk starts at
// -40, so neither a fixed height nor the old one could give the expected result.
TEST_F(ChunkTest, AppearWithoutAnimationCompletesInsideTheCallAtTheLevelsHeight) {
    Chunk* chunk = MakeChunkInLevel(7.25f);
    chunk->transform()->setPosition({3, -40, 2});
    AddReceiver(chunk);
    bool completed = false;
    chunk->Appear(true, [&] {
        completed = true;
        calls.Add("completed");
    });
    EXPECT_TRUE(completed);
    EXPECT_FALSE(chunk->IsAppearing);
    EXPECT_EQ(chunk->transform()->position().y, 7.25f);
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"AppearBegin", "AppearEnd", "completed"}));

    // Emptied so that the next comparison holds the disappearance alone.
    calls.Clear();
    chunk->Dissapear(true, [&] { calls.Add("completed"); });
    EXPECT_FALSE(chunk->IsDissapearing);
    // The chunk ends 5 below the rest height: 7.25 - 5 = 2.25.
    EXPECT_FLOAT_EQ(chunk->transform()->position().y, 7.25f - 5);
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"DissapearBegin", "DissapearEnd", "completed"}));
}

// The rise starts 5 below the rest height, at 9.9 - 5 = 4.9, as soon as Appear returns. The
// highest point is tracked on each step because the overshoot is gone by the time the move
// completes.
TEST_F(ChunkTest, AnimatedAppearRisesFromBelowOvershootsAndSettlesAtRest) {
    Chunk* chunk = MakeChunkInLevel();
    bool completed = false;
    chunk->Appear(false, [&] { completed = true; });
    EXPECT_TRUE(chunk->IsAppearing);
    EXPECT_FLOAT_EQ(chunk->transform()->position().y, 9.9f - 5);
    float highest = -1e9f;
    // The limit of 3 seconds keeps a move that never completes from hanging the run; the assertion
    // after the loop then fails instead.
    while (!completed && Time::realtimeSinceStartup() < 3) {
        Step();
        highest = std::max(highest, chunk->transform()->position().y);
    }
    ASSERT_TRUE(completed);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 0.05f) << "YMotionAppearTime";
    // The peak has to pass 9.95, a margin wide enough that rounding at the rest height cannot
    // count as an overshoot.
    EXPECT_GT(highest, 9.9f + 0.05f) << "out-back goes past the rest height";
    EXPECT_FLOAT_EQ(chunk->transform()->position().y, 9.9f);
    EXPECT_FALSE(chunk->IsAppearing);
}

// A chunk has one vertical move at a time. Starting another drops the earlier one together with
// its callback, unlike a fade, which completes the one it interrupts.
TEST_F(ChunkTest, AVerticalMoveAbandonedByAnotherNeverCompletes) {
    Chunk* chunk = MakeChunkInLevel();
    int first = 0, second = 0;
    chunk->StartYMotion(0, 10, Ease::Linear, 1, [&] { ++first; });
    // Halfway through the first move, so it is still running when the second replaces it.
    StepSeconds(0.5f);
    chunk->StartYMotion(20, 30, Ease::Linear, 1, [&] { ++second; });
    EXPECT_FLOAT_EQ(chunk->transform()->position().y, 20) << "the new move starts at its own start";
    // Long enough for both moves to have run out, so a callback left over from the first would
    // have been counted by now.
    StepSeconds(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(chunk->transform()->position().y, 30);

    // A move cut short by a disappearance without animation does not complete either.
    chunk->Appear(false, [&] { ++first; });
    // Three steps leave the one-second rise unfinished when the disappearance cuts it off.
    Step(3);
    chunk->Dissapear(true, nullptr);
    StepSeconds(2);
    EXPECT_EQ(first, 0);
    // The flag is cleared by the end of the appearance, and a dropped move never gets there. Code
    // that waits for IsAppearing to turn false would wait on after such a cut.
    EXPECT_TRUE(chunk->IsAppearing) << "its appearance never ended";
}

// Checks the material at three moments: as the fade starts, halfway, and after it ends. The state
// set up first differs from the fading state in keyword, queue, depth write and alpha, so each
// restored value must come from what was recorded and not from a default.
TEST_F(ChunkTest, AStandardMaterialFadedOutIsPutBackOpaqueWithItsFormerState) {
    Chunk* chunk = MakeChunkInLevel();
    chunk->DissapearAnimationType = AnimationType::Fade;
    chunk->FadeOutData.Time = 1;
    chunk->FadeOutData.Ease = Ease::Linear;
    Material* m = FloorMaterial(chunk);
    m->EnableKeyword("_ALPHATEST_ON");
    m->setRenderQueue(2450);
    m->SetInt("_ZWrite", 0);
    m->setColor(Color(0.2f, 0.4f, 0.6f, 0.8f));

    bool done = false;
    chunk->Dissapear(false, [&] { done = true; });
    // Owned copies are what changes: the chunk's renderer now has its own instance.
    m = FloorMaterial(chunk);
    // The fading state is applied within the Dissapear call, before any step: depth write goes
    // from 0 to 1, the queue from 2450 to 3000, and the alpha-test keyword gives way to the two
    // blending ones.
    EXPECT_EQ(m->GetInt("_SrcBlend"), 5);
    EXPECT_EQ(m->GetInt("_DstBlend"), 10);
    EXPECT_EQ(m->GetInt("_ZWrite"), 1);
    EXPECT_FALSE(m->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_TRUE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_TRUE(m->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(m->renderQueue(), 3000);
    // The fade runs from 1 and not from the material's own 0.8. Linear over one second, it reaches
    // 0.5 after half a second; starting from 0.8 it would be at 0.4, outside the tolerance.
    EXPECT_FLOAT_EQ(m->color().a, 1) << "from";
    StepSeconds(0.5f);
    EXPECT_NEAR(m->color().a, 0.5f, 0.03f) << "on its way to 0";
    // Brings the total to 1.1 seconds, just past the fade's one second.
    StepSeconds(0.6f);

    ASSERT_TRUE(done);
    EXPECT_EQ(m->GetInt("_SrcBlend"), 1);
    EXPECT_EQ(m->GetInt("_DstBlend"), 0);
    EXPECT_EQ(m->GetInt("_ZWrite"), 0);
    EXPECT_TRUE(m->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_FALSE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(m->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(m->renderQueue(), 2450);
    // The alpha is back at the recorded 0.8, neither the 0 where the fade ended nor the 1 where it
    // began.
    EXPECT_EQ(m->color(), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_FALSE(chunk->IsDissapearing);
}

// Covers three kinds of renderer besides the floor: a mesh whose shader has a replacement, a mesh
// whose shader has none, and a sprite. Meshes get their recorded material state back after a fade,
// while sprites keep the alpha the fade left them with.
TEST_F(ChunkTest, FadeInReachesTheRecordedAlphaAndOtherShadersUseTheirReplacement) {
    Chunk* chunk = MakeChunkInLevel();
    chunk->AppearAnimationType = AnimationType::Fade;
    chunk->FadeInData.Time = 0.5f;
    auto* library = scene.CreateGameObject("Fades")->AddComponent<FadeShaderReplacementLibrary>();
    // Each entry pairs a shader with the one used in its place during a fade. "Water" is left out
    // on purpose, so it has to keep its own shader.
    library->Replacements.push_back({Shader::Find("Unlit"), Shader::Find("Unlit/Fade")});

    GameObject* unlitObject = scene.CreateGameObject("Sign", chunk->transform());
    unlitObject->AddComponent<MeshFilter>();
    auto* unlit = unlitObject->AddComponent<MeshRenderer>();
    unlit->Materials = {std::make_shared<Material>("Unlit")};
    unlit->Materials[0]->setColor(Color(1, 0, 0, 0.6f));
    // A queue set on the material itself must survive the shader being swapped and swapped back.
    unlit->Materials[0]->setRenderQueue(2450);  // set by its material file
    GameObject* waterObject = scene.CreateGameObject("Puddle", chunk->transform());
    waterObject->AddComponent<MeshFilter>();
    auto* water = waterObject->AddComponent<MeshRenderer>();
    water->Materials = {std::make_shared<Material>("Water")};
    GameObject* spriteObject = scene.CreateGameObject("Sticker", chunk->transform());
    auto* sprite = spriteObject->AddComponent<SpriteRenderer>();

    chunk->Appear(false, nullptr);
    EXPECT_EQ(unlit->Materials[0]->shader()->name(), "Unlit/Fade");
    EXPECT_EQ(unlit->Materials[0]->blendState().Dst, BlendFactor::OneMinusSrcAlpha)
        << "the replacement blends";
    EXPECT_EQ(water->Materials[0]->shader()->name(), "Water") << "no replacement: its own shader";
    EXPECT_FLOAT_EQ(unlit->Materials[0]->color().a, 0);
    EXPECT_FLOAT_EQ(sprite->Color.a, 0);
    StepSeconds(0.25f);
    // No easing is set for this fade, so the halfway check only asks for an alpha strictly between
    // the ends, not for 0.5.
    EXPECT_GT(FloorMaterial(chunk)->color().a, 0.05f);
    EXPECT_LT(FloorMaterial(chunk)->color().a, 0.95f);
    // Brings the total to 0.65 seconds, past the fade's 0.5.
    StepSeconds(0.4f);

    EXPECT_FALSE(chunk->IsAppearing);
    EXPECT_EQ(unlit->Materials[0]->shader()->name(), "Unlit");
    // The sign ends at its own alpha of 0.6, not at 1: the end of the fade puts the recorded
    // colour back along with shader, queue and blending.
    EXPECT_EQ(unlit->Materials[0]->color(), Color(1, 0, 0, 0.6f));
    EXPECT_EQ(unlit->Materials[0]->renderQueue(), 2450);
    EXPECT_EQ(unlit->Materials[0]->blendState().Dst, BlendFactor::Zero);
    EXPECT_FLOAT_EQ(FloorMaterial(chunk)->color().a, 1);
    EXPECT_FLOAT_EQ(sprite->Color.a, 1);

    // Sprites are left where the fade took them.
    chunk->DissapearAnimationType = AnimationType::Fade;
    chunk->FadeOutData.Time = 0.2f;
    chunk->Dissapear(false, nullptr);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(sprite->Color.a, 0);
    EXPECT_FLOAT_EQ(FloorMaterial(chunk)->color().a, 1) << "materials come back";
}

// The interrupted fade is finished early, not dropped: its end event and callback run inside the
// second call. They come after the second fade's begin event, so a receiver sees DissapearBegin
// before AppearEnd.
TEST_F(ChunkTest, AFadeStartedDuringAnotherCompletesTheFirstAtOnce) {
    Chunk* chunk = MakeChunkInLevel();
    chunk->AppearAnimationType = chunk->DissapearAnimationType = AnimationType::Fade;
    chunk->FadeInData.Time = chunk->FadeOutData.Time = 1;
    AddReceiver(chunk);
    chunk->Appear(false, [&] { calls.Add("appeared"); });
    StepSeconds(0.3f);
    // The colour is copied before the second call, which restores the material. Its alpha below 1
    // shows that the first fade really was cut midway.
    const Color before = FloorMaterial(chunk)->color();
    chunk->Dissapear(false, [&] { calls.Add("dissapeared"); });
    EXPECT_EQ(calls.Calls,
              (std::vector<std::string>{"AppearBegin", "DissapearBegin", "AppearEnd", "appeared"}));
    EXPECT_FALSE(chunk->IsAppearing);
    EXPECT_TRUE(chunk->IsDissapearing);
    EXPECT_LT(before.a, 1);
    // The second fade recorded the restored material, so it too ends opaque.
    StepSeconds(1.2f);
    EXPECT_EQ(calls.Calls.back(), "dissapeared");
    // Had the second fade recorded the half-faded material, it would have put back an alpha below
    // 1 and the fading queue instead of 2000.
    EXPECT_FLOAT_EQ(FloorMaterial(chunk)->color().a, 1);
    EXPECT_EQ(FloorMaterial(chunk)->renderQueue(), 2000);
}

// A fade asked for without animation ignores its configured 2 seconds but still needs one update
// to finish. This differs from the vertical move, which completes inside the call, so a caller
// cannot count on completion before Appear returns.
TEST_F(ChunkTest, AFadeOfNoDurationCompletesOnTheNextUpdate) {
    Chunk* chunk = MakeChunkInLevel();
    chunk->AppearAnimationType = AnimationType::Fade;
    chunk->FadeInData.Time = 2;
    bool done = false;
    chunk->Appear(true, [&] { done = true; });
    EXPECT_FALSE(done) << "not inside the call";
    Step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(FloorMaterial(chunk)->color().a, 1);
}

// The entry lands 0.8 beyond the exit, in the direction the exit's side faces: an exit on the
// right at x = 10 puts the entry at x = 10.8, one on the left at x = -3 puts it at -3.8. Only x
// and z of `expectedIn` are compared; the height is checked on the chunk itself.
TEST_F(ChunkTest, JoiningPutsTheEntryTheOffsetBeyondTheExitAtTheGivenHeight) {
    struct Case {
        Side outSide;
        Vector3 outAt;
        Vector3 expectedIn;
    };
    const Case cases[] = {
        {Side::Right, {10, 11.5f, 2}, {10.8f, 0, 2}},
        {Side::Left, {-3, 11.5f, 5}, {-3.8f, 0, 5}},
        {Side::Top, {1, 11.5f, 6}, {1, 0, 6.8f}},
        {Side::Bottom, {0, 11.5f, -6}, {0, 0, -6.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FieldCodec<Side>::NameOf(c.outSide));
        // The two sides have to face each other, or the join would not validate.
        const Side inSide = ChunkConnection::GetOppositeSide(c.outSide);
        Chunk* a = Spawn(ChunkJson("A", {{"Out", c.outSide, Type::Out, c.outAt}}));
        // Placed far off on all three axes, so that a join which left one of them alone would
        // show.
        Chunk* b = Spawn(StraightChunkJson("B", inSide), {50, -17, 30});
        RecordingChunkReceiver* receiver = AddReceiver(b);
        ChunkConnection* out = ConnectionOf(a, "Out");
        ChunkConnection* in = ConnectionOf(b, "In");
        b->Positionate(out, in, 9.9f);

        const Vector3 entry = in->transform()->position();
        EXPECT_NEAR(entry.x, c.expectedIn.x, 1e-4f);
        EXPECT_NEAR(entry.z, c.expectedIn.z, 1e-4f);
        EXPECT_FLOAT_EQ(b->transform()->position().y, 9.9f) << "whatever its height was";
        // One call on the second chunk records both ends: its own entry here and the exit on the
        // first chunk below.
        EXPECT_EQ(b->ActiveInputConnection.get(), in);
        EXPECT_EQ(a->ActiveOutputConnection.get(), out);
        // After a join the exit's arrow is shown and the entry's is hidden.
        EXPECT_TRUE(out->Triangle->gameObject()->activeSelf());
        EXPECT_FALSE(in->Triangle->gameObject()->activeSelf());
        EXPECT_EQ(receiver->LastOther, out);
        EXPECT_EQ(receiver->LastMine, in);
    }
}

// Assigning the fields moves nothing; the join happens during the first step. The first chunk sits
// at the origin with its exit at z = 4, so the entry goes to 4 + 0.8 = 4.8.
TEST_F(ChunkTest, TheSequenceTestJoinsItsChunksBeforeItsFirstFrame) {
    Chunk* a = Spawn(StraightChunkJson("A", Side::Bottom), {0, 9.9f, 0});
    Chunk* b = Spawn(StraightChunkJson("B", Side::Bottom), {40, 0, 40});
    auto* sequence =
        scene.CreateGameObject("Sequence")->AddComponent<Classes::Impl::Levels::ChunksSequenceTest>();
    sequence->COut = ConnectionOf(a, "Out");
    sequence->CIn = ConnectionOf(b, "In");
    sequence->Y = 6;
    EXPECT_EQ(b->transform()->position(), Vector3(40, 0, 40));
    Step();
    EXPECT_NEAR(ConnectionOf(b, "In")->transform()->position().z, 4.8f, 1e-4f);
    EXPECT_FLOAT_EQ(b->transform()->position().y, 6);
}

// An exit at the top and an entry on the left lie on different axes, so the join is refused before
// anything changes: position, active connections and receivers are untouched, and the log message
// is the only trace.
TEST_F(ChunkTest, AJoinThatDoesNotValidateLeavesEverythingAsItWas) {
    Chunk* a = Spawn(ChunkJson("A", {{"Out", Side::Top}}));
    Chunk* b = Spawn(StraightChunkJson("B", Side::Left), {50, -17, 30});
    AddReceiver(b);
    b->Positionate(ConnectionOf(a, "Out"), ConnectionOf(b, "In"), 9.9f);
    EXPECT_EQ(b->transform()->position(), Vector3(50, -17, 30));
    EXPECT_FALSE(b->ActiveInputConnection);
    EXPECT_FALSE(a->ActiveOutputConnection);
    EXPECT_TRUE(calls.Calls.empty());
    EXPECT_TRUE(log.Contains("trying to connect vertical connection with horizontal connection"));
}

TEST_F(ChunkTest, ProgressRunsFromTheEntryToTheExitClampedOff0And1) {
    Chunk* chunk = Spawn(StraightChunkJson("Straight", Side::Left), {0, 9.9f, 0});
    // Entry at x = -4, exit at x = 4, both at the floor's height.
    log.Clear();
    EXPECT_EQ(chunk->CalculatePlayerDistanceToOutput01(), 0);
    EXPECT_EQ(log.Count("CalculatePlayerDistanceToOutput01: ActiveInputConnection == null || "
                        "ActiveOutputConnection == null"),
              1);
    // Positionate with a single connection makes it the active entry. The exit is assigned by hand
    // because no next chunk is joined here.
    chunk->Positionate(ConnectionOf(chunk, "In"));
    chunk->ActiveOutputConnection = ConnectionOf(chunk, "Out");
    // The values follow from the horizontal distance to the exit over the 8 units between entry
    // and exit: at x = 2 it is 1 - 2/8 = 0.75. At x = -9 that would be negative and is held at
    // 0.01; at the exit itself it would be 1 and is held at 0.999.
    const std::pair<Vector3, float> cases[] = {
        {{-4, 11.5f, 0}, 0.01f}, {{-9, 11.5f, 0}, 0.01f},
        {{0, 11.5f, 0}, 0.5f},   {{2, 30, 0}, 0.75f},     // the player's height does not count
        {{4, 11.5f, 0}, 0.999f}, {{6, 11.5f, 0}, 0.75f},  // beyond the exit the distance grows again
    };
    for (const auto& [position, expected] : cases) {
        host.PlayerPosition = position;
        EXPECT_NEAR(chunk->CalculatePlayerDistanceToOutput01(), expected, 1e-5f) << position;
    }
}

// Indexes count active connections only, so the inactive "Off" has index -1 and "Out" moves up to
// 1. The look-ups run on the template's own root, before any instance exists.
TEST_F(ChunkTest, ConnectionLookupsReadTheActiveConnectionsAfreshEvenOnTemplates) {
    Json json = ChunkJson("T", {{"In", Side::Left, Type::In},
                                {"Off", Side::Top},
                                {"Out", Side::Right, Type::Out},
                                {"Both", Side::Bottom}});
    json["children"][2]["active"] = false;  // "Off"
    auto tmpl = MakeTemplate(json, "test/t.json");
    const Chunk* prototype = tmpl->Root()->GetComponent<Chunk>();
    ASSERT_TRUE(prototype);
    ChunkConnection* in = ConnectionOf(prototype, "In");
    ChunkConnection* out = ConnectionOf(prototype, "Out");
    ChunkConnection* both = ConnectionOf(prototype, "Both");
    EXPECT_EQ(prototype->GetConnectionIndex(in), 0);
    EXPECT_EQ(prototype->GetConnectionIndex(ConnectionOf(prototype, "Off")), -1);
    EXPECT_EQ(prototype->GetConnectionIndex(out), 1);
    EXPECT_EQ(prototype->GetConnectionByIndex(2), both);
    EXPECT_EQ(prototype->GetConnectionByIndex(3), nullptr);
    EXPECT_TRUE(log.Contains("has no connection at index 3"));

    using List = std::vector<ChunkConnection*>;
    // A connection of type InOut matches a search for either direction, which is why "Both" turns
    // up in each list. The Random filter leaves no side out.
    EXPECT_EQ(prototype->GetFilteredConnections(Type::In, Filter::Random), (List{in, both}));
    EXPECT_EQ(prototype->GetFilteredConnections(Type::Out, Filter::Random), (List{out, both}));
    EXPECT_EQ(prototype->GetFilteredConnections(Type::Out, Filter::Random, both), (List{out}));
    // Asking for InOut accepts every type. The Horizontal filter then drops "Both", which is at
    // the bottom, and the set excludes "In", leaving "Out".
    EXPECT_EQ(prototype->GetFilteredConnections(Type::InOut, Filter::Horizontal,
                                                std::set<const ChunkConnection*>{in}),
              (List{out}));

    // An instance finds its own connection at the template's index.
    Chunk* instance = tmpl->Instantiate(scene)->GetComponent<Chunk>();
    // Template and instance skip the same inactive connection, so an index taken on one is valid
    // on the other.
    EXPECT_EQ(instance->GetConnectionByIndex(prototype->GetConnectionIndex(out)),
              ConnectionOf(instance, "Out"));
    EXPECT_EQ(instance->Connections.size(), 3u);
}

// A loose object is knocked away and then restored in position, rotation, scale, kinematic state
// and velocities. "Ignored" has a body too, but its layer keeps it out of the recorded poses.
TEST_F(ChunkTest, RestoringPutsLooseObjectsBackAndTellsReceiversFoundSinceCreation) {
    Json json = StraightChunkJson("Props", Side::Left);
    json["children"].push_back(
        {{"name", "Crate"},
         {"position", Json::array({1, 2.2f, 1})},
         {"rotation", Json::array({0, 30, 0})},
         {"components",
          Json::array({Json{{"type", "BoxCollider"}}, Json{{"type", "Rigidbody"}, {"isKinematic", true}}})}});
    json["children"].push_back(
        {{"name", "Ignored"},
         {"layer", "Floor"},
         {"position", Json::array({-1, 2.2f, -1})},
         {"components", Json::array({Json{{"type", "BoxCollider"}}, Json{{"type", "Rigidbody"}}})}});
    Chunk* chunk = Spawn(json, {0, 9.9f, 0});
    ASSERT_EQ(chunk->ObjectsInitialPoseDictionary.size(), 1u) << "only bodies on ObjectsLayerMask";
    Transform* crate = chunk->transform()->Find("Crate");
    auto* body = crate->gameObject()->GetComponent<Rigidbody>();

    chunk->PhysicalizeObject(crate->gameObject()->GetComponent<BoxCollider>(), 4, false);
    StepSeconds(0.5f);
    EXPECT_FALSE(body->isKinematic());
    // The crate must really have moved, or the checks after the restore would pass without proving
    // anything.
    EXPECT_GT(Vector3::Distance(crate->localPosition(), Vector3(1, 2.2f, 1)), 0.5f);

    RecordingChunkReceiver* late = AddReceiver(chunk);
    chunk->ChunkEventReceivers.clear();  // as if it had come after the chunk collected them
    late->Calls = &calls;
    // The receiver is no longer in the chunk's list, so the "Restore" call it records shows that
    // RestoreChunk looks for receivers again.
    chunk->RestoreChunk();
    EXPECT_EQ(crate->localPosition(), Vector3(1, 2.2f, 1));
    EXPECT_NEAR(Quaternion::Angle(crate->localRotation(), Quaternion::Euler(0, 30, 0)), 0, 0.01f);
    EXPECT_EQ(crate->localScale(), Vector3::one());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"Restore"}));
}

// Each prop stands for one rule: the caller's impulse, an impulse of its own, a static object, an
// object with no body, and a part of a movable obstacle.
TEST_F(ChunkTest, KnockingOverPushesAlongTheChunkUnlessTheObjectIsStaticOrMoving) {
    Json json = StraightChunkJson("Props", Side::Left);
    // Builds a prop with a box collider, followed by the extra components, at the given x. An
    // empty `extra` gives an object with a collider and no body.
    auto prop = [](const char* name, float x, Json extra) {
        Json components = Json::array({Json{{"type", "BoxCollider"}}});
        for (auto& e : extra) components.push_back(e);
        return Json{{"name", name}, {"position", Json::array({x, 2.2f, 0})}, {"components", components}};
    };
    json["children"].push_back(
        prop("Plain", -2, Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}}})));
    json["children"].push_back(prop("Heavy", 0,
                                    Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}},
                                                 Json{{"type", "ObjectPhysicsData"}, {"Impulse", 6}}})));
    json["children"].push_back(prop("Fixed", 2,
                                    Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}},
                                                 Json{{"type", "ObjectPhysicsData"}, {"IsStatic", true}}})));
    json["children"].push_back(prop("Loose", 3, Json::array()));
    Json bar = prop("Spinner", -3, Json::array({Json{{"type", "InteractiveObstacle"}}}));
    bar["children"] =
        Json::array({prop("Arm", 0, Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}}}))});
    json["children"].push_back(bar);
    Chunk* chunk = Spawn(json, {0, 9.9f, 0});
    // With the chunk turned, a push along the world's Z axis would show up in the z check below
    // instead of in x.
    chunk->transform()->setRotation(Quaternion::Euler(0, 90, 0));  // forward is +X
    // Looked up by path on each call and not stored, because "Loose" gains its body only later in
    // the test.
    auto collider = [&](const char* path) {
        return chunk->transform()->Find(path)->gameObject()->GetComponent<BoxCollider>();
    };
    auto body = [&](const char* path) {
        return chunk->transform()->Find(path)->gameObject()->GetComponent<Rigidbody>();
    };

    for (const char* name : {"Plain", "Heavy", "Fixed", "Spinner/Arm"})
        chunk->PhysicalizeObject(collider(name), 2, false);
    chunk->PhysicalizeObject(collider("Loose"), 2, false);
    // Without the force flag an object that has no body is left alone; with it, as further down,
    // one is added and pushed.
    EXPECT_FALSE(body("Loose")) << "no body and not forced";
    Step();
    // An impulse changes the velocity by impulse / mass (1 kg) along the chunk's forward direction.
    EXPECT_NEAR(body("Plain")->velocity().x, 2, 0.05f);
    EXPECT_NEAR(body("Plain")->velocity().z, 0, 0.05f);
    // The impulse of 6 on the object's own data wins over the 2 passed in.
    EXPECT_NEAR(body("Heavy")->velocity().x, 6, 0.05f) << "its own impulse";
    EXPECT_TRUE(body("Fixed")->isKinematic());
    EXPECT_TRUE(body("Spinner/Arm")->isKinematic()) << "inside a movable obstacle";

    chunk->PhysicalizeObject(collider("Loose"), 2, true);
    ASSERT_TRUE(body("Loose"));
    Step();
    // The body added by force gets the caller's impulse in the same call: 2 / 1 kg gives a
    // velocity of 2.
    EXPECT_NEAR(body("Loose")->velocity().x, 2, 0.05f);
}

}  // namespace
