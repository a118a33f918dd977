// The content-authored tween animation on the virtual clock: fields read from JSON (bad ones named), each
// kind reaching its end value, delay and yoyo loops, restart from the beginning after the end and half way,
// pause and play, autoplay off, colour and alpha through a component's colour or alpha field (and the error
// without one), and punches and shakes that swing and come back to rest.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace tween_demo {

// Stand-ins for the UI's graphics and canvas groups, which own a colour or an alpha field.
class Tinted : public Component {
public:
    Color color = Color::white();
    // The name given here is how a Color or Fade animation finds the field, so it has to stay
    // "color".
    static void Describe(FieldTable<Tinted>& t) { t.Field("color", &Tinted::color); }
};

class Faded : public Component {
public:
    float alpha = 1;
    // When an object has both, a Fade takes this field and leaves the colour alone.
    static void Describe(FieldTable<Faded>& t) { t.Field("alpha", &Faded::alpha); }
};

}  // namespace tween_demo

TIPSY_COMPONENT(tween_demo::Tinted);
TIPSY_COMPONENT(tween_demo::Faded);

namespace {

using tween_demo::Faded;
using tween_demo::Tinted;

class TweenAnimationTest : public tipsy::test::SceneTest {
protected:
    // The fields are filled in after the component is added, and the tween is built from them
    // later. Tests can therefore go on changing fields, or move the object to another start
    // position, until the first step. The linear ease keeps half-way values easy to predict.
    TweenAnimation* Make(TweenAnimationType type, Vector3 end, float duration = 1) {
        GameObject* go = scene.CreateGameObject("Animated");
        auto* a = go->AddComponent<TweenAnimation>();
        a->AnimationType = type;
        a->EndValue = end;
        a->Duration = duration;
        a->EaseType = Ease::Linear;
        return a;
    }
    Vector3 Position(TweenAnimation* a) { return a->transform()->localPosition(); }
};

// Compares each axis by itself, so a failure shows which one is off; the tolerance is per axis and
// not for the distance.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(TweenAnimationTest, FieldsComeFromContentAndBadOnesAreNamed) {
    // The component stands alone without an object, which is enough here because only its fields
    // are filled and nothing is played.
    TweenAnimation a;
    LoadContext ctx("anim.json");
    LoadFields(FieldsOf<TweenAnimation>(), static_cast<Component*>(&a), Json::parse(R"({
        "AnimationType": "PunchScale", "EndValue": [0.2, 0.2, 0], "Duration": 0.4, "Delay": 0.1,
        "EaseType": "InOutSine", "Loops": -1, "Loop": "Yoyo", "Autoplay": false, "IgnoreTimeScale": true,
        "Vibrato": 6, "Elasticity": 0.5})"),
               ctx, "TweenAnimation");
    EXPECT_FALSE(ctx.HasErrors());
    EXPECT_EQ(a.AnimationType, TweenAnimationType::PunchScale);
    EXPECT_EQ(a.EndValue, Vector3(0.2f, 0.2f, 0));
    EXPECT_FLOAT_EQ(a.Duration, 0.4f);
    EXPECT_EQ(a.EaseType, Ease::InOutSine);
    EXPECT_EQ(a.Loops, -1);
    EXPECT_EQ(a.Loop, LoopType::Yoyo);
    EXPECT_FALSE(a.Autoplay);
    EXPECT_TRUE(a.IgnoreTimeScale);
    EXPECT_EQ(a.Vibrato, 6);

    // A fresh context, so the count below holds only this load's error. The message must name the
    // file, the field's path and the valid kinds.
    LoadContext bad("anim.json");
    LoadFields(FieldsOf<TweenAnimation>(), static_cast<Component*>(&a),
               Json::parse(R"({"AnimationType": "Wobble"})"), bad, "TweenAnimation");
    ASSERT_EQ(bad.Errors().size(), 1u);
    EXPECT_NE(bad.Errors()[0].find("anim.json: /AnimationType: expected one of Move, LocalMove"),
              std::string::npos)
        << bad.Errors()[0];
}

// Read fetches the property that the kind is meant to change, world or local, so one loop can
// check all the kinds.
struct KindCase {
    TweenAnimationType Type;
    Vector3 End;
    std::function<Vector3(Transform*)> Read;
};

TEST_F(TweenAnimationTest, EachTransformKindReachesItsEndValueAndStaysThere) {
    const KindCase cases[] = {
        {TweenAnimationType::Move, {1, 2, 3}, [](Transform* t) { return t->position(); }},
        {TweenAnimationType::LocalMove, {-4, 0, 2}, [](Transform* t) { return t->localPosition(); }},
        {TweenAnimationType::LocalRotate, {0, 90, 0}, [](Transform* t) { return t->localEulerAngles(); }},
        {TweenAnimationType::Scale, {2, 2, 0.5f}, [](Transform* t) { return t->localScale(); }},
    };
    for (const KindCase& c : cases) {
        TweenAnimation* a = Make(c.Type, c.End, 0.5f);
        // Half of the 0.5 s. The distance to the end is then still large, for example 1.5 against
        // 2 on x for Scale, which rules out a value that jumps straight to its end.
        StepSeconds(0.25f);
        Vector3 half = c.Read(a->transform());
        EXPECT_GT((half - c.End).magnitude(), 0.1f) << static_cast<int>(c.Type) << " is on its way";
        StepSeconds(0.3f);
        ExpectNear(c.Read(a->transform()), c.End, 1e-3f, "kind " + std::to_string(static_cast<int>(c.Type)));
        // At its end the animation stops playing, but its tween is not killed.
        EXPECT_FALSE(a->IsPlaying());
        EXPECT_TRUE(a->tween().IsActive()) << "kept for a restart";
    }
}

TEST_F(TweenAnimationTest, DelayAndYoyoLoopsGoThereAndBack) {
    // The delay ends at 0.2 s, the first loop at 0.7 and the second at 1.2. The steps stop at
    // 0.15, 0.7, 0.95 and 1.25 s, so the delay must count once and not again before the way back.
    TweenAnimation* a = Make(TweenAnimationType::LocalMove, {2, 0, 0}, 0.5f);
    a->Delay = 0.2f;
    a->Loops = 2;
    a->Loop = LoopType::Yoyo;
    StepSeconds(0.15f);
    EXPECT_EQ(Position(a), Vector3::zero()) << "still in its delay";
    StepSeconds(0.55f);
    EXPECT_NEAR(Position(a).x, 2, 0.05f) << "end of the first loop";
    StepSeconds(0.25f);
    EXPECT_NEAR(Position(a).x, 1, 0.05f) << "half way back";
    StepSeconds(0.3f);
    EXPECT_NEAR(Position(a).x, 0, 1e-4f) << "the yoyo ends where it began";
    EXPECT_EQ(a->tween().CompletedLoops(), 2);
}

TEST_F(TweenAnimationTest, RestartGoesBackToTheBeginningAfterTheEndAndHalfWay) {
    TweenAnimation* a = Make(TweenAnimationType::LocalMove, {0, 3, 0}, 0.4f);
    // Set after Make but before the first step, so 1 is the start value that the tween reads and
    // each restart returns to.
    a->transform()->setLocalPosition({0, 1, 0});
    StepSeconds(0.5f);
    EXPECT_NEAR(Position(a).y, 3, 1e-4f);

    a->Restart();
    // Checked without a step in between: Restart itself writes the start value instead of waiting
    // for the next update.
    EXPECT_NEAR(Position(a).y, 1, 1e-4f) << "back at the start at once";
    EXPECT_TRUE(a->IsPlaying());
    StepSeconds(0.2f);
    EXPECT_NEAR(Position(a).y, 2, 0.1f);
    // The object is near y = 2 here. A restart that took the present position as its new start
    // would leave it there instead of going back to 1.
    a->Restart();
    EXPECT_NEAR(Position(a).y, 1, 1e-4f) << "a restart half way starts over too";
    StepSeconds(0.5f);
    EXPECT_NEAR(Position(a).y, 3, 1e-4f);
}

TEST_F(TweenAnimationTest, PauseHoldsTheValueAndPlayGoesOn) {
    TweenAnimation* a = Make(TweenAnimationType::LocalMove, {4, 0, 0}, 1);
    StepSeconds(0.25f);
    a->Pause();
    // About 1, a quarter of the way to 4. The pause is then held for a full second, long enough to
    // finish the tween if time still counted.
    float held = Position(a).x;
    EXPECT_GT(held, 0.5f);
    StepSeconds(1);
    EXPECT_EQ(Position(a).x, held);
    EXPECT_FALSE(a->IsPlaying());
    a->Play();
    // Adds about 0.4 * 4 = 1.6 to the held value, which lands between the two bounds below.
    StepSeconds(0.4f);
    EXPECT_GT(Position(a).x, held + 1);
    EXPECT_LT(Position(a).x, 4) << "only the unpaused time counts";
}

TEST_F(TweenAnimationTest, WithoutAutoplayNothingMovesUntilRestarted) {
    TweenAnimation* a = Make(TweenAnimationType::LocalMove, {1, 0, 0}, 0.2f);
    a->Autoplay = false;
    StepSeconds(0.5f);
    EXPECT_EQ(Position(a), Vector3::zero());
    // Restart also serves as the first start of an animation that has never played.
    a->Restart();
    StepSeconds(0.3f);
    EXPECT_NEAR(Position(a).x, 1, 1e-4f);
}

TEST_F(TweenAnimationTest, ColourAndAlphaActOnTheObjectsColourOrAlphaField) {
    TweenAnimation* colour = Make(TweenAnimationType::Color, {}, 0.2f);
    auto* tinted = colour->gameObject()->AddComponent<Tinted>();
    // A Color animation takes its target from EndColor, so the EndValue passed to Make is left
    // empty.
    colour->EndColor = Color(1, 0, 0, 0.5f);

    TweenAnimation* fade = Make(TweenAnimationType::Fade, {}, 0.2f);
    auto* tintedToo = fade->gameObject()->AddComponent<Tinted>();
    auto* group = fade->gameObject()->AddComponent<Faded>();

    // This object has neither field, so its animation must give up with an error while the other
    // two play on.
    TweenAnimation* bare = Make(TweenAnimationType::Fade, {}, 0.2f);
    StepSeconds(0.3f);
    EXPECT_EQ(tinted->color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(group->alpha, 0) << "an alpha field wins over a colour's alpha";
    EXPECT_EQ(tintedToo->color, Color::white());
    EXPECT_FALSE(bare->tween().IsActive());
    // Counted rather than just looked for, since the message must appear once and not again on
    // each frame.
    EXPECT_EQ(
        log.Count("TweenAnimation on \"Animated\": a Fade animation needs a component with a \"color\" or "
                  "\"Color\" field (or an \"alpha\" field) on its object; nothing plays"),
        1);
}

TEST_F(TweenAnimationTest, PunchesAndShakesSwingWithinTheirStrengthAndComeBackToRest) {
    for (TweenAnimationType type : {TweenAnimationType::PunchPosition, TweenAnimationType::ShakePosition}) {
        TweenAnimation* a = Make(type, {0.5f, 0, 0.25f}, 0.6f);
        a->transform()->setLocalPosition({1, 1, 1});
        // The bounds inside the loop would also hold for an object that never moved, so the
        // largest swing is kept and must pass a minimum afterwards.
        float farthest = 0;
        for (int i = 0; i < 30; ++i) {
            Step();
            Vector3 off = Position(a) - Vector3(1, 1, 1);
            // Compared exactly: an axis without strength must get no offset at all, not just a
            // small one.
            EXPECT_EQ(off.y, 0) << "no strength on y, no swing on y";
            EXPECT_LE(std::fabs(off.x), 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(off.z), 0.25f + 1e-4f);
            farthest = std::max(farthest, off.magnitude());
        }
        EXPECT_GT(farthest, 0.15f) << static_cast<int>(type) << " swings";
        StepSeconds(0.3f);
        // Rest is the position the object had when the tween started, not the origin.
        ExpectNear(Position(a), {1, 1, 1}, 1e-4f, "at rest after " + std::to_string(static_cast<int>(type)));
        a->Restart();
        StepSeconds(0.1f);
        EXPECT_GT((Position(a) - Vector3(1, 1, 1)).magnitude(), 1e-3f) << "a restart swings again";
    }
}

}  // namespace
