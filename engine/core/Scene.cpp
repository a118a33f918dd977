/*
 * Owns a scene's game objects and drives their components through a frame of fixed steps, update,
 * late update and end of frame. Activation sorts components by execution order, wakes and enables
 * them, puts them in the tick lists and queues their Start. Disabling, stopping a routine and
 * asking for destruction mostly set flags, and the entries are removed at later points, because
 * callbacks can change the scene while it is being walked. Requested destructions are carried out
 * at the end of the frame, and tick lists must drop their raw pointers before a component is
 * freed.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Not owned. The first live scene claims it and a scene's destructor clears it if it still points
// there.
Scene* activeScene = nullptr;

// Never destroyed: prototype stores of cached templates are freed during static destruction, after any
// ordinary function-local static.
std::vector<const Scene*>& LiveScenes() {
    static auto* scenes = new std::vector<const Scene*>();
    return *scenes;
}

// Ties in execution order fall back to the instance ID, so a component's place in a tick list does
// not depend on when it was enabled.
bool TickOrder(const Component* a, const Component* b) {
    if (a->type().ExecutionOrder != b->type().ExecutionOrder)
        return a->type().ExecutionOrder < b->type().ExecutionOrder;
    return a->GetInstanceID() < b->GetInstanceID();
}

// Stable, so components of equal order keep the order of the batch, in which a parent's components
// come before its children's.
void SortByExecutionOrder(std::vector<Component*>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Component* a, const Component* b) {
        return a->type().ExecutionOrder < b->type().ExecutionOrder;
    });
}

}  // namespace

Scene::Scene(Kind k) : kind(k) {
    // Only the first live scene takes the active slot; later ones need SetActive.
    if (kind == Kind::Live && !activeScene) activeScene = this;
    LiveScenes().push_back(this);
}

Scene::~Scene() {
    // Runs while the scene is still listed and possibly active, so OnDestroy callbacks can still
    // find it through Exists and Active.
    Clear();
    if (activeScene == this) activeScene = nullptr;
    std::erase(LiveScenes(), this);
}

// Compares addresses without reading through the pointer, so it can be asked about a scene that is
// already gone.
bool Scene::Exists(const Scene* scene) {
    return std::find(LiveScenes().begin(), LiveScenes().end(), scene) != LiveScenes().end();
}

Scene* Scene::Active() {
    return activeScene;
}
void Scene::SetActive(Scene* scene) {
    activeScene = scene;
}

// ---- objects ----

GameObject* Scene::NewObject(std::string name) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    raw->owningScene = this;
    // The object's slot in `objects`. DestroyNow uses it to empty the slot without a search, and
    // ApplyDestroys renumbers it after closing gaps.
    raw->sceneIndex = objects.size();
    objects.push_back(std::move(go));
    return raw;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name));
    if (parent) {
        go->transformComponent->SetParent(parent, false);
        // A new object takes over its parent's state in the tree, so a child of an inactive parent
        // starts inactive.
        go->activeInTree = parent->gameObject()->activeInTree;
    }
    // Once live, a component added to an active object is woken at once through OnComponentAdded.
    go->live = RunsLifecycle();
    return go;
}

GameObject* Scene::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    Placement at{position, rotation};
    return Clone(original, parent, false, &at);
}

GameObject* Scene::Instantiate(const GameObject* original, Transform* parent, bool keepName) {
    return Clone(original, parent, keepName, nullptr);
}

// Unlike CreateGameObject, this leaves the live flag alone, so components can be added and filled
// in before Adopt sets the flags and wakes the tree.
GameObject* Scene::CreateStaged(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name));
    if (parent) go->transformComponent->SetParent(parent, false);
    return go;
}

// The last argument turns off adoption: the copy has its field values but gets no Awake until
// Adopt is called on it.
GameObject* Scene::InstantiateStaged(const GameObject* original, Transform* parent) {
    return Clone(original, parent, true, nullptr, false);
}

// Copies a tree in two passes. The first builds every object and component and records each
// original with its copy in ctx; the second copies fields. They cannot be merged, because a field
// may refer to an object that is built later: if the root's component points at its second child,
// that child's copy must exist before the reference can be remapped.
GameObject* Scene::Clone(const GameObject* original, Transform* parent, bool keepName, const Placement* at,
                         bool adopt) {
    if (!original) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    // First pass: every object and component, with the tree's shape and placement.
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<GameObject*(const GameObject*, Transform*)> build = [&](const GameObject* src,
                                                                          Transform* p) {
        GameObject* dst = NewObject(src->name());
        dst->objectLayer = src->objectLayer;
        dst->objectTag = src->objectTag;
        dst->active = src->active;
        Transform* st = src->transform();
        Transform* dt = dst->transform();
        if (p) dt->SetParent(p, false);
        dt->setLocalPosition(st->localPosition());
        dt->setLocalRotation(st->localRotation());
        dt->setLocalScale(st->localScale());
        ctx.Add(src, dst);
        ctx.Add(st, dt);
        for (auto& c : src->components) {
            // The new object already has its own Transform, whose values were set above.
            // Components waiting for destruction are left out of the copy.
            if (c.get() == st || c->destroyRequested) continue;
            const ComponentType& type = c->type();
            if (!type.Create) continue;
            Component* copy = dst->AddComponent(type, type.Create());
            if (!copy) continue;
            // The flag is written directly, so nothing is enabled here; RunActivation reads it
            // once the copy is adopted.
            if (c->IsBehaviour())
                static_cast<Behaviour*>(copy)->enabledFlag =
                    static_cast<const Behaviour*>(c.get())->enabledFlag;
            ctx.Add(c.get(), copy);
            pairs.emplace_back(c.get(), copy);
        }
        for (Transform* child : st->Children()) {
            if (!child->gameObject()->destroyRequested) build(child->gameObject(), dt);
        }
        return dst;
    };
    // The root is built without a parent and attached only after the field pass.
    GameObject* root = build(original, nullptr);
    if (!keepName) root->objectName += "(Clone)";
    // Second pass: field values, with references into the original remapped to the copy.
    for (auto& [src, dst] : pairs) CopyFields(*src->type().Fields, src, dst, ctx);
    if (parent) root->transform()->SetParent(parent, false);
    if (at) root->transform()->SetPositionAndRotation(at->Position, at->Rotation);
    // Comes last so that Awake finds the field values, the parent and the placement already set.
    if (adopt) Adopt(root);
    return root;
}

// Lists a parent before its children. Adopt needs this order to work out the active flags, and
// DestroyNow takes the first entry as the root.
void Scene::CollectTree(GameObject* root, std::vector<GameObject*>& out) const {
    out.push_back(root);
    for (Transform* c : root->transform()->Children()) CollectTree(c->gameObject(), out);
}

void Scene::Adopt(GameObject* root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // Flags first, for the whole tree, so Awake sees a consistent hierarchy.
    for (GameObject* go : tree) {
        // The parent's flag is already up to date because parents come first. With an active root,
        // a switched-off child and an active grandchild, the results are true, false, false.
        Transform* p = go->transform()->parent();
        go->activeInTree = go->active && (!p || p->gameObject()->activeInTree);
        go->live = RunsLifecycle();
    }
    // Scenes that do not run the lifecycle get correct flags but no callbacks.
    if (!RunsLifecycle()) return;
    std::vector<Component*> batch;
    for (GameObject* go : tree) {
        if (!go->activeInTree) continue;
        for (auto& c : go->components) batch.push_back(c.get());
    }
    RunActivation(batch);
}

void Scene::OnComponentAdded(Component* c) {
    GameObject* go = c->gameObject();
    // On a staged or inactive object the component waits; Adopt or OnActivated picks it up later.
    if (!go->live || !go->activeInTree) return;
    std::vector<Component*> batch{c};
    RunActivation(batch);
}

void Scene::OnActivated(GameObject* root) {
    std::vector<GameObject*> changed;
    std::function<void(GameObject*)> mark = [&](GameObject* go) {
        // Stops at an object that is itself switched off, leaving everything below it inactive.
        // The root's ancestors are not checked, so the caller must know that they are active.
        if (!go->active || go->activeInTree) return;
        go->activeInTree = true;
        changed.push_back(go);
        for (Transform* c : go->transform()->Children()) mark(c->gameObject());
    };
    mark(root);
    // Objects that are not live have their flags changed and nothing more.
    if (!root->live) return;
    std::vector<Component*> batch;
    for (GameObject* go : changed)
        for (auto& c : go->components) batch.push_back(c.get());
    RunActivation(batch);
}

void Scene::OnDeactivated(GameObject* root) {
    std::vector<GameObject*> changed;
    std::function<void(GameObject*)> mark = [&](GameObject* go) {
        if (!go->activeInTree) return;
        go->activeInTree = false;
        changed.push_back(go);
        for (Transform* c : go->transform()->Children()) mark(c->gameObject());
    };
    // The whole subtree is marked inactive before the first OnDisable, so callbacks see a
    // consistent state and StartRoutine refuses new routines on these objects.
    mark(root);
    if (!root->live) return;
    for (GameObject* go : changed) {
        for (auto& c : go->components) {
            if (c->IsBehaviour()) StopRoutines(static_cast<Behaviour*>(c.get()));
            Disable(c.get());
        }
    }
}

// Runs Awake and then OnEnable for one component before going on to the next, so a later component
// may not be awake yet when an earlier one is enabled. Orders 5, -10, 5 run as -10 and then the
// two 5s in batch order. The batch is turned into Refs because a callback can destroy components
// further along.
void Scene::RunActivation(std::vector<Component*>& batch) {
    SortByExecutionOrder(batch);
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& ref : refs) {
        Component* c = ref.get();
        // Earlier calls in the batch may have destroyed or deactivated this one.
        if (!c || c->destroyRequested || !c->gameObject()->activeInTree) continue;
        if (!c->awoken) {
            // Set before the call, so an activation triggered from inside Awake does not run it a
            // second time.
            c->awoken = true;
            Guarded(c, "Awake", [c] { c->Awake(); });
        }
        // Checked again because Awake may have destroyed, deactivated or disabled the component.
        // Components that are not behaviours have no enabled flag to test.
        if (ref && c->gameObject()->activeInTree &&
            (!c->IsBehaviour() || static_cast<Behaviour*>(c)->enabled()))
            Enable(c);
    }
}

void Scene::Enable(Component* c) {
    // Keeps OnEnable and OnDisable paired: a second Enable without a Disable between them does
    // nothing.
    if (c->enabledCalled || c->destroyRequested) return;
    c->enabledCalled = true;
    AddToTickLists(c);
    // Toggling a component before its Start can queue it twice; FlushStarts skips the second entry
    // because `started` is set by then.
    if (!c->started) pendingStarts.emplace_back(c);
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
}

void Scene::Disable(Component* c) {
    if (!c->enabledCalled) return;
    c->enabledCalled = false;
    // Only stops the ticking. The list entries stay until CompactTickLists, and enabling the
    // component again before that reuses them.
    c->ticking = false;
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

// ---- per-phase lists ----

void Scene::AddToTickLists(Component* c) {
    const ComponentType& t = c->type();
    c->ticking = true;
    // The old entries are still in place, so setting `ticking` is enough; inserting again would
    // tick the component twice per walk.
    if (c->inTickLists) return;
    if (!t.TicksUpdate && !t.TicksLateUpdate && !t.TicksFixedUpdate) return;
    c->inTickLists = true;
    auto add = [c](TickList& list) {
        // An insertion would shift the items under the running loop's index, so the component
        // waits in Pending and first ticks in the next walk of this list.
        if (list.Walking) {
            list.Pending.push_back(c);
            return;
        }
        list.Items.insert(std::upper_bound(list.Items.begin(), list.Items.end(), c, TickOrder), c);
    };
    if (t.TicksUpdate) add(updates);
    if (t.TicksLateUpdate) add(lateUpdates);
    if (t.TicksFixedUpdate) add(fixedUpdates);
}

// Removes entries that no longer tick. It reads each component, so it must run before any of them
// is freed.
void Scene::CompactTickLists() {
    std::vector<Component*> dropped;
    for (TickList* list : {&updates, &lateUpdates, &fixedUpdates}) {
        for (Component* c : list->Items) {
            if (!c->ticking) dropped.push_back(c);
        }
        std::erase_if(list->Items, [](const Component* c) { return !c->ticking; });
    }
    // Cleared after all three lists are done, so the flag means "in no list". A component found in
    // two lists appears here twice, which does no harm.
    for (Component* c : dropped) c->inTickLists = false;
}

void Scene::Walk(TickList& list, void (Component::*method)(), const char* what) {
    list.Walking = true;
    const size_t n = list.Items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.Items[i];
        // Skips components disabled earlier in the same walk, and those enabled but still waiting
        // for Start.
        if (!c->ticking || !c->started) continue;
        Guarded(c, what, [c, method] { (c->*method)(); });
    }
    list.Walking = false;
    for (Component* c : list.Pending)
        list.Items.insert(std::upper_bound(list.Items.begin(), list.Items.end(), c, TickOrder), c);
    list.Pending.clear();
}

void Scene::FlushStarts() {
    if (pendingStarts.empty()) return;
    std::vector<Ref<Component>> due;
    // Takes the queue away first, so components enabled by a Start call are queued for the next
    // flush instead of growing the list being walked.
    due.swap(pendingStarts);
    std::stable_sort(due.begin(), due.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        // References whose target is gone count as order 0 to keep the comparison consistent; the
        // loop below passes over them.
        int oa = a ? a->type().ExecutionOrder : 0, ob = b ? b->type().ExecutionOrder : 0;
        return oa < ob;
    });
    for (auto& ref : due) {
        Component* c = ref.get();
        if (!c || c->started || c->destroyRequested) continue;
        // Switched off before its start: it is queued again when it is next enabled, so the components of
        // inactive objects (the chunks out of view) wait without being sorted again every frame.
        if (!c->isActiveAndEnabled()) continue;
        // Stays set when the component is disabled, so enabling it again does not repeat Start.
        c->started = true;
        Guarded(c, "Start", [c] { c->Start(); });
    }
}

// ---- the frame ----

void Scene::Step(float dt) {
    Time::BeginFrame(dt);
    RunFixedSteps();
    RunUpdate();
    RunLateUpdate();
    RunEndOfFrame();
}

void Scene::RunFixedSteps(int maxSteps) {
    // Runs at most maxSteps and gives up the rest, so a slow frame does not cause ever more
    // catching up. With 5 steps due and a limit of 3, three run and the backlog is then dropped.
    int due = Time::DueFixedSteps();
    for (int i = 0; i < std::min(due, maxSteps); ++i) {
        Time::BeginFixedStep();
        // Flushed in every step, so a component enabled during one fixed step can start before the
        // next.
        FlushStarts();
        Walk(fixedUpdates, &Component::FixedUpdate, "FixedUpdate");
        RunHooks(ScenePhase::AfterFixedUpdate);
        Time::EndFixedStep();
    }
    if (due > maxSteps) Time::DropFixedBacklog();
}

void Scene::RunUpdate() {
    // Comes before the walk because Walk ignores components that have not started. One first
    // enabled during Update therefore waits for a later flush.
    FlushStarts();
    Walk(updates, &Component::Update, "Update");
    ResumeRoutines(false);
    RunHooks(ScenePhase::AfterUpdate);
}

void Scene::RunLateUpdate() {
    Walk(lateUpdates, &Component::LateUpdate, "LateUpdate");
    RunHooks(ScenePhase::AfterLateUpdate);
}

void Scene::RunEndOfFrame() {
    // Destruction comes last, so hooks, end-of-frame routines and callbacks can still use objects
    // whose destruction was requested during the frame.
    RunHooks(ScenePhase::EndOfFrame);
    ResumeRoutines(true);
    std::vector<std::function<void()>> callbacks;
    // A callback that registers another one adds it to the emptied member list, so the new one
    // runs at the next end of frame.
    callbacks.swap(endOfFrameCallbacks);
    for (auto& cb : callbacks) Guarded(nullptr, "An end-of-frame callback", cb);
    ApplyDestroys();
}

Scene::HookId Scene::AddHook(ScenePhase phase, std::function<void()> hook, int order) {
    Hook h{nextHookId++, phase, order, std::move(hook)};
    // Read now because the hook is moved into the list below. Inserting at the upper bound keeps
    // hooks of equal order in the order they were added.
    HookId id = h.Id;
    hooks.insert(std::upper_bound(hooks.begin(), hooks.end(), h,
                                  [](const Hook& a, const Hook& b) { return a.Order < b.Order; }),
                 std::move(h));
    return id;
}

void Scene::RemoveHook(HookId id) {
    std::erase_if(hooks, [id](const Hook& h) { return h.Id == id; });
}

void Scene::RunHooks(ScenePhase phase) {
    // Copied: a hook may add or remove hooks.
    std::vector<std::function<void()>> due;
    // Because of the copy, a hook removed by an earlier one in the same phase still runs this
    // time, and one added now waits for the next.
    for (auto& h : hooks)
        if (h.Phase == phase) due.push_back(h.Fn);
    for (auto& fn : due) Guarded(nullptr, "A scene hook", fn);
}

void Scene::OnEndOfFrame(std::function<void()> callback) {
    endOfFrameCallbacks.push_back(std::move(callback));
}

void Scene::SetApplicationPaused(bool p) {
    paused = p;
    // Gathered as references first, since a callback may create or destroy objects while the
    // others are still to be told.
    std::vector<Ref<Component>> targets;
    for (auto& o : objects) {
        if (!o || !o->live || !o->activeInTree) continue;
        for (auto& c : o->components) targets.emplace_back(c.get());
    }
    for (auto& ref : targets)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled())
            Guarded(c, "OnApplicationPause", [c, p] { c->OnApplicationPause(p); });
}

// ---- routines ----

RoutineId Scene::StartRoutine(Behaviour* owner, Routine routine) {
    // Returns 0 when refused. Otherwise the routine runs at once up to its first co_yield, and an
    // ID comes back even if it finishes or throws there, though nothing is then stored.
    if (!routine.Valid() || !owner || !owner->gameObject()->activeInHierarchy()) return 0;
    auto r = std::make_unique<RunningRoutine>(
        RunningRoutine{nextRoutineId++, Ref<Behaviour>(owner), std::move(routine)});
    RoutineId id = r->Id;
    if (!Guarded(owner, "A routine", [&r] { r->Body.Resume(); }) || r->Body.Done()) return id;
    // Turns the wait's length into an end time. At time 10, a wait of 1.5 scaled seconds gets
    // Until 11.5. Seconds is then reused for the current frame number, so the end time has to be
    // worked out first.
    auto& w = r->Body.CurrentWait();
    if (w.Kind == Routine::WaitKind::ScaledSeconds) w.Until = Time::time() + w.Seconds;
    if (w.Kind == Routine::WaitKind::RealSeconds) w.Until = Time::realtimeSinceStartup() + w.Seconds;
    w.Seconds = static_cast<float>(Time::frameCount());  // a next-frame wait ends on a later frame
    routines.push_back(std::move(r));
    return id;
}

void Scene::StopRoutine(RoutineId id) {
    // Only marks the routine, which may be the one running this call; ResumeRoutines erases it
    // after its loop.
    for (auto& r : routines)
        if (r->Id == id) r->Stopped = true;
}

void Scene::StopRoutines(const Behaviour* owner) {
    // Compares with the live target, so this must be called before the owner is destroyed.
    for (auto& r : routines)
        if (r->Owner.get() == owner) r->Stopped = true;
}

size_t Scene::RunningRoutineCount() const {
    // Stopped routines can remain in the list until the next resume pass, so they are not counted.
    return static_cast<size_t>(
        std::count_if(routines.begin(), routines.end(), [](auto& r) { return !r->Stopped; }));
}

void Scene::ResumeRoutines(bool endOfFrame) {
    // Fixed before the loop, so routines started by a resumed one wait for a later pass. The
    // vector may grow meanwhile, but `r` stays valid because each routine has its own allocation.
    const size_t n = routines.size();
    const float now = Time::time(), real = Time::realtimeSinceStartup();
    const auto frame = static_cast<float>(Time::frameCount());
    for (size_t i = 0; i < n; ++i) {
        RunningRoutine* r = routines[i].get();
        if (r->Stopped) continue;
        Behaviour* owner = r->Owner.get();
        // Losing the owner or deactivating its object ends the routine for good. The owner's
        // enabled flag is not consulted here.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            r->Stopped = true;
            continue;
        }
        auto& w = r->Body.CurrentWait();
        bool due = false;
        switch (w.Kind) {
            case Routine::WaitKind::EndOfFrame:
                // Resumed only by the pass in RunEndOfFrame, while the other kinds are resumed
                // only by the one in RunUpdate.
                due = endOfFrame;
                break;
            case Routine::WaitKind::NextFrame:
                // Seconds holds the frame in which the wait began. A routine that yields in frame
                // 7 is not due in frame 7, even if the pass comes after the yield, but is due in
                // frame 8.
                due = !endOfFrame && frame > w.Seconds;
                break;
            case Routine::WaitKind::ScaledSeconds:
                // Has no such frame check, so a wait of zero seconds begun during Update can end
                // in the same frame's pass.
                due = !endOfFrame && now >= w.Until;
                break;
            case Routine::WaitKind::RealSeconds:
                due = !endOfFrame && real >= w.Until;
                break;
        }
        if (!due) continue;
        if (!Guarded(owner, "A routine", [r] { r->Body.Resume(); }) || r->Body.Done()) {
            r->Stopped = true;
            continue;
        }
        auto& next = r->Body.CurrentWait();
        // Measured from the current time and not from the previous end time: a one-second wait
        // resumed late at 10.25 next ends at 11.25.
        if (next.Kind == Routine::WaitKind::ScaledSeconds) next.Until = Time::time() + next.Seconds;
        if (next.Kind == Routine::WaitKind::RealSeconds)
            next.Until = Time::realtimeSinceStartup() + next.Seconds;
        next.Seconds = frame;
    }
    std::erase_if(routines, [](auto& r) { return r->Stopped; });
}

// ---- destruction ----

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyRequested) return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // The whole tree is marked but only its root is queued, so a later Destroy on a child is
    // ignored. The objects stay in the scene until ApplyDestroys.
    for (GameObject* go : tree) go->destroyRequested = true;
    destroyQueue.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyRequested) return;
    // A Transform goes only with its object, since the scene reaches parents and children through
    // it.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroy: a Transform cannot be removed from " + component->gameObject()->name());
        return;
    }
    component->destroyRequested = true;
    componentDestroyQueue.emplace_back(component);
}

void Scene::ApplyDestroys() {
    // Repeats because OnDestroy can request more destruction. Each queue is swapped out before it
    // is processed, and entries freed in the meantime read as null.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue);
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyComponentNow(c);
        std::vector<Ref<GameObject>> queue;
        queue.swap(destroyQueue);
        for (auto& ref : queue)
            if (GameObject* go = ref.get()) DestroyNow(go);
    }
    // Gaps are closed only after both queues are empty. Every object may have moved, so all
    // indices are written again.
    if (objectsHaveHoles) {
        std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->sceneIndex = i;
        objectsHaveHoles = false;
    }
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    DestroyNow(object);
    // This also carries out everything else that is queued for destruction, not just the given
    // object.
    ApplyDestroys();
}

// Takes a tree apart in stages: disable everything, call OnDestroy, detach the root, leave the
// tick lists, then free the objects. Each stage covers the whole tree before the next begins, so
// an OnDestroy can still reach its relatives. References are looked up again at each stage because
// callbacks may destroy parts of the tree first.
void Scene::DestroyNow(GameObject* object) {
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    if (object->live) {
        // DestroyImmediate and Clear get here without going through Destroy, so the marks are set
        // here too.
        for (GameObject* go : tree) go->destroyRequested = true;
        for (auto& ref : refs) {
            GameObject* go = ref.get();
            if (!go || !go->activeInTree) continue;
            go->activeInTree = false;
            for (auto& c : go->components) {
                if (c->IsBehaviour()) StopRoutines(static_cast<Behaviour*>(c.get()));
                Disable(c.get());
            }
        }
        for (auto& ref : refs) {
            GameObject* go = ref.get();
            if (!go) continue;
            for (auto& c : go->components) {
                // OnDestroy is owed only to components that had their Awake. Clearing the flag
                // first keeps a nested destruction from calling it again.
                if (!c->awoken) continue;
                c->awoken = false;
                Guarded(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
            }
        }
    }
    // OnDestroy may have destroyed other things already; take what is left.
    if (GameObject* root = refs.front().get()) root->transform()->SetParent(nullptr, true);
    for (auto& ref : refs) {
        GameObject* go = ref.get();
        if (!go) continue;
        // The tick lists hold raw pointers, so the entries must be dropped before the objects are
        // freed below.
        for (auto& c : go->components) c->ticking = false;
    }
    CompactTickLists();
    for (auto& ref : refs) {
        GameObject* go = ref.get();
        if (!go) continue;
        size_t i = go->sceneIndex;
        // The slot is emptied and not erased, which leaves the other objects' indices valid until
        // ApplyDestroys closes the gap.
        if (i < objects.size() && objects[i].get() == go) {
            objects[i].reset();
            objectsHaveHoles = true;
        }
    }
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (go->live) {
        if (c->IsBehaviour()) StopRoutines(static_cast<Behaviour*>(c));
        Disable(c);
        if (c->awoken) {
            c->awoken = false;
            Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    // Repeated outside the live branch, because the entries must leave the tick lists before the
    // component is freed.
    c->ticking = false;
    CompactTickLists();
    std::erase_if(go->components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    ++go->componentChanges;
}

void Scene::Clear() {
    // RootObjects returns its own vector, so DestroyNow can empty slots of `objects` during this
    // loop.
    for (GameObject* root : RootObjects()) DestroyNow(root);
    ApplyDestroys();
    routines.clear();
    objects.clear();
}

// ---- queries ----

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects)
        if (o && !o->transform()->parent()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    // Without a slash, the first object of that name at any depth matches. In "UI/Panel/Button",
    // "UI" must be a root and "Panel/Button" is looked up below it; if that fails, the search goes
    // on to the next root named "UI".
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& o : objects) {
        if (!o || (!includeInactive && !o->activeInTree)) continue;
        if (slash == std::string_view::npos) {
            if (o->name() == first) return o.get();
            continue;
        }
        if (o->transform()->parent() || o->name() != first) continue;
        Transform* t = o->transform()->Find(nameOrPath.substr(slash + 1));
        if (t && (includeInactive || t->gameObject()->activeInTree)) return t->gameObject();
    }
    return nullptr;
}

// ---- shorthands ----

namespace {
Scene& RequireActive() {
    if (!activeScene) {
        Log::Error("no active scene: creating one");
        // Built on the first need and kept until the program ends; if the active scene is missing
        // again later, this same one is reused.
        static Scene fallback;
        activeScene = &fallback;
    }
    return *activeScene;
}
}  // namespace

GameObject* CreateGameObject(std::string name, Transform* parent) {
    return RequireActive().CreateGameObject(std::move(name), parent);
}

void Destroy(GameObject* object) {
    // Goes to the scene that holds the object, which need not be the active one.
    if (object && object->scene()) object->scene()->Destroy(object);
}

void Destroy(Component* component) {
    if (component && component->gameObject()->scene()) component->gameObject()->scene()->Destroy(component);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    // The parent's scene takes precedence, so a copy is owned by the same scene as its parent; the
    // active scene serves only when there is no parent.
    Scene& s = parent ? *parent->gameObject()->scene() : RequireActive();
    return s.Instantiate(original, parent);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    Scene& s = parent ? *parent->gameObject()->scene() : RequireActive();
    return s.Instantiate(original, position, rotation, parent);
}

}  // namespace engine
