// AverageFPSCounter: the smoothed frame time from a zero start (so short runs report high rates), real frame
// time under a time scale, and the "AverageFPS" entry of the analytics data.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "framework/utils/AverageFPSCounter.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Core::Utils::AverageFPSCounter;

// Steps a scene with frames of a fixed length and checks the smoothed frame time that the counter
// builds up between a start and a stop. The counter sits on a scene object so that Step drives it.
// StartCounter clears the average, the frames feed it, and either stop call turns it into a whole
// number of frames per second and ends the counting. CurrentAverageFPS gives seconds per frame,
// not a rate.
class AverageFPSCounterTest : public tipsy::test::SceneTest {
protected:
    AverageFPSCounter* counter = scene.CreateGameObject("Counter")->AddComponent<AverageFPSCounter>();
};

TEST_F(AverageFPSCounterTest, SteadySixtyFramesPerSecondSettlesFromAbove) {
    struct Case {
        int frames, reported;
    };
    // The average starts at zero and climbs towards 1/60 s, so its reciprocal starts high. The
    // figures fit a weight of 0.03 per frame: after 10 frames the average has reached 1 - 0.97^10
    // = 0.2626 of its goal, and 60 / 0.2626 is about 228.
    for (Case c : {Case{10, 228}, Case{60, 71}, Case{600, 60}}) {
        counter->StartCounter();
        Step(c.frames, 1.0f / 60.0f);
        EXPECT_TRUE(counter->IsActive());
        EXPECT_EQ(counter->StopCounterAndGetAverageFPS(), c.reported) << c.frames << " frames";
        EXPECT_FALSE(counter->IsActive());
    }
}

TEST_F(AverageFPSCounterTest, CountsRealFrameTimeWhateverTheTimeScale) {
    // At this scale a frame of 1/30 s is only 1/120 s of game time, so a counter fed with scaled
    // time would report about 120.
    Time::setTimeScale(0.25f);
    counter->StartCounter();
    Step(600, 1.0f / 30.0f);
    EXPECT_EQ(counter->StopCounterAndGetAverageFPS(), 30);
    EXPECT_NEAR(counter->CurrentAverageFPS(), 1.0f / 30.0f, 1e-5f);
    Time::setTimeScale(1);
}

TEST_F(AverageFPSCounterTest, OnlyCountsWhileActiveAndRestartsFromZero) {
    // These frames run before the start and must leave no trace in the average.
    Step(5);
    counter->StartCounter();
    EXPECT_EQ(counter->CurrentAverageFPS(), 0);
    EXPECT_FLOAT_EQ(counter->CounterStartTime(), Time::realtimeSinceStartup());
    Step(60, 1.0f / 20.0f);
    const int first = counter->StopCounterAndGetAverageFPS();
    const float stoppedAt = counter->CurrentAverageFPS();
    // The frame length differs from the counted run, so any counting after the stop would shift
    // the average.
    Step(30, 1.0f / 60.0f);
    EXPECT_EQ(counter->CurrentAverageFPS(), stoppedAt) << "no counting after a stop";

    counter->StartCounter();
    Step(60, 1.0f / 20.0f);
    // Starting from the leftover average, already near 1/20 s, would give a lower rate than the
    // first run.
    EXPECT_EQ(counter->StopCounterAndGetAverageFPS(), first) << "a restart forgets the previous average";
}

TEST_F(AverageFPSCounterTest, StoppingBeforeAnyFrameReportsZero) {
    counter->StartCounter();
    // The average is still zero and has no finite reciprocal, so the stop has to answer 0 by
    // itself.
    EXPECT_EQ(counter->StopCounterAndGetAverageFPS(), 0);
}

TEST_F(AverageFPSCounterTest, FillsTheAnalyticsDataOnceAsAnInteger) {
    counter->StartCounter();
    Step(600, 1.0f / 60.0f);
    Json data = {{"CurrentLevelNumber", 4}};
    counter->StopCounterAndFillAnalyticsData(data);
    EXPECT_FALSE(counter->IsActive());
    // AverageFPS follows the entry that was there before, so the data keeps insertion order and is
    // not sorted by name.
    EXPECT_EQ(data.dump(), R"({"CurrentLevelNumber":4,"AverageFPS":60})");
    EXPECT_TRUE(data["AverageFPS"].is_number_integer());

    // Ten frames would report 228, as in the first test, so a replaced entry could not pass for
    // the old 60.
    counter->StartCounter();
    Step(10, 1.0f / 60.0f);
    counter->StopCounterAndFillAnalyticsData(data);
    EXPECT_EQ(data["AverageFPS"], 60) << "an entry already there is kept";
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "AverageFPSCounter: the analytics data already holds \"AverageFPS\"; not replaced"});
}
