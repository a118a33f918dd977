// XConfig over provider doubles: registration applies at once, each update handler re-applies every
// container, the provider choice of Both, Service and Analytics variables, the exact-type conversions, and
// the fields the scan never writes.
#include "framework/config/XConfig.h"

#include <gtest/gtest.h>

#include "engine/platform/DataDirectory.h"
#include "framework/config/AnalyticsRemoteConfigProvider.h"
#include "framework/config/ServiceRemoteConfigProvider.h"
#include "framework/utils/AnimationCurveSerialization.h"
#include "tests/framework/config/TunedComponents.h"
#include "tests/support/SceneFixture.h"

namespace Classes::Core::Config {
namespace {

using config_test::FakeProvider;
using config_test::Lane;
using config_test::Tuned;
using config_test::TunedPlus;

// Puts two doubles in place of the real providers, so a test sets texts, registers a container or
// raises an update, and then looks at the fields, the log and the keys asked for.
class XConfigTest : public tipsy::test::SceneTest {
protected:
    // Order matters: the data directory is redirected before Instance() can create real providers,
    // the doubles then replace those, and the log is cleared last so that tests count only their
    // own lines. The doubles already exist here, since members are initialized before the
    // constructor body.
    XConfigTest() {
        // The real providers made at initialization must read no real user files.
        engine::DataDirectory::SetOverride(TempDir());
        xconfig = XConfig::Instance();
        xconfig->SetAnalyticsProvider(analytics);
        xconfig->SetServiceProvider(service);
        log.Clear();
    }
    ~XConfigTest() override { engine::DataDirectory::SetOverride(""); }

    template <class T = Tuned>
    T* NewTuned(const char* name = "Tuned") {
        return scene.CreateGameObject(name)->AddComponent<T>();
    }

    // The flag decides HasKey: the analytics double claims every key, the service double only
    // those in its Texts. The choice for variables that read from both providers depends on this
    // difference.
    std::shared_ptr<FakeProvider> analytics = std::make_shared<FakeProvider>(true);
    std::shared_ptr<FakeProvider> service = std::make_shared<FakeProvider>(false);
    XConfig* xconfig = nullptr;
};

TEST_F(XConfigTest, RegistrationAppliesEveryRemoteVariableByItsExactType) {
    // Runs from (0, 2) to (4, 6), so Evaluate(2) gives 4. The default curve also has two keys, so
    // the length alone would not prove the replacement.
    engine::AnimationCurve remoteCurve = engine::AnimationCurve::Linear(0, 2, 4, 6);
    analytics->Texts = {{"p_maxhealth", "7"},
                        {"p_smooth", "0.4"},
                        {"big_number", "9000000000"},
                        {"p_outline", " True "},
                        {"title", "remote"},
                        {"ratio", "0.75"},
                        {"lanes", "[3, 4, 5]"},
                        {"curve", Utils::AnimationCurveSerialization::SerializeAnimationCurve(remoteCurve)},
                        {"side", "Right"},
                        {"an_only", "21"}};
    Tuned* t = NewTuned();
    // No update is raised in this test, so every value checked below was written by the
    // registration itself.
    xconfig->AddRemoteVarContainer(t);

    EXPECT_EQ(t->MaxHealth, 7);
    EXPECT_EQ(t->Smooth, 0.4f);
    EXPECT_EQ(t->Big, 9000000000LL);
    EXPECT_TRUE(t->Outline);
    EXPECT_EQ(t->Title, "remote");
    EXPECT_EQ(t->Ratio, 0.75);
    EXPECT_EQ(t->Lanes, (std::vector<std::int32_t>{3, 4, 5}));
    ASSERT_EQ(t->Curve.length(), 2);
    EXPECT_EQ(t->Curve.Evaluate(2), 4.0f);
    // The enum text is the bare name, without JSON quotes, while the list above is JSON.
    EXPECT_EQ(t->Side, Lane::Right);
    EXPECT_EQ(t->AnalyticsOnly, 21);
    ASSERT_EQ(xconfig->RemoteVarContainers().size(), 1u);
    EXPECT_EQ(xconfig->RemoteVarContainers()[0], RemoteVarContainer(t));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning) + log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(XConfigTest, KeysThatNoProviderHoldsKeepTheFieldsAsTheyAre) {
    Tuned* t = NewTuned();
    // The analytics double claims the key but has no text, so its getter returns the fallback. The
    // field stays at 11 because its current value is that fallback; passing the class default
    // would reset it to 3.
    t->MaxHealth = 11;  // as set on the object, not the class default
    xconfig->AddRemoteVarContainer(t);
    EXPECT_EQ(t->MaxHealth, 11);
    EXPECT_EQ(t->Smooth, 0.2f);
    EXPECT_EQ(t->Title, "plain");
    EXPECT_EQ(t->Lanes, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(t->Side, Lane::Left);
    EXPECT_EQ(t->Curve.length(), 2);
    // An empty curve text is no curve: the variable keeps its value and says so.
    EXPECT_EQ(log.Count("Error while deserializing curve "), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(XConfigTest, BothFollowsTheServiceWheneverItHoldsTheKey) {
    analytics->Texts["p_maxhealth"] = "5";
    service->Texts["p_maxhealth"] = "8";
    Tuned* t = NewTuned();
    xconfig->AddRemoteVarContainer(t);
    // Both providers hold the key, 5 against 8, and the service wins.
    EXPECT_EQ(t->MaxHealth, 8);

    analytics->Texts["p_maxhealth"] = "6";
    analytics->Raise();  // the analytics provider reported last, but the service holds the key
    EXPECT_EQ(t->MaxHealth, 8);

    // Once the service no longer holds the key, its own update makes the variable fall back to the
    // analytics text, which has been 6 since the previous step.
    service->Texts.erase("p_maxhealth");
    service->Raise();
    EXPECT_EQ(t->MaxHealth, 6);
}

TEST_F(XConfigTest, ServiceAndAnalyticsVariablesReadOnlyTheirProvider) {
    // Each provider also holds the key meant for the other one: 11 and 33 must never reach the
    // fields.
    analytics->Texts = {{"svc_only", "11"}, {"an_only", "22"}};
    service->Texts = {{"an_only", "33"}};
    Tuned* t = NewTuned();
    xconfig->AddRemoteVarContainer(t);
    EXPECT_EQ(t->ServiceOnly, 10);
    EXPECT_EQ(t->AnalyticsOnly, 22);
    // The doubles record a key in every getter, even when they return the fallback, but not in
    // HasKey. A count of zero therefore means that no value was requested.
    auto asked = [](const FakeProvider& p, const char* key) {
        return std::count(p.Asked.begin(), p.Asked.end(), key);
    };
    // Not even rewritten with its own value: no provider was asked for it.
    EXPECT_EQ(asked(*analytics, "svc_only") + asked(*service, "svc_only"), 0);
    EXPECT_EQ(asked(*service, "an_only"), 0);

    service->Texts["svc_only"] = "12";
    service->Raise();
    EXPECT_EQ(t->ServiceOnly, 12);
    EXPECT_EQ(t->AnalyticsOnly, 22);
}

TEST_F(XConfigTest, EachUpdateReappliesEveryContainerInRegistrationOrder) {
    Tuned* first = NewTuned("First");
    TunedPlus* second = NewTuned<TunedPlus>("Second");
    xconfig->AddRemoteVarContainer(first);
    xconfig->AddRemoteVarContainer(second);
    analytics->Texts = {{"p_maxhealth", "4"}, {"extra", "9"}};
    // Scans one container alone and returns the keys it asked of the analytics double, as a copy,
    // since Asked is cleared again for the next scan.
    auto readsOf = [&](Tuned* t) {
        analytics->Asked.clear();
        xconfig->UpdateAllRemoteVarFields(t);
        return analytics->Asked;
    };
    // The expected order is built from two separate scans, so the test needs no list of keys that
    // would have to follow changes in the tables.
    std::vector<std::string> inOrder = readsOf(first);
    for (auto& key : readsOf(second)) inOrder.push_back(key);
    // The scans above have already written 4 and 9. Zeroing the fields makes sure the values
    // checked below come from the raised update.
    first->MaxHealth = second->MaxHealth = second->Extra = 0;
    analytics->Asked.clear();

    EXPECT_FALSE(xconfig->IsRemoteConfigWasFetched());
    // An update of the service re-applies analytics values too, because each handler runs over all
    // variables and not just those of its own provider.
    service->Raise();
    EXPECT_FALSE(xconfig->IsRemoteConfigWasFetched()) << "only the analytics provider's update counts";
    EXPECT_EQ(first->MaxHealth, 4);
    EXPECT_EQ(second->MaxHealth, 4);
    EXPECT_EQ(second->Extra, 9);
    EXPECT_EQ(analytics->Asked, inOrder)
        << "the first container's variables, in table order, then the second's";

    analytics->Texts["p_maxhealth"] = "2";
    analytics->Raise();
    EXPECT_TRUE(xconfig->IsRemoteConfigWasFetched());
    EXPECT_EQ(first->MaxHealth, 2);
    EXPECT_EQ(second->MaxHealth, 2);
}

TEST_F(XConfigTest, ConsoleOnlyPlainFieldsAndActionsAreNeverTouched) {
    // These are the keys the fields would have if keys were derived for them, so a scan that
    // wrongly included one would find a value to write.
    analytics->Texts = {{"Tuned.ConsoleOnly", "1"}, {"Tuned.Plain", "1"}, {"Tuned.Reset", "1"}};
    service->Texts = analytics->Texts;
    Tuned* t = NewTuned();
    xconfig->AddRemoteVarContainer(t);
    analytics->Raise();
    EXPECT_EQ(t->ConsoleOnly, 30);
    EXPECT_EQ(t->Plain, 40);
    EXPECT_EQ(t->ResetCalls, 0);
    // rfind with position 0 returns 0 only for a key that starts with "Tuned.". The derived key of
    // Order does not show up here, since only the service is asked for it.
    for (const auto& key : analytics->Asked) EXPECT_NE(key.rfind("Tuned.", 0), 0u) << key;
}

TEST_F(XConfigTest, DerivedKeysNameTheRuntimeClass) {
    service->Texts = {{"Tuned.Order", "[1, 1, 2]"}, {"TunedPlus.Order", "[5, 6]"}};
    Tuned* base = NewTuned();
    // Held through a base pointer on purpose: Order is declared in Tuned, yet the key must start
    // with TunedPlus, the class of the object.
    Tuned* plus = NewTuned<TunedPlus>();
    xconfig->AddRemoteVarContainer(base);
    xconfig->AddRemoteVarContainer(plus);
    EXPECT_EQ(base->Order, (std::vector<std::int32_t>{1, 1, 2}));
    EXPECT_EQ(plus->Order, (std::vector<std::int32_t>{5, 6}));
}

TEST_F(XConfigTest, StructuredValuesThatDoNotDecodeKeepTheCurrentValue) {
    Tuned* t = NewTuned();
    xconfig->AddRemoteVarContainer(t);
    struct Case {
        const char* Text;
        const char* Line;
    };
    // Broken JSON, a wrong element and a wrong container type. In the second case the 3 is valid
    // and only index 1 fails, but the list is replaced as a whole or not at all, so it stays {7,
    // 8}.
    const Case cases[] = {
        {"[3, 4", "XConfig: remote value of \"Tuned.Order\" for Tuned.Order is not valid JSON"},
        {"[3, \"four\"]",
         "XConfig: remote key \"Tuned.Order\" for Tuned.Order: /1: expected an integer, got string "
         "\"four\"; keeping the current value"},
        {"{\"a\": 1}", "expected a list, got object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Cleared for each case, so the counts below cover exactly one update.
        log.Clear();
        service->Texts["Tuned.Order"] = c.Text;
        service->Raise();
        EXPECT_EQ(t->Order, (std::vector<std::int32_t>{7, 8}));
        EXPECT_EQ(log.Count(c.Line), 1) << (log.Lines().empty() ? "" : log.Lines()[0].Text);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    }

    log.Clear();
    // Enum and curve fail in the same update, each with its own line, so one bad value does not
    // stop the scan before the other.
    service->Texts["side"] = "Sideways";
    service->Texts["curve"] = "{\"keys\": 3}";
    service->Raise();
    EXPECT_EQ(t->Side, Lane::Left);
    EXPECT_EQ(t->Curve.length(), 2);
    EXPECT_EQ(log.Count("expected one of Left, Middle, Right, got string \"Sideways\""), 1);
    EXPECT_EQ(log.Count("Error while deserializing curve "), 1);
}

TEST_F(XConfigTest, EmptyTextClearsAListOnlyWhenTheServiceHoldsTheKey) {
    Tuned* t = NewTuned();
    // The analytics double claims every key, so its claim cannot tell a cleared list from an
    // unknown key. The service claims only keys it holds, which is why its text may empty the list
    // below.
    analytics->Texts["lanes"] = "";
    xconfig->AddRemoteVarContainer(t);
    EXPECT_EQ(t->Lanes, (std::vector<std::int32_t>{1, 2})) << "the analytics provider answers every key";

    service->Texts["lanes"] = "";
    service->Texts["ratio"] = "";
    service->Raise();
    EXPECT_TRUE(t->Lanes.empty());
    EXPECT_EQ(t->Ratio, 0.5) << "a number has no empty form";
}

TEST_F(XConfigTest, RecordsAndDestroyedComponentsAsContainers) {
    analytics->Texts = {{"rec_speed", "9"}, {"p_maxhealth", "6"}};
    auto record = std::make_shared<config_test::TuningRecord>();
    xconfig->AddRemoteVarContainer(record);
    EXPECT_EQ(record->Speed, 9);
    EXPECT_EQ(xconfig->RemoteVarContainers()[0].ClassName(), "TuningRecord");

    Tuned* gone = NewTuned("Gone");
    xconfig->AddRemoteVarContainer(gone);
    // Step lets the requested destruction take place before the update is raised.
    scene.Destroy(gone->gameObject());
    Step();
    // This must free the record, so XConfig may not own a registered one. The update that follows
    // has to detect both lost containers by itself.
    record.reset();
    analytics->Raise();  // both containers are gone: nothing to write, nothing to crash on

    Tuned* t = NewTuned();
    xconfig->AddRemoteVarContainer(t);
    ASSERT_EQ(xconfig->RemoteVarContainers().size(), 1u) << "gone containers are dropped as others register";
    EXPECT_EQ(t->MaxHealth, 6);

    // Registering twice lists the object twice. The first removal takes the count from 2 to 1, the
    // second to 0.
    xconfig->AddRemoteVarContainer(t);
    xconfig->RemoveRemoteVarContainer(t);
    EXPECT_EQ(xconfig->RemoteVarContainers().size(), 1u) << "only the first occurrence goes";
    xconfig->RemoveRemoteVarContainer(t);
    EXPECT_TRUE(xconfig->RemoteVarContainers().empty());

    // The cast selects the component overload, as a bare nullptr does not name a type. A null is
    // reported and never listed.
    xconfig->AddRemoteVarContainer(static_cast<engine::Component*>(nullptr));
    EXPECT_TRUE(log.Contains("XConfig: AddRemoteVarContainer was given no object"));
    EXPECT_TRUE(xconfig->RemoteVarContainers().empty());
}

TEST_F(XConfigTest, ProvidersAreCreatedByTheFirstCallThatNeedsThem) {
    // An XConfig whose object has not woken yet (created inactive) has no providers until a call needs them.
    engine::GameObject* holder = scene.CreateGameObject("Holder");
    holder->SetActive(false);
    // Adding a component to an inactive object does not wake it, so this second XConfig starts
    // without providers.
    XConfig* sleeping = holder->AddComponent<XConfig>();
    EXPECT_EQ(sleeping->AnalyticsProvider(), nullptr);
    EXPECT_EQ(sleeping->ServiceProvider(), nullptr);

    sleeping->UpdateAllRemoteVarFields(NewTuned());
    // The casts show that real providers were created, not the doubles, which were given only to
    // the fixture's own instance. They read from the redirected data directory.
    EXPECT_NE(dynamic_cast<AnalyticsRemoteConfigProvider*>(sleeping->AnalyticsProvider().get()), nullptr);
    auto* created = sleeping->ServiceProvider().get();
    EXPECT_NE(dynamic_cast<ServiceRemoteConfigProvider*>(created), nullptr);
    holder->SetActive(true);  // waking later creates nothing new
    // Comparing the pointers proves that waking keeps the provider already in use, along with
    // whatever it has loaded.
    EXPECT_EQ(sleeping->ServiceProvider().get(), created);
}

}  // namespace
}  // namespace Classes::Core::Config
