/*
 * Moves a figure along a level's chunks frame by frame, by the stick or along planned waypoints.
 * PositionateOn sets the level and current chunk, resets the walk and plans the first chunk, so it
 * has to come before any movement. Each Update asks Steer first; if that declines, it counts down
 * a wait or heads for the next waypoint, and after the last one Arrive moves on to the following
 * chunk. Both ways of walking share the current chunk, the turn velocity and the finished flag.
 */
#include "game/levels/viewer/ViewerWalker.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/Level.h"

namespace Classes::Impl::Levels {

using engine::Vector3;

namespace {

Vector3 Outward(ChunkConnectionSide side) {
    return {static_cast<float>(ChunkConnection::GetHorizontalMultiplier(side)), 0,
            static_cast<float>(ChunkConnection::GetVerticalMultiplier(side))};
}

// Drops the height, so distances and directions are measured on the ground plane alone.
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void ViewerWalker::Describe(engine::FieldTable<ViewerWalker>& t) {
    t.Field("Speed", &ViewerWalker::Speed);
    t.Field("TurnSmoothTime", &ViewerWalker::TurnSmoothTime);
    t.Field("Height", &ViewerWalker::Height);
    t.Field("StartDelay", &ViewerWalker::StartDelay);
    t.Field("FinishWait", &ViewerWalker::FinishWait);
    t.Field("Joystick", &ViewerWalker::Joystick);
}

void ViewerWalker::Start() {
    if (!Joystick) Joystick = gameObject()->scene()->FindObjectOfType<engine::Joystick>(true);
}

// The active chunk whose floor lies under the position, on the ground plane.
Chunk* ViewerWalker::ChunkUnder(Vector3 position) const {
    if (!level) return nullptr;
    for (const auto& chunk : level->SpawnedChunks) {
        // A chunk that is switched off offers no ground, though it is still in the list.
        if (!chunk || !chunk->gameObject()->activeInHierarchy()) continue;
        const engine::Renderer* floor = chunk->Floor();
        if (!floor) continue;
        const engine::Bounds b = floor->bounds();
        // Edges count as inside, so where two floors touch, the chunk earlier in the list wins.
        if (position.x >= b.min().x && position.x <= b.max().x && position.z >= b.min().z &&
            position.z <= b.max().z)
            return chunk.get();
    }
    return nullptr;
}

// Update calls this only when the level has chunks, which back() below relies on. Once the stick
// gives a direction the result is true even if he cannot move, so the autopilot stays off for that
// frame.
bool ViewerWalker::Steer(float dt) {
    engine::Joystick* stick = Joystick.get();
    if (!stick || !stick->IsActive()) return false;
    const float target = stick->CalculateYRotationByCurrentDirection();
    if (std::isnan(target)) return false;
    steered = true;
    // Taking the stick cuts the standing delay short.
    waitLeft = 0;
    const float heading = engine::Mathf::SmoothDampAngle(transform()->eulerAngles().y, target, turnVelocity,
                                                         TurnSmoothTime, engine::Mathf::Infinity, dt);
    transform()->setEulerAngles({0, heading, 0});
    // The next position is tested before he moves: at speed 2.4 and a 0.02 s frame it lies 0.048
    // units ahead.
    const Vector3 ahead = transform()->position() + Flat(transform()->forward()).normalized() * (Speed * dt);
    Chunk* under = ChunkUnder(ahead);
    if (!under) return true;  // the edge of the floor: he turns but does not step into the sea
    transform()->setPosition({ahead.x, FloorTop() + Height, ahead.z});
    // Steering can lead back as well as forward, so the change is read from the floor underfoot,
    // not from the order of the chain.
    if (under != currentChunk.get()) {
        currentChunk = under;
        level->OnPlayerChunkChanged();
    }
    const bool last = level->SpawnedChunks.back().get() == under;
    const ChunkConnection* out = under->ActiveOutputConnection.get();
    if (last && out && out->FinishMarkAnchor) {
        const Vector3 mark = out->FinishMarkAnchor->transform()->position();
        if ((Flat(mark) - Flat(ahead)).magnitude() < 0.6f) {
            finished = true;
            waitLeft = FinishWait;
        }
    }
    return true;
}

float ViewerWalker::FloorTop() const {
    return ChunkConnection::TriangleWorldY;
}

void ViewerWalker::PositionateOn(ChunkConnection* connection) {
    if (!connection) return;
    Chunk* chunk = connection->Chunk();
    // Must be set before PlanChunk, which needs the level to recognise the last chunk.
    level = chunk ? chunk->Level() : nullptr;
    currentChunk = chunk;
    Vector3 at = connection->Triangle ? connection->Triangle->transform()->position()
                                      : connection->transform()->position();
    transform()->setPosition({at.x, FloorTop() + Height, at.z});
    transform()->setEulerAngles({0, connection->GetPlayerSpawnRotation(), 0});
    turnVelocity = 0;
    finished = false;
    waitLeft = StartDelay;
    PlanChunk(chunk, false);
}

// Through the floor's middle to just past the exit, or onto the finish mark on the last chunk.
void ViewerWalker::PlanChunk(Chunk* chunk, bool entering) {
    waypoints.clear();
    next = 0;
    if (!chunk) return;
    // Starts 0.6 units inside the entrance; a plan made while he already stands on the chunk
    // leaves this point out.
    if (entering && chunk->ActiveInputConnection) {
        const ChunkConnection* in = chunk->ActiveInputConnection.get();
        waypoints.push_back(Flat(in->transform()->position() - Outward(in->Side) * 0.6f));
    }
    if (engine::Renderer* floor = chunk->Floor()) waypoints.push_back(Flat(floor->bounds().center));
    const ChunkConnection* out = chunk->ActiveOutputConnection.get();
    if (!out) return;
    const Vector3 exit = Flat(out->transform()->position());
    const bool last = level && !level->SpawnedChunks.empty() && level->SpawnedChunks.back().get() == chunk;
    if (last) {
        const Vector3 mark = out->FinishMarkAnchor ? out->FinishMarkAnchor->transform()->position() : exit;
        waypoints.push_back(Flat(mark));
        return;
    }
    // Both points lie on the exit's own axis, so he crosses the edge straight: an exit at x = 10
    // facing +x gives x = 8, then 10.4.
    waypoints.push_back(exit - Outward(out->Side) * 2.0f);
    waypoints.push_back(exit + Outward(out->Side) * 0.4f);
}

// Runs when the waypoints are used up. The last chunk starts the finish wait; otherwise the next
// one becomes current before the level is told, then gets its own plan.
void ViewerWalker::Arrive() {
    if (!level) return;
    const int index = level->GetChunkIndex(currentChunk.get());
    if (index < 0) return;
    if (index + 1 >= static_cast<int>(level->SpawnedChunks.size())) {
        finished = true;
        waitLeft = FinishWait;
        return;
    }
    Chunk* following = level->SpawnedChunks[static_cast<size_t>(index + 1)].get();
    currentChunk = following;
    level->OnPlayerChunkChanged();
    PlanChunk(following, true);
}

void ViewerWalker::Update() {
    const float dt = engine::Time::deltaTime();
    if (!finished && level && !level->SpawnedChunks.empty() && Steer(dt)) return;
    if (steered) {
        // Let go: the autopilot walks on from where he stands.
        steered = false;
        if (!finished) PlanChunk(currentChunk.get(), false);
    }
    if (waitLeft > 0) {
        waitLeft -= dt;
        // Fires once, on the frame the countdown reaches zero; the start delay shares this timer,
        // and the finished flag tells the two apart.
        if (waitLeft <= 0 && finished && level) level->LaunchLevel();
        return;
    }
    if (finished || next >= waypoints.size()) return;

    Vector3 p = transform()->position();
    Vector3 to = waypoints[next] - Flat(p);
    float distance = to.magnitude();
    float step = Speed * dt;
    if (distance > 1e-4f) {
        // Taking x before z makes yaw 0 face +z: a target straight along +x gives 90 degrees.
        float target = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
        float heading = engine::Mathf::SmoothDampAngle(transform()->eulerAngles().y, target, turnVelocity,
                                                       TurnSmoothTime, engine::Mathf::Infinity, dt);
        transform()->setEulerAngles({0, heading, 0});
    }
    // Snapping to a point within one step prevents overshooting, and also catches a zero distance
    // before the division below.
    if (distance <= step) {
        transform()->setPosition({waypoints[next].x, FloorTop() + Height, waypoints[next].z});
        if (++next >= waypoints.size()) Arrive();
        return;
    }
    Vector3 moved = Flat(p) + to * (step / distance);
    transform()->setPosition({moved.x, FloorTop() + Height, moved.z});
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::ViewerWalker);
