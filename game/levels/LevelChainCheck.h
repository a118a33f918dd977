// Checks of a built chain of chunks, shared by the level tool and the content validation: every join
// validates and leaves the entry 0.8 beyond the exit on its side, the last chunk carries the finish mark, and
// no two chunks' floors overlap in the world (a walk that turned back over itself).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Bounds.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace Classes::Impl::Levels {

class Chunk;
class Level;
class ProceduralLevelData;

class LevelChainCheck {
public:
    // How far two floors may reach into each other (world units) before they count as overlapping.
    static constexpr float OverlapTolerance = 0.05f;
    // How far a joined entry may be from where the join should have put it (world units).
    static constexpr float JoinTolerance = 0.01f;

    // The world boxes of the chunk's floors (renderers of its objects on the "Floor" layer), inactive chunks
    // included, objects switched off inside the chunk left out.
    static std::vector<engine::Bounds> FloorBounds(const Chunk& chunk);
    // One line per join of the level's chain that is missing, does not validate or is misplaced.
    static std::vector<std::string> CheckJoins(const Level& level);
    // One line per pair of chunks whose floors overlap on the ground plane.
    static std::vector<std::string> CheckOverlaps(const Level& level);
    // A prepared level: a spawn anchor on the first chunk and a finish mark on the last.
    static std::vector<std::string> CheckEnds(const Level& level);

    // Spawns the record into a fresh instance of the procedural level template inside `scratch` (which is
    // made the active scene meanwhile), prepares it and runs the checks above; the level is destroyed
    // afterwards. The record is copied first, so the first-chunk rule never edits it.
    static std::vector<std::string> CheckRecord(const ProceduralLevelData& record,
                                                const engine::Template& proceduralLevel,
                                                engine::Scene& scratch);
    // Instantiates a hand-made level template in `scratch`, prepares it and runs the checks above.
    static std::vector<std::string> CheckPreMadeLevel(const engine::Template& level, engine::Scene& scratch);
};

}  // namespace Classes::Impl::Levels
