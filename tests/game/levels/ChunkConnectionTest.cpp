// Chunk connections: the side algebra, which joins validate and which warning a refused one writes, the
// arrow's placement and bob, the finish mark, spawn rotations, floor alignment and connection variants.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/levels/ChunkConnectionVariants.h"
#include "tests/game/support/LevelTestKit.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::Levels::ChunkConnectionSideFilter;
using Side = Classes::Impl::Levels::ChunkConnectionSide;
using Type = Classes::Impl::Levels::ChunkConnectionType;
using Filter = ChunkConnectionSideFilter;

namespace {

// Each row is one side with the answer expected from every helper. The single multiplier is the
// sum of the horizontal and vertical ones, as one of those is zero on each side: Left gives -1 +
// 0, Top gives 0 + 1.
TEST(ChunkConnectionSides, AlgebraOfEverySide) {
    struct Case {
        Side side;
        bool horizontal;
        Side opposite;
        Filter asFilter, oppositeFilter;
        int multiplier, h, v;
        // Compared as a plain number, not as an angle. Left expects 450, so returning the
        // equivalent 90 would fail even though the player would face the same way.
        float spawnRotation;
    };
    const Case cases[] = {
        {Side::Left, true, Side::Right, Filter::Left, Filter::Right, -1, -1, 0, 450},
        {Side::Right, true, Side::Left, Filter::Right, Filter::Left, 1, 1, 0, 270},
        {Side::Top, false, Side::Bottom, Filter::Top, Filter::Bottom, 1, 0, 1, 180},
        {Side::Bottom, false, Side::Top, Filter::Bottom, Filter::Top, -1, 0, -1, 360},
    };
    Scene scene;
    // This test has no scene fixture, so it makes its local scene the active one and clears that
    // again at the end, before the scene is destroyed. The checks in between are EXPECTs, which do
    // not leave the test early and skip the clearing.
    Scene::SetActive(&scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(FieldCodec<Side>::NameOf(c.side));
        EXPECT_EQ(ChunkConnection::IsHorizontalSide(c.side), c.horizontal);
        EXPECT_EQ(ChunkConnection::IsVerticalSide(c.side), !c.horizontal);
        EXPECT_EQ(ChunkConnection::GetOppositeSide(c.side), c.opposite);
        EXPECT_EQ(ChunkConnection::SideToFilter(c.side), c.asFilter);
        EXPECT_EQ(ChunkConnection::GetOppositeSideAsFilter(c.side), c.oppositeFilter);
        EXPECT_EQ(ChunkConnection::GetSideMultiplier(c.side), c.multiplier);
        EXPECT_EQ(ChunkConnection::GetHorizontalMultiplier(c.side), c.h);
        EXPECT_EQ(ChunkConnection::GetVerticalMultiplier(c.side), c.v);
        GameObject* go = scene.CreateGameObject("c");
        // The arrow child is in place before the connection is added, as in the fixture's Make, so
        // it exists by the time the component wakes.
        scene.CreateGameObject("Triangle", go->transform())->AddComponent<SpriteRenderer>();
        auto* connection = go->AddComponent<ChunkConnection>();
        connection->Side = c.side;
        EXPECT_EQ(connection->GetPlayerSpawnRotation(), c.spawnRotation);
    }
    // A value outside the four sides falls back to the widest filter instead of failing.
    EXPECT_EQ(ChunkConnection::SideToFilter(static_cast<Side>(7)), Filter::Random);
    Scene::SetActive(nullptr);
}

// Every filter is tried against every side, 28 pairs in all, so a filter that lets in too much is
// caught as well as one that lets in too little.
TEST(ChunkConnectionSides, FiltersMatchTheirSides) {
    const std::set<Side> all = {Side::Left, Side::Right, Side::Top, Side::Bottom};
    const std::pair<Filter, std::set<Side>> cases[] = {
        {Filter::Left, {Side::Left}},
        {Filter::Right, {Side::Right}},
        {Filter::Top, {Side::Top}},
        {Filter::Bottom, {Side::Bottom}},
        {Filter::Horizontal, {Side::Left, Side::Right}},
        {Filter::Vertical, {Side::Top, Side::Bottom}},
        {Filter::Random, all},
    };
    for (const auto& [filter, matching] : cases) {
        for (Side s : all) {
            SCOPED_TRACE(std::string(FieldCodec<Filter>::NameOf(filter)) + " / " +
                         FieldCodec<Side>::NameOf(s));
            EXPECT_EQ(ChunkConnection::IsFiltered(filter, s), matching.contains(s));
        }
    }
}

// Offers two sources of connections: Make gives a bare one for rules that look only at side and
// type, Spawn a whole chunk for whatever depends on position, floor, finish mark or the owning
// chunk.
class ChunkConnectionTest : public SceneTest {
protected:
    // A connection outside any chunk, with its arrow.
    ChunkConnection* Make(Side side, Type type) {
        GameObject* go = scene.CreateGameObject("Connection");
        scene.CreateGameObject("Triangle", go->transform())->AddComponent<SpriteRenderer>();
        auto* c = go->AddComponent<ChunkConnection>();
        // Side and type are assigned after the component has been added, so anything it did on
        // waking saw its defaults.
        c->Side = side;
        c->Type = type;
        return c;
    }

    // A live chunk made from the kit's template at (x, y, z).
    Chunk* Spawn(const Json& json, Vector3 at = {}) {
        // The template is kept in the fixture, since this function would otherwise drop its own
        // reference on returning while the chunk lives on.
        templates.push_back(MakeTemplate(json, "test/" + json["name"].get<std::string>() + ".json"));
        GameObject* go = templates.back()->Instantiate(scene);
        // The chunk is moved only after it has been instantiated, so its components woke before it
        // stood at its final place.
        go->transform()->setPosition(at);
        return go->GetComponent<Chunk>();
    }

    std::vector<std::shared_ptr<Template>> templates;
};

TEST_F(ChunkConnectionTest, RequestsByTypeAcceptTheirTypes) {
    struct Case {
        Type connection, request;
        Filter filter;
        Side side;
        bool accepted;
    };
    // Asking for In accepts In and InOut but refuses Out, asking for Out refuses In, and asking
    // for InOut takes all three types. In the last row the type fits but Left is not vertical:
    // type and side must both pass.
    const Case cases[] = {
        {Type::InOut, Type::In, Filter::Random, Side::Left, true},
        {Type::Out, Type::In, Filter::Random, Side::Left, false},
        {Type::In, Type::In, Filter::Random, Side::Left, true},
        {Type::In, Type::Out, Filter::Random, Side::Left, false},
        {Type::Out, Type::Out, Filter::Random, Side::Left, true},
        {Type::In, Type::InOut, Filter::Top, Side::Top, true},
        {Type::Out, Type::InOut, Filter::Top, Side::Top, true},
        {Type::InOut, Type::InOut, Filter::Top, Side::Top, true},
        {Type::InOut, Type::In, Filter::Vertical, Side::Left, false},
    };
    for (const Case& c : cases) {
        ChunkConnection* connection = Make(c.side, c.connection);
        EXPECT_EQ(connection->IsFiltered(c.request, c.filter), c.accepted)
            << FieldCodec<Type>::NameOf(c.connection) << " asked for " << FieldCodec<Type>::NameOf(c.request);
    }
}

TEST_F(ChunkConnectionTest, ValidationRunsItsTestsInOrderAndWritesTheFirstFailure) {
    struct Case {
        Side outSide;
        Type outType;
        Side inSide;
        Type inType;
        const char* warning;  // null: the join validates
    };
    // The checks run in the order axis, type, side. A valid join has opposite sides, an outgoing
    // end that is not In and an incoming end that is not Out. Rows that break two rules at once
    // show which test comes first: Left In with Left InOut shares a side and has a wrong type, and
    // the type warning is the one written.
    const Case cases[] = {
        {Side::Right, Type::InOut, Side::Left, Type::InOut, nullptr},
        {Side::Top, Type::Out, Side::Bottom, Type::In, nullptr},
        {Side::Left, Type::InOut, Side::Right, Type::InOut, nullptr},
        {Side::Top, Type::InOut, Side::Left, Type::InOut,
         "trying to connect vertical connection with horizontal connection"},
        {Side::Left, Type::InOut, Side::Left, Type::InOut, "connections can't be on the same side"},
        // The type test comes before the side test.
        {Side::Left, Type::In, Side::Left, Type::InOut, "unexpected connection(s) type"},
        {Side::Right, Type::InOut, Side::Left, Type::Out, "unexpected connection(s) type"},
        // ...and after the horizontal/vertical one.
        {Side::Top, Type::In, Side::Right, Type::InOut,
         "trying to connect vertical connection with horizontal connection"},
    };
    for (const Case& c : cases) {
        ChunkConnection* out = Make(c.outSide, c.outType);
        ChunkConnection* in = Make(c.inSide, c.inType);
        // Drops whatever creating the two connections may have logged, so that the single warning
        // counted below comes from the validation.
        log.Clear();
        EXPECT_EQ(ChunkConnection::ValidateChunksConnection(out, in, true), c.warning == nullptr);
        auto warnings = log.Texts(LogLevel::Warning);
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], c.warning);
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        log.Clear();
        // The same pair again with warnings off, valid pairs included, so that the flag is proved
        // for every kind of refusal.
        ChunkConnection::ValidateChunksConnection(out, in, false);
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << "asked not to warn";
    }
    log.Clear();
    // A null on either side is refused instead of being dereferenced. Each call writes the message
    // once, whichever argument is missing, hence the count of 2.
    EXPECT_FALSE(ChunkConnection::ValidateChunksConnection(nullptr, Make(Side::Left, Type::InOut), true));
    EXPECT_FALSE(ChunkConnection::ValidateChunksConnection(Make(Side::Left, Type::InOut), nullptr, true));
    EXPECT_EQ(log.Count("otherChunkConnection == null || myChunkConnection == null"), 2);
}

TEST_F(ChunkConnectionTest, ArrowStartsHiddenAndShowsPlacedInwardsAtItsHeightFacingOut) {
    // The chunk stands away from the origin and at an unusual height, so a mix-up between local
    // and world positions shows up in the checks below.
    Chunk* chunk = Spawn(
        ChunkJson("Cross", {{"L", Side::Left}, {"R", Side::Right}, {"T", Side::Top}, {"B", Side::Bottom}}),
        {20, 3, -4});
    struct Case {
        const char* name;
        Vector3 inward;
        float yaw;
    };
    // The inward direction is the reverse of the side, while the yaw points outwards: the left
    // connection pulls its arrow towards +X and turns it to 270 degrees, which faces -X.
    const Case cases[] = {
        {"L", {1, 0, 0}, 270}, {"R", {-1, 0, 0}, 90}, {"T", {0, 0, -1}, 0}, {"B", {0, 0, 1}, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChunkConnection* connection = ConnectionOf(chunk, c.name);
        ASSERT_TRUE(connection && connection->Triangle);
        GameObject* arrow = connection->Triangle->gameObject();
        // A live chunk starts with the arrow hidden and without a running tween; both change only
        // on request.
        EXPECT_FALSE(arrow->activeSelf());
        EXPECT_FALSE(connection->TriangleTween());

        connection->TriangleOffset = 0.25f;
        connection->SetTriangleVisible(true);
        EXPECT_TRUE(arrow->activeSelf());
        EXPECT_TRUE(connection->TriangleTween());
        // Read after the arrow is shown, because the extents are world-aligned and depend on how
        // the arrow has been turned.
        const Vector3 e = connection->Triangle->bounds().extents;
        const Vector3 p = connection->transform()->position();
        const Vector3 placed = arrow->transform()->position();
        // One part of the inward direction is zero, so only the extent along the pull counts. For
        // the left side this is e.x + 0.25: the arrow's outer edge ends up the offset away from
        // the connection.
        const float pulled = std::abs(c.inward.x) * e.x + std::abs(c.inward.z) * e.z + 0.25f;
        EXPECT_NEAR(placed.x, p.x + c.inward.x * pulled, 1e-4f);
        EXPECT_NEAR(placed.z, p.z + c.inward.z * pulled, 1e-4f);
        EXPECT_FLOAT_EQ(placed.y, 11.50041f) << "whatever the chunk's height";
        // The 90 degree pitch lays the sprite flat on the floor, and the yaw then turns it to face
        // out of the chunk.
        EXPECT_NEAR(Quaternion::Angle(arrow->transform()->rotation(), Quaternion::Euler(90, c.yaw, 0)), 0,
                    0.05f);

        // One bob later the arrow is TriangleAnimDistance further in, then it comes back.
        const Vector3 start = arrow->transform()->localPosition();
        StepSeconds(connection->TriangleAnimTime);
        // The world direction can be added to a local position here because Spawn moves the chunk
        // without turning it.
        EXPECT_NEAR(Vector3::Distance(arrow->transform()->localPosition(), start + c.inward * 0.4f), 0,
                    0.02f);
        // The way back takes as long as the way in, so a full bob lasts twice TriangleAnimTime.
        StepSeconds(connection->TriangleAnimTime);
        EXPECT_NEAR(Vector3::Distance(arrow->transform()->localPosition(), start), 0, 0.02f);

        connection->SetTriangleVisible(false);
        EXPECT_FALSE(arrow->activeSelf());
        // Hiding must drop the tween too; otherwise it would go on moving an arrow nobody sees,
        // and the next showing would start from wherever that left it.
        EXPECT_FALSE(connection->TriangleTween());
    }
}

TEST_F(ChunkConnectionTest, FinishMarkStandsAtItsHeightOverTheAnchorAndHidesTheArrow) {
    // Heights above, below and under zero must all give the same world height for the mark, which
    // therefore cannot be derived from the chunk or the anchor.
    for (float chunkHeight : {9.9f, 4.0f, -2.5f}) {
        Chunk* chunk = Spawn(StraightChunkJson("Straight", Side::Left), {5, chunkHeight, 7});
        ChunkConnection* out = ConnectionOf(chunk, "Out");
        // The arrow is shown first, so that its disappearance under the finish mark is a real
        // change and not just its starting state.
        out->SetTriangleVisible(true);
        out->SetFinishMarkVisible(true);
        ASSERT_TRUE(out->FinishMark->activeSelf());
        const Vector3 mark = out->FinishMark->transform()->position();
        const Vector3 anchor = out->FinishMarkAnchor->transform()->position();
        EXPECT_FLOAT_EQ(mark.y, 11.57341f);
        // Only the height is fixed; X and Z come straight from the anchor.
        EXPECT_FLOAT_EQ(mark.x, anchor.x);
        EXPECT_FLOAT_EQ(mark.z, anchor.z);
        EXPECT_FALSE(out->Triangle->gameObject()->activeSelf());
        EXPECT_FALSE(out->TriangleTween());

        // The circle spins about world Y while the mark is shown, at FinishMarkCircleRotation degrees a
        // second.
        const Quaternion before = out->FinishMarkCircle->rotation();
        StepSeconds(0.5f, 0.05f);
        // Half a second at 90 degrees a second gives 45. That is far below the 180 at which the
        // smallest angle between two rotations would start to shrink again.
        EXPECT_NEAR(Quaternion::Angle(before, out->FinishMarkCircle->rotation()), 45, 0.1f);
        out->SetFinishMarkVisible(false);
        EXPECT_FALSE(out->FinishMark->activeSelf());
        const Quaternion hidden = out->FinishMarkCircle->rotation();
        Step(5);
        // Exact equality is meant: while the mark is hidden, the circle must not turn at all, not
        // merely turn slowly.
        EXPECT_EQ(out->FinishMarkCircle->rotation(), hidden);
    }
}

TEST_F(ChunkConnectionTest, ChunkIsTheNearestAncestorChunkEvenWhileInactive) {
    Chunk* chunk = Spawn(StraightChunkJson("Straight", Side::Left));
    ChunkConnection* in = ConnectionOf(chunk, "In");
    // Switched off so that a search for the owner which skips inactive objects would come back
    // empty.
    chunk->gameObject()->SetActive(false);
    EXPECT_EQ(in->Chunk(), chunk);
    EXPECT_EQ(Make(Side::Left, Type::InOut)->Chunk(), nullptr);
}

TEST_F(ChunkConnectionTest, AlignmentPutsTheConnectionOnTheFloorEdgeOfItsSide) {
    // The connections are deliberately placed away from the edges of the 10 by 6 floor, so each
    // aligned one has to move.
    Json json = ChunkJson("Wide",
                          {{"L", Side::Left, Type::InOut, Vector3(-1, FloorTop, 1)},
                           {"T", Side::Top, Type::InOut, Vector3(2, FloorTop, 0.5f)},
                           {"R", Side::Right, Type::InOut, Vector3(1, FloorTop, 0)}},
                          "", {10, 6});
    Chunk* chunk = Spawn(json, {3, 9.9f, 3});
    // The flag is per connection, so R has to stay at x = 4 although its floor edge is at 3 + 5 =
    // 8.
    ConnectionOf(chunk, "R")->AlignToFloorBounds = false;
    // InOut with Random matches all types and sides, so this visits R too, and only its own flag
    // can hold it back.
    for (ChunkConnection* c : chunk->GetFilteredConnections(Type::InOut, Filter::Random))
        c->AlignToFloorBoundsIfNeeded();
    const Vector3 left = ConnectionOf(chunk, "L")->transform()->position();
    const Vector3 top = ConnectionOf(chunk, "T")->transform()->position();
    // Half the floor's width in from the chunk's centre at x = 3 gives -2. The top edge works the
    // same way with half the depth: 3 + 3 = 6.
    EXPECT_FLOAT_EQ(left.x, 3 - 5);
    EXPECT_FLOAT_EQ(left.z, 3 + 1) << "a horizontal side keeps its Z";
    EXPECT_FLOAT_EQ(top.z, 3 + 3);
    EXPECT_FLOAT_EQ(top.x, 3 + 2) << "a vertical side keeps its X";
    EXPECT_FLOAT_EQ(ConnectionOf(chunk, "R")->transform()->position().x, 3 + 1);
}

TEST_F(ChunkConnectionTest, EditingNamesTheConnectionAfterItsSideAndType) {
    Chunk* chunk = Spawn(StraightChunkJson("Straight", Side::Left));
    ChunkConnection* in = ConnectionOf(chunk, "In");
    in->Side = Side::Top;
    in->Type = Type::InOut;
    // Assigning the fields changes nothing else; the name is rebuilt from them only in this call.
    in->OnValidate();
    EXPECT_EQ(in->gameObject()->name(), "Connection-Top-InOut");
    // Validation also leaves the arrow visible, although a live chunk starts with it hidden.
    EXPECT_TRUE(in->Triangle->gameObject()->activeSelf());

    ChunkConnection* loose = Make(Side::Bottom, Type::Out);
    loose->OnValidate();
    EXPECT_EQ(loose->gameObject()->name(), "Connection") << "outside a chunk the name stays";
}

TEST_F(ChunkConnectionTest, VariantsKeepExactlyOneAlternativeBeforeTheChunkCollectsItsConnections) {
    Json json = ChunkJson("Fork", {{"In", Side::Left},
                                   {"A", Side::Right, Type::InOut, Vector3(4, FloorTop, -2)},
                                   {"B", Side::Right, Type::InOut, Vector3(4, FloorTop, 0)},
                                   {"C", Side::Top}});
    // The alternatives A, B and C go under one variants group; the entry stays outside it.
    Json group = {{"name", "Exits"},
                  {"components", Json::array({Json{{"type", "ChunkConnectionVariants"}}})},
                  {"children", Json::array()}};
    // Splits the children in their old order, so the entry stays first and can be expected at
    // index 0 below. The entries are copied, and the list being walked is replaced only after the
    // loop.
    Json kept = Json::array();
    for (auto& child : json["children"]) {
        const std::string name = child["name"];
        if (name == "A" || name == "B" || name == "C")
            group["children"].push_back(child);
        else
            kept.push_back(child);
    }
    // References now go through the group.
    for (auto& child : group["children"]) {
        auto& c = child["components"][0];
        // These references are paths that no longer resolve once the alternatives sit one level
        // deeper, so a path "X" becomes "Exits/X".
        for (const char* key : {"FinishMark", "FinishMarkAnchor", "FinishMarkCircle"})
            c[key]["ref"] = "Exits/" + c[key]["ref"].get<std::string>();
    }
    kept.push_back(group);
    json["children"] = kept;

    std::set<std::string> chosen;
    for (int seed = 0; seed < 24; ++seed) {
        // Seeded before Spawn, because the choice is made while the chunk is being instantiated.
        Random::InitState(seed);
        Chunk* chunk = Spawn(json);
        int active = 0;
        for (const char* name : {"A", "B", "C"}) {
            // The lookup has to find the rejected alternatives too, as they are only switched off
            // and not removed.
            if (!ConnectionOf(chunk, name)->gameObject()->activeSelf()) continue;
            ++active;
            chosen.insert(name);
        }
        EXPECT_EQ(active, 1);
        // Collecting the connections before the choice would give 4, the entry and all three
        // alternatives. This is an ASSERT because the next lines index the first two elements.
        ASSERT_EQ(chunk->Connections.size(), 2u) << "the entry and the kept alternative";
        EXPECT_EQ(chunk->Connections[0]->gameObject()->name(), "In");
        EXPECT_TRUE(chunk->Connections[1]->gameObject()->activeSelf());
    }
    EXPECT_EQ(chosen.size(), 3u) << "every alternative can be the one kept";

    // A group without connections changes nothing.
    GameObject* empty = scene.CreateGameObject("Empty");
    // The child carries no connection, so the group must not count it as an alternative or switch
    // it off.
    GameObject* child = scene.CreateGameObject("Child", empty->transform());
    empty->AddComponent<Classes::Impl::Levels::ChunkConnectionVariants>();
    EXPECT_TRUE(child->activeSelf());
}

}  // namespace
