// The world itself: one per scene, stepped by the scene's fixed-step hook.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

using namespace physics_detail;

// The verdict depends on the tags, the layer matrix and the pairs mode, so a change to either
// setting goes through Refilter before it affects existing pairs.
bool PhysicsWorld::Impl::ShouldPair(const ObjectTag& a, const ObjectTag& b) {
    // Static objects have a null Body, so equality alone would also match two unrelated static
    // ones.
    if (a.Body && a.Body == b.Body) return false;
    if (Physics::GetIgnoreLayerCollision(a.Layer, b.Layer)) return false;
    using K = ObjectTag::Kind;
    // Triggers ignore the pairs mode: one side belonging to a body is enough, while two static
    // objects never pair.
    if (a.Trigger || b.Trigger) return a.Body || b.Body;
    if (a.Motion == K::Dynamic || b.Motion == K::Dynamic) return true;
    const ContactPairsMode mode = Physics::contactPairsMode();
    if (a.Motion == K::Kinematic && b.Motion == K::Kinematic)
        return mode == ContactPairsMode::EnableKinematicKinematicPairs ||
               mode == ContactPairsMode::EnableAllContactPairs;
    // Both being kinematic was handled above, so here exactly one is and the other is static.
    if (a.Motion == K::Kinematic || b.Motion == K::Kinematic)
        return mode == ContactPairsMode::EnableKinematicStaticPairs ||
               mode == ContactPairsMode::EnableAllContactPairs;
    return false;
}

PhysicsWorld::Impl::Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders update their boxes themselves when they move; settled scenes then cost nothing.
    world.setForceUpdateAllAabbs(false);
    gravity = Physics::gravity();
    world.setGravity(ToBt(gravity));
    matrixVersion = Physics::collisionMatrixVersion();
    pairsMode = Physics::contactPairsMode();
}

PhysicsWorld::Impl::~Impl() {
    // Constraints refer to the rigid bodies they join, so they leave the world before the bodies
    // do.
    for (auto& j : joints) RemoveConstraint(*j);
    for (auto& c : colliders) RemoveObject(*c);
    for (auto& b : bodies) RemoveBody(*b);
}

void PhysicsWorld::Impl::Step(float dt) {
    const Vector3 g = Physics::gravity();
    if (!(g == gravity)) {
        gravity = g;
        world.setGravity(ToBt(g));
    }
    SyncTransforms();
    // Sampled after the sync, which may rebuild bodies, and before the solver changes velocities
    // or puts bodies to sleep.
    for (auto& b : bodies) {
        b->VelocityBeforeStep = b->InWorld ? b->Body->getLinearVelocity() : btVector3(0, 0, 0);
        b->ActiveBeforeStep = b->InWorld && b->Body->isActive();
    }
    // Zero substeps makes Bullet advance once by exactly dt, without its own accumulator or
    // interpolation. With dt at zero the simulation stands still, but contacts are still collected
    // and delivered.
    if (dt > 0) world.stepSimulation(dt, 0, dt);
    WriteTransforms();
    // Transforms are already written and the event list is complete before the first callback
    // runs.
    std::vector<Event> events = CollectContacts();
    Deliver(events);
}

void PhysicsWorld::Impl::WriteTransforms() {
    for (BodyState* b : bodiesByDepth) {
        // Cleared before any skip, so a child never reads its parent's flag from an earlier step.
        b->Written = false;
        if (!b->InWorld) continue;
        Transform* t = b->Owner->transform();
        if (b->Kinematic) {
            // Without a move target the Transform drives the kinematic body, so there is nothing
            // to write back.
            if (!b->HasMoveTarget) continue;
            b->HasMoveTarget = false;
            t->SetPositionAndRotation(FromBt(b->MoveTarget.getOrigin()), FromBt(b->MoveTarget.getRotation()));
        } else {
            // The earlier flag catches a body that fell asleep during this step but still moved in
            // it.
            const bool moved = b->ActiveBeforeStep || b->Body->isActive();
            // Writing a parent's Transform carries its children along, so even a sleeping child
            // must be put back at its simulated pose.
            if (!moved && !(b->Parent && b->Parent->Written)) continue;
            // Bullet's pose is that of the centre of mass; undoing CenterFrame gives the
            // Transform's pose.
            const btTransform pose = b->Body->getWorldTransform() * b->CenterFrame.inverse();
            t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        }
        b->Written = true;
        // Records our own write, so that FollowBody does not take it for a move by the game.
        b->SeenVersion = t->version();
        for (ColliderState* c : b->Children) c->SeenVersion = c->Owner->transform()->version();
    }
}

// Keeps each body's overlap correction within its maximum depenetration velocity.
void PhysicsWorld::Impl::LimitDepenetration(const btContactSolverInfo& info) {
    // Runs inside every solver pass, so the walk over the manifolds is skipped when no body has a
    // finite cap.
    if (cappedBodies == 0) return;
    const float dt = info.m_timeStep;
    const float erp = std::max(info.m_erp, info.m_erp2);
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // The stricter side wins; a static or kinematic partner answers kNoCap and leaves the
        // other's limit in force.
        const float cap = std::min(DepenetrationCap(m->getBody0()), DepenetrationCap(m->getBody1()));
        if (cap >= kNoCap) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            btManifoldPoint& pt = m->getContactPoint(p);
            const float depth = -pt.getDistance();
            if (depth <= 0) continue;
            pt.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP | BT_CONTACT_FLAG_HAS_CONTACT_CFM;
            pt.m_contactCFM = 0;
            // Bullet corrects about depth * ERP / dt per second, so this ERP holds that speed to
            // the cap. With cap 1, dt 0.02 and depth 0.1 it is 0.2, which removes 0.02 in the
            // step; shallow overlaps keep the usual ERP.
            pt.m_contactERP = std::min(erp, cap * dt / depth);
        }
    }
}

float PhysicsWorld::Impl::DepenetrationCap(const btCollisionObject* o) {
    const ObjectTag* tag = TagOf(o);
    // Only a dynamic body's own object has a limit; static colliders and triggers carry a Collider
    // in their tag.
    if (!tag || !tag->Body || tag->Collider || tag->Body->Kinematic) return kNoCap;
    return tag->Body->Owner->maxDepenetrationVelocity();
}

namespace {

struct Registry {
    std::vector<std::pair<const Scene*, std::weak_ptr<PhysicsWorld>>> Worlds;
};

Registry& Worlds() {
    static Registry r;
    // A new scene may reuse a destroyed one's address, and Find stops at the first match, so
    // expired entries have to go before any search.
    std::erase_if(r.Worlds, [](auto& e) { return e.second.expired(); });
    return r;
}

}  // namespace

std::shared_ptr<PhysicsWorld> PhysicsWorld::For(Scene& scene) {
    if (auto existing = Find(scene)) return existing;
    auto world = std::make_shared<PhysicsWorld>();
    // The hook's captured pointer is what keeps the world alive; the registry holds only a weak
    // one and so does not extend its life.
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
        // The InWorld test comes first because Body is only dereferenced for bodies in the
        // simulation.
        return b->InWorld && !b->Kinematic && b->Body->isActive();
    }));
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl->colliders.size());
}

int PhysicsWorld::JointCount() const {
    // A registered joint without a constraint is not counted.
    return static_cast<int>(std::count_if(impl->joints.begin(), impl->joints.end(),
                                          [](auto& j) { return j->Constraint != nullptr; }));
}

}  // namespace engine
