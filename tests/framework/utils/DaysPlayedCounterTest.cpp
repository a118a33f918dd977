// DaysPlayedCounter: "DateInitialized" is written on the first launch only, later launches count from it,
// and the days played and time to the next daily anniversary follow the span since then. The date is driven
// through the counter's clock.
#include <gtest/gtest.h>

#include <chrono>

#include "framework/storage/GameDatabaseController.h"
#include "framework/storage/GameDatabaseExtensions.h"
#include "framework/utils/DaysPlayedCounter.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace std::chrono_literals;
using Classes::Core::Storage::DateTime;
using Classes::Core::Storage::DateTimeKind;
using Classes::Core::Storage::GameDatabaseController;
using Classes::Core::Storage::GameDatabaseExtensions;
using Classes::Core::Utils::DaysPlayedCounter;

// Simulates launches of the game on chosen dates and checks what the counter stores and computes.
// Each launch is a new counter component, while the stored date lives in the shared database and
// so carries over from one launch to the next. The counter's static clock reads the fixture's now,
// so moving now changes the result of the static queries at once. Both the clock and the database
// key outlast a test, which is why the fixture clears them.
class DaysPlayedCounterTest : public tipsy::test::SceneTest {
protected:
    DaysPlayedCounterTest() {
        // Without this a date left by earlier code would turn the first launch of the test into a
        // later one.
        GameDatabaseController::Database().RemoveKey("DateInitialized");
        // The lambda holds the fixture pointer and reads now on each call, so tests can change the
        // date without setting the clock again.
        DaysPlayedCounter::SetClock([this] { return now; });
    }
    ~DaysPlayedCounterTest() override {
        // The static clock must let go of the lambda before the fixture it points to is gone.
        DaysPlayedCounter::SetClock({});
        GameDatabaseController::Database().RemoveKey("DateInitialized");
    }

    // One launch of the game: a fresh counter object.
    DaysPlayedCounter* Launch() {
        // The previous counter is removed at once, so only the database links two launches. On the
        // first launch there is none to remove.
        if (launched) scene.DestroyImmediate(launched->gameObject());
        launched = scene.CreateGameObject("Counter")->AddComponent<DaysPlayedCounter>();
        return launched;
    }
    // The span's count is added straight to the ticks, so TimeSpan has to use the same unit as
    // DateTime. The move is relative to the current now, and successive calls add up.
    void Advance(DaysPlayedCounter::TimeSpan span) { now = DateTime(now.Ticks() + span.count(), now.Kind()); }

    DateTime now{2026, 3, 10, 8, 0, 0, DateTimeKind::Local};
    DaysPlayedCounter* launched = nullptr;
};

TEST_F(DaysPlayedCounterTest, FirstLaunchWritesTheDateAndLaterLaunchesKeepIt) {
    const DateTime firstLaunch = now;
    DaysPlayedCounter* first = Launch();
    EXPECT_TRUE(first->IsFirstSession());
    EXPECT_EQ(DaysPlayedCounter::StartDate(), firstLaunch);
    // The counter writes the days played into its object's name, here onto the original "Counter".
    EXPECT_EQ(first->gameObject()->name(), "Counter: 0");
    auto& database = GameDatabaseController::Database();
    ASSERT_TRUE(database.ContainsKey("DateInitialized"));
    EXPECT_EQ(GameDatabaseExtensions::GetDate(database, "DateInitialized"), firstLaunch);
    // Keeps the raw text, so that a later rewrite is noticed even if it would parse to an equal
    // date.
    const std::string stored = database.GetString("DateInitialized");

    // 3 days and 5 hours count as 3 whole days, while the time since the first launch keeps the 5
    // hours.
    Advance(24h * 3 + 5h);
    DaysPlayedCounter* later = Launch();
    EXPECT_FALSE(later->IsFirstSession());
    EXPECT_EQ(database.GetString("DateInitialized"), stored) << "the first date is never rewritten";
    EXPECT_EQ(DaysPlayedCounter::StartDate(), firstLaunch);
    EXPECT_EQ(DaysPlayedCounter::GetDaysPlayed(), 3);
    EXPECT_EQ(later->gameObject()->name(), "Counter: 3");
    EXPECT_EQ(DaysPlayedCounter::GetTimeSinceFirstLaunch(), 24h * 3 + 5h);
}

TEST_F(DaysPlayedCounterTest, DaysAndTimeToTheNextDayFollowTheSpanSinceTheFirstLaunch) {
    Launch();
    const DateTime firstLaunch = now;
    struct Case {
        DaysPlayedCounter::TimeSpan since;
        int days;
        DaysPlayedCounter::TimeSpan toNextDay;
    };
    // Days are whole 24-hour spans from the first launch, not calendar midnights: 30 h 15 min is
    // one day plus 6 h 15 min, which leaves 17 h 45 min. A span of exactly zero leaves a full 24
    // h, not 0. The rows are not in time order, so a result that only grew from call to call would
    // fail on the second one.
    for (Case c : {
             Case{30h + 15min, 1, 17h + 45min},
             Case{0s, 0, 24h},
             Case{5h, 0, 19h},
             Case{23h + 59min + 59s + 900ms, 0, 1s},  // fractions of a second are dropped
             Case{24h * 2 + 30s, 2, 23h + 59min + 30s},
             Case{24h * 400 + 1h, 400, 23h},
         }) {
        // Advance moves from the current date, so without this reset the spans of the rows would
        // add up.
        now = firstLaunch;
        Advance(c.since);
        const auto since = std::chrono::duration_cast<std::chrono::seconds>(c.since).count();
        EXPECT_EQ(DaysPlayedCounter::GetDaysPlayed(), c.days) << since << " s";
        EXPECT_EQ(DaysPlayedCounter::GetTimeToNextDay(), c.toNextDay) << since << " s";
    }
}

TEST_F(DaysPlayedCounterTest, AStoredValueThatIsNotADateIsReportedAndLeftAlone) {
    GameDatabaseController::Database().SetString("DateInitialized", "not a date");
    DaysPlayedCounter* counter = Launch();
    // The presence of the key decides the first session, even when its value cannot be read as a
    // date.
    EXPECT_FALSE(counter->IsFirstSession());
    EXPECT_TRUE(
        log.Contains("DaysPlayedCounter: \"DateInitialized\" does not hold a date; counting from now"));
    EXPECT_EQ(GameDatabaseController::Database().GetString("DateInitialized"), "not a date");
    // With no usable date the count runs from the present moment, which gives 0 days.
    EXPECT_EQ(DaysPlayedCounter::GetDaysPlayed(), 0);
    EXPECT_EQ(counter->gameObject()->name(), "Counter: 0");
}
