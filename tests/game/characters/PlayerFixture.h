// The player on a small level for the player tests: three straight 8 x 8 chunks in a row along +X (floors on
// the "Floor" layer with their tops at 11.5, joined edge to edge), the sea just below the floor tops, an
// on-screen joystick, the tiny rig with a trigger capsule, and a PlayerHost whose hooks the test steers and
// whose calls it records in order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/Joystick.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCapsuleCollisionTrigger.h"
#include "game/characters/PlayerHost.h"
#include "game/water/WaterController.h"
#include "tests/game/characters/CharacterRig.h"
#include "tests/game/support/LevelTestKit.h"

namespace tipsy::test {

// The level: chunks C0, C1, C2 entered on "In" (their left side) and left on "Out".
engine::Json PlayerTestLevelJson();
// The player on the rig, with its feet and its trigger capsule (kinematic, on a child named "Capsule").
Classes::Impl::Characters::Player* AddPlayer(const CharacterRig& rig);

class PlayerTest : public SceneTest {
public:
    static constexpr float FloorTopY = 11.5f;
    static constexpr float WaterY = 11.4f;
    static constexpr int ObstacleLayer = 10;
    static constexpr int FinishMarkLayer = 12;

protected:
    PlayerTest();
    ~PlayerTest() override;

    // Presses the joystick and drags by (dx, dy) base radii; Release lets go.
    void Drag(float dx, float dy);
    void Release();
    // Puts the player's root at (x, floor top, z) without any other change.
    void StandAt(float x, float z);
    float Heading() const;
    void SetHeading(float y);
    Chunk* ChunkAt(int i) const { return level->SpawnedChunks[static_cast<size_t>(i)].get(); }
    // A box obstacle (on the obstacle layer) standing on chunk i at local (x, z), with a collider.
    engine::GameObject* AddObstacle(int chunk, const std::string& name, float x, float z);
    // The Player's walk triggers that are set now.
    std::vector<std::string> WalkTriggersSet() const;

    Level* level = nullptr;
    CharacterRig rig;
    Classes::Impl::Characters::Player* player = nullptr;
    Classes::Impl::Characters::PlayerCapsuleCollisionTrigger* capsule = nullptr;
    engine::Joystick* stick = nullptr;
    Classes::Impl::Water::WaterController* water = nullptr;
    Classes::Impl::Characters::PlayerHost* host = nullptr;

    // What the hooks answer.
    Classes::Impl::GameState state = Classes::Impl::GameState::Gameplay;
    bool stopWhenNoInput = false;
    bool respawnVariant = false;
    bool sober = false;
    engine::Vector3 cameraPosition{0, 15, -10};
    // Every hook call, in order: "death FallIntoWater Water", "fall", "obstacle Crate", "stumble",
    // "haptic", "completed Out".
    CallRecorder calls;
    std::vector<std::string> debugLog;  // "Player.Control TargetRotation 180.000000"

private:
    std::shared_ptr<engine::Template> levelTemplate;
    const engine::Vector2 centre{200, 300};
};

}  // namespace tipsy::test
