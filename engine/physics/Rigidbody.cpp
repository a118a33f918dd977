/*
 * Keeps a body's settings and forwards them, with its motion and forces, to the scene's physics
 * world once the body has joined one. OnEnable does the joining; OnDisable and the destructor take
 * the body out again. Setters for the saved settings skip an equal value, store a new one and then
 * call Changed, which hands the world only the body, so the field has to be written first. With no
 * world, velocities are held in fields, moves go straight to the Transform and forces are dropped.
 * Constraint flags are also turned into JSON names and back here.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

TIPSY_COMPONENT(engine::Rigidbody);

namespace engine {
namespace {

// Stands in for a mass that is zero, negative, infinite or NaN. It is not a lower limit: a mass of
// 1e-5 is positive and finite, so it is kept.
constexpr float kMinMass = 1e-4f;

// Save takes the first entry that fits, so groups must stay ahead of the single axes they contain.
constexpr std::pair<RigidbodyConstraints, const char*> kConstraintNames[] = {
    {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    {RigidbodyConstraints::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
    {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
    {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
    {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
};

}  // namespace

Json FieldCodec<RigidbodyConstraints>::Save(const RigidbodyConstraints& v, const SaveContext&) {
    Json names = Json::array();
    // Bits still waiting for a name. For 30 (14 + 16), FreezeAll does not fit, FreezePosition
    // takes 14 and leaves 16, FreezeRotation needs all of 112 and is passed over, and
    // FreezeRotationX takes the rest.
    int left = static_cast<int>(v);
    // Largest groups first, so FreezeRotation saves as one name rather than three.
    for (auto& [flags, name] : kConstraintNames) {
        const int f = static_cast<int>(flags);
        if ((left & f) == f) {
            names.push_back(name);
            left &= ~f;
        }
    }
    // A bit that no name covers makes the whole value save as an integer, so the list never drops
    // a flag silently. None saves as an empty list, which loads back as 0.
    if (left != 0) return static_cast<int>(v);
    return names;
}

void FieldCodec<RigidbodyConstraints>::Load(RigidbodyConstraints& v, const Json& j, LoadContext& c) {
    if (j.is_number_integer()) {
        const int value = j.get<int>();
        // Rejects bits outside the mask before v is touched: 127 leaves 1 after masking out 126,
        // so v keeps its old value.
        if ((value & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) != 0)
            return c.Expected(
                "constraint flags within " + std::to_string(int(RigidbodyConstraints::FreezeAll)), j);
        v = static_cast<RigidbodyConstraints>(value);
        return;
    }
    if (!j.is_array()) return c.Expected(TypeName(), j);
    int value = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope p(c, i);
        bool found = false;
        for (auto& [flags, name] : kConstraintNames) {
            if (j[i].is_string() && j[i].get<std::string>() == name) {
                // Names are merged with OR, so repeats and overlaps do no harm: FreezeRotation
                // together with FreezeRotationX is still 112.
                value |= static_cast<int>(flags);
                found = true;
            }
        }
        // Unlike the checks above, this one does not return, so later entries are still examined
        // and the recognised names still reach v.
        if (!found)
            c.Expected(
                "one of FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX, FreezeRotationY, "
                "FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll",
                j[i]);
    }
    v = static_cast<RigidbodyConstraints>(value);
}

void Rigidbody::Describe(FieldTable<Rigidbody>& t) {
    // The strings are the keys in saved data and differ from the member names; members can be
    // renamed freely, the strings cannot. The table binds to the fields themselves, not to the
    // setters.
    t.Field("mass", &Rigidbody::bodyMass);
    t.Field("drag", &Rigidbody::linearDrag);
    t.Field("angularDrag", &Rigidbody::rotationalDrag);
    t.Field("useGravity", &Rigidbody::gravity);
    t.Field("isKinematic", &Rigidbody::kinematic);
    t.Field("constraints", &Rigidbody::frozen);
    t.Field("collisionDetectionMode", &Rigidbody::detection);
    t.Field("maxDepenetrationVelocity", &Rigidbody::maxDepenetration);
}

Rigidbody::~Rigidbody() {
    // The world was given a raw pointer to this body, which must not outlive it.
    if (world) world->Remove(this);
}

void Rigidbody::OnEnable() {
    Scene* scene = gameObject()->scene();
    if (!scene || !scene->RunsLifecycle()) return;
    // A mass that came in through the field table has not passed setMass, so a bad one is replaced
    // here, before the world receives the body.
    if (!(bodyMass > 0) || !std::isfinite(bodyMass)) setMass(bodyMass);
    world = PhysicsWorld::For(*scene);
    world->Add(this);
}

void Rigidbody::OnDisable() {
    if (world) world->Remove(this);
}

void Rigidbody::Changed() {
    if (world) world->SettingsChanged(this);
}

void Rigidbody::setMass(float kilograms) {
    // Written as !(x > 0) because NaN fails every comparison and would slip past x <= 0.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        Log::Error("Rigidbody on \"" + gameObject()->name() + "\": mass " + std::to_string(kilograms) +
                   " is not positive; using " + std::to_string(kMinMass));
        kilograms = kMinMass;
    }
    // Compared after the replacement, so passing 0 to a body already at kMinMass logs again but
    // does not disturb the world.
    if (kilograms == bodyMass) return;
    bodyMass = kilograms;
    Changed();
}

void Rigidbody::setIsKinematic(bool value) {
    if (value == kinematic) return;
    kinematic = value;
    Changed();
}

void Rigidbody::setUseGravity(bool value) {
    if (value == gravity) return;
    gravity = value;
    Changed();
}

void Rigidbody::setDrag(float value) {
    if (value == linearDrag) return;
    linearDrag = value;
    Changed();
}

void Rigidbody::setAngularDrag(float value) {
    if (value == rotationalDrag) return;
    rotationalDrag = value;
    Changed();
}

void Rigidbody::setConstraints(RigidbodyConstraints value) {
    if (value == frozen) return;
    frozen = value;
    Changed();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode value) {
    if (value == detection) return;
    detection = value;
    Changed();
}

void Rigidbody::setMaxDepenetrationVelocity(float value) {
    if (value == maxDepenetration) return;
    maxDepenetration = value;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    return world ? world->Velocity(this) : heldVelocity;
}

void Rigidbody::setVelocity(Vector3 value) {
    if (world)
        world->SetVelocity(this, value);
    else
        heldVelocity = value;
}

Vector3 Rigidbody::angularVelocity() const {
    return world ? world->AngularVelocity(this) : heldAngularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 radiansPerSecond) {
    if (world)
        world->SetAngularVelocity(this, radiansPerSecond);
    else
        heldAngularVelocity = radiansPerSecond;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::setPosition(Vector3 value) {
    // The Transform goes first: Teleport is passed only the body, not the new position.
    transform()->setPosition(value);
    if (world) world->Teleport(this);
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::setRotation(Quaternion value) {
    transform()->setRotation(value);
    if (world) world->Teleport(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Without a world the object's origin stands in for the centre of mass.
    return world ? world->WorldCenterOfMass(this) : transform()->position();
}

void Rigidbody::MovePosition(Vector3 position) {
    // Inside a world the Transform is left alone here and the move is handed over; outside one it
    // jumps at once.
    if (world)
        world->MovePosition(this, position);
    else
        transform()->setPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (world)
        world->MoveRotation(this, rotation);
    else
        transform()->setRotation(rotation);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Not held for later, unlike a velocity: a force added before the body joins a world is lost.
    if (world) world->AddForce(this, force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (world) world->AddForceAtPosition(this, force, worldPosition, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (world) world->AddTorque(this, torque, mode);
}

void Rigidbody::WakeUp() {
    if (world) world->WakeUp(this);
}

void Rigidbody::Sleep() {
    if (world) world->Sleep(this);
}

bool Rigidbody::IsSleeping() const {
    // A body outside any world counts as asleep.
    return world ? world->IsSleeping(this) : true;
}

}  // namespace engine
