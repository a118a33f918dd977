// The scene: owns its objects, runs their lifecycle and the frame (fixed steps, Update, LateUpdate,
// end of frame), queues destruction to the end of the frame, and answers find-in-scene queries.
// A scene created as a prototype store holds template contents and runs no lifecycle at all.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

enum class ScenePhase {
    AfterFixedUpdate,  // physics steps and contact delivery
    AfterUpdate,       // tweens, animation
    AfterLateUpdate,   // rendering
    EndOfFrame,        // after drawing: end-of-frame routines and callbacks run after these hooks
};

class Scene {
public:
    enum class Kind { Live, PrototypeStore };
    explicit Scene(Kind kind = Kind::Live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that game code creates objects in and finds them in.
    static Scene* Active();
    static void SetActive(Scene* scene);
    // Whether the scene is still alive: systems that attached hooks and outlive their scene check this
    // before detaching.
    static bool Exists(const Scene* scene);
    bool RunsLifecycle() const { return kind == Kind::Live; }

    // A new, active object (under parent when given); Awake of components added later runs at once.
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deep copy of `original` (from any scene) with references inside it remapped to the copy. The copy keeps
    // the original's local placement under `parent`. Awake and OnEnable of the active copy run inside the call.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool keepName = false);
    GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

    // Loaders build whole trees before any of it wakes: staged objects get no lifecycle calls until their
    // root is committed (then Awake and OnEnable run for the active ones, as for Instantiate).
    GameObject* CreateStaged(std::string name, Transform* parent = nullptr);
    GameObject* InstantiateStaged(const GameObject* original, Transform* parent = nullptr);
    void Commit(GameObject* root) { Adopt(root); }

    // Takes effect at the end of the frame; until then the object still exists (IsDestroying is true).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys at once; for tools, tests and teardown, never from inside a component's callback.
    void DestroyImmediate(GameObject* object);
    // Destroys everything (end of a run).
    void Clear();

    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    // The first object with that name (or a "Root/Child" path); active ones only unless includeInactive.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // ---- the frame ----
    // One whole frame of `dt` unscaled seconds: fixed steps, Update, LateUpdate, end of frame.
    void Step(float dt);
    void RunFixedSteps(int maxSteps = 5);
    void RunUpdate();
    void RunLateUpdate();
    void RunEndOfFrame();

    using HookId = long;
    HookId AddHook(ScenePhase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(HookId id);
    // Runs once at the next end of frame, after drawing.
    void OnEndOfFrame(std::function<void()> callback);
    // Focus loss or minimising (true) and coming back (false); reaches every active component.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused; }

    // ---- routines ----
    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Behaviour* owner);
    size_t RunningRoutineCount() const;

private:
    friend class GameObject;
    friend class Behaviour;

    struct Hook {
        HookId Id;
        ScenePhase Phase;
        int Order;
        std::function<void()> Fn;
    };
    struct RunningRoutine {
        RoutineId Id;
        Ref<Behaviour> Owner;
        Routine Body;
        bool Stopped = false;
    };
    struct TickList {
        std::vector<Component*> Items;
        std::vector<Component*> Pending;  // added while the list was being walked
        bool Walking = false;
    };

    struct Placement {
        Vector3 Position;
        Quaternion Rotation;
    };
    GameObject* Clone(const GameObject* original, Transform* parent, bool keepName, const Placement* at,
                      bool adopt = true);
    GameObject* NewObject(std::string name);
    void Adopt(GameObject* root);
    void OnComponentAdded(Component* c);
    void OnActivated(GameObject* root);
    void OnDeactivated(GameObject* root);
    void Enable(Component* c);
    void Disable(Component* c);
    void RunActivation(std::vector<Component*>& batch);
    void FlushStarts();
    void Walk(TickList& list, void (Component::*method)(), const char* what);
    void AddToTickLists(Component* c);
    void CompactTickLists();
    void ApplyDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void CollectTree(GameObject* root, std::vector<GameObject*>& out) const;
    void ResumeRoutines(bool endOfFrame);
    void RunHooks(ScenePhase phase);
    bool ComponentMatches(const Component* c, bool includeInactive) const;

    Kind kind;
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order; null slots until compacted
    bool objectsHaveHoles = false;
    TickList updates, lateUpdates, fixedUpdates;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<Hook> hooks;
    HookId nextHookId = 1;
    std::vector<std::function<void()>> endOfFrameCallbacks;
    std::vector<std::unique_ptr<RunningRoutine>> routines;
    RoutineId nextRoutineId = 1;
    bool paused = false;
};

// Shorthands on the active scene, as game code reads them.
GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects) {
        if (!o || (!includeInactive && !o->activeInTree)) continue;
        if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects) {
        if (!o || (!includeInactive && !o->activeInTree)) continue;
        auto cs = o->GetComponents<T>();
        out.insert(out.end(), cs.begin(), cs.end());
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Scene* s = Scene::Active();
    return s ? s->FindObjectOfType<T>(includeInactive) : nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    Scene* s = Scene::Active();
    return s ? s->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
