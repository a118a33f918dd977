// One floor piece of a level: lists its connections, joins itself to the previous chunk, knows the walker's
// entry and exit, tells the player's progress through it, rises and sinks (or fades) in and out, tells its
// objects about these moments, and puts its loose physical objects back when the level restarts here.
#pragma once

#include <climits>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "framework/utils/TweenData.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/IChunkEventReceiver.h"

namespace engine {
class Collider;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace Classes::Impl::Levels {

class Level;

class Chunk : public engine::Behaviour {
public:
    enum class ChunkAnimationType : std::int32_t {
        YMotion = 0,  // rise from / sink below the resting height
        Fade = 1,     // fade the renderers
    };

    // The pose of a loose physical object as the chunk found it, to put it back at a restart.
    class ChunkObjectPose {
    public:
        engine::Vector3 LocalPosition;
        engine::Vector3 LocalRotation;  // Euler angles, degrees
        engine::Vector3 LocaScale;
        bool IsKinematic = false;
    };

    // A receiver found in the chunk; reads as null once its component is gone (an object fader removes
    // itself).
    class EventReceiverRef {
    public:
        EventReceiverRef() = default;
        explicit EventReceiverRef(IChunkEventReceiver* r);
        IChunkEventReceiver* get() const { return component ? receiver : nullptr; }
        IChunkEventReceiver* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }

    private:
        engine::Ref<engine::Component> component;
        IChunkEventReceiver* receiver = nullptr;
    };

    using Completion = std::function<void()>;

    ChunkAnimationType AppearAnimationType = ChunkAnimationType::YMotion;
    ChunkAnimationType DissapearAnimationType = ChunkAnimationType::YMotion;
    bool IsAppearing = false;        // from the start of Appear until its animation completes
    bool IsDissapearing = false;     // from the start of Dissapear until its animation completes
    float YMotionAppearTime = 1;     // seconds
    float YMotionDissapearTime = 1;  // seconds
    float YMotionDistance = 5;       // world units below the resting height of a hidden chunk
    engine::Ease YMotionAppearEase = engine::Ease::OutBack;
    engine::Ease YMotionDissapearEase = engine::Ease::InSine;
    Core::Utils::TweenData FadeInData;
    Core::Utils::TweenData FadeOutData;
    engine::Sequence CurrentFadeSequence;
    std::vector<EventReceiverRef> ChunkEventReceivers;
    std::vector<engine::Ref<ChunkConnection>> Connections;
    engine::Ref<ChunkConnection> ActiveInputConnection;
    engine::Ref<ChunkConnection> ActiveOutputConnection;
    float PositionationConnectionOffset = 0.8f;  // world units between an exit and the entry joined to it
    engine::LayerMask ObjectsLayerMask;          // layers of the loose physical objects whose poses are kept
    // Recorded poses by rigid body, in hierarchy order.
    std::vector<std::pair<engine::Ref<engine::Rigidbody>, ChunkObjectPose>> ObjectsInitialPoseDictionary;

    static void Describe(engine::FieldTable<Chunk>& t);

    // The resting height of a chunk outside any level.
    static constexpr float DefaultChunkYPosition = 9.9f;

    // The owning level: the nearest Level on the chunk's ancestors, cached.
    Levels::Level* Level() const;

    void Appear(bool withoutAnimation, Completion onCompleted);
    void Dissapear(bool withoutAnimation, Completion onCompleted);
    void AppearWithYMotion(bool withoutAnimation, Completion onCompleted);
    void DissapearWithYMotion(bool withoutAnimation, Completion onCompleted);
    void AppearWithFade(bool withoutAnimation, Completion onCompleted);
    void DissapearWithFade(bool withoutAnimation, Completion onCompleted);
    // Kills the running move without completing it, then tweens the world Y from `from` to `to`.
    void StartYMotion(float from, float to, engine::Ease e, float t, Completion onCompleted);
    void KillCurrentMotionTween();
    // Fades every renderer of the chunk's active objects from alpha `from` to `to`; materials are put back as
    // they were when the fade ends. A running fade is completed first.
    void StartFade(float from, float to, float time, engine::Ease e, Completion onCompleted);
    const engine::Tween& CurrentMotionTween() const { return currentMotionTween; }

    void ForEachEventReceiver(const std::function<void(IChunkEventReceiver&)>& a);
    void InitializeEventReceivers();
    void InitializeConnections();
    void SetActiveInputConnection(ChunkConnection* c);
    void SetFinishMarkConnection(ChunkConnection* c);

    // These look the active connections up afresh (they work on templates that never woke), not in
    // Connections.
    int GetConnectionIndex(const ChunkConnection* c) const;
    ChunkConnection* GetConnectionByIndex(int i) const;
    std::vector<ChunkConnection*> GetFilteredConnections(ChunkConnectionType t,
                                                         ChunkConnectionSideFilter f) const;
    std::vector<ChunkConnection*> GetFilteredConnections(
        ChunkConnectionType t, ChunkConnectionSideFilter f,
        const std::set<const ChunkConnection*>& bypass) const;
    std::vector<ChunkConnection*> GetFilteredConnections(ChunkConnectionType t, ChunkConnectionSideFilter f,
                                                         const ChunkConnection* bypass) const;

    void PositionateInternal(engine::Vector3 position);
    // Moves the chunk and tells its receivers (with no connections).
    void Positionate(engine::Vector3 position);
    // Makes activeInputConnection the entry and tells the receivers; nothing moves.
    void Positionate(ChunkConnection* activeInputConnection);
    // Joins this chunk (owner of cIn) to the chunk of cOut: cIn ends PositionationConnectionOffset beyond
    // cOut on cOut's side and the chunk rests at world height y. Nothing happens when the pair does not
    // validate.
    void Positionate(ChunkConnection* cOut, ChunkConnection* cIn, float y);

    // How far the player is from the entry to the exit, in [0.01, 0.999]; 0 without both connections.
    float CalculatePlayerDistanceToOutput01();

    // The number of the "Floor" layer, looked up on first use.
    int FloorLayer();
    // The renderer of the direct child named "Floor" (cached), or null.
    engine::Renderer* Floor();
    engine::Renderer* FindFloor() const;

    void InitializeObjects();
    void RestoreObjectsPose();
    void RestoreChunk();
    // Knocks the object of objectCollider over along the chunk's forward direction (the player died against
    // it).
    void PhysicalizeObject(engine::Collider* objectCollider, float defaultImpulse, bool forcePhysicalize);

    // Whether one of the chunk's active objects carries a movable obstacle (InteractiveObstacle); works on
    // templates too.
    bool HasInteractiveObstacle() const;
    // Whether the object or one of its ancestors carries one.
    static bool IsInsideInteractiveObstacle(const engine::GameObject* object);

    void Awake() override;

private:
    // Active connections of the chunk's active objects, in hierarchy order.
    std::vector<ChunkConnection*> FindConnections() const;
    Completion AppearCompletion(Completion onCompleted);
    Completion DissapearCompletion(Completion onCompleted);
    float RestingHeight() const;

    mutable engine::Ref<Levels::Level> level;
    engine::Tween currentMotionTween;
    int floorLayer = INT_MIN;
    engine::Ref<engine::Renderer> floor;
};

}  // namespace Classes::Impl::Levels

TIPSY_ENUM_NAMES(Classes::Impl::Levels::Chunk::ChunkAnimationType,
                 {Classes::Impl::Levels::Chunk::ChunkAnimationType::YMotion, "YMotion"},
                 {Classes::Impl::Levels::Chunk::ChunkAnimationType::Fade, "Fade"});
