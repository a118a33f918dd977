/*
 * Answers side and type questions for joining chunks, and places the arrow and finish mark of one
 * connection. The static side functions hold no state; the filters and the join check build on
 * them, and the horizontal and vertical multipliers turn a side into an X or Z direction for
 * placement. Awake finds the arrow, places it and hides it. Showing the arrow in a running scene
 * starts an endless tween, so each later show or hide kills it first, and so does OnDestroy.
 * Showing the finish mark hides the arrow, but not the other way round.
 */
#include "game/levels/ChunkConnection.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenTransform.h"
#include "framework/utils/extensions/TransformExtensions.h"
#include "game/levels/Chunk.h"

namespace Classes::Impl::Levels {

using engine::Vector3;

namespace {

// Turns an arrow to a world heading, keeping its tilt. An arrow lying flat (tilted 90 degrees about X) sits
// at the gimbal lock of the Euler angles, where heading and roll turn about the same axis and the
// decomposition may put the turn in either: the roll is dropped there, so the arrow ends at the heading
// however it was split.
void SetHeading(engine::Transform* t, float yaw) {
    Vector3 e = t->eulerAngles();
    // The limit covers tilts within about 0.11 degrees of 90: at 89.95 the cosine is about 0.0009
    // and the roll is dropped, at 89 it is about 0.017 and the roll stays.
    if (std::abs(std::cos(e.x * engine::Mathf::Deg2Rad)) < 2e-3f) e.z = 0;
    t->setEulerAngles(Vector3(e.x, yaw, e.z));
}

}  // namespace
using Filter = ChunkConnectionSideFilter;

void ChunkConnection::Describe(engine::FieldTable<ChunkConnection>& t) {
    t.Field("Type", &ChunkConnection::Type);
    t.Field("Side", &ChunkConnection::Side);
    t.Field("AlignToFloorBounds", &ChunkConnection::AlignToFloorBounds);
    t.Field("Triangle", &ChunkConnection::Triangle);
    t.Field("TriangleOffset", &ChunkConnection::TriangleOffset);
    t.Field("TriangleAnimDistance", &ChunkConnection::TriangleAnimDistance);
    t.Field("TriangleAnimTime", &ChunkConnection::TriangleAnimTime);
    t.Field("TriangleAnimEase", &ChunkConnection::TriangleAnimEase);
    t.Field("FinishMark", &ChunkConnection::FinishMark);
    t.Field("FinishMarkAnchor", &ChunkConnection::FinishMarkAnchor);
    t.Field("FinishMarkCircleRotation", &ChunkConnection::FinishMarkCircleRotation);
    t.Field("FinishMarkCircle", &ChunkConnection::FinishMarkCircle);
}

// The search runs only while the cached reference reads empty, so moving the connection under
// another chunk does not refresh it. Inside this class the name Chunk means this method, hence
// Levels::Chunk for the type.
Chunk* ChunkConnection::Chunk() const {
    // Inactive ancestors count: the level keeps chunks inactive while they are out of sight.
    if (!chunk) chunk = GetComponentInParent<Levels::Chunk>(true);
    return chunk.get();
}

// ---- side algebra ----

bool ChunkConnection::IsHorizontalSide(ChunkConnectionSide s) {
    return s == ChunkConnectionSide::Left || s == ChunkConnectionSide::Right;
}

bool ChunkConnection::IsVerticalSide(ChunkConnectionSide s) {
    return s == ChunkConnectionSide::Top || s == ChunkConnectionSide::Bottom;
}

ChunkConnectionSide ChunkConnection::GetOppositeSide(ChunkConnectionSide s) {
    switch (s) {
        case ChunkConnectionSide::Left:
            return ChunkConnectionSide::Right;
        case ChunkConnectionSide::Right:
            return ChunkConnectionSide::Left;
        case ChunkConnectionSide::Top:
            return ChunkConnectionSide::Bottom;
        case ChunkConnectionSide::Bottom:
            return ChunkConnectionSide::Top;
    }
    return s;
}

// Gives the filter for the far side of a join: a chunk left through Right is followed by one
// entered through Left.
Filter ChunkConnection::GetOppositeSideAsFilter(ChunkConnectionSide s) {
    return SideToFilter(GetOppositeSide(s));
}

Filter ChunkConnection::SideToFilter(ChunkConnectionSide s) {
    switch (s) {
        case ChunkConnectionSide::Left:
            return Filter::Left;
        case ChunkConnectionSide::Right:
            return Filter::Right;
        case ChunkConnectionSide::Top:
            return Filter::Top;
        case ChunkConnectionSide::Bottom:
            return Filter::Bottom;
    }
    return Filter::Random;
}

int ChunkConnection::GetSideMultiplier(ChunkConnectionSide s) {
    return s == ChunkConnectionSide::Left || s == ChunkConnectionSide::Bottom ? -1 : 1;
}

// Unlike GetSideMultiplier, this and GetVerticalMultiplier give 0 for sides on the other axis, so
// both can be multiplied into one offset without a branch on the side.
int ChunkConnection::GetHorizontalMultiplier(ChunkConnectionSide s) {
    if (s == ChunkConnectionSide::Left) return -1;
    if (s == ChunkConnectionSide::Right) return 1;
    return 0;
}

int ChunkConnection::GetVerticalMultiplier(ChunkConnectionSide s) {
    if (s == ChunkConnectionSide::Top) return 1;
    if (s == ChunkConnectionSide::Bottom) return -1;
    return 0;
}

bool ChunkConnection::IsFiltered(Filter filter, ChunkConnectionSide s) {
    switch (filter) {
        case Filter::Left:
            return s == ChunkConnectionSide::Left;
        case Filter::Right:
            return s == ChunkConnectionSide::Right;
        case Filter::Top:
            return s == ChunkConnectionSide::Top;
        case Filter::Bottom:
            return s == ChunkConnectionSide::Bottom;
        case Filter::Horizontal:
            return IsHorizontalSide(s);
        case Filter::Vertical:
            return IsVerticalSide(s);
        case Filter::Random:
            return true;
    }
    // Reached only by a value outside the enum, which matches no side.
    return false;
}

bool ChunkConnection::ValidateChunksConnection(const ChunkConnection* cOut, const ChunkConnection* cIn,
                                               bool logWarningIfFails) {
    auto fail = [logWarningIfFails](const char* warning) {
        if (logWarningIfFails) engine::Log::Warning(warning);
        return false;
    };
    // Null goes first because the later tests read both connections. By the last test the axes
    // agree, so different sides there are opposite ones: Right to Left passes, Right to Top fails
    // on the axis, Right to Right on the last test.
    if (!cOut || !cIn) return fail("otherChunkConnection == null || myChunkConnection == null");
    if (IsHorizontalSide(cOut->Side) != IsHorizontalSide(cIn->Side))
        return fail("trying to connect vertical connection with horizontal connection");
    if (cOut->Type == ChunkConnectionType::In || cIn->Type == ChunkConnectionType::Out)
        return fail("unexpected connection(s) type");
    if (cOut->Side == cIn->Side) return fail("connections can't be on the same side");
    return true;
}

bool ChunkConnection::IsFiltered(Filter f) const {
    return IsFiltered(f, Side);
}

bool ChunkConnection::IsFiltered(ChunkConnectionType t, Filter f) const {
    if (t == ChunkConnectionType::Out && Type == ChunkConnectionType::In) return false;
    if (t == ChunkConnectionType::In && Type == ChunkConnectionType::Out) return false;
    return IsFiltered(f);
}

// ---- arrow and finish mark ----

void ChunkConnection::SetTriangleVisible(bool visible) {
    // Must come before the arrow moves, since a running bob would go on writing its position, and
    // before the early returns, so that a hidden arrow keeps no tween.
    DestroyTriangleTweenIfNeeded();
    if (!Triangle) return;
    engine::GameObject* arrow = Triangle->gameObject();
    if (!visible) {
        arrow->SetActive(false);
        return;
    }
    arrow->SetActive(true);
    // Half the arrow's size is added to TriangleOffset so that its outer edge, not its centre, is
    // measured from the connection. For Left, h is -1 and v is 0: a half width of 0.5 and an
    // offset of 0.2 shift it 0.7 towards +X.
    const Vector3 e = Triangle->bounds().extents;
    const float h = static_cast<float>(GetHorizontalMultiplier(Side));
    const float v = static_cast<float>(GetVerticalMultiplier(Side));
    engine::Transform* t = arrow->transform();
    t->setPosition(transform()->position() +
                   Vector3(-h * e.x - h * TriangleOffset, 0, -v * e.z - v * TriangleOffset));
    if (Chunk()) Core::Extensions::SetPositionY(t, TriangleWorldY);
    // The arrow points outwards, the way the walker leaves: yaw 0 is +Z and 90 is +X.
    float yaw = 0;
    switch (Side) {
        case ChunkConnectionSide::Left:
            yaw = 270;
            break;
        case ChunkConnectionSide::Right:
            yaw = 90;
            break;
        case ChunkConnectionSide::Bottom:
            yaw = 180;
            break;
        case ChunkConnectionSide::Top:
            yaw = 0;
            break;
    }
    SetHeading(t, yaw);

    // Authoring tools work on templates, which never run; only a running scene bobs the arrow.
    engine::Scene* scene = gameObject()->scene();
    if (!scene || !scene->RunsLifecycle()) return;
    // Read after the placement above, so the bob starts from the final spot. With the default
    // distance and time, a Left arrow goes 0.4 towards the parent's +X in 0.4 seconds and back in
    // another 0.4, until killed.
    const Vector3 p = t->localPosition();
    triangleTween =
        engine::TweenTransform::LocalMove(
            t, p + Vector3(-h * TriangleAnimDistance, 0, -v * TriangleAnimDistance), TriangleAnimTime)
            .SetEase(TriangleAnimEase)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void ChunkConnection::DestroyTriangleTweenIfNeeded() {
    if (!triangleTween) return;
    triangleTween.Kill();
    triangleTween = {};
}

void ChunkConnection::SetFinishMarkVisible(bool visible) {
    // A missing mark is an error only when it has to be shown; hiding it is a silent no-op.
    if (!FinishMark) {
        if (visible)
            engine::Log::Error("ChunkConnection: \"" + gameObject()->name() + "\" has no FinishMark");
        return;
    }
    if (!visible) {
        FinishMark->SetActive(false);
        return;
    }
    FinishMark->SetActive(true);
    // The arrow is placed before the anchor is read, so an anchor that hangs under the arrow gives
    // its placed position. The matching call below then hides the arrow and ends the bob started
    // here.
    SetTriangleVisible(true);
    engine::Transform* mark = FinishMark->transform();
    const Vector3 anchor =
        FinishMarkAnchor ? FinishMarkAnchor->transform()->position() : transform()->position();
    mark->setPosition(Vector3(anchor.x, FinishMarkWorldY, anchor.z));
    SetTriangleVisible(false);
}

void ChunkConnection::UpdateFinishMarkRotationIfNeeded() {
    if (!FinishMark || !FinishMark->activeSelf() || !FinishMarkCircle) return;
    // Scaled by the frame time to keep the speed independent of frame rate: 90 degrees per second
    // over a 0.02 second frame turns it 1.8 degrees.
    FinishMarkCircle->Rotate(Vector3(0, FinishMarkCircleRotation * engine::Time::deltaTime(), 0), true);
}

float ChunkConnection::GetPlayerSpawnRotation() const {
    // Bottom and Left keep their values past 360: the player turns from them and takes the shorter way.
    switch (Side) {
        case ChunkConnectionSide::Top:
            return 180;
        case ChunkConnectionSide::Right:
            return 270;
        case ChunkConnectionSide::Bottom:
            return 360;
        case ChunkConnectionSide::Left:
            return 450;
    }
    return 0;
}

// ---- authoring ----

void ChunkConnection::AlignToFloorBoundsIfNeeded() {
    if (!AlignToFloorBounds) return;
    Levels::Chunk* owner = Chunk();
    if (!owner) return;
    engine::Renderer* floorRenderer = owner->FindFloor();
    if (!floorRenderer) return;
    // Only the coordinate across the edge changes; the position along it and the height stay as
    // authored. With a floor centre X of 10 and an extent of 4, Left goes to 6 and Right to 14.
    const engine::Bounds b = floorRenderer->bounds();
    engine::Transform* t = transform();
    if (IsHorizontalSide(Side)) {
        Core::Extensions::SetPositionX(
            t, b.center.x + b.extents.x * static_cast<float>(GetHorizontalMultiplier(Side)));
    } else {
        Core::Extensions::SetPositionZ(
            t, b.center.z + b.extents.z * static_cast<float>(GetVerticalMultiplier(Side)));
    }
}

void ChunkConnection::OnValidate() {
    FindTriangleIfNeeded();
    // Run before the chunk check, so a connection outside any chunk still gets its arrow updated
    // but keeps its name. The default values give "Connection-Left-InOut".
    SetTriangleVisible(true);
    if (!Chunk()) return;
    gameObject()->setName(std::string("Connection-") + engine::FieldCodec<ChunkConnectionSide>::NameOf(Side) +
                          "-" + engine::FieldCodec<ChunkConnectionType>::NameOf(Type));
}

void ChunkConnection::GetGizmoLine(Vector3& from, Vector3& to) const {
    // The line runs along the floor edge, so a Left or Right connection gets one along Z: at Z 0
    // with a width of 5 it spans -2.5 to 2.5.
    const Vector3 p = transform()->position();
    const Vector3 along = IsHorizontalSide(Side) ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
    from = p - along * (gizmosWidth * 0.5f);
    to = p + along * (gizmosWidth * 0.5f);
}

// ---- lifecycle ----

void ChunkConnection::FindTriangleIfNeeded() {
    // An assigned arrow wins over the search. The search ends at the first child with the name, so
    // if that one has no SpriteRenderer, Triangle stays empty.
    if (Triangle) return;
    for (engine::Transform* child : transform()->Children()) {
        if (child->gameObject()->name() != "Triangle") continue;
        Triangle = child->gameObject()->GetComponent<engine::SpriteRenderer>();
        return;
    }
}

void ChunkConnection::Awake() {
    FindTriangleIfNeeded();
    // Waking goes on without an arrow, since SetTriangleVisible returns early when Triangle is
    // empty.
    if (!Triangle) {
        engine::Log::Error("ChunkConnection: \"" + gameObject()->name() +
                           "\" has no arrow (a direct child named \"Triangle\" with a SpriteRenderer)");
    }
    // Placed for its side once, then hidden until a chunk is joined to it.
    SetTriangleVisible(true);
    SetTriangleVisible(false);
}

void ChunkConnection::Update() {
    UpdateFinishMarkRotationIfNeeded();
}

void ChunkConnection::OnDestroy() {
    // The bob loops without end and writes to the arrow's transform, so it must not outlive this
    // component.
    DestroyTriangleTweenIfNeeded();
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::ChunkConnection);
