// Haptic patterns on the gamepad's rumble: every pulse of a kind's pattern in order and on time on the real
// clock, a new pattern replacing the rest of the old one, impacts growing with their weight, and without a
// pad that can rumble nothing at all with a single log line however many calls; the plain buzz likewise.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class HapticsTest : public tipsy::test::SceneTest {
protected:
    void SetUp() override {
        Input::Reset();
        Haptics::Reset();
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        Input::SetVibrationHandler(nullptr);
        Input::Reset();
        Haptics::Reset();
    }
    // A pad whose rumble calls are recorded; `able` says whether it can rumble.
    void ConnectPad(bool* able = nullptr) {
        Input::SetVibrationHandler(
            [this](float s, float t) {
                rumbles.push_back({s, t});
            },
            [able] { return !able || *able; });
    }
    // Moves real time on in small frames, pumping the haptics as the window driver does.
    void Wait(float seconds) {
        // Time moves before each update, so a pulse that falls due within a step plays in that
        // step. Pulses can come up to one step late, which the margins in the tests allow for.
        for (float t = 0; t < seconds; t += 0.01f) {
            Time::AdvanceRealtime(0.01f);
            Haptics::Update();
        }
    }

    std::vector<std::pair<float, float>> rumbles;
};

TEST_F(HapticsTest, EachKindPlaysAllItsPulsesInOrderAndOnTime) {
    ConnectPad();
    for (HapticType type :
         {HapticType::Selection, HapticType::LightImpact, HapticType::MediumImpact, HapticType::HeavyImpact,
          HapticType::Success, HapticType::Warning, HapticType::Failure}) {
        rumbles.clear();
        // The expected values come from the pattern table itself, so retuning a strength or length
        // does not break this test.
        const std::vector<HapticPulse>& pattern = Haptics::Pattern(type);
        ASSERT_FALSE(pattern.empty());
        Haptics::Play(type);
        EXPECT_EQ(rumbles.size(), 1u) << "the first pulse at once";
        for (size_t i = 1; i < pattern.size(); ++i) {
            // A pulse starts after the length and the pause of the one before. The check 0.02 s
            // ahead of that moment must find nothing new, the one 0.01 s after it must.
            float gap = pattern[i - 1].Seconds + pattern[i - 1].Pause;
            Wait(gap - 0.02f);
            EXPECT_EQ(rumbles.size(), i) << "pulse " << i << " waits for the one before and its pause";
            Wait(0.03f);
            EXPECT_EQ(rumbles.size(), i + 1);
        }
        // A further second would bring out any surplus pulse.
        Wait(1);
        ASSERT_EQ(rumbles.size(), pattern.size()) << static_cast<int>(type);
        for (size_t i = 0; i < pattern.size(); ++i) {
            EXPECT_FLOAT_EQ(rumbles[i].first, pattern[i].Strength);
            EXPECT_FLOAT_EQ(rumbles[i].second, pattern[i].Seconds);
        }
        EXPECT_EQ(Haptics::lastPlayed(), type);
    }
    auto peak = [](HapticType t) { return Haptics::Pattern(t).front().Strength; };
    EXPECT_LT(peak(HapticType::Selection), peak(HapticType::LightImpact));
    EXPECT_LT(peak(HapticType::LightImpact), peak(HapticType::MediumImpact));
    EXPECT_LT(peak(HapticType::MediumImpact), peak(HapticType::HeavyImpact));
    EXPECT_GT(Haptics::Pattern(HapticType::Success).size(), 1u) << "success reads as more than a tick";
}

TEST_F(HapticsTest, ANewPatternReplacesWhatIsLeftOfTheOldOne) {
    ConnectPad();
    Haptics::Play(HapticType::Failure);
    Haptics::Play(HapticType::Selection);
    Wait(1);
    // The failure's first pulse went out at once; the selection adds its only pulse, and nothing
    // of the failure follows.
    ASSERT_EQ(rumbles.size(), 2u);
    EXPECT_FLOAT_EQ(rumbles[1].first, Haptics::Pattern(HapticType::Selection)[0].Strength);
}

TEST_F(HapticsTest, WithoutAPadThatCanRumbleNothingPlaysAndTheLogSaysSoOnce) {
    const char* note = "Haptics: no gamepad that can rumble";
    // The count is compared as a difference, so earlier plays do not matter.
    const int before = Haptics::playCount();
    for (int i = 0; i < 5; ++i) Haptics::Play(i % 2 ? HapticType::Success : HapticType::MediumImpact);
    Wait(1);
    EXPECT_EQ(Input::vibrationCount(), 0);
    EXPECT_EQ(log.Count(note), 1);
    EXPECT_EQ(Haptics::playCount() - before, 5) << "each call is still counted";

    bool able = false;
    ConnectPad(&able);
    Haptics::Play(HapticType::Failure);
    EXPECT_TRUE(rumbles.empty()) << "a pad without motors";
    // A pad without motors counts as the same silence as no pad, so the note is not repeated.
    EXPECT_EQ(log.Count(note), 1);

    able = true;
    // A success has more than one pulse, so something is left to drop when the motors go.
    Haptics::Play(HapticType::Success);
    EXPECT_EQ(rumbles.size(), 1u);
    able = false;
    Wait(1);
    EXPECT_EQ(rumbles.size(), 1u) << "the rest of the pattern is dropped when the rumble goes";
    Haptics::Play(HapticType::Selection);
    // A rumble that worked makes the note due again, hence the second one.
    EXPECT_EQ(log.Count(note), 2) << "said again after rumbling worked in between";
}

TEST_F(HapticsTest, APlainBuzzReplacesThePatternUnderWayAndWithoutAPadIsOnlyTheNote) {
    const char* note = "Haptics: no gamepad that can rumble";
    bool able = true;
    ConnectPad(&able);
    Haptics::Play(HapticType::Failure);
    Haptics::Vibrate(0.6f, 0.4f);
    Wait(1);
    ASSERT_EQ(rumbles.size(), 2u) << "the failure's first pulse, then only the buzz";
    EXPECT_FLOAT_EQ(rumbles[1].first, 0.6f);
    EXPECT_FLOAT_EQ(rumbles[1].second, 0.4f);
    able = false;
    Haptics::Vibrate(1, 0.4f);
    Haptics::Play(HapticType::Selection);
    Haptics::Vibrate(1, 0.4f);
    EXPECT_EQ(rumbles.size(), 2u);
    // Buzzes and patterns share the one note: three silent calls, one line.
    EXPECT_EQ(log.Count(note), 1);
}

}  // namespace
