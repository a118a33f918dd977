/*
 * Steers the player by holding a simulated finger on the joystick. Update first gives way to real
 * input, then handles the main menu, then checks that play is on. After that Plan lays points on
 * the ground, AimPoint picks one ahead, and the heading gets an aim error and, from skill 0.5 up,
 * a detour round obstacles. It stays in heldHeading until the reaction time is over, while the
 * thumb repeats it each frame. Start has to run before Update, because it creates the thumb.
 */
#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/autopilot/Thumb.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerHost.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/Level.h"

namespace Classes::Impl::Autopilot {

using engine::Vector3;
using Levels::Chunk;
using Levels::ChunkConnection;

namespace {

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

Vector3 Outward(const ChunkConnection& c) {
    return {static_cast<float>(ChunkConnection::GetHorizontalMultiplier(c.Side)), 0,
            static_cast<float>(ChunkConnection::GetVerticalMultiplier(c.Side))};
}

float HeadingTowards(Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    // With x as the first argument of atan2 the angle counts from +Z towards +X: straight towards
    // -X gives -90, which Repeat turns into 270.
    return engine::Mathf::Repeat(std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg, 360);
}

Vector3 Along(float heading) {
    const float a = heading * engine::Mathf::Deg2Rad;
    return {std::sin(a), 0, std::cos(a)};
}

constexpr float Inset = 0.9f;  // world units inside a floor's edge where the path crosses a connection

}  // namespace

void Autopilot::Describe(engine::FieldTable<Autopilot>& t) {
    t.Field("Skill", &Autopilot::Skill);
    t.Field("LookAhead", &Autopilot::LookAhead);
    t.Field("ThumbReach", &Autopilot::ThumbReach);
    t.Field("ThumbPress", &Autopilot::ThumbPress);
    t.Field("PointerId", &Autopilot::PointerId);
    t.Field("Seed", &Autopilot::Seed);
    t.Field("YieldTime", &Autopilot::YieldTime);
    t.Field("TapsMainMenu", &Autopilot::TapsMainMenu);
    t.Field("MainMenuWait", &Autopilot::MainMenuWait);
    t.Field("Joystick", &Autopilot::Joystick);
}

Autopilot::Autopilot() : steeredHeading(std::numeric_limits<float>::quiet_NaN()) {}
// Defined here, where Thumb is a complete type, because unique_ptr needs that to delete it.
Autopilot::~Autopilot() = default;

void Autopilot::Start() {
    if (!Joystick) Joystick = gameObject()->scene()->FindObjectOfType<engine::Joystick>(true);
    random.seed(static_cast<std::mt19937::result_type>(Seed));
    // The thumb copies PointerId here while PlayerTouches reads the field, so the field has to
    // keep its value afterwards, or the thumb's own touch would count as the player's.
    thumb = std::make_unique<Thumb>(PointerId);
}

void Autopilot::OnDisable() {
    LetGo();
}

void Autopilot::LetGo() {
    if (thumb) thumb->Release();
    steeredHeading = std::numeric_limits<float>::quiet_NaN();
}

// Through each chunk from its entry, by its floor's middle, to its exit; on the last one to the finish mark.
void Autopilot::Plan(Levels::Level* level, int fromChunk) {
    path.clear();
    const auto& chunks = level->SpawnedChunks;
    for (size_t i = static_cast<size_t>(std::max(fromChunk, 0)); i < chunks.size(); ++i) {
        Chunk* chunk = chunks[i].get();
        if (!chunk) continue;
        // The entry of the chunk the player is on is left out, as it would send him back. A
        // negative fromChunk starts at chunk 0 and, since 0 is greater, keeps that entry.
        if (const ChunkConnection* in = chunk->ActiveInputConnection.get(); in && static_cast<int>(i) > fromChunk)
            path.push_back(Flat(in->transform()->position() - Outward(*in) * Inset));
        if (engine::Renderer* floor = chunk->Floor()) path.push_back(Flat(floor->bounds().center));
        const ChunkConnection* out = chunk->ActiveOutputConnection.get();
        if (!out) continue;
        if (i + 1 == chunks.size()) {
            const engine::GameObject* mark = out->FinishMarkAnchor.get();
            path.push_back(Flat(mark ? mark->transform()->position() : out->transform()->position()));
        } else {
            // Each connection is moved inwards on its own chunk's side, so the path crosses a seam
            // between two inset points and does not run along a floor's edge.
            path.push_back(Flat(out->transform()->position() - Outward(*out) * Inset));
        }
    }
}

// The point LookAhead further along the path than the point of the path nearest to `at`.
Vector3 Autopilot::AimPoint(Vector3 at) const {
    if (path.empty()) return at;
    if (path.size() == 1) return path[0];
    size_t best = 0;
    float bestT = 0, bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vector3 a = path[i], ab = path[i + 1] - path[i];
        const float length2 = Vector3::Dot(ab, ab);
        // t is the share of the segment at which its nearest point lies, clamped to the ends; a
        // segment of almost no length takes its start, which avoids a division by zero.
        const float t = length2 > 1e-6f ? std::clamp(Vector3::Dot(at - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const float d = (a + ab * t - at).magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            bestT = t;
        }
    }
    // At the default LookAhead the distance is 0.9 for skill 0 and 1.8 for skill 1. The loop below
    // spends it segment by segment: with 1.8 left and the next point 0.5 away, 1.3 remain from
    // that point on.
    float left = LookAhead * (0.5f + 0.5f * std::clamp(Skill, 0.0f, 1.0f));
    Vector3 p = path[best] + (path[best + 1] - path[best]) * bestT;
    for (size_t i = best + 1; i < path.size(); ++i) {
        const float d = (path[i] - p).magnitude();
        if (d >= left) return p + (path[i] - p) * (left / d);
        left -= d;
        p = path[i];
    }
    return path.back();
}

float Autopilot::AroundObstacles(Vector3 at, float heading) const {
    static const int obstacles = engine::LayerMask::GetMask({"Obstacle", "NPC"});
    static const int floors = engine::LayerMask::GetMask({"Floor"});
    const Vector3 chest = at + Vector3(0, 0.9f, 0);
    // Ordered by size, so the first free heading is also the nearest, and of two equal turns the
    // positive one wins. When all nine fail, the wanted heading is returned unchanged.
    for (float turn : {0.0f, 15.0f, -15.0f, 30.0f, -30.0f, 45.0f, -45.0f, 60.0f, -60.0f}) {
        const float h = heading + turn;
        const Vector3 ahead = Along(h);
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(chest, 0.35f, ahead, hit, 2.2f, obstacles)) continue;
        const Vector3 step = chest + ahead * 1.2f;
        // The ray starts 5 above the chest and 1.2 ahead; a heading with no floor below that point
        // is dropped, so a gap counts like an obstacle.
        if (!engine::Physics::Raycast(step + Vector3(0, 5, 0), Vector3::down(), hit, 20, floors)) continue;
        return h;
    }
    return heading;
}

bool Autopilot::PlayerTouches() const {
    if (engine::Input::GetMouseButton(0)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).fingerId != PointerId) return true;
    if (engine::Input::KeyboardDirection().magnitude() > 0) return true;
    return engine::Input::gamepadConnected() && engine::Input::gamepadLeftStick().magnitude() > 0.3f;
}

void Autopilot::Update() {
    const float dt = engine::Time::deltaTime();
    Characters::Player* player = Characters::Player::Instance();
    Levels::Level* level = Characters::PlayerHost::CallCurrentLevel();
    engine::Joystick* stick = Joystick.get();
    if (PlayerTouches()) {
        if (thumb->IsDown()) LetGo();
        yieldLeft = YieldTime;
        return;
    }
    if (yieldLeft > 0) {
        yieldLeft -= dt;
        return;
    }
    const GameState state = Characters::PlayerHost::CallCurrentState();
    inMainMenu = state == GameState::MainMenu ? inMainMenu + dt : 0;
    if (state == GameState::MainMenu && TapsMainMenu && stick) {
        // The thumb stays down as the level starts, and steers from there. A press that a screen in front
        // of the joystick took (the loading screen) is lifted and tried again.
        if (thumb->IsDown() && !stick->IsActive()) LetGo();
        if (inMainMenu >= MainMenuWait && !thumb->IsDown() && stick->IsAvailable())
            thumb->Press({ThumbPress.x * static_cast<float>(engine::Screen::width()),
                          ThumbPress.y * static_cast<float>(engine::Screen::height())});
        return;
    }
    const Characters::CharacterRagdoll* body = player ? player->Ragdoll() : nullptr;
    if (!player || !level || !stick || level->SpawnedChunks.empty() || player->IsDead() ||
        (body && body->IsEnabled()) || state != GameState::Gameplay) {
        LetGo();
        return;
    }
    if (!stick->IsAvailable()) {
        LetGo();
        return;
    }
    // The joystick was freed under the thumb (a respawn): lift it, and press again.
    if (thumb->IsDown() && !stick->IsActive()) LetGo();

    const Vector3 at = Flat(player->transform()->position());
    Chunk* chunk = player->CurrentChunk();
    // plannedAt is refreshed on each frame that gets here, so the distance is a jump since the
    // last such frame, as after a respawn, and not the way walked since planning.
    if (chunk != plannedFrom.get() || (at - plannedAt).magnitude() > 3 || path.empty()) {
        const int index = chunk ? level->GetChunkIndex(chunk) : level->CurrentActiveChunkIndex;
        Plan(level, index);
        plannedFrom = chunk;
    }
    plannedAt = at;

    const float skill = std::clamp(Skill, 0.0f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    aimErrorLeft -= dt;
    if (aimErrorLeft <= 0) {
        aimErrorLeft = 0.6f + unit(random);
        // At skill 0.75 the goal lies within 20 degrees to either side, at skill 1 it is zero. The
        // easing below is capped at 1 so that a frame longer than half a second can't overshoot
        // the goal.
        aimErrorGoal = (unit(random) * 2 - 1) * (1 - skill) * 80;
    }
    aimError += (aimErrorGoal - aimError) * std::min(1.0f, dt * 2);

    reactionLeft -= dt;
    // A thumb that is up decides at once, so a new press never starts with an old heading. While
    // held it decides every frame at skill 1, and after 0.3 to 1 second at skill 0.
    if (!thumb->IsDown() || reactionLeft <= 0) {
        reactionLeft = (1 - skill) * (0.3f + 0.7f * unit(random));
        float heading = HeadingTowards(at, AimPoint(at)) + aimError;
        if (skill >= 0.5f) heading = AroundObstacles(player->transform()->position(), heading);
        heldHeading = engine::Mathf::Repeat(heading, 360);
    }
    const engine::Vector2 press{ThumbPress.x * static_cast<float>(engine::Screen::width()),
                                ThumbPress.y * static_cast<float>(engine::Screen::height())};
    thumb->Steer(*stick, press, heldHeading, ThumbReach);
    steeredHeading = heldHeading;
}

}  // namespace Classes::Impl::Autopilot

TIPSY_COMPONENT(Classes::Impl::Autopilot::Autopilot, {.ExecutionOrder = -60});
