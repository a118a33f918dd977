/*
 * Builds chunk and level templates as JSON, turns them into engine templates, and wires a
 * LevelHost to plain fields that tests can set and read. ChunkJson does the main work:
 * StraightChunkJson calls it with two opposite connections, and LevelJson wraps finished chunk
 * entries in a level. The JSON then goes through MakeTemplate, or through MakeChunkTemplate where
 * a chunk library entry is needed. References are plain paths, so the object names written here
 * and the paths that point to them have to change together.
 */
#include "tests/game/support/LevelTestKit.h"

#include <gtest/gtest.h>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"

namespace tipsy::test {

using engine::Json;
using engine::Vector3;

namespace {

const char* SideName(ChunkConnectionSide s) {
    return engine::FieldCodec<ChunkConnectionSide>::NameOf(s);
}
const char* TypeName(ChunkConnectionType t) {
    return engine::FieldCodec<ChunkConnectionType>::NameOf(t);
}

// Middle of the floor's edge on the given side, at floor height. The y of floorSize is the depth
// along z: an 8 x 8 floor puts Left at (-4, 1.6, 0) and Top at (0, 1.6, 4).
Vector3 EdgePosition(ChunkConnectionSide side, engine::Vector2 floorSize) {
    const float hx = floorSize.x * 0.5f, hz = floorSize.y * 0.5f;
    switch (side) {
        case ChunkConnectionSide::Left:
            return {-hx, FloorTop, 0};
        case ChunkConnectionSide::Right:
            return {hx, FloorTop, 0};
        case ChunkConnectionSide::Top:
            return {0, FloorTop, hz};
        case ChunkConnectionSide::Bottom:
            return {0, FloorTop, -hz};
    }
    return {};
}

Json Array(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

Json Ref(const std::string& path) {
    return Json{{"ref", path}};
}

}  // namespace

Json ChunkJson(const std::string& name, const std::vector<ConnectionSpec>& connections,
               const std::string& refPrefix, engine::Vector2 floorSize) {
    // The floor box is 3 high and centred on its position, so its centre lies 1.5 below FloorTop:
    // 1.6 - 1.5 = 0.1, and 0.1 + 1.5 puts the top back at 1.6. Changing the height means changing
    // the 1.5 too.
    Json children = Json::array();
    children.push_back(
        {{"name", "Floor"},
         {"layer", "Floor"},
         {"position", Json::array({0, FloorTop - 1.5f, 0})},
         {"components",
          Json::array(
              {Json{{"type", "MeshFilter"},
                    {"Mesh", {{"shape", "Box"}, {"size", Json::array({floorSize.x, 3, floorSize.y})}}}},
               Json{{"type", "MeshRenderer"},
                    {"Materials", Json::array({Json{{"shader", "Standard"}, {"color", "#E9C46A"}}})}}})}});
    for (const ConnectionSpec& c : connections) {
        // The prefix is joined as it stands, so it must end in a slash: "First/" and a connection
        // "In" give "First/In/FinishMark".
        const std::string base = refPrefix + c.Name + "/";
        Json connection = {{"type", "ChunkConnection"},
                           {"Side", SideName(c.Side)},
                           {"Type", TypeName(c.Type)},
                           {"FinishMark", Ref(base + "FinishMark")},
                           {"FinishMarkAnchor", Ref(base + "Anchor")},
                           {"FinishMarkCircle", Ref(base + "FinishMark/Circle")},
                           {"FinishMarkCircleRotation", 90}};
        // Turned 90 degrees about x so that the arrow lies flat on the floor.
        Json triangle = {
            {"name", "Triangle"},
            {"rotation", Json::array({90, 0, 0})},
            {"components", Json::array({Json{{"type", "SpriteRenderer"}, {"Size", Json::array({1, 1})}}})}};
        Json finish = {
            {"name", "FinishMark"}, {"active", false}, {"children", Json::array({Json{{"name", "Circle"}}})}};
        // The anchor stands a little inside the chunk, as a marker is placed on the floor.
        const float h = static_cast<float>(ChunkConnection::GetHorizontalMultiplier(c.Side));
        const float v = static_cast<float>(ChunkConnection::GetVerticalMultiplier(c.Side));
        // The anchor is a child of the connection, so its offset counts from the connection's
        // point on the edge and not from the chunk's centre.
        Json anchor = {{"name", "Anchor"}, {"position", Array(Vector3(-h * 1.5f, 0, -v * 1.5f))}};
        children.push_back({{"name", c.Name},
                            {"position", Array(c.Position.value_or(EdgePosition(c.Side, floorSize)))},
                            {"components", Json::array({connection})},
                            {"children", Json::array({triangle, finish, anchor})}});
    }
    return {{"name", name},
            {"components",
             Json::array({Json{{"type", "Chunk"}, {"ObjectsLayerMask", Json::array({"Default"})}}})},
            {"children", children}};
}

// Only name and side are given, so both connections keep the default type InOut, whatever their
// names "In" and "Out" suggest.
Json StraightChunkJson(const std::string& name, ChunkConnectionSide in, const std::string& refPrefix) {
    return ChunkJson(name, {{"In", in}, {"Out", ChunkConnection::GetOppositeSide(in)}}, refPrefix);
}

Json LevelJson(const std::string& name, std::vector<Json> chunks, const std::string& spawnAnchorPath) {
    return {
        {"name", name},
        {"components", Json::array({Json{{"type", "Level"}, {"PlayerSpawnAnchor", Ref(spawnAnchorPath)}}})},
        {"children", Json(std::move(chunks))}};
}

std::shared_ptr<engine::Template> MakeTemplate(const Json& json, const std::string& file) {
    // Comes before the parsing because the chunk JSON refers to the "Floor" layer by name.
    NameGameLayers();
    std::vector<std::string> errors;
    auto t = engine::Template::FromJson(json, file, errors);
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. After
    // a failure the test goes on and the caller receives null.
    EXPECT_TRUE(t) << (errors.empty() ? "" : errors.front());
    return t;
}

// Fills in target and path by hand, so the template needs no file on disk; the path is just a
// label.
Classes::Impl::Levels::ChunkTemplate MakeChunkTemplate(const Json& json, const std::string& file) {
    Classes::Impl::Levels::ChunkTemplate t;
    t.Asset.Target = MakeTemplate(json, file);
    t.Asset.Path = file;
    return t;
}

// A null chunk and an unknown name both give null; if several connections share the name, the
// first one found is returned.
ChunkConnection* ConnectionOf(const Chunk* chunk, const std::string& name) {
    if (!chunk) return nullptr;
    for (ChunkConnection* c : chunk->gameObject()->GetComponentsInChildren<ChunkConnection>(true))
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

void NameGameLayers() {
    // Names layer 8 only if no layer is called "Floor" yet, so a name set by loaded physics
    // settings stays, and repeated calls change nothing.
    if (engine::LayerMask::NameToLayer("Floor") < 0) engine::Layers::SetName(8, "Floor");
}

// The functions capture this and read the fields when called, so a test can change PlayerPosition
// or Gameplay at any time. For the same reason the object must not be moved or destroyed while the
// level may still call the host. Queries leave no trace in Calls; only the four actions do.
TestLevelHost::TestLevelHost(engine::Scene& scene) {
    using Classes::Impl::Levels::LevelHost;
    host = scene.CreateGameObject("LevelHost")->AddComponent<LevelHost>();
    host->CurrentChunk = [this] { return CurrentChunk.get(); };
    host->PlayerPosition = [this] { return PlayerPosition; };
    host->ResetAndPositionateOn = [this](ChunkConnection* c) {
        PositionatedOn.emplace_back(c);
        Calls.Add("ResetAndPositionateOn");
    };
    host->ResetSober = [this] {
        ++SoberResets;
        Calls.Add("ResetSober");
    };
    host->UpdateFollow = [this](bool noSmooth) {
        FollowUpdates.push_back(noSmooth);
        Calls.Add("UpdateFollow");
    };
    host->IsGameplay = [this] { return Gameplay; };
    host->UseMovableObstacles = [this] { return UseMovableObstacles; };
    host->SuccessHaptic = [this] {
        ++Haptics;
        Calls.Add("SuccessHaptic");
    };
}

}  // namespace tipsy::test
