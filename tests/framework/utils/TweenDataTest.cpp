// Tween records: their defaults and constructors, their field tables, and SetData applying the ease and (for
// loopable records, even behind a plain reference) the loops, leaving the duration alone.
#include <gtest/gtest.h>

#include "engine/core/FieldCodecs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "framework/utils/LoopableTweenData.h"
#include "framework/utils/TweenData.h"
#include "framework/utils/TweenExtensions.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Core::Extensions::SetData;
using Classes::Core::Utils::LoopableTweenData;
using Classes::Core::Utils::TweenData;

// Follows tween records from construction, through saving and loading by their field tables, to
// SetData putting them on running tweens and sequences. The SetDataTest cases drive one float from
// 0 to 1, so after a number of steps its value shows directly which ease and loops are in force.
// The step counts are chosen against tweens of one second at 60 frames per second.
TEST(TweenData, DefaultsAndConstructors) {
    const TweenData plain;
    EXPECT_EQ(plain.Time, 0.2f);
    EXPECT_EQ(plain.Ease, Ease::Linear);
    const TweenData given(1.5f, Ease::InSine);
    EXPECT_EQ(given.Time, 1.5f);
    EXPECT_EQ(given.Ease, Ease::InSine);

    const LoopableTweenData loopable;
    EXPECT_EQ(loopable.Time, 0.2f);
    EXPECT_EQ(loopable.Ease, Ease::Linear);
    EXPECT_EQ(loopable.Loops, 0);
    EXPECT_EQ(loopable.LoopType, LoopType::Yoyo);
    const LoopableTweenData timed(1, Ease::OutBack);
    EXPECT_EQ(timed.Time, 1);
    EXPECT_EQ(timed.Ease, Ease::OutBack);
    EXPECT_EQ(timed.Loops, 0);
    EXPECT_EQ(timed.LoopType, LoopType::Yoyo);
    const LoopableTweenData full(2, Ease::InQuad, -1, LoopType::Incremental);
    EXPECT_EQ(full.Loops, -1);
    EXPECT_EQ(full.LoopType, LoopType::Incremental);
}

TEST(TweenData, FieldTablesListTheFieldsInOrderAndLoadByName) {
    EXPECT_EQ(FieldCodec<TweenData>::Save(TweenData(0.5f, Ease::OutBack), {}).dump(),
              R"({"Ease":"OutBack","Time":0.5})");
    const Json saved = FieldCodec<LoopableTweenData>::Save(LoopableTweenData(), {});
    // The keys are collected by iterating because their order is part of the check: the two plain
    // fields come first, then the two loop fields. This needs a Json type that keeps insertion
    // order.
    std::vector<std::string> names;
    for (auto it = saved.begin(); it != saved.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"Ease", "Time", "Loops", "LoopType"}));
    EXPECT_EQ(saved["LoopType"], "Yoyo");
    EXPECT_EQ(saved["Loops"], 0);

    LoopableTweenData loaded;
    LoadContext ctx("test.json");
    // Each loaded value differs from the default, so a field that was skipped would be noticed.
    FieldCodec<LoopableTweenData>::Load(
        loaded, Json::parse(R"({"Ease":"InOutSine","Time":3,"Loops":-1,"LoopType":"Restart"})"), ctx);
    EXPECT_FALSE(ctx.HasErrors());
    EXPECT_EQ(loaded.Ease, Ease::InOutSine);
    EXPECT_EQ(loaded.Time, 3);
    EXPECT_EQ(loaded.Loops, -1);
    EXPECT_EQ(loaded.LoopType, LoopType::Restart);
}

class SetDataTest : public tipsy::test::SceneTest {
protected:
    // Starts from 0 so that the value equals the eased progress. Both lambdas capture the fixture,
    // so the tween must not be stepped once the fixture is gone.
    Tween FloatTween(float duration) {
        value = 0;
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, 1, duration);
    }
    float value = 0;
};

TEST_F(SetDataTest, SetsTheEaseAndKeepsTheDuration) {
    const TweenData data(4, Ease::InQuad);
    Tween t = SetData(FloatTween(1), data);
    // Half of the tween's own second: in-quad gives 0.5 * 0.5 = 0.25, where linear would give 0.5.
    // Had the record's 4 s been used, progress would be 0.125 and the value about 0.016.
    Step(30, 1.0f / 60.0f);
    EXPECT_NEAR(value, 0.25f, 1e-3f) << "in-quad at half way";
    EXPECT_FLOAT_EQ(t.Duration(), 1) << "the duration is the one the tween was made with";
    Step(30, 1.0f / 60.0f);
    EXPECT_FALSE(t.IsActive()) << "a plain record adds no loops";
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(SetDataTest, LoopableRecordsSetLoopsEvenBehindAPlainReference) {
    const LoopableTweenData loopable(1, Ease::Linear, 2, LoopType::Yoyo);
    // The static type hides the loop fields, so SetData has to find out at run time that the
    // record is loopable.
    const TweenData& asPlain = loopable;
    Tween t = FloatTween(1);
    SetData(t, asPlain);
    // 1.5 s: the first loop has reached 1 and the second is half way back. Without loops the tween
    // would have ended at 1.
    Step(90, 1.0f / 60.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(value, 0.5f, 1e-3f) << "half way back in the second, yoyo loop";
    // Duration counts the loops: 2 loops of 1 s.
    EXPECT_FLOAT_EQ(t.Duration(), 2);
    Step(30, 1.0f / 60.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(value, 0, 1e-6f);
}

TEST_F(SetDataTest, ANewLoopableRecordPlaysOnceAndWorksOnSequences) {
    // The inner tween is explicitly linear, so the 0.25 at half time can come only from the
    // in-quad ease set on the whole sequence.
    Sequence s = Sequence::Create().Append(FloatTween(1).SetEase(Ease::Linear));
    SetData(s, LoopableTweenData(1, Ease::InQuad));
    Step(30, 1.0f / 60.0f);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
    Step(30, 1.0f / 60.0f);
    EXPECT_FALSE(s.IsActive()) << "0 loops plays once";
    EXPECT_FLOAT_EQ(value, 1);
}
