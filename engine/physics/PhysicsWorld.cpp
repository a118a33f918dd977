#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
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

}  // namespace physics_detail

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::JointState;
using physics_detail::ObjectTag;

namespace {

// Surfaces closer than this count as touching for contact reports (world units).
constexpr float kContactOffset = 0.01f;
// A maximum depenetration velocity at or above this is no limit.
constexpr float kNoCap = 1e30f;
// A kinematic body whose Transform jumps further than this in one step is teleported, not swept: it
// neither gains that speed nor shoves what lies between (world units).
constexpr float kTeleportDistance = 1.0f;
// Joint swings about the second axis are held below the Euler singularity of the joint's angles.
constexpr float kMaxSwing1 = 85.0f;
constexpr float kDefaultFriction = 0.6f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized();
}

btTransform PoseOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The collider's shape frame in the world: its Transform moved by the (scaled) centre.
btTransform ShapePose(const Collider* c) {
    const Transform* t = c->transform();
    return btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(c->GetGeometry().Center)));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

bool SameGeometry(const Collider::Geometry& a, const Collider::Geometry& b) {
    return a.Kind == b.Kind && a.Size == b.Size && a.Radius == b.Radius && a.Height == b.Height &&
           a.Direction == b.Direction;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider::Geometry& g, Vector3 scale) {
    constexpr float kMin = 1e-4f;
    const Vector3 s = Abs(scale);
    switch (g.Kind) {
        case Collider::ShapeKind::Box: {
            Vector3 half = Vector3::Scale(Abs(g.Size), s) * 0.5f;
            half = Vector3::Max(half, {kMin, kMin, kMin});
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box; keep it small enough for thin boxes.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case Collider::ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(std::fabs(g.Radius) * std::max({s.x, s.y, s.z}), kMin));
        case Collider::ShapeKind::Capsule: {
            const int axis = std::clamp(g.Direction, 0, 2);
            const float along = s[axis];
            const float across = axis == 0   ? std::max(s.y, s.z)
                                 : axis == 1 ? std::max(s.x, s.z)
                                             : std::max(s.x, s.y);
            const float r = std::max(std::fabs(g.Radius) * across, kMin);
            const float h = std::max(std::fabs(g.Height) * along - 2 * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return std::make_unique<btSphereShape>(kMin);
}

float VolumeOf(const btCollisionShape* shape) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return 8 * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape*>(shape)->getRadius();
            return 4.18879f * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(shape);
            float r = c->getRadius(), h = 2 * c->getHalfHeight();
            return Mathf::PI * r * r * h + 4.18879f * r * r * r;
        }
        default:
            return 1;
    }
}

ObjectTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr;
}

// The collider a Bullet object (and, for a compound, one of its children) stands for.
ColliderState* ColliderAt(const btCollisionObject* o, int childIndex) {
    ObjectTag* tag = TagOf(o);
    if (!tag) return nullptr;
    if (tag->Collider) return tag->Collider;
    if (!tag->Body || tag->Body->Children.empty()) return nullptr;
    const auto& children = tag->Body->Children;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return children.front();
    return children[static_cast<size_t>(childIndex)];
}

bool InLayerMask(int layerMask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// What a query accepts: a collider on a layer of the mask, triggers only when asked for.
bool QueryAccepts(const ColliderState* c, int layerMask, bool hitTriggers) {
    if (!c || !c->Owner) return false;
    if (c->BuiltTrigger && !hitTriggers) return false;
    return InLayerMask(layerMask, c->Owner->gameObject()->layer());
}

// Two colliders touching, the one registered first as A.
struct PairKey {
    ColliderState* A;
    ColliderState* B;
};

PairKey KeyOf(ColliderState* a, ColliderState* b) {
    return a->Serial < b->Serial ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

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
            const ObjectTag* a = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
            const ObjectTag* b = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
            return a && b && ShouldPair(*a, *b);
        }
    };

    static bool ShouldPair(const ObjectTag& a, const ObjectTag& b) {
        if (a.Body && a.Body == b.Body) return false;
        if (Physics::GetIgnoreLayerCollision(a.Layer, b.Layer)) return false;
        using K = ObjectTag::Kind;
        if (a.Trigger || b.Trigger) return a.Body || b.Body;
        if (a.Motion == K::Dynamic || b.Motion == K::Dynamic) return true;
        const ContactPairsMode mode = Physics::contactPairsMode();
        if (a.Motion == K::Kinematic && b.Motion == K::Kinematic)
            return mode == ContactPairsMode::EnableKinematicKinematicPairs ||
                   mode == ContactPairsMode::EnableAllContactPairs;
        if (a.Motion == K::Kinematic || b.Motion == K::Kinematic)
            return mode == ContactPairsMode::EnableKinematicStaticPairs ||
                   mode == ContactPairsMode::EnableAllContactPairs;
        return false;
    }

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

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Static colliders update their boxes themselves when they move; settled scenes then cost nothing.
        world.setForceUpdateAllAabbs(false);
        gravity = Physics::gravity();
        world.setGravity(ToBt(gravity));
        matrixVersion = Physics::collisionMatrixVersion();
        pairsMode = Physics::contactPairsMode();
    }

    ~Impl() {
        for (auto& j : joints) RemoveConstraint(*j);
        for (auto& c : colliders) RemoveObject(*c);
        for (auto& b : bodies) RemoveBody(*b);
    }

    // ---- lookups ----

    static BodyState* StateOf(const Rigidbody* rb) { return rb ? rb->state : nullptr; }

    // The body a collider belongs to: the nearest registered Rigidbody on its object or its parents.
    BodyState* ResolveBody(const Collider* c) const { return NearestBody(c->transform()); }

    BodyState* NearestBody(const Transform* from) const {
        for (const Transform* t = from; t; t = t->parent()) {
            Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
            if (rb && rb->state && rb->world.get() && &*rb->world->impl == this) return rb->state;
        }
        return nullptr;
    }

    static int DepthOf(const Transform* t) {
        int d = 0;
        for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
        return d;
    }

    // ---- adding and removing Bullet objects ----

    void RemoveObject(ColliderState& c) {
        if (!c.InWorld) return;
        if (!c.BuiltTrigger) WakeAround(*c.Object);
        world.removeCollisionObject(c.Object.get());
        c.InWorld = false;
    }

    void RemoveBody(BodyState& b) {
        if (!b.InWorld) return;
        WakeAround(*b.Body);
        world.removeRigidBody(b.Body.get());
        b.InWorld = false;
    }

    void RemoveConstraint(JointState& j) {
        if (!j.Constraint) return;
        world.removeConstraint(j.Constraint.get());
        j.Constraint.reset();
        j.A = j.B = nullptr;
    }

    // Bodies resting on something that goes away or moves would otherwise sleep on in mid-air.
    void WakeAround(const btCollisionObject& o) {
        if (!o.getBroadphaseHandle()) return;
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (other && !other->isStaticOrKinematicObject()) other->activate();
                return true;
            }
        } waker;
        btVector3 mn, mx;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
        const btVector3 pad(0.05f, 0.05f, 0.05f);
        broadphase.aabbTest(mn - pad, mx + pad, waker);
    }

    void DetachBody(BodyState& b) {
        for (auto& j : joints)
            if (j->A == &b || j->B == &b) {
                RemoveConstraint(*j);
                j->Dirty = true;
            }
        RemoveBody(b);
        b.Body->setCollisionShape(&b.Empty);
        b.Compound.reset();
        b.Built = false;
        for (ColliderState* c : b.Children) c->ChildIndex = -1;
        b.Children.clear();
        b.Dirty = true;
        changed = true;
    }

    // ---- bringing the world up to date ----

    // Everything flagged while it runs is also handled in the same pass.
    void Flush() {
        if (!changed) return;
        if (structureDirty) ResolveStructure();
        for (auto& b : bodies)
            if (b->Dirty && b->Built) DetachBody(*b);
        for (auto& c : colliders) {
            if (!c->ShapeDirty) continue;
            // Nothing in the world may still point at the old shape when it goes.
            if (c->Body && c->ChildIndex >= 0) DetachBody(*c->Body);
            RemoveObject(*c);
            c->Shape = MakeShape(c->Owner->GetGeometry(), c->Owner->transform()->lossyScale());
            c->BuiltGeometry = c->Owner->GetGeometry();
            c->BuiltScale = c->Owner->transform()->lossyScale();
            c->ShapeDirty = false;
            c->ObjectDirty = true;
        }
        for (auto& c : colliders)
            if (c->ObjectDirty) BuildObject(*c);
        for (auto& b : bodies)
            if (b->Dirty) BuildBody(*b);
        for (auto& j : joints)
            if (j->Dirty) BuildJoint(*j);
        if (depthOrderDirty) SortByDepth();
        changed = false;
    }

    // Who belongs to which body, after colliders or bodies came or went.
    void ResolveStructure() {
        structureDirty = false;
        depthOrderDirty = true;
        for (auto& b : bodies) {
            BodyState* parent = NearestBody(b->Owner->transform()->parent());
            b->Parent = parent;
            b->Depth = DepthOf(b->Owner->transform());
        }
        for (auto& c : colliders) {
            BodyState* body = ResolveBody(c->Owner);
            if (body == c->Body) continue;
            if (c->Body) c->Body->Dirty = true;
            if (body) body->Dirty = true;
            c->Body = body;
            c->ObjectDirty = true;
        }
    }

    void SortByDepth() {
        depthOrderDirty = false;
        bodiesByDepth.clear();
        for (auto& b : bodies) bodiesByDepth.push_back(b.get());
        std::stable_sort(bodiesByDepth.begin(), bodiesByDepth.end(),
                         [](const BodyState* a, const BodyState* b) { return a->Depth < b->Depth; });
    }

    // A collider's own object: a static solid, or a trigger (of a body or static). Solids of a body have
    // none.
    void BuildObject(ColliderState& c) {
        c.ObjectDirty = false;
        RemoveObject(c);
        c.BuiltTrigger = c.Owner->isTrigger();
        c.SeenVersion = c.Owner->transform()->version();
        c.SeenLayer = c.Owner->gameObject()->layer();
        if (c.Body && !c.BuiltTrigger) {
            c.Object.reset();
            c.Body->Dirty = true;  // it is one of the body's shapes instead
            return;
        }
        c.Tag = ObjectTag{c.Body, &c, ObjectTag::Kind::Static, c.SeenLayer, c.BuiltTrigger};
        if (c.BuiltTrigger) {
            c.Object = std::make_unique<btCollisionObject>();
            c.Object->setCollisionFlags(
                btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (c.Body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.Shape.get());
            info.m_friction = kDefaultFriction;
            c.Object = std::make_unique<btRigidBody>(info);
        }
        c.Object->setCollisionShape(c.Shape.get());
        c.Object->setWorldTransform(ShapePose(c.Owner));
        c.Object->setUserPointer(&c.Tag);
        if (auto* rb = btRigidBody::upcast(c.Object.get())) {
            world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        } else {
            world.addCollisionObject(c.Object.get(), btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
            // Triggers on bodies move with them; static ones only when the game moves them.
            c.Object->forceActivationState(c.Body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
        c.InWorld = true;
        // Sleeping bodies around it would neither notice the new solid nor enter the new trigger.
        WakeAround(*c.Object);
    }

    void BuildBody(BodyState& b) {
        b.Dirty = false;
        if (b.Built) DetachBody(b);
        b.Dirty = false;
        b.Built = true;
        Rigidbody* rb = b.Owner;
        const Transform* t = rb->transform();
        const btTransform bodyPose = PoseOf(t);
        b.SeenVersion = t->version();
        b.SeenLayer = rb->gameObject()->layer();
        const bool wasKinematic = b.Kinematic;
        b.Kinematic = rb->isKinematic();

        // The solid colliders of this body, placed relative to its Transform.
        std::vector<btScalar> masses;
        float totalVolume = 0;
        auto compound = std::make_unique<btCompoundShape>();
        for (auto& c : colliders) {
            if (c->Body != &b || c->Owner->isTrigger() || !c->Shape) continue;
            c->RelativePose = bodyPose.inverseTimes(ShapePose(c->Owner));
            c->SeenVersion = c->Owner->transform()->version();
            c->ChildIndex = static_cast<int>(b.Children.size());
            b.Children.push_back(c.get());
            masses.push_back(VolumeOf(c->Shape.get()));
            totalVolume += masses.back();
            compound->addChildShape(c->RelativePose, c->Shape.get());
        }
        const float mass = rb->mass();
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        b.CenterFrame.setIdentity();
        if (b.Children.size() == 1) {
            // One collider is the body's shape, centred on its own frame: exact inertia, and Bullet's
            // continuous detection, which only sweeps convex bodies, works for it.
            ColliderState* only = b.Children.front();
            b.CenterFrame = only->RelativePose;
            only->Shape->calculateLocalInertia(mass, inertia);
            b.Body->setCollisionShape(only->Shape.get());
        } else if (!b.Children.empty()) {
            for (auto& m : masses) m = totalVolume > 0 ? mass * m / totalVolume : mass / float(masses.size());
            compound->calculatePrincipalAxisTransform(masses.data(), b.CenterFrame, inertia);
            // Children are placed around the centre of mass, which is the Bullet body's origin.
            auto centred = std::make_unique<btCompoundShape>();
            const btTransform toCentre = b.CenterFrame.inverse();
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                centred->addChildShape(toCentre * compound->getChildTransform(i), compound->getChildShape(i));
            b.Compound = std::move(centred);
            b.Body->setCollisionShape(b.Compound.get());
        } else {
            b.Body->setCollisionShape(&b.Empty);
        }
        ApplyMotion(b, inertia, wasKinematic);
        ApplySettings(b);
        const btTransform bulletPose =
            (b.HasMoveTarget && !b.Kinematic ? b.MoveTarget : bodyPose) * b.CenterFrame;
        b.Body->setWorldTransform(bulletPose);
        b.Body->setInterpolationWorldTransform(bulletPose);
        b.Tag = ObjectTag{&b, nullptr, b.Kinematic ? ObjectTag::Kind::Kinematic : ObjectTag::Kind::Dynamic,
                          b.SeenLayer, false};
        world.addRigidBody(b.Body.get(), btBroadphaseProxy::DefaultFilter,
                           b.Children.empty() ? 0 : btBroadphaseProxy::AllFilter);
        ApplyGravity(b);
        b.InWorld = true;
        if (!b.Kinematic) b.Body->activate(true);
        for (auto& j : joints)
            if (!j->Constraint) j->Dirty = true;
    }

    void ApplyMotion(BodyState& b, const btVector3& inertia, bool wasKinematic) {
        btRigidBody& body = *b.Body;
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.Kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setMassProps(b.Owner->mass(), inertia);
            body.setCollisionFlags(flags);
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
            // A released kinematic body starts at rest: the speed Bullet derived from its last move may
            // come from a jump of its Transform.
            if (wasKinematic) {
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            }
        }
        body.updateInertiaTensor();
    }

    // Damping, frozen axes, continuous detection: what the component's settings say.
    void ApplySettings(BodyState& b) {
        const Rigidbody* rb = b.Owner;
        btRigidBody& body = *b.Body;
        const float linear = 1.0f - std::exp(-std::max(rb->drag(), 0.0f));
        const float angular = 1.0f - std::exp(-std::max(rb->angularDrag(), 0.0f));
        body.setDamping(linear, angular);
        const RigidbodyConstraints f = rb->constraints();
        auto free = [f](RigidbodyConstraints flag) { return HasAll(f, flag) ? 0.0f : 1.0f; };
        body.setLinearFactor({free(RigidbodyConstraints::FreezePositionX),
                              free(RigidbodyConstraints::FreezePositionY),
                              free(RigidbodyConstraints::FreezePositionZ)});
        body.setAngularFactor({free(RigidbodyConstraints::FreezeRotationX),
                               free(RigidbodyConstraints::FreezeRotationY),
                               free(RigidbodyConstraints::FreezeRotationZ)});
        body.setFriction(kDefaultFriction);
        if (rb->collisionDetectionMode() != CollisionDetectionMode::Discrete && !b.Children.empty()) {
            float smallest = BT_LARGE_FLOAT;
            for (ColliderState* c : b.Children) {
                btVector3 mn, mx;
                c->Shape->getAabb(btTransform::getIdentity(), mn, mx);
                btVector3 size = mx - mn;
                smallest = std::min({smallest, size.x(), size.y(), size.z()});
            }
            body.setCcdMotionThreshold(0.5f * smallest);
            body.setCcdSweptSphereRadius(0.4f * smallest);
        } else {
            body.setCcdMotionThreshold(0);
            body.setCcdSweptSphereRadius(0);
        }
    }

    void ApplyGravity(BodyState& b) {
        btRigidBody& body = *b.Body;
        if (b.Owner->useGravity()) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity));
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    void BuildJoint(JointState& j) {
        j.Dirty = false;
        RemoveConstraint(j);
        CharacterJoint* joint = j.Owner;
        Rigidbody* own = joint->GetComponent<Rigidbody>();
        BodyState* a = StateOf(own);
        if (!a) {
            if (!j.Reported)
                Log::Error("CharacterJoint on \"" + joint->gameObject()->name() +
                           "\" needs a Rigidbody on its object");
            j.Reported = true;
            return;
        }
        Rigidbody* connected = joint->ConnectedBody.get();
        BodyState* b = StateOf(connected);
        if (!a->InWorld || (connected && (!b || !b->InWorld))) return;  // built once both bodies are in
        if (b == a) {
            if (!j.Reported)
                Log::Error("CharacterJoint on \"" + joint->gameObject()->name() +
                           "\" is connected to its own body");
            j.Reported = true;
            return;
        }
        if (!j.HasRest) TakeRestPose(j, b);
        const btTransform frameInA = a->CenterFrame.inverse() * j.FrameA;
        const btTransform frameInB = b ? b->CenterFrame.inverse() * j.FrameB : j.FrameB;
        btRigidBody& bodyB = b ? *b->Body : btTypedConstraint::getFixedBody();
        j.Constraint =
            std::make_unique<btGeneric6DofSpring2Constraint>(*a->Body, bodyB, frameInA, frameInB, RO_XYZ);
        btGeneric6DofSpring2Constraint& c = *j.Constraint;
        c.setLinearLowerLimit(btVector3(0, 0, 0));
        c.setLinearUpperLimit(btVector3(0, 0, 0));
        const float low = std::min(joint->LowTwistLimit, joint->HighTwistLimit);
        const float high = std::max(joint->LowTwistLimit, joint->HighTwistLimit);
        const float swing1 = std::clamp(std::fabs(joint->Swing1Limit), 0.0f, kMaxSwing1);
        const float swing2 = std::clamp(std::fabs(joint->Swing2Limit), 0.0f, 180.0f);
        c.setAngularLowerLimit(btVector3(low, -swing1, -swing2) * Mathf::Deg2Rad);
        c.setAngularUpperLimit(btVector3(high, swing1, swing2) * Mathf::Deg2Rad);
        world.addConstraint(&c, !joint->EnableCollision);
        j.A = a;
        j.B = b;
        a->Body->activate(true);
        if (b) b->Body->activate(true);
    }

    // The joint frame from its fields, and where it sits on the connected body (or in the world) now.
    static void TakeRestPose(JointState& j, const BodyState* b) {
        const CharacterJoint* joint = j.Owner;
        const Transform* ta = joint->transform();
        btVector3 x = ToBt(joint->Axis);
        if (x.length2() < 1e-10f) x = btVector3(1, 0, 0);
        x.normalize();
        btVector3 swing = ToBt(joint->SwingAxis);
        btVector3 z = x.cross(swing);
        if (z.length2() < 1e-10f)
            z = x.cross(std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
        z.normalize();
        const btVector3 y = z.cross(x);
        btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        j.FrameA = btTransform(basis, ToBt(Vector3::Scale(joint->Anchor, ta->lossyScale())));
        const btTransform worldFrame = PoseOf(ta) * j.FrameA;
        j.FrameB = b ? PoseOf(b->Owner->transform()).inverseTimes(worldFrame) : worldFrame;
        j.HasRest = true;
    }

    // ---- following the scene ----

    void SyncTransforms() {
        if (Physics::collisionMatrixVersion() != matrixVersion || Physics::contactPairsMode() != pairsMode) {
            matrixVersion = Physics::collisionMatrixVersion();
            pairsMode = Physics::contactPairsMode();
            Refilter();
        }
        Flush();
        for (auto& c : colliders) FollowCollider(*c);
        for (auto& b : bodies) FollowBody(*b);
        Flush();
    }

    // Pairs already found keep their old verdict; every object is re-added so the filter sees it again.
    void Refilter() {
        for (auto& c : colliders)
            if (c->InWorld || c->Object) c->ObjectDirty = true;
        for (auto& b : bodies) b->Dirty = true;
        changed = true;
    }

    void FollowCollider(ColliderState& c) {
        const Transform* t = c.Owner->transform();
        const int layer = c.Owner->gameObject()->layer();
        if (t->version() == c.SeenVersion && layer == c.SeenLayer) return;
        const bool layerChanged = layer != c.SeenLayer;
        c.SeenVersion = t->version();
        c.SeenLayer = layer;
        if (ResolveBody(c.Owner) != c.Body) {
            structureDirty = changed = true;
            return;
        }
        if (!(t->lossyScale() == c.BuiltScale)) {
            c.ShapeDirty = changed = true;
            return;
        }
        if (c.Object) {
            if (layerChanged) {
                c.ObjectDirty = changed = true;
                return;
            }
            MoveObject(c);
            return;
        }
        if (c.Body && c.ChildIndex >= 0) {
            const btTransform rel = PoseOf(c.Body->Owner->transform()).inverseTimes(ShapePose(c.Owner));
            if (SamePose(rel, c.RelativePose)) return;
            if (c.Body->Kinematic && c.Body->Compound) {
                c.RelativePose = rel;
                c.Body->Compound->updateChildTransform(c.ChildIndex, c.Body->CenterFrame.inverse() * rel);
            } else {
                c.Body->Dirty = changed = true;  // the centre of mass moves too
            }
        }
    }

    void MoveObject(ColliderState& c) {
        const btTransform pose = ShapePose(c.Owner);
        if (SamePose(pose, c.Object->getWorldTransform())) return;
        WakeAround(*c.Object);
        c.Object->setWorldTransform(pose);
        c.Object->setInterpolationWorldTransform(pose);
        if (c.InWorld) world.updateSingleAabb(c.Object.get());
        WakeAround(*c.Object);
    }

    void FollowBody(BodyState& b) {
        if (!b.InWorld) return;
        const Transform* t = b.Owner->transform();
        if (b.Owner->gameObject()->layer() != b.SeenLayer) {
            b.Dirty = changed = true;
            return;
        }
        btRigidBody& body = *b.Body;
        if (b.HasMoveTarget) {
            const btTransform pose = b.MoveTarget * b.CenterFrame;
            body.setWorldTransform(pose);
            if (!b.Kinematic) {
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
                b.HasMoveTarget = false;
            }
            return;
        }
        if (t->version() == b.SeenVersion) return;
        b.SeenVersion = t->version();
        const btTransform pose = PoseOf(t) * b.CenterFrame;
        if (SamePose(pose, body.getWorldTransform())) return;
        body.setWorldTransform(pose);
        if (!b.Kinematic) {
            // Moved by the game: a teleport that keeps the velocity.
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        } else if (pose.getOrigin().distance(body.getInterpolationWorldTransform().getOrigin()) >
                   kTeleportDistance) {
            body.setInterpolationWorldTransform(pose);
        }
        world.updateSingleAabb(&body);  // queries before the next step see it there
    }

    // ---- the step ----

    void Step(float dt) {
        const Vector3 g = Physics::gravity();
        if (!(g == gravity)) {
            gravity = g;
            world.setGravity(ToBt(g));
        }
        SyncTransforms();
        for (auto& b : bodies) {
            b->VelocityBeforeStep = b->InWorld ? b->Body->getLinearVelocity() : btVector3(0, 0, 0);
            b->ActiveBeforeStep = b->InWorld && b->Body->isActive();
        }
        if (dt > 0) world.stepSimulation(dt, 0, dt);
        WriteTransforms();
        std::vector<Event> events = CollectContacts();
        Deliver(events);
    }

    void WriteTransforms() {
        for (BodyState* b : bodiesByDepth) {
            b->Written = false;
            if (!b->InWorld) continue;
            Transform* t = b->Owner->transform();
            if (b->Kinematic) {
                if (!b->HasMoveTarget) continue;
                b->HasMoveTarget = false;
                t->SetPositionAndRotation(FromBt(b->MoveTarget.getOrigin()),
                                          FromBt(b->MoveTarget.getRotation()));
            } else {
                const bool moved = b->ActiveBeforeStep || b->Body->isActive();
                if (!moved && !(b->Parent && b->Parent->Written)) continue;
                const btTransform pose = b->Body->getWorldTransform() * b->CenterFrame.inverse();
                t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            }
            b->Written = true;
            b->SeenVersion = t->version();
            for (ColliderState* c : b->Children) c->SeenVersion = c->Owner->transform()->version();
        }
    }

    // Keeps each body's overlap correction within its maximum depenetration velocity.
    void LimitDepenetration(const btContactSolverInfo& info) {
        if (cappedBodies == 0) return;
        const float dt = info.m_timeStep;
        const float erp = std::max(info.m_erp, info.m_erp2);
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const float cap = std::min(DepenetrationCap(m->getBody0()), DepenetrationCap(m->getBody1()));
            if (cap >= kNoCap) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                btManifoldPoint& pt = m->getContactPoint(p);
                const float depth = -pt.getDistance();
                if (depth <= 0) continue;
                pt.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP | BT_CONTACT_FLAG_HAS_CONTACT_CFM;
                pt.m_contactCFM = 0;
                pt.m_contactERP = std::min(erp, cap * dt / depth);
            }
        }
    }

    static float DepenetrationCap(const btCollisionObject* o) {
        const ObjectTag* tag = TagOf(o);
        if (!tag || !tag->Body || tag->Collider || tag->Body->Kinematic) return kNoCap;
        return tag->Body->Owner->maxDepenetrationVelocity();
    }

    // ---- contacts ----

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

    // Pairs that began or stopped touching in this step. Manifolds between sleeping objects are not
    // refreshed by Bullet, so their pairs are left as they were.
    std::vector<Event> CollectContacts() {
        ++stepStamp;
        std::vector<std::pair<PairKey, Found>> fresh;  // in the order Bullet found them
        std::map<PairKey, size_t, PairOrder> freshIndex;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > kContactOffset) continue;
                ColliderState* c0 = ColliderAt(m->getBody0(), pt.m_index0);
                ColliderState* c1 = ColliderAt(m->getBody1(), pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                const PairKey key = KeyOf(c0, c1);
                if (auto known = touching.find(key); known != touching.end()) {
                    known->second.Stamp = stepStamp;
                    continue;
                }
                auto [slot, added] = freshIndex.emplace(key, fresh.size());
                if (added) fresh.emplace_back(key, Found{});
                Found& f = fresh[slot->second].second;
                f.Trigger = c0->BuiltTrigger || c1->BuiltTrigger;
                if (f.Trigger) continue;  // a trigger's enter carries no contact details
                const bool flipped = key.A != c0;
                const Vector3 n = FromBt(pt.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
                const Vector3 mid =
                    (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                f.Points.push_back({mid, n, pt.getDistance(), nullptr, nullptr});
                f.Impulse += pt.getAppliedImpulse();
                f.Normal = n;
            }
        }
        std::vector<Event> events;
        for (auto it = touching.begin(); it != touching.end();) {
            if (it->second.Stamp == stepStamp || (Asleep(*it->first.A) && Asleep(*it->first.B))) {
                ++it;
                continue;
            }
            if (it->second.Trigger) AddPair(events, Event::Kind::TriggerExit, it->first, nullptr);
            it = touching.erase(it);
        }
        for (auto& [key, found] : fresh) {
            touching[key] = Touch{found.Trigger, stepStamp};
            AddPair(events, found.Trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, key,
                    &found);
        }
        return events;
    }

    static bool Asleep(const ColliderState& c) {
        const btCollisionObject* o = c.Object ? c.Object.get() : c.Body ? c.Body->Body.get() : nullptr;
        return o && o->getBroadphaseHandle() && !o->isActive();
    }

    void AddPair(std::vector<Event>& events, Event::Kind kind, const PairKey& key, const Found* found) {
        events.push_back(MakeEvent(kind, *key.A, *key.B, found, 1.0f));
        events.push_back(MakeEvent(kind, *key.B, *key.A, found, -1.0f));
    }

    Event MakeEvent(Event::Kind kind, ColliderState& self, ColliderState& other, const Found* found,
                    float side) {
        Event e;
        e.Type = kind;
        e.Self = self.Owner;
        e.Other = other.Owner;
        e.SelfObject = self.Owner->gameObject();
        if (self.Body && self.Body->Owner->gameObject() != self.Owner->gameObject())
            e.BodyObject = self.Body->Owner->gameObject();
        if (other.Body) e.OtherBody = other.Body->Owner;
        if (kind != Event::Kind::CollisionEnter || !found) return e;
        const btVector3 vSelf = self.Body ? self.Body->VelocityBeforeStep : btVector3(0, 0, 0);
        const btVector3 vOther = other.Body ? other.Body->VelocityBeforeStep : btVector3(0, 0, 0);
        e.RelativeVelocity = FromBt(vOther - vSelf);
        e.Impulse = found->Normal * (found->Impulse * side);
        for (ContactPoint p : found->Points) {
            p.Normal = p.Normal * side;
            e.Contacts.push_back(p);
        }
        return e;
    }

    static void Deliver(std::vector<Event>& events) {
        for (Event& e : events) {
            Collider* self = e.Self.get();
            Collider* other = e.Other.get();
            if (!self || !other) continue;
            Collision collision;
            if (e.Type == Event::Kind::CollisionEnter) {
                collision.Collider = other;
                collision.Rigidbody = e.OtherBody.get();
                collision.GameObject = other->gameObject();
                collision.RelativeVelocity = e.RelativeVelocity;
                collision.Impulse = e.Impulse;
                collision.Contacts = e.Contacts;
                for (ContactPoint& p : collision.Contacts) {
                    p.ThisCollider = self;
                    p.OtherCollider = other;
                }
            }
            for (const Ref<GameObject>& target : {e.SelfObject, e.BodyObject}) {
                GameObject* go = target.get();
                if (!go || !go->activeInHierarchy()) continue;
                std::vector<Ref<Component>> listeners;
                for (auto& c : go->Components()) listeners.emplace_back(c.get());
                for (auto& ref : listeners) {
                    Component* c = ref.get();
                    if (!c || !c->isActiveAndEnabled() || !e.Other) continue;
                    switch (e.Type) {
                        case Event::Kind::TriggerEnter:
                            Guarded(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                            break;
                        case Event::Kind::TriggerExit:
                            Guarded(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                            break;
                        case Event::Kind::CollisionEnter:
                            Guarded(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
                            break;
                    }
                }
            }
        }
    }

    void ForgetContacts(ColliderState* c) {
        std::erase_if(touching, [c](const auto& entry) { return entry.first.A == c || entry.first.B == c; });
    }

    // ---- queries ----

    // How far a query needs to look: everything in the world lies within this distance of the origin.
    float QueryLength(Vector3 origin, float maxDistance, float radius) {
        btVector3 mn, mx;
        broadphase.getBroadphaseAabb(mn, mx);
        const btVector3 o = ToBt(origin);
        btVector3 far(std::max(std::fabs(mn.x() - o.x()), std::fabs(mx.x() - o.x())),
                      std::max(std::fabs(mn.y() - o.y()), std::fabs(mx.y() - o.y())),
                      std::max(std::fabs(mn.z() - o.z()), std::fabs(mx.z() - o.z())));
        const float reach = far.length() + radius + 1.0f;
        return std::isfinite(maxDistance) ? std::min(maxDistance, reach) : reach;
    }
};

// ---------------------------------------------------------------------------------------------------------

namespace {

struct Registry {
    std::vector<std::pair<const Scene*, std::weak_ptr<PhysicsWorld>>> Worlds;
};

Registry& Worlds() {
    static Registry r;
    std::erase_if(r.Worlds, [](auto& e) { return e.second.expired(); });
    return r;
}

}  // namespace

std::shared_ptr<PhysicsWorld> PhysicsWorld::For(Scene& scene) {
    if (auto existing = Find(scene)) return existing;
    auto world = std::make_shared<PhysicsWorld>();
    scene.AddHook(
        ScenePhase::AfterFixedUpdate, [world] { world->Step(Time::fixedDeltaTime()); }, StepHookOrder);
    Worlds().Worlds.emplace_back(&scene, world);
    return world;
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::Find(const Scene& scene) {
    for (auto& [s, weak] : Worlds().Worlds)
        if (s == &scene) return weak.lock();
    return nullptr;
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl->Step(dt);
}
void PhysicsWorld::SyncTransforms() {
    impl->SyncTransforms();
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(
        std::count_if(impl->bodies.begin(), impl->bodies.end(), [](auto& b) { return b->InWorld; }));
}

int PhysicsWorld::AwakeBodyCount() const {
    return static_cast<int>(std::count_if(impl->bodies.begin(), impl->bodies.end(), [](auto& b) {
        return b->InWorld && !b->Kinematic && b->Body->isActive();
    }));
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl->colliders.size());
}

int PhysicsWorld::JointCount() const {
    return static_cast<int>(std::count_if(impl->joints.begin(), impl->joints.end(),
                                          [](auto& j) { return j->Constraint != nullptr; }));
}

// ---- membership ----

void PhysicsWorld::Add(Collider* collider) {
    impl->changed = true;
    if (collider->state) return;
    auto state = std::make_unique<ColliderState>();
    state->Owner = collider;
    state->Serial = impl->nextSerial++;
    collider->state = state.get();
    impl->colliders.push_back(std::move(state));
    impl->structureDirty = true;
}

void PhysicsWorld::Remove(Collider* collider) {
    impl->changed = true;
    ColliderState* c = collider->state;
    if (!c) return;
    if (c->Body && c->ChildIndex >= 0) impl->DetachBody(*c->Body);
    impl->RemoveObject(*c);
    impl->ForgetContacts(c);
    collider->state = nullptr;
    std::erase_if(impl->colliders, [c](auto& p) { return p.get() == c; });
}

void PhysicsWorld::ShapeChanged(Collider* collider) {
    impl->changed = true;
    ColliderState* c = collider->state;
    if (!c) return;
    const bool same = SameGeometry(collider->GetGeometry(), c->BuiltGeometry) && c->Shape;
    if (!same) c->ShapeDirty = true;
    if (collider->isTrigger() != c->BuiltTrigger) {
        c->ObjectDirty = true;
        if (c->Body) c->Body->Dirty = true;
    }
    c->SeenVersion = ~0ul;  // the centre may have moved: place it again
}

void PhysicsWorld::Add(Rigidbody* body) {
    impl->changed = true;
    if (body->state) return;
    auto state = std::make_unique<BodyState>();
    state->Owner = body;
    btRigidBody::btRigidBodyConstructionInfo info(body->mass(), nullptr, &state->Empty);
    info.m_friction = kDefaultFriction;
    state->Body = std::make_unique<btRigidBody>(info);
    state->Body->setUserPointer(&state->Tag);
    state->Body->setLinearVelocity(ToBt(body->heldVelocity));
    state->Body->setAngularVelocity(ToBt(body->heldAngularVelocity));
    if (body->maxDepenetrationVelocity() < kNoCap) ++impl->cappedBodies;
    body->state = state.get();
    impl->bodies.push_back(std::move(state));
    impl->structureDirty = true;
}

void PhysicsWorld::Remove(Rigidbody* body) {
    impl->changed = true;
    BodyState* b = body->state;
    if (!b) return;
    // Detached bodies keep their velocity too (a collider leaving first detaches the body).
    if (!b->Kinematic) {
        body->heldVelocity = FromBt(b->Body->getLinearVelocity());
        body->heldAngularVelocity = FromBt(b->Body->getAngularVelocity());
    }
    impl->DetachBody(*b);
    for (auto& c : impl->colliders)
        if (c->Body == b) {
            impl->RemoveObject(*c);
            c->Body = nullptr;
            c->ObjectDirty = true;
        }
    for (auto& j : impl->joints)
        if (j->A == b || j->B == b) {
            impl->RemoveConstraint(*j);
            j->Dirty = true;
        }
    if (body->maxDepenetrationVelocity() < kNoCap) --impl->cappedBodies;
    body->state = nullptr;
    std::erase_if(impl->bodies, [b](auto& p) { return p.get() == b; });
    impl->structureDirty = true;
}

void PhysicsWorld::SettingsChanged(Rigidbody* body) {
    impl->changed = true;
    BodyState* b = body->state;
    if (!b) return;
    impl->cappedBodies =
        static_cast<int>(std::count_if(impl->bodies.begin(), impl->bodies.end(), [](auto& s) {
            return s->Owner->maxDepenetrationVelocity() < kNoCap;
        }));
    if (!b->InWorld) return;
    const bool massChanged =
        !b->Kinematic && std::fabs(b->Body->getMass() - body->mass()) > 1e-6f * body->mass();
    if (body->isKinematic() != b->Kinematic || massChanged) {
        b->Dirty = true;
        return;
    }
    impl->ApplySettings(*b);
    impl->ApplyGravity(*b);
    b->Body->activate(true);
}

void PhysicsWorld::Add(CharacterJoint* joint) {
    impl->changed = true;
    if (joint->state) return;
    auto state = std::make_unique<JointState>();
    state->Owner = joint;
    joint->state = state.get();
    impl->joints.push_back(std::move(state));
}

void PhysicsWorld::Remove(CharacterJoint* joint) {
    impl->changed = true;
    JointState* j = joint->state;
    if (!j) return;
    if (j->A) j->A->Body->activate(true);
    if (j->B) j->B->Body->activate(true);
    impl->RemoveConstraint(*j);
    joint->state = nullptr;
    std::erase_if(impl->joints, [j](auto& p) { return p.get() == j; });
}

void PhysicsWorld::Refresh(CharacterJoint* joint) {
    impl->changed = true;
    JointState* j = joint->state;
    if (!j) return;
    impl->RemoveConstraint(*j);
    j->HasRest = false;
    j->Reported = false;
    j->Dirty = true;
}

// ---- body access ----

// Each call first brings the world up to date, so a body added or changed this frame answers as built.
namespace {
bool Live(const BodyState* b) {
    return b && b->InWorld;
}
}  // namespace

Vector3 PhysicsWorld::Velocity(const Rigidbody* body) const {
    impl->Flush();
    const BodyState* b = body->state;
    return b ? FromBt(b->Body->getLinearVelocity()) : body->heldVelocity;
}

void PhysicsWorld::SetVelocity(Rigidbody* body, Vector3 value) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b)) {
        body->heldVelocity = value;
        return;
    }
    if (b->Kinematic) return;
    b->Body->setLinearVelocity(ToBt(value) * b->Body->getLinearFactor());
    if (value.sqrMagnitude() > 0) b->Body->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody* body) const {
    impl->Flush();
    const BodyState* b = body->state;
    return b ? FromBt(b->Body->getAngularVelocity()) : body->heldAngularVelocity;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody* body, Vector3 value) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b)) {
        body->heldAngularVelocity = value;
        return;
    }
    if (b->Kinematic) return;
    b->Body->setAngularVelocity(ToBt(value) * b->Body->getAngularFactor());
    if (value.sqrMagnitude() > 0) b->Body->activate(true);
}

Vector3 PhysicsWorld::WorldCenterOfMass(const Rigidbody* body) const {
    impl->Flush();
    const BodyState* b = body->state;
    if (Live(b)) return FromBt(b->Body->getCenterOfMassPosition());
    return body->transform()->position();
}

void PhysicsWorld::AddForce(Rigidbody* body, Vector3 force, ForceMode mode) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b)) {
        if (mode == ForceMode::Impulse) body->heldVelocity += force / std::max(body->mass(), 1e-6f);
        if (mode == ForceMode::VelocityChange) body->heldVelocity += force;
        return;
    }
    if (b->Kinematic) return;
    btRigidBody& rb = *b->Body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(f * rb.getMass());
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * rb.getMass());
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(Rigidbody* body, Vector3 force, Vector3 position, ForceMode mode) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b) || b->Kinematic) return AddForce(body, force, mode);
    btRigidBody& rb = *b->Body;
    const btVector3 f = ToBt(force);
    const btVector3 arm = ToBt(position) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * rb.getMass(), arm);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(f * rb.getMass(), arm);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(Rigidbody* body, Vector3 torque, ForceMode mode) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b)) {
        if (mode == ForceMode::VelocityChange) body->heldAngularVelocity += torque;
        return;
    }
    if (b->Kinematic) return;
    btRigidBody& rb = *b->Body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        // These two ignore the inertia, so they change the angular velocity directly.
        case ForceMode::Acceleration:
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  t * Time::fixedDeltaTime() * rb.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::MovePosition(Rigidbody* body, Vector3 position) {
    impl->Flush();
    BodyState* b = body->state;
    if (!b) {
        body->transform()->setPosition(position);
        return;
    }
    if (!b->HasMoveTarget) b->MoveTarget = PoseOf(body->transform());
    b->MoveTarget.setOrigin(ToBt(position));
    b->HasMoveTarget = true;
}

void PhysicsWorld::MoveRotation(Rigidbody* body, Quaternion rotation) {
    impl->Flush();
    BodyState* b = body->state;
    if (!b) {
        body->transform()->setRotation(rotation);
        return;
    }
    if (!b->HasMoveTarget) b->MoveTarget = PoseOf(body->transform());
    b->MoveTarget.setRotation(ToBt(rotation.normalized()));
    b->HasMoveTarget = true;
}

void PhysicsWorld::Teleport(Rigidbody* body) {
    BodyState* b = body->state;
    if (!b) return;
    b->HasMoveTarget = false;
    b->SeenVersion = ~0ul;
    impl->FollowBody(*b);
}

void PhysicsWorld::WakeUp(Rigidbody* body) {
    impl->Flush();
    BodyState* b = body->state;
    if (Live(b) && !b->Kinematic) b->Body->activate(true);
}

void PhysicsWorld::Sleep(Rigidbody* body) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b) || b->Kinematic) return;
    b->Body->setLinearVelocity(btVector3(0, 0, 0));
    b->Body->setAngularVelocity(btVector3(0, 0, 0));
    b->Body->forceActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::IsSleeping(const Rigidbody* body) const {
    impl->Flush();
    const BodyState* b = body->state;
    if (!Live(b) || b->Kinematic) return !Live(b);
    return !b->Body->isActive();
}

// ---- queries ----

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
    SyncTransforms();
    const float length = impl->QueryLength(origin, maxDistance, 0);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);

    struct Callback : btCollisionWorld::RayResultCallback {
        int Mask;
        bool Triggers;
        ColliderState* Hit = nullptr;
        btVector3 Normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectTag* tag = TagOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (!tag) return false;
            return !tag->Collider || QueryAccepts(tag->Collider, Mask, Triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = ColliderAt(r.m_collisionObject, child);
            if (!QueryAccepts(c, Mask, Triggers)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            Hit = c;
            Normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.Mask = layerMask;
    cb.Triggers = hitTriggers;
    impl->world.rayTest(from, to, cb);
    if (!cb.Hit) return false;
    hit = RaycastHit{};
    hit.Collider = cb.Hit->Owner;
    hit.Rigidbody = cb.Hit->Body ? cb.Hit->Body->Owner : nullptr;
    hit.Distance = cb.m_closestHitFraction * length;
    hit.Point = origin + dir * hit.Distance;
    hit.Normal = FromBt(cb.Normal).normalized();
    return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, int layerMask, bool hitTriggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0) || !(radius > 0)) return false;
    SyncTransforms();
    const float length = impl->QueryLength(origin, maxDistance, radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    btSphereShape sphere(radius);

    struct Callback : btCollisionWorld::ConvexResultCallback {
        int Mask;
        bool Triggers;
        ColliderState* Hit = nullptr;
        btVector3 Normal, Point;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectTag* tag = TagOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (!tag) return false;
            return !tag->Collider || QueryAccepts(tag->Collider, Mask, Triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = ColliderAt(r.m_hitCollisionObject, child);
            if (!QueryAccepts(c, Mask, Triggers)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            Hit = c;
            Normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            Point = r.m_hitPointLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.Mask = layerMask;
    cb.Triggers = hitTriggers;
    // Bullet's sweep does not report colliders the sphere overlaps where it starts.
    impl->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.Hit) return false;
    hit = RaycastHit{};
    hit.Collider = cb.Hit->Owner;
    hit.Rigidbody = cb.Hit->Body ? cb.Hit->Body->Owner : nullptr;
    hit.Distance = cb.m_closestHitFraction * length;
    hit.Point = FromBt(cb.Point);
    hit.Normal = FromBt(cb.Normal).normalized();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask,
                                                   bool hitTriggers) {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    SyncTransforms();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* Probe;
        int Mask;
        bool Triggers;
        std::set<ColliderState*> Seen;
        std::vector<Collider*>* Out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const ObjectTag* tag = TagOf(o);
            if (o == Probe || !tag) return false;
            return !tag->Collider || QueryAccepts(tag->Collider, Mask, Triggers);
        }
        btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (pt.getDistance() > 0) return 0;  // near but not touching
            const bool probeFirst = w0->getCollisionObject() == Probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderState* c = ColliderAt(other, probeFirst ? index1 : index0);
            if (QueryAccepts(c, Mask, Triggers) && Seen.insert(c).second) Out->push_back(c->Owner);
            return 0;
        }
    } cb;
    cb.Probe = &probe;
    cb.Mask = layerMask;
    cb.Triggers = hitTriggers;
    cb.Out = &out;
    impl->world.contactTest(&probe, cb);
    return out;
}

}  // namespace engine
