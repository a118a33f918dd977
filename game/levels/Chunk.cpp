/*
 * Places a level chunk against its neighbour, shows and hides it by vertical motion or by fading,
 * and puts its loose bodies back. Awake collects the event receivers, the connections and the
 * bodies' starting poses, which RestoreChunk later applies. Appear and Dissapear raise a flag,
 * tell the receivers, and hand a wrapped completion to the motion or fade, which runs it at the
 * end. The placement methods record the active connections that CalculatePlayerDistanceToOutput01
 * measures between.
 */
#include "game/levels/Chunk.h"

#include <algorithm>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenTransform.h"
#include "framework/utils/extensions/ColorExtensions.h"
#include "framework/utils/extensions/TransformExtensions.h"
#include "game/fade/FadeShaderReplacementLibrary.h"
#include "game/fade/StandardMaterialState.h"
#include "game/levels/InteractiveObstacle.h"
#include "game/levels/Level.h"
#include "game/levels/LevelHost.h"
#include "game/levels/ObjectPhysicsData.h"

namespace Classes::Impl::Levels {

using engine::Vector3;

// The cast goes sideways from the interface to the component base, and gives null for a receiver
// that is not a component.
Chunk::EventReceiverRef::EventReceiverRef(IChunkEventReceiver* r)
    : component(dynamic_cast<engine::Component*>(r)), receiver(r) {}

void Chunk::Describe(engine::FieldTable<Chunk>& t) {
    t.Field("AppearAnimationType", &Chunk::AppearAnimationType);
    t.Field("DissapearAnimationType", &Chunk::DissapearAnimationType);
    t.Field("YMotionAppearTime", &Chunk::YMotionAppearTime);
    t.Field("YMotionDissapearTime", &Chunk::YMotionDissapearTime);
    t.Field("YMotionDistance", &Chunk::YMotionDistance);
    t.Field("YMotionAppearEase", &Chunk::YMotionAppearEase);
    t.Field("YMotionDissapearEase", &Chunk::YMotionDissapearEase);
    t.Field("FadeInData", &Chunk::FadeInData);
    t.Field("FadeOutData", &Chunk::FadeOutData);
    t.Field("PositionationConnectionOffset", &Chunk::PositionationConnectionOffset);
    t.Field("ObjectsLayerMask", &Chunk::ObjectsLayerMask);
}

Level* Chunk::Level() const {
    // The result is kept after the first successful search; while the reference is empty, each
    // call searches again.
    if (!level) level = GetComponentInParent<Levels::Level>(true);
    return level.get();
}

float Chunk::RestingHeight() const {
    const Levels::Level* owner = Level();
    // A chunk with no Level above it rests at the default height.
    return owner ? owner->ChunkYPosition : DefaultChunkYPosition;
}

// ---- appearing and disappearing ----

Chunk::Completion Chunk::AppearCompletion(Completion onCompleted) {
    // Wraps the caller's callback so that the flag drops first, then the receivers hear of the
    // end, and the caller comes last. If the chunk is gone by then, nothing runs, the caller's
    // callback included.
    return [self = engine::Ref<Chunk>(this), onCompleted = std::move(onCompleted)] {
        if (!self) return;
        self->IsAppearing = false;
        self->ForEachEventReceiver([](IChunkEventReceiver& r) { r.OnChunkAppearEnd(); });
        if (onCompleted) onCompleted();
    };
}

Chunk::Completion Chunk::DissapearCompletion(Completion onCompleted) {
    return [self = engine::Ref<Chunk>(this), onCompleted = std::move(onCompleted)] {
        if (!self) return;
        // Cleared before the receivers are told, so that they already see the chunk as no longer
        // disappearing.
        self->IsDissapearing = false;
        self->ForEachEventReceiver([](IChunkEventReceiver& r) { r.OnChunkDissapearEnd(); });
        if (onCompleted) onCompleted();
    };
}

void Chunk::Appear(bool withoutAnimation, Completion onCompleted) {
    IsAppearing = true;
    // Sent before the animation is chosen, because an unanimated vertical move completes inside
    // this call and the end event must not come before the begin event.
    ForEachEventReceiver([](IChunkEventReceiver& r) { r.OnChunkAppearBegin(); });
    Completion done = AppearCompletion(std::move(onCompleted));
    if (AppearAnimationType == ChunkAnimationType::Fade)
        AppearWithFade(withoutAnimation, std::move(done));
    else
        AppearWithYMotion(withoutAnimation, std::move(done));
}

void Chunk::Dissapear(bool withoutAnimation, Completion onCompleted) {
    IsDissapearing = true;
    ForEachEventReceiver([](IChunkEventReceiver& r) { r.OnChunkDissapearBegin(); });
    Completion done = DissapearCompletion(std::move(onCompleted));
    if (DissapearAnimationType == ChunkAnimationType::Fade)
        DissapearWithFade(withoutAnimation, std::move(done));
    else
        DissapearWithYMotion(withoutAnimation, std::move(done));
}

void Chunk::AppearWithYMotion(bool withoutAnimation, Completion onCompleted) {
    const float h = RestingHeight();
    if (withoutAnimation) {
        // A motion still running would go on writing the height after the jump, so it is stopped
        // first.
        KillCurrentMotionTween();
        Core::Extensions::SetPositionY(transform(), h);
        if (onCompleted) onCompleted();
        return;
    }
    // With a resting height of 2 and a YMotionDistance of 10, the chunk rises from -8 to 2.
    StartYMotion(h - YMotionDistance, h, YMotionAppearEase, YMotionAppearTime, std::move(onCompleted));
}

void Chunk::DissapearWithYMotion(bool withoutAnimation, Completion onCompleted) {
    const float h = RestingHeight();
    if (withoutAnimation) {
        KillCurrentMotionTween();
        Core::Extensions::SetPositionY(transform(), h - YMotionDistance);
        if (onCompleted) onCompleted();
        return;
    }
    // The same path downwards: from 2 to -8 with the numbers of the appearing motion.
    StartYMotion(h, h - YMotionDistance, YMotionDissapearEase, YMotionDissapearTime, std::move(onCompleted));
}

void Chunk::AppearWithFade(bool withoutAnimation, Completion onCompleted) {
    // Without animation the fade still takes the usual path with a time of 0, so the materials'
    // recorded state is put back by the same completion callbacks.
    StartFade(0, 1, withoutAnimation ? 0 : FadeInData.Time, FadeInData.Ease, std::move(onCompleted));
}

void Chunk::DissapearWithFade(bool withoutAnimation, Completion onCompleted) {
    StartFade(1, 0, withoutAnimation ? 0 : FadeOutData.Time, FadeOutData.Ease, std::move(onCompleted));
}

void Chunk::StartYMotion(float from, float to, engine::Ease e, float t, Completion onCompleted) {
    KillCurrentMotionTween();
    // The start height is set outright, so a motion that interrupts another begins at its own
    // start and not where the chunk happened to be.
    Core::Extensions::SetPositionY(transform(), from);
    currentMotionTween = engine::TweenTransform::MoveY(transform(), to, t)
                             .SetEase(e)
                             .OnComplete([onCompleted = std::move(onCompleted)] {
                                 if (onCompleted) onCompleted();
                             });
}

void Chunk::KillCurrentMotionTween() {
    if (currentMotionTween) currentMotionTween.Kill(false);
    currentMotionTween = {};
}

void Chunk::StartFade(float from, float to, float time, engine::Ease e, Completion onCompleted) {
    // The running fade is completed, not just dropped, so that its callbacks put the materials
    // back. Otherwise the code below would record a half-faded, transparent state as the original
    // one.
    if (CurrentFadeSequence) CurrentFadeSequence.Kill(true);
    CurrentFadeSequence = {};

    std::vector<engine::Renderer*> renderers = gameObject()->GetComponentsInChildren<engine::Renderer>();
    engine::Sequence sequence = engine::Sequence::Create();
    CurrentFadeSequence = sequence;
    for (engine::Renderer* renderer : renderers) {
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer)) {
            engine::Ref<engine::SpriteRenderer> s(sprite);
            // Sprites fade through their own colour, so they need no change of material. The
            // starting alpha is written now, so that the sprite does not show its old alpha before
            // the tween's first step.
            sprite->Color.a = from;
            // Inserting each tween at time 0 makes them run side by side; appended ones would fade
            // the renderers one after another.
            sequence.Insert(0, engine::Tween::ToAlpha([s] { return s ? s->Color : engine::Color(); },
                                                      [s](engine::Color c) {
                                                          if (s) s->Color = c;
                                                      },
                                                      to, time)
                                   .SetEase(e));
            continue;
        }
        renderer->materials();  // every material becomes this renderer's own before it changes
        for (const engine::MaterialPtr& owned : renderer->Materials) {
            if (!owned) continue;
            // Held by the tween so that a renderer destroyed mid-fade leaves nothing dangling.
            std::shared_ptr<engine::Material> m = owned;
            auto getColor = [m] { return m->color(); };
            auto setColor = [m](engine::Color c) { m->setColor(c); };
            if (Fade::StandardMaterialState::IsStandard(*m)) {
                // Copied into the completion callback below, so each material carries its own
                // record and the chunk keeps no list of them.
                const Fade::StandardMaterialState recorded = Fade::StandardMaterialState::Record(*m);
                Fade::StandardMaterialState::SwitchToTransparent(*m);
                m->setColor(Core::Extensions::WithAlpha(m->color(), from));
                // The target is scaled by the material's own alpha, so a half-transparent material
                // stays so: with a recorded alpha of 0.5, fading to 1 ends at 0.5 and fading to 0
                // ends at 0.
                sequence.Insert(0, engine::Tween::ToAlpha(getColor, setColor, recorded.Color.a * to, time)
                                       .SetEase(e)
                                       .OnComplete([m, recorded] { recorded.Restore(*m); }));
                continue;
            }
            // With no replacement for the shader, the material keeps its own and just its alpha is
            // animated.
            const engine::Shader* replacement =
                Fade::FadeShaderReplacementLibrary::Instance()->GetReplacementForShader(m->shader());
            // Shader, colour and queue are read before the swap below, since the completion
            // callback has to return to the state before it.
            const engine::Shader* recordedShader = m->shader();
            const engine::Color recordedColor = m->color();
            const int recordedQueue = m->ownRenderQueue();
            if (replacement) m->setShader(replacement);
            m->setColor(Core::Extensions::WithAlpha(m->color(), from));
            sequence.Insert(0, engine::Tween::ToAlpha(getColor, setColor, recordedColor.a * to, time)
                                   .SetEase(e)
                                   .OnComplete([m, recordedShader, recordedColor, recordedQueue] {
                                       // The shader goes back first, so the queue and colour are
                                       // then written to the material with its original shader in
                                       // place.
                                       m->setShader(recordedShader);
                                       m->setRenderQueue(recordedQueue);
                                       m->setColor(recordedColor);
                                   }));
        }
    }
    // The completion hangs on the whole sequence and not on a single tween, so it runs once
    // however many renderers and materials take part.
    sequence.SetTarget(this).OnComplete([onCompleted = std::move(onCompleted)] {
        if (onCompleted) onCompleted();
    });
}

// ---- receivers and connections ----

void Chunk::ForEachEventReceiver(const std::function<void(IChunkEventReceiver&)>& a) {
    // A copy: a receiver may make the chunk collect its receivers again.
    const std::vector<EventReceiverRef> receivers = ChunkEventReceivers;
    for (const EventReceiverRef& r : receivers)
        if (IChunkEventReceiver* receiver = r.get()) a(*receiver);
}

void Chunk::InitializeEventReceivers() {
    // Cleared first, so that collecting again rebuilds the list without duplicates.
    ChunkEventReceivers.clear();
    for (IChunkEventReceiver* r : gameObject()->GetComponentsInChildren<IChunkEventReceiver>())
        ChunkEventReceivers.emplace_back(r);
}

void Chunk::InitializeConnections() {
    Connections.clear();
    // This list is a snapshot. The index and filter lookups below call FindConnections instead,
    // and so see the children as they are at that moment.
    for (ChunkConnection* c : FindConnections()) Connections.emplace_back(c);
}

std::vector<ChunkConnection*> Chunk::FindConnections() const {
    return gameObject()->GetComponentsInChildren<ChunkConnection>();
}

void Chunk::SetActiveInputConnection(ChunkConnection* c) {
    ActiveInputConnection = c;
}

void Chunk::SetFinishMarkConnection(ChunkConnection* c) {
    // The marked connection also becomes the chunk's active output. Passing null clears the output
    // and leaves the marks as they are.
    ActiveOutputConnection = c;
    if (c) c->SetFinishMarkVisible(true);
}

// The index is the position in the order FindConnections returns, the same order
// GetConnectionByIndex uses. It stays valid only while the chunk's connections do not change; null
// or a connection of another chunk gives -1.
int Chunk::GetConnectionIndex(const ChunkConnection* c) const {
    const std::vector<ChunkConnection*> all = FindConnections();
    auto it = std::find(all.begin(), all.end(), c);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

ChunkConnection* Chunk::GetConnectionByIndex(int i) const {
    const std::vector<ChunkConnection*> all = FindConnections();
    if (i < 0 || i >= static_cast<int>(all.size())) {
        engine::Log::Error("Chunk: \"" + gameObject()->name() + "\" has no connection at index " +
                           std::to_string(i) + " (it has " + std::to_string(all.size()) + ")");
        return nullptr;
    }
    return all[static_cast<size_t>(i)];
}

std::vector<ChunkConnection*> Chunk::GetFilteredConnections(ChunkConnectionType t,
                                                            ChunkConnectionSideFilter f) const {
    // An empty set bypasses nothing.
    return GetFilteredConnections(t, f, std::set<const ChunkConnection*>{});
}

std::vector<ChunkConnection*> Chunk::GetFilteredConnections(
    ChunkConnectionType t, ChunkConnectionSideFilter f,
    const std::set<const ChunkConnection*>& bypass) const {
    std::vector<ChunkConnection*> out;
    for (ChunkConnection* c : FindConnections())
        if (!bypass.contains(c) && c->IsFiltered(t, f)) out.push_back(c);
    return out;
}

std::vector<ChunkConnection*> Chunk::GetFilteredConnections(ChunkConnectionType t,
                                                            ChunkConnectionSideFilter f,
                                                            const ChunkConnection* bypass) const {
    // A null bypass is harmless here: the set then holds just null, which matches no connection
    // found.
    return GetFilteredConnections(t, f, std::set<const ChunkConnection*>{bypass});
}

// ---- placement ----

void Chunk::PositionateInternal(Vector3 position) {
    transform()->setPosition(position);
}

void Chunk::Positionate(Vector3 position) {
    PositionateInternal(position);
    // Two null connections tell the receivers that the chunk was placed by position and not joined
    // to a neighbour.
    ForEachEventReceiver([](IChunkEventReceiver& r) { r.OnChunkPositionated(nullptr, nullptr); });
}

void Chunk::Positionate(ChunkConnection* activeInputConnection) {
    ActiveInputConnection = activeInputConnection;
    // The chunk stays where it is; passing its current position on still sends the placement
    // event, after the input has been recorded.
    Positionate(transform()->position());
}

void Chunk::Positionate(ChunkConnection* cOut, ChunkConnection* cIn, float y) {
    // A refused pair returns before anything changes: no connection is recorded, nothing moves and
    // no event goes out.
    if (!ChunkConnection::ValidateChunksConnection(cOut, cIn, true)) return;
    if (Levels::Chunk* inChunk = cIn->Chunk()) inChunk->ActiveInputConnection = cIn;
    if (Levels::Chunk* outChunk = cOut->Chunk()) outChunk->ActiveOutputConnection = cOut;

    // The side of the outgoing connection gives the direction of the gap. With multipliers 1 and
    // 0, an offset of 2 and cOut at x 10, z 20, the target is x 12, z 20.
    const float h = static_cast<float>(ChunkConnection::GetHorizontalMultiplier(cOut->Side));
    const float v = static_cast<float>(ChunkConnection::GetVerticalMultiplier(cOut->Side));
    const float d = PositionationConnectionOffset;
    const Vector3 outPosition = cOut->transform()->position();
    const Vector3 inPosition = cIn->transform()->position();
    // Taking cIn's own height makes the shift purely horizontal; the height comes from y
    // afterwards.
    const Vector3 target(outPosition.x + h * d, inPosition.y, outPosition.z + v * d);
    engine::Transform* t = transform();
    // The whole chunk moves by the distance cIn has to travel, so cIn must belong to this chunk to
    // land on the target. With cIn at x 3, z 5 and a target of x 12, z 20, the chunk shifts by 9
    // and 15.
    t->setPosition(t->position() + (target - inPosition));
    Core::Extensions::SetPositionY(t, y);

    // Of the joined pair, the outgoing side alone shows its triangle.
    cOut->SetTriangleVisible(true);
    cIn->SetTriangleVisible(false);
    ForEachEventReceiver([cOut, cIn](IChunkEventReceiver& r) { r.OnChunkPositionated(cOut, cIn); });
}

float Chunk::CalculatePlayerDistanceToOutput01() {
    // A missing connection gives 0, which the paths below cannot return, as they stay between 0.01
    // and 0.999.
    if (!ActiveInputConnection || !ActiveOutputConnection) {
        engine::Log::Warning(
            "CalculatePlayerDistanceToOutput01: ActiveInputConnection == null || ActiveOutputConnection == "
            "null");
        return 0;
    }
    const Vector3 in = ActiveInputConnection->transform()->position();
    const Vector3 out = ActiveOutputConnection->transform()->position();
    const float length = Vector3::Distance(in, out);
    const std::optional<Vector3> player = LevelHost::CallPlayerPosition();
    // Also keeps the division below from a zero length, when both connections are at the same
    // point.
    if (!player || length <= 0) return 0.01f;
    // The player is measured at the exit's height, so jumping or falling does not change the
    // result.
    const float distance = Vector3::Distance(out, Vector3(player->x, out.y, player->z));
    // With the connections 20 apart and the player 5 from the exit, this gives 1 - 5 / 20 = 0.75.
    // A player farther from the exit than the entrance is would go below zero and is held at 0.01.
    return engine::Mathf::Clamp(1 - distance / length, 0.01f, 0.999f);
}

int Chunk::FloorLayer() {
    // INT_MIN marks a layer not looked up yet, so the search by name is not repeated on each call.
    if (floorLayer == INT_MIN) floorLayer = engine::LayerMask::NameToLayer("Floor");
    return floorLayer;
}

engine::Renderer* Chunk::Floor() {
    // A failed search is not remembered, so a floor added later is still found.
    if (!floor) floor = FindFloor();
    return floor.get();
}

engine::Renderer* Chunk::FindFloor() const {
    // Looks at direct children only. The first one named "Floor" decides, and the result is null
    // if that child has no renderer.
    for (engine::Transform* child : transform()->Children())
        if (child->gameObject()->name() == "Floor")
            return child->gameObject()->GetComponent<engine::Renderer>();
    return nullptr;
}

// ---- loose objects ----

void Chunk::InitializeObjects() {
    ObjectsInitialPoseDictionary.clear();
    for (engine::Rigidbody* body : gameObject()->GetComponentsInChildren<engine::Rigidbody>()) {
        // Bodies on layers outside the mask are not recorded, so restoring leaves them alone.
        if (!ObjectsLayerMask.Contains(body->gameObject()->layer())) continue;
        const engine::Transform* t = body->transform();
        ChunkObjectPose pose;
        // The pose is local to the parent, so it still holds after the chunk has been moved to
        // another place.
        pose.LocalPosition = t->localPosition();
        pose.LocalRotation = t->localEulerAngles();
        pose.LocaScale = t->localScale();
        pose.IsKinematic = body->isKinematic();
        ObjectsInitialPoseDictionary.emplace_back(engine::Ref<engine::Rigidbody>(body), pose);
    }
}

void Chunk::RestoreObjectsPose() {
    for (auto& [body, pose] : ObjectsInitialPoseDictionary) {
        // A body destroyed since its pose was recorded is passed over.
        if (!body) continue;
        engine::Transform* t = body->transform();
        t->setLocalPosition(pose.LocalPosition);
        t->setLocalEulerAngles(pose.LocalRotation);
        t->setLocalScale(pose.LocaScale);
        body->setIsKinematic(pose.IsKinematic);
        // Without clearing both velocities, a body pushed earlier would fly on from its restored
        // place.
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
    }
}

void Chunk::RestoreChunk() {
    // Collected anew, so receivers added since Awake hear of the restore too. They are told after
    // the poses are back and can rely on them.
    InitializeEventReceivers();
    RestoreObjectsPose();
    ForEachEventReceiver([](IChunkEventReceiver& r) { r.OnChunkRestore(); });
}

void Chunk::PhysicalizeObject(engine::Collider* objectCollider, float defaultImpulse, bool forcePhysicalize) {
    if (!objectCollider) return;
    engine::GameObject* object = objectCollider->gameObject();
    // The search goes up the parents, so hitting one collider of a compound object frees the whole
    // body.
    engine::Rigidbody* body = object->GetComponentInParent<engine::Rigidbody>(true);
    // Tested before a body can be added, so that parts of an interactive obstacle are neither
    // pushed nor given a new component.
    if (IsInsideInteractiveObstacle(object)) return;
    if (!body && forcePhysicalize) body = object->AddComponent<engine::Rigidbody>();
    if (!body) return;
    float impulse = defaultImpulse;
    // The settings are read from the body's object, which may be a parent of the collider's.
    if (const auto* data = body->gameObject()->GetComponent<ObjectPhysicsData>()) {
        if (data->IsStatic) return;
        // An impulse of zero or less means the caller's default: with a default of 5, a value of 0
        // gives 5 and a value of 8 gives 8.
        if (data->Impulse > 0) impulse = data->Impulse;
    }
    // A kinematic body does not react to forces, so this has to come before the push.
    body->setIsKinematic(false);
    // The push follows the chunk's forward direction, whichever way the object itself is turned.
    body->AddForce(transform()->forward() * impulse, engine::ForceMode::Impulse);
}

bool Chunk::HasInteractiveObstacle() const {
    return gameObject()->GetComponentInChildren<InteractiveObstacle>() != nullptr;
}

bool Chunk::IsInsideInteractiveObstacle(const engine::GameObject* object) {
    // A null object counts as outside.
    return object && object->GetComponentInParent<InteractiveObstacle>(true) != nullptr;
}

void Chunk::Awake() {
    InitializeEventReceivers();
    InitializeConnections();
    // The poses are taken here because they must be read before physics or PhysicalizeObject moves
    // the bodies.
    InitializeObjects();
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::Chunk);
