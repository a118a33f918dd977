// Colliders in a physics world: their registration, and the objects of static solids and triggers.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/GameObject.h"

namespace engine {

using namespace physics_detail;

namespace {

bool SameGeometry(const Collider::Geometry& a, const Collider::Geometry& b) {
    return a.Kind == b.Kind && a.Size == b.Size && a.Radius == b.Radius && a.Height == b.Height &&
           a.Direction == b.Direction;
}

}  // namespace

void PhysicsWorld::Impl::RemoveObject(ColliderState& c) {
    if (!c.InWorld) return;
    if (!c.BuiltTrigger) WakeAround(*c.Object);
    world.removeCollisionObject(c.Object.get());
    c.InWorld = false;
}

// Bodies resting on something that goes away or moves would otherwise sleep on in mid-air.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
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

// A collider's own object: a static solid, or a trigger (of a body or static). Solids of a body have
// none.
void PhysicsWorld::Impl::BuildObject(ColliderState& c) {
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

}  // namespace engine
