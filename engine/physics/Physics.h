// The physics settings shared by every scene (gravity, which layers collide, whether queries hit triggers)
// and the queries against the active scene's physics world: ray casts, sphere casts and sphere overlaps,
// filtered by a layer mask. Settings come from content (LoadSettings); main thread only.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers says
    Ignore,
    Collide,
};

// Which pairs of bodies without a dynamic one among them still report contacts (they never push each other).
enum class ContactPairsMode {
    Default,                        // only pairs with a dynamic body, and triggers with any body
    EnableKinematicKinematicPairs,  // also kinematic against kinematic
    EnableKinematicStaticPairs,     // also kinematic against static
    EnableAllContactPairs,          // both of the above
};

struct RaycastHit {
    engine::Collider* Collider = nullptr;    // the collider hit
    engine::Rigidbody* Rigidbody = nullptr;  // its body, null for a static collider
    Vector3 Point;                           // world point of the hit
    Vector3 Normal;                          // surface normal there, towards the caster
    float Distance = 0;  // from the origin along the direction (the sphere's centre's travel)

    Transform* transform() const;
    engine::GameObject* gameObject() const;
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr int AllLayers = -1;
    // Every layer but "Ignore Raycast" (2).
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    static Vector3 gravity();
    static void setGravity(Vector3 value);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool value);
    static ContactPairsMode contactPairsMode();
    static void setContactPairsMode(ContactPairsMode mode);

    // The collision matrix: colliders on two ignored layers neither collide nor report contacts.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bumped on every change of the matrix, so worlds know to refilter their pairs.
    static unsigned long collisionMatrixVersion();

    // Reads the physics settings file (format in content/README.md): layer names, the ignored layer pairs,
    // gravity and the query and contact options. A file with any error is refused whole: each problem is
    // logged with the file and its JSON path, nothing changes, and false is returned.
    static bool LoadSettings(const std::string& path);
    // Built-in layer names only, every layer colliding with every other, default gravity and options.
    static void ResetSettings();

    // The nearest hit along the ray within maxDistance, on the layers in layerMask.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere of `radius` from origin along direction; the first collider it would touch. Colliders
    // the sphere already overlaps at the origin are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, each once.
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, LayerMask layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
