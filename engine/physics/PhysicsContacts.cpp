// Contacts found by each step and the trigger and collision messages they send to the components.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"

namespace engine {

using namespace physics_detail;

namespace {

// Surfaces closer than this count as touching for contact reports (world units).
constexpr float kContactOffset = 0.01f;

// Ordering by serial gives a pair one key whichever way round Bullet reports it: serials 7 and 3
// always put 3 in A.
PairKey KeyOf(ColliderState* a, ColliderState* b) {
    return a->Serial < b->Serial ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace

// Pairs that began or stopped touching in this step. Manifolds between sleeping objects are not
// refreshed by Bullet, so their pairs are left as they were.
std::vector<PhysicsWorld::Impl::Event> PhysicsWorld::Impl::CollectContacts() {
    // Raising the stamp makes every known pair out of date until a contact in this step confirms
    // it.
    ++stepStamp;
    std::vector<std::pair<PairKey, Found>> fresh;  // in the order Bullet found them
    // Maps a pair to its place in fresh, so points from several manifolds gather in one entry
    // while the order of discovery is kept.
    std::map<PairKey, size_t, PairOrder> freshIndex;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet also keeps points that are still slightly apart, and gives overlap as a
            // negative distance: -0.02 passes, 0.02 does not.
            if (pt.getDistance() > kContactOffset) continue;
            // Looked up for each point, not each manifold, because one body can hold several
            // colliders and the index tells which of them was hit.
            ColliderState* c0 = ColliderAt(m->getBody0(), pt.m_index0);
            ColliderState* c1 = ColliderAt(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const PairKey key = KeyOf(c0, c1);
            if (auto known = touching.find(key); known != touching.end()) {
                // A pair that was already touching is only stamped, so a lasting contact sends no
                // further enter event.
                known->second.Stamp = stepStamp;
                continue;
            }
            auto [slot, added] = freshIndex.emplace(key, fresh.size());
            if (added) fresh.emplace_back(key, Found{});
            Found& f = fresh[slot->second].second;
            f.Trigger = c0->BuiltTrigger || c1->BuiltTrigger;
            if (f.Trigger) continue;  // a trigger's enter carries no contact details
            // Bullet's normal points from its second body towards its first. Flipping it when the
            // key is the other way round makes it point towards key.A in every case.
            const bool flipped = key.A != c0;
            const Vector3 n = FromBt(pt.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
            const Vector3 mid = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            f.Points.push_back({mid, n, pt.getDistance(), nullptr, nullptr});
            f.Impulse += pt.getAppliedImpulse();
            f.Normal = n;
        }
    }
    std::vector<Event> events;
    for (auto it = touching.begin(); it != touching.end();) {
        // Kept if confirmed in this step, or if both sides sleep and so could not be confirmed.
        if (it->second.Stamp == stepStamp || (Asleep(*it->first.A) && Asleep(*it->first.B))) {
            ++it;
            continue;
        }
        // Only triggers report an exit; a solid pair that parts is dropped silently.
        if (it->second.Trigger) AddPair(events, Event::Kind::TriggerExit, it->first, nullptr);
        it = touching.erase(it);
    }
    // New pairs are entered after the exit pass, so exits come before enters in the list.
    for (auto& [key, found] : fresh) {
        touching[key] = Touch{found.Trigger, stepStamp};
        AddPair(events, found.Trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, key, &found);
    }
    return events;
}

bool PhysicsWorld::Impl::Asleep(const ColliderState& c) {
    const btCollisionObject* o = c.Object ? c.Object.get() : c.Body ? c.Body->Body.get() : nullptr;
    // An object outside the broadphase does not count as asleep, so its unconfirmed pairs end.
    return o && o->getBroadphaseHandle() && !o->isActive();
}

void PhysicsWorld::Impl::AddPair(std::vector<Event>& events, Event::Kind kind, const PairKey& key,
                                 const Found* found) {
    // Each side gets its own event. The normal points towards key.A, so the sign turns it towards
    // whichever collider receives it: (0, 1, 0) for A is (0, -1, 0) for B.
    events.push_back(MakeEvent(kind, *key.A, *key.B, found, 1.0f));
    events.push_back(MakeEvent(kind, *key.B, *key.A, found, -1.0f));
}

PhysicsWorld::Impl::Event PhysicsWorld::Impl::MakeEvent(Event::Kind kind, ColliderState& self,
                                                        ColliderState& other, const Found* found,
                                                        float side) {
    Event e;
    e.Type = kind;
    e.Self = self.Owner;
    e.Other = other.Owner;
    e.SelfObject = self.Owner->gameObject();
    // Set only when the body sits on another object; otherwise the same components would get the
    // message twice.
    if (self.Body && self.Body->Owner->gameObject() != self.Owner->gameObject())
        e.BodyObject = self.Body->Owner->gameObject();
    if (other.Body) e.OtherBody = other.Body->Owner;
    if (kind != Event::Kind::CollisionEnter || !found) return e;
    // The step has already changed the velocities by now, so the stored earlier ones are used. A
    // side without a body counts as still: falling at (0, -5, 0) onto a static solid gives a
    // relative velocity of (0, 5, 0).
    const btVector3 vSelf = self.Body ? self.Body->VelocityBeforeStep : btVector3(0, 0, 0);
    const btVector3 vOther = other.Body ? other.Body->VelocityBeforeStep : btVector3(0, 0, 0);
    e.RelativeVelocity = FromBt(vOther - vSelf);
    e.Impulse = found->Normal * (found->Impulse * side);
    // Points are copied because the same Found also serves the event for the other side.
    for (ContactPoint p : found->Points) {
        p.Normal = p.Normal * side;
        e.Contacts.push_back(p);
    }
    return e;
}

void PhysicsWorld::Impl::Deliver(std::vector<Event>& events) {
    for (Event& e : events) {
        Collider* self = e.Self.get();
        Collider* other = e.Other.get();
        // Handlers of earlier events may have destroyed either collider, so both are fetched anew
        // for each event.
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
            // A handler may add or remove components, which would upset a loop over the live list.
            // The copied references are checked again before each call.
            std::vector<Ref<Component>> listeners;
            for (auto& c : go->Components()) listeners.emplace_back(c.get());
            for (auto& ref : listeners) {
                Component* c = ref.get();
                // Other is tested again because the plain pointer passed below would dangle if a
                // previous listener destroyed that collider.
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

// Drops the pairs without sending exits. Remove needs this before it frees the state, since the
// keys hold plain pointers to it.
void PhysicsWorld::Impl::ForgetContacts(ColliderState* c) {
    std::erase_if(touching, [c](const auto& entry) { return entry.first.A == c || entry.first.B == c; });
}

}  // namespace engine
