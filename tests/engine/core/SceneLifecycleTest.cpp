// The scene's lifecycle: order of calls, inactive objects, execution order, deferred destruction, Ref, and
// callbacks that throw.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using tipsy::test::CallRecorder;
using tipsy::test::SceneTest;

namespace {

// Shared by all tests in this program file, so the fixture clears it before each one. Callbacks
// from different objects land in one list, which is what makes their relative order testable.
CallRecorder rec;

// Records each callback under its Tag. The tag is read when the callback runs, so one set after
// AddComponent on an active object comes too late for Awake and OnEnable, which are then recorded
// as "P".
class Probe : public Behaviour {
public:
    std::string Tag = "P";
    void Awake() override { rec.Add(Tag + ".Awake"); }
    void OnEnable() override { rec.Add(Tag + ".OnEnable"); }
    void Start() override { rec.Add(Tag + ".Start"); }
    void Update() override { rec.Add(Tag + ".Update"); }
    void LateUpdate() override { rec.Add(Tag + ".LateUpdate"); }
    void FixedUpdate() override { rec.Add(Tag + ".FixedUpdate"); }
    void OnDisable() override { rec.Add(Tag + ".OnDisable"); }
    void OnDestroy() override { rec.Add(Tag + ".OnDestroy"); }
};

// The two subclasses add no behaviour; they exist because the execution order is registered per
// type.
class EarlyProbe : public Probe {};
class LateProbe : public Probe {};

// Throws from Start and Update, and from a routine it starts.
class Thrower : public Behaviour {
public:
    void Start() override {
        // The routine is started before the throw, so the test can see that a failed Start does
        // not take down a routine already under way.
        StartRoutine(Fails());
        throw std::runtime_error("no start");
    }
    void Update() override { throw std::runtime_error("boom"); }
    Routine Fails() {
        // Suspending first moves the record and the throw into the following frame, apart from the
        // errors of Start and Update.
        co_yield WaitForNextFrame{};
        rec.Add("routine resumed");
        throw std::logic_error("routine broke");
    }
};

// Ticks nothing: must not appear in any per-phase list.
class Quiet : public Behaviour {};

}  // namespace

TIPSY_COMPONENT(Probe);
TIPSY_COMPONENT(Thrower);
// Lower numbers run earlier. Probe is registered without an order and is expected between these
// two.
TIPSY_COMPONENT(EarlyProbe, {.ExecutionOrder = -100});
TIPSY_COMPONENT(LateProbe, {.ExecutionOrder = 100});

class SceneLifecycle : public SceneTest {
protected:
    void SetUp() override { rec.Clear(); }
    // Sets the tag only after the component is attached; on an active object Awake and OnEnable
    // have already run by then. Tests that compare whole call lists therefore clear the recorder
    // first or attach to an inactive object.
    Probe* AddProbe(GameObject* go, const std::string& tag) {
        auto* p = go->AddComponent<Probe>();
        p->Tag = tag;
        return p;
    }
};

TEST_F(SceneLifecycle, ActiveObjectRunsAwakeEnableAtOnceThenStartBeforeFirstUpdate) {
    GameObject* go = scene.CreateGameObject("A");
    rec.Clear();
    go->AddComponent<Probe>();
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"P.Awake", "P.OnEnable"}));
    rec.Clear();
    // A frame of 0.02 s holds exactly one fixed step, so FixedUpdate appears once, and Start has
    // to come before it.
    Step(1, 0.02f);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}));
}

TEST_F(SceneLifecycle, InactiveObjectGetsNothingUntilActivated) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->SetActive(false);
    // The child's own flag stays on; only its parent holds it back. That is why activeSelf and
    // activeInHierarchy differ below.
    GameObject* child = scene.CreateGameObject("Child", parent->transform());
    AddProbe(child, "C");
    Step(3);
    EXPECT_TRUE(rec.Calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // A plain search passes over components on inactive objects; the true argument includes them.
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<Probe>(true), nullptr);

    parent->SetActive(true);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    rec.Clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake only once; enable and disable every time.
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(SceneLifecycle, DisabledBehaviourAwakesButDoesNotEnableOrTick) {
    GameObject* go = scene.CreateGameObject("A");
    // The object is switched off first because AddComponent on an active one would run OnEnable at
    // once, before the probe could be disabled.
    go->SetActive(false);
    Probe* p = AddProbe(go, "P");
    p->setEnabled(false);
    go->SetActive(true);
    Step(2);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"P.Awake"}));
    rec.Clear();
    p->setEnabled(true);
    // This frame is shorter than the fixed step of 0.02 s, so the expected FixedUpdate relies on
    // time carried over from the two frames before.
    Step(1, 0.01f);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update",
                                                   "P.LateUpdate"}));
}

TEST_F(SceneLifecycle, ExecutionOrderAppliesAcrossObjects) {
    // The objects are created in the order mid, late, early, so the expected order cannot come
    // from creation.
    AddProbe(scene.CreateGameObject("A"), "mid");
    scene.CreateGameObject("B")->AddComponent<LateProbe>()->Tag = "late";
    scene.CreateGameObject("C")->AddComponent<EarlyProbe>()->Tag = "early";
    rec.Clear();
    Step(1, 0.01f);
    std::vector<std::string> updates;
    for (auto& c : rec.Calls)
        if (c.ends_with(".Update")) updates.push_back(c);
    EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "mid.Update", "late.Update"}));
    // The order holds for Start too, not only for Update.
    EXPECT_EQ(rec.Calls.front(), "early.Start");
}

TEST_F(SceneLifecycle, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    scene.CreateGameObject("Bad")->AddComponent<Thrower>();
    AddProbe(scene.CreateGameObject("Good"), "G");
    // The throwing callback is queued first, so the second one runs only if the exception is
    // caught for each callback separately.
    scene.OnEndOfFrame([] { throw std::runtime_error("late"); });
    scene.OnEndOfFrame([] { rec.Add("second end-of-frame callback"); });
    rec.Clear();
    Step(1, 0.004f);  // short frames: no fixed step yet
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"G.Start", "G.Update", "G.LateUpdate",
                                                   "second end-of-frame callback"}));
    EXPECT_TRUE(log.Contains("Start of Thrower on \"Bad\" threw: no start"));
    EXPECT_TRUE(log.Contains("Update of Thrower on \"Bad\" threw: boom"));
    EXPECT_TRUE(log.Contains("An end-of-frame callback threw: late"));

    log.Clear();
    rec.Clear();
    Step(2, 0.004f);
    // The routine resumes between Update and LateUpdate, and only in the first of these two
    // frames, since its throw ends it.
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"G.Update", "routine resumed", "G.LateUpdate", "G.Update",
                                                   "G.LateUpdate"}));
    EXPECT_TRUE(log.Contains("A routine of Thrower on \"Bad\" threw: routine broke"));
    // The log was cleared after the first frame, so the three errors are two from Update, one per
    // frame, and one from the routine.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3) << "Update throws every frame; the broken routine is gone";
    EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}

TEST_F(SceneLifecycle, FixedUpdateRunsOnTheFixedStep) {
    AddProbe(scene.CreateGameObject("A"), "P");
    rec.Clear();
    Step(10, 0.01f);  // 0.1 s: five fixed steps of 0.02 s
    // Each frame brings half a fixed step, so unused time must be kept from frame to frame, while
    // Update runs once per frame regardless.
    EXPECT_EQ(std::count(rec.Calls.begin(), rec.Calls.end(), "P.FixedUpdate"), 5);
    EXPECT_EQ(std::count(rec.Calls.begin(), rec.Calls.end(), "P.Update"), 10);
}

TEST_F(SceneLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadAbsent) {
    GameObject* go = scene.CreateGameObject("A");
    GameObject* child = scene.CreateGameObject("Child", go->transform());
    Probe* p = AddProbe(child, "C");
    // One reference goes to a component on the child, the other to the object being destroyed, so
    // the test also covers destruction reaching down the hierarchy.
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(go);
    Step();
    rec.Clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still exists until the end of the frame
    EXPECT_TRUE(go->IsDestroying());
    // Running only the end of the frame, rather than a whole step, keeps Update calls out of the
    // recorded list.
    scene.RunEndOfFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(SceneLifecycle, DestroyFromUpdateDoesNotBreakTheWalk) {
    // Killer has no registration line of its own, yet its Update is expected to be called.
    struct Killer : Behaviour {
        Ref<GameObject> Victim;
        void Update() override {
            if (Victim) engine::Destroy(Victim.get());
            rec.Add("Killer.Update");
        }
    };
    GameObject* a = scene.CreateGameObject("A");
    auto* k = a->AddComponent<Killer>();
    GameObject* b = scene.CreateGameObject("B");
    AddProbe(b, "B");
    // The victim can be set only now, because B is created after the killer. Being a Ref, it reads
    // as absent once B is gone, which the last check relies on.
    k->Victim = b;
    rec.Clear();
    Step(1, 0.01f);
    // B was asked to go during the walk; it still exists (and ticks) until the end of the frame.
    EXPECT_EQ(std::count(rec.Calls.begin(), rec.Calls.end(), "B.Update"), 1);
    // OnDestroy as the very last call shows that the removal waited until all updates of the frame
    // were done.
    EXPECT_EQ(rec.Calls.back(), "B.OnDestroy");
    EXPECT_FALSE(k->Victim);
}

TEST_F(SceneLifecycle, ObjectsNeverActiveGetNoOnDestroy) {
    GameObject* go = scene.CreateGameObject("A");
    // Switched off before the probe is added, so Awake never runs, and without it no OnDestroy is
    // due.
    go->SetActive(false);
    AddProbe(go, "P");
    // This form does not wait for the end of the frame, so the list can be checked straight away.
    scene.DestroyImmediate(go);
    EXPECT_TRUE(rec.Calls.empty());
}

TEST_F(SceneLifecycle, QuietComponentsAreNotTicked) {
    scene.CreateGameObject("Q")->AddComponent<Quiet>();
    // The flag follows from whether the type overrides Update: Quiet does not, Probe does.
    EXPECT_FALSE(ComponentRegistry::Of<Quiet>().TicksUpdate);
    EXPECT_TRUE(ComponentRegistry::Of<Probe>().TicksUpdate);
    EXPECT_EQ(ComponentRegistry::Of<Probe>().Name, "Probe");
}

TEST_F(SceneLifecycle, ComponentLookupsOnSelfChildrenAndParents) {
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* mid = scene.CreateGameObject("Mid", root->transform());
    GameObject* leaf = scene.CreateGameObject("Leaf", mid->transform());
    Probe* onLeaf = AddProbe(leaf, "leaf");
    Probe* onRoot = AddProbe(root, "root");
    // The search starts at the object itself, so the root finds its own probe before the leaf's.
    // Mid has none, so its searches go on down to the leaf or up to the root.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), onLeaf);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), onRoot);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);

    // Switching off the middle object makes the leaf inactive in the hierarchy as well, which
    // leaves only the root's probe to plain searches.
    mid->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), onLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), onRoot);  // inactive objects on the way are skipped
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(true), onLeaf);
    EXPECT_EQ(scene.Find("Root/Mid/Leaf", true), leaf);
    EXPECT_EQ(scene.Find("Root/Mid/Leaf"), nullptr);
}

TEST_F(SceneLifecycle, RoutinesWaitFramesEndOfFrameAndRealSeconds) {
    struct Runner : Behaviour {};
    GameObject* go = scene.CreateGameObject("R");
    auto* r = go->AddComponent<Runner>();
    // This local list hides the fixture's log of the same name for the rest of the test.
    std::vector<std::string> log;
    // The list comes in as a parameter, which the coroutine keeps in its own frame; a capture
    // would stay in the lambda object and be valid only as long as that lives. The list itself
    // must outlast the routine.
    auto body = [](std::vector<std::string>* out) -> Routine {
        out->push_back("start");
        co_yield WaitForEndOfFrame{};
        out->push_back("end-of-frame");
        co_yield WaitForNextFrame{};
        out->push_back("next-frame");
        co_yield WaitForSecondsRealtime{0.5f};
        out->push_back("half-second");
    };
    r->StartRoutine(body(&log));
    // The body runs up to its first co_yield before any frame is stepped.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Step(1, 0.1f);
    EXPECT_EQ(log.size(), 2u);
    Step(1, 0.1f);
    EXPECT_EQ(log.size(), 3u);
    // The half-second wait began in the second frame. Four more frames of 0.1 s make 0.4 s, which
    // is too short; the fifth reaches 0.5 s.
    Step(4, 0.1f);
    EXPECT_EQ(log.size(), 3u);
    Step(1, 0.1f);
    EXPECT_EQ(log.back(), "half-second");

    // A deactivated owner stops its routines.
    log.clear();
    r->StartRoutine(body(&log));
    go->SetActive(false);
    // Switching the owner back on must not revive the routine, so "start" stays the only entry.
    go->SetActive(true);
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}

TEST_F(SceneLifecycle, TransformHierarchyAndWorldSpace) {
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* child = scene.CreateGameObject("Child", parent->transform());
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    child->transform()->setLocalPosition({0, 0, 1});
    // A yaw of 90 turns the parent's forward to +X.
    EXPECT_EQ(child->transform()->position(), Vector3(11, 0, 0));
    EXPECT_EQ(parent->transform()->forward(), Vector3::right());
    EXPECT_EQ(parent->transform()->TransformDirection(Vector3::forward()), Vector3::right());
    // The way back: (11, 0, 0) less the parent's position is (1, 0, 0), and undoing the yaw turns
    // that into (0, 0, 1).
    EXPECT_EQ(parent->transform()->InverseTransformPoint({11, 0, 0}), Vector3(0, 0, 1));

    // Reparenting keeps the world placement by default.
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(child->transform()->position(), Vector3(11, 0, 0));
    // Without a parent, local and world position are the same.
    EXPECT_EQ(child->transform()->localPosition(), Vector3(11, 0, 0));
    child->transform()->SetParent(parent->transform());
    EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 0, 1));
    // The child kept its world yaw of 90 while detached, which equals the parent's, so its local
    // yaw returns to 0.
    EXPECT_NEAR(child->transform()->localEulerAngles().y, 0.0f, 1e-3f);
}
