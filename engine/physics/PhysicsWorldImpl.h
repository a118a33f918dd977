// The private state of a PhysicsWorld, shared by the physics sources that build and step it. Only files
// under engine/physics include it: it is where Bullet's types meet the components.
#pragma once

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace physics_detail {

struct BodyState;
struct ColliderState;

// What a Bullet object stands for; Bullet objects carry a pointer to one of these.
struct ObjectTag {
    enum class Kind { Static, Kinematic, Dynamic };
    BodyState* Body = nullptr;          // the body it belongs to (a body's own object, or a trigger on it)
    ColliderState* Collider = nullptr;  // set for single-collider objects (static solids and triggers)
    Kind Motion = Kind::Static;
    int Layer = 0;
    bool Trigger = false;
};

struct ColliderState {
    Collider* Owner = nullptr;
    BodyState* Body = nullptr;  // the body it is part of; null when static
    std::unique_ptr<btCollisionShape> Shape;
    Collider::Geometry BuiltGeometry;
    Vector3 BuiltScale;
    bool BuiltTrigger = false;
    // Static solids and triggers are objects of their own; solids of a body are children of its compound.
    std::unique_ptr<btCollisionObject> Object;
    ObjectTag Tag;
    unsigned long Serial = 0;  // order of registration
    bool InWorld = false;
    bool ShapeDirty = true;
    bool ObjectDirty = true;
    unsigned long SeenVersion = ~0ul;
    int SeenLayer = -1;
    btTransform RelativePose = btTransform::getIdentity();  // in the body's Transform space, as built
    int ChildIndex = -1;
};

struct BodyState {
    Rigidbody* Owner = nullptr;
    btEmptyShape Empty;
    std::unique_ptr<btRigidBody> Body;
    std::unique_ptr<btCompoundShape> Compound;  // with two colliders or more; one is the body's shape itself
    std::vector<ColliderState*> Children;       // in compound child order
    // The Bullet body's frame (centre of mass and principal axes) in the Transform's space.
    btTransform CenterFrame = btTransform::getIdentity();
    ObjectTag Tag;
    bool InWorld = false;
    bool Built = false;
    bool Dirty = true;
    bool Kinematic = false;
    unsigned long SeenVersion = ~0ul;
    int SeenLayer = -1;
    BodyState* Parent = nullptr;  // the nearest body above it in the hierarchy
    int Depth = 0;
    bool HasMoveTarget = false;
    btTransform MoveTarget = btTransform::getIdentity();  // Transform pose to reach at the next step
    btVector3 VelocityBeforeStep{0, 0, 0};
    bool ActiveBeforeStep = false;
    bool Written = false;

    // A kinematic body without solid colliders touches nothing: it sleeps, and its Bullet pose is left
    // alone until it gains a collider or turns dynamic, when it is rebuilt where its Transform is.
    bool Dormant() const { return Kinematic && Children.empty() && !HasMoveTarget; }
    // Wakes the body unless it is dormant.
    void Wake() {
        if (!Dormant()) Body->activate(true);
    }
};

struct JointState {
    CharacterJoint* Owner = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> Constraint;
    BodyState* A = nullptr;
    BodyState* B = nullptr;
    bool Dirty = true;
    bool HasRest = false;
    btTransform FrameA = btTransform::getIdentity();  // in A's Transform space
    btTransform FrameB = btTransform::getIdentity();  // in B's Transform space, or the world without B
    bool Reported = false;
};

// Two colliders touching, the one registered first as A.
struct PairKey {
    ColliderState* A;
    ColliderState* B;
};

// A maximum depenetration velocity at or above this is no limit.
inline constexpr float kNoCap = 1e30f;
inline constexpr float kDefaultFriction = 0.6f;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized();
}

inline btTransform PoseOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

// The collider's shape frame in the world: its Transform moved by the (scaled) centre.
inline btTransform ShapePose(const Collider* c) {
    const Transform* t = c->transform();
    return btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(c->GetGeometry().Center)));
}

inline ObjectTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr;
}

// The collider a Bullet object (and, for a compound, one of its children) stands for.
inline ColliderState* ColliderAt(const btCollisionObject* o, int childIndex) {
    ObjectTag* tag = TagOf(o);
    if (!tag) return nullptr;
    if (tag->Collider) return tag->Collider;
    if (!tag->Body || tag->Body->Children.empty()) return nullptr;
    const auto& children = tag->Body->Children;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return children.front();
    return children[static_cast<size_t>(childIndex)];
}

// The Bullet shape for a collider's geometry at a Transform's scale.
std::unique_ptr<btCollisionShape> MakeShape(const Collider::Geometry& g, Vector3 scale);
// A shape's volume, for sharing a body's mass among its colliders.
float VolumeOf(const btCollisionShape* shape);

}  // namespace physics_detail

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::JointState;
using physics_detail::ObjectTag;
using physics_detail::PairKey;

struct PhysicsWorld::Impl {
    // The dynamics world, with a hook just before the solver so that each body's maximum depenetration
    // velocity can cap how fast its overlaps are corrected.
    class SimulationWorld : public btDiscreteDynamicsWorld {
    public:
        SimulationWorld(Impl& owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                        btCollisionConfiguration* c)
            : btDiscreteDynamicsWorld(d, b, s, c), impl(owner) {}

    protected:
        void solveConstraints(btContactSolverInfo& info) override {
            impl.LimitDepenetration(info);
            btDiscreteDynamicsWorld::solveConstraints(info);
        }

    private:
        Impl& impl;
    };

    // Decides which pairs of objects the broadphase keeps: the collision matrix, one body never with itself,
    // and contacts only where something can move or a trigger is involved.
    class PairFilter : public btOverlapFilterCallback {
    public:
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const ObjectTag* a = physics_detail::TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
            const ObjectTag* b = physics_detail::TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
            return a && b && ShouldPair(*a, *b);
        }
    };

    static bool ShouldPair(const ObjectTag& a, const ObjectTag& b);

    // Members in construction order; the world goes before what it uses.
    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SimulationWorld world{*this, &dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<BodyState*> bodiesByDepth;  // parents before children, for writing Transforms
    std::vector<std::unique_ptr<JointState>> joints;
    bool structureDirty = true;
    bool depthOrderDirty = true;
    // Something is flagged for rebuilding; Flush costs nothing otherwise, as most frames change nothing.
    bool changed = true;
    unsigned long matrixVersion = 0;
    ContactPairsMode pairsMode = ContactPairsMode::Default;
    Vector3 gravity;
    int cappedBodies = 0;  // bodies whose maximum depenetration velocity is finite

    struct Touch {
        bool Trigger = false;
        unsigned long Stamp = 0;  // the last step that saw the pair touch
    };
    // Ordered by registration, so that callbacks come in the same order on every run.
    struct PairOrder {
        bool operator()(const PairKey& a, const PairKey& b) const {
            if (a.A->Serial != b.A->Serial) return a.A->Serial < b.A->Serial;
            return a.B->Serial < b.B->Serial;
        }
    };
    std::map<PairKey, Touch, PairOrder> touching;
    unsigned long stepStamp = 0;
    unsigned long nextSerial = 1;

    Impl();
    ~Impl();

    // ---- lookups (PhysicsSync.cpp) ----

    static BodyState* StateOf(const Rigidbody* rb) { return rb ? rb->state : nullptr; }

    // The body a collider belongs to: the nearest registered Rigidbody on its object or its parents.
    BodyState* ResolveBody(const Collider* c) const { return NearestBody(c->transform()); }
    BodyState* NearestBody(const Transform* from) const;
    static int DepthOf(const Transform* t);

    // ---- bringing the world up to date and following the scene (PhysicsSync.cpp) ----

    void Flush();
    void ResolveStructure();
    void SortByDepth();
    void SyncTransforms();
    void Refilter();
    void FollowCollider(ColliderState& c);
    void MoveObject(ColliderState& c);
    void FollowBody(BodyState& b);

    // ---- colliders' own objects (PhysicsColliders.cpp) ----

    void RemoveObject(ColliderState& c);
    void WakeAround(const btCollisionObject& o);
    void BuildObject(ColliderState& c);

    // ---- bodies (PhysicsBodies.cpp) ----

    void RemoveBody(BodyState& b);
    void DetachBody(BodyState& b);
    void BuildBody(BodyState& b);
    void ApplyMotion(BodyState& b, const btVector3& inertia, bool wasKinematic);
    void ApplySettings(BodyState& b);
    void ApplyGravity(BodyState& b);

    // ---- joints (PhysicsJoints.cpp) ----

    void RemoveConstraint(JointState& j);
    void BuildJoint(JointState& j);
    static void TakeRestPose(JointState& j, const BodyState* b);

    // ---- the step (PhysicsWorld.cpp) ----

    void Step(float dt);
    void WriteTransforms();
    void LimitDepenetration(const btContactSolverInfo& info);
    static float DepenetrationCap(const btCollisionObject* o);

    // ---- contacts (PhysicsContacts.cpp) ----

    struct Event {
        enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } Type;
        Ref<Collider> Self, Other;
        Ref<Rigidbody> OtherBody;
        Ref<GameObject> SelfObject, BodyObject;  // who hears it: the collider's object and its body's object
        Vector3 RelativeVelocity, Impulse;
        std::vector<ContactPoint> Contacts;
    };

    struct Found {
        bool Trigger = false;
        // Points as seen from A of the pair key: normal from B towards A.
        std::vector<ContactPoint> Points;
        float Impulse = 0;
        Vector3 Normal;
    };

    std::vector<Event> CollectContacts();
    static bool Asleep(const ColliderState& c);
    void AddPair(std::vector<Event>& events, Event::Kind kind, const PairKey& key, const Found* found);
    Event MakeEvent(Event::Kind kind, ColliderState& self, ColliderState& other, const Found* found,
                    float side);
    static void Deliver(std::vector<Event>& events);
    void ForgetContacts(ColliderState* c);

    // ---- queries (PhysicsQueries.cpp) ----

    float QueryLength(Vector3 origin, float maxDistance, float radius);
};

}  // namespace engine
