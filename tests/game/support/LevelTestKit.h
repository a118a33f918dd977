// Chunk and level templates built in code for the level tests and benchmarks (floors with Standard materials,
// connections with their arrows and finish marks on the floor's edges), and a stand-in for the collaborators
// the level calls through LevelHost (the player, sober mode, the camera, the game controller, haptics).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Vector.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/ChunkTemplate.h"
#include "game/levels/Level.h"
#include "game/levels/LevelHost.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {

using Classes::Impl::Levels::Chunk;
using Classes::Impl::Levels::ChunkConnection;
using Classes::Impl::Levels::ChunkConnectionSide;
using Classes::Impl::Levels::ChunkConnectionType;
using Classes::Impl::Levels::Level;

// Floor top of a chunk, above its origin: where the walkable surface of every test chunk is.
inline constexpr float FloorTop = 1.6f;

struct ConnectionSpec {
    std::string Name;
    ChunkConnectionSide Side = ChunkConnectionSide::Left;
    ChunkConnectionType Type = ChunkConnectionType::InOut;
    // Local position in the chunk; by default the middle of the floor's edge on Side.
    std::optional<engine::Vector3> Position;
};

// A chunk object entry: a Chunk, a "Floor" child (a box of floorSize × 3 with its top at FloorTop, on the
// "Floor" layer, a Standard material) and one child per connection, each with a "Triangle" arrow sprite and a
// finish mark
// ("FinishMark" with a "Circle", and an "Anchor"). References inside are written from the template root, so a
// chunk placed inside a level template needs refPrefix = "<chunk name>/".
engine::Json ChunkJson(const std::string& name, const std::vector<ConnectionSpec>& connections,
                       const std::string& refPrefix = "", engine::Vector2 floorSize = {8, 8});
// A straight chunk entered on `in` and left on the opposite side.
engine::Json StraightChunkJson(const std::string& name, ChunkConnectionSide in,
                               const std::string& refPrefix = "");
// A level object entry holding the given chunk entries, with PlayerSpawnAnchor at spawnAnchorPath.
engine::Json LevelJson(const std::string& name, std::vector<engine::Json> chunks,
                       const std::string& spawnAnchorPath);

// Builds a template, failing the test on any error.
std::shared_ptr<engine::Template> MakeTemplate(const engine::Json& json, const std::string& file);
Classes::Impl::Levels::ChunkTemplate MakeChunkTemplate(const engine::Json& json, const std::string& file);

// The named connection of a chunk (searched among its descendants).
ChunkConnection* ConnectionOf(const Chunk* chunk, const std::string& name);

// Makes sure the "Floor" layer has its name, as the game's physics settings give it.
void NameGameLayers();

// The collaborators of a level, registered on a LevelHost in the scene; every call is recorded in order.
class TestLevelHost {
public:
    explicit TestLevelHost(engine::Scene& scene);

    engine::Ref<Chunk> CurrentChunk;
    engine::Vector3 PlayerPosition;
    bool Gameplay = true;
    bool UseMovableObstacles = true;

    std::vector<engine::Ref<ChunkConnection>> PositionatedOn;
    int SoberResets = 0;
    int Haptics = 0;
    std::vector<bool> FollowUpdates;
    CallRecorder Calls;

    Classes::Impl::Levels::LevelHost* Host() const { return host.get(); }

private:
    engine::Ref<Classes::Impl::Levels::LevelHost> host;
};

}  // namespace tipsy::test
