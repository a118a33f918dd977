// Each ease against its textbook formula, the flash family at hand-worked points, and the names the field
// tables load and save eases and loop types by.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

using namespace engine;

namespace {

// The expected values are worked in double, while EvaluateEase takes and returns float, so
// rounding in the formulas stays far below the tolerance of the comparisons.
constexpr double Pi = 3.14159265358979323846;

// Four parabolas joined at 1/d1, 2/d1 and 2.5/d1. They meet at height 1: since d1 squared is
// 7.5625, the first gives 7.5625 / 7.5625 = 1 at its end, and the second gives 0.25 + 0.75 there.
// The last also gives 0.015625 + 0.984375 = 1 at x = 1. The in and in-out bounces mirror or halve
// this one curve.
double BounceOut(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) return n1 * (x - 1.5 / d1) * (x - 1.5 / d1) + 0.75;
    if (x < 2.5 / d1) return n1 * (x - 2.25 / d1) * (x - 2.25 / d1) + 0.9375;
    return n1 * (x - 2.625 / d1) * (x - 2.625 / d1) + 0.984375;
}

// Pairs an ease with its expected curve, so adding a row to kEases is enough to have it checked at
// each sample point.
struct EaseCase {
    Ease E;
    std::function<double(double)> Formula;
};

// The closed forms as usually tabulated (easings.net), written independently of the engine's Penner forms.
const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * Pi / 3, c5 = 2 * Pi / 4.5;
// The flash eases are left out because they depend on a stroke count and a weight, and have a test
// of their own. In the back rows c3 is c1 + 1, which makes InBack end on 2.70158 - 1.70158 = 1.
const EaseCase kEases[] = {
    {Ease::Linear, [](double x) { return x; }},
    {Ease::Unset, [](double x) { return 1 - (1 - x) * (1 - x); }},  // the default ease, OutQuad
    {Ease::InSine, [](double x) { return 1 - std::cos(x * Pi / 2); }},
    {Ease::OutSine, [](double x) { return std::sin(x * Pi / 2); }},
    {Ease::InOutSine, [](double x) { return -(std::cos(Pi * x) - 1) / 2; }},
    {Ease::InQuad, [](double x) { return x * x; }},
    {Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {Ease::InOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {Ease::InCubic, [](double x) { return x * x * x; }},
    {Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {Ease::InOutCubic, [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {Ease::InQuart, [](double x) { return std::pow(x, 4); }},
    {Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {Ease::InOutQuart,
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {Ease::InQuint, [](double x) { return std::pow(x, 5); }},
    {Ease::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {Ease::InOutQuint,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {Ease::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {Ease::InOutExpo,
     [](double x) {
         // The powers never reach 0, so the ends are picked out: at x = 0 the formula below alone
         // would give 2^-10 / 2, about 0.0005, well outside the test's tolerance of 0.00002.
         if (x == 0 || x == 1) return x;
         // Both halves give 0.5 at the middle: 2^0 / 2 on the left and (2 - 2^0) / 2 on the right.
         return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {Ease::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
    {Ease::InOutCirc,
     [](double x) {
         // At x = 0.5 the second branch is taken; its root is sqrt(1 - 1) = 0, giving (0 + 1) / 2
         // = 0.5, the same value the first branch runs up to.
         return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                        : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {Ease::InElastic,
     [](double x) {
         // Needed for x = 0, where the wave below is still about -0.0005 rather than 0.
         if (x == 0 || x == 1) return x;
         return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
     }},
    {Ease::OutElastic,
     [](double x) {
         // Needed for x = 1, where the decaying wave still adds about 0.0005 to the end value.
         if (x == 0 || x == 1) return x;
         return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
     }},
    {Ease::InOutElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         // At the middle the sine's argument is (10 - 11.125) * c5, a quarter turn back, so the
         // sine is -1 and both branches give 0.5 without a jump.
         return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::InBack, [](double x) { return c3 * x * x * x - c1 * x * x; }},
    {Ease::OutBack, [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
    {Ease::InOutBack,
     [](double x) {
         // The halves meet at 0.5. On the right 2x - 2 is -1 there, so the bracket is -(c2 + 1) +
         // c2 = -1 and the whole is (-1 + 2) / 2 = 0.5.
         return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                        : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InBounce, [](double x) { return 1 - BounceOut(1 - x); }},
    {Ease::OutBounce, [](double x) { return BounceOut(x); }},
    {Ease::InOutBounce,
     [](double x) { return x < 0.5 ? (1 - BounceOut(1 - 2 * x)) / 2 : (1 + BounceOut(2 * x - 1)) / 2; }},
};

// Used in failure messages only, through the same codec that gives the field tables their names.
const char* NameOf(Ease e) {
    return FieldCodec<Ease>::NameOf(e);
}

TEST(EaseTest, EachEaseMatchesItsTextbookFormula) {
    // Includes both exact ends, where several formulas have a special case, and 0.5, where the
    // in-out formulas change branch.
    const double points[] = {0, 0.05, 0.1, 0.25, 0.3, 0.5, 0.6, 0.75, 0.9, 0.97, 1};
    for (const EaseCase& c : kEases) {
        for (double t : points) {
            EXPECT_NEAR(EvaluateEase(c.E, static_cast<float>(t)), c.Formula(t), 2e-5)
                << NameOf(c.E) << " at " << t;
        }
    }
}

// Without clamping, OutBack at 1.5 would give about 1.76 and InQuad at -0.5 would give 0.25, so
// these two checks fail if the time is passed through as it is.
TEST(EaseTest, OutOfRangeTimesAreClampedAndBackOvershootIsTunable) {
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutBack, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, -0.5f), 0.0f);
    // A zero overshoot turns the back ease into a plain cubic.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0, 0), 0.125f, 1e-6f);
    // A bigger elastic amplitude swings further past the end.
    float peakDefault = 0, peakBig = 0;
    // The ends are skipped because the ease is pinned there; only the swing in between tells the
    // two amplitudes apart.
    for (int i = 1; i < 100; ++i) {
        peakDefault = std::max(peakDefault, EvaluateEase(Ease::OutElastic, i / 100.0f));
        peakBig = std::max(peakBig, EvaluateEase(Ease::OutElastic, i / 100.0f, 2.0f, 0));
    }
    EXPECT_GT(peakBig, peakDefault);
}

// Flash strokes: rise, fall, rise... `count` strokes shaped by the ease's in/out part; the weight fades them.
TEST(EaseTest, FlashFamilyAtHandWorkedPoints) {
    // Count and Weight are the ease's two extra parameters. They come before T here, but after the
    // time in the call to EvaluateEase below.
    struct Point {
        Ease E;
        float Count, Weight, T, Expected;
    };
    // With three strokes each lasts a third of the time. At 1/6 the first is half done: Flash
    // gives 0.5, InFlash 0.5 * 0.5 = 0.25 and OutFlash 1 - 0.25 = 0.75. At 0.5 the second stroke
    // is half way down, so the shaped value is taken from 1: InFlash gives 1 - 0.25 = 0.75.
    const Point points[] = {
        {Ease::Flash, 3, 0, 0, 0},
        {Ease::Flash, 3, 0, 1 / 6.0f, 0.5f},
        {Ease::Flash, 3, 0, 1 / 3.0f, 1},
        {Ease::Flash, 3, 0, 0.5f, 0.5f},
        {Ease::Flash, 3, 0, 2 / 3.0f, 0},
        {Ease::Flash, 3, 0, 1, 1},
        {Ease::InFlash, 3, 0, 1 / 6.0f, 0.25f},
        {Ease::InFlash, 3, 0, 0.5f, 0.75f},
        {Ease::OutFlash, 3, 0, 1 / 6.0f, 0.75f},
        {Ease::OutFlash, 3, 0, 0.5f, 0.25f},
        {Ease::InOutFlash, 3, 0, 1 / 12.0f, 0.125f},
        {Ease::InOutFlash, 3, 0, 1 / 6.0f, 0.5f},
        // An even count ends where it began.
        {Ease::Flash, 2, 0, 0.5f, 1},
        {Ease::Flash, 2, 0, 1, 0},
        // Weight 1 fades the strokes out towards the end value; -1 grows them from the start.
        {Ease::Flash, 2, 1, 0.5f, 0.5f},
        {Ease::Flash, 3, -1, 1 / 3.0f, 1 / 3.0f},
        {Ease::Flash, 3, 1, 2 / 3.0f, 2 / 3.0f},
    };
    for (const Point& p : points) {
        EXPECT_NEAR(EvaluateEase(p.E, p.T, p.Count, p.Weight), p.Expected, 1e-5f)
            << NameOf(p.E) << " x" << p.Count << " weight " << p.Weight << " at " << p.T;
    }
    // Without parameters a flash makes three strokes and ends on the end value.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1 / 3.0f), 1.0f, 1e-5f);
    // A third and two thirds of the time are the first peak and the first trough only if the
    // default count is three; two strokes would be on a slope at both.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 2 / 3.0f), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Flash, 1), 1.0f);
}

// The defaults differ from the values loaded in the test, so a load that silently changed nothing
// would be caught.
struct TweenSettingsRecord {
    Ease EaseType = Ease::Linear;
    LoopType Loop = LoopType::Yoyo;
    static void Describe(FieldTable<TweenSettingsRecord>& t) {
        t.Field("Ease", &TweenSettingsRecord::EaseType);
        t.Field("LoopType", &TweenSettingsRecord::Loop);
    }
};

TEST(EaseTest, FieldTablesReadAndWriteEasesAndLoopTypesByName) {
    std::set<std::string> names;
    for (auto& [value, label] : EnumNames<Ease>::Values) names.insert(label);
    // The set drops repeated labels, so its size shows whether two eases share a name. The
    // expected size relies on InOutFlash being the last enumerator and on values that run from 0
    // without gaps; an ease added after it means changing this line.
    EXPECT_EQ(names.size(), static_cast<size_t>(Ease::InOutFlash) + 1) << "every ease has its own name";

    TweenSettingsRecord r;
    LoadContext ctx("record.json");
    LoadFields(FieldsOf<TweenSettingsRecord>(), &r,
               Json{{"Ease", "InOutBounce"}, {"LoopType", "Incremental"}}, ctx, "TweenSettingsRecord");
    EXPECT_FALSE(ctx.HasErrors());
    EXPECT_EQ(r.EaseType, Ease::InOutBounce);
    EXPECT_EQ(r.Loop, LoopType::Incremental);
    // Saving must give back the same names that were loaded, so a record survives a round trip
    // through JSON.
    EXPECT_EQ(SaveFields(FieldsOf<TweenSettingsRecord>(), &r, {}),
              (Json{{"Ease", "InOutBounce"}, {"LoopType", "Incremental"}}));

    // The name is wrong only in the case of its first letter, which shows that names are matched
    // exactly. The mistake lands in the context's error list, with the field's path and the valid
    // names.
    LoadContext bad("record.json");
    LoadFields(FieldsOf<TweenSettingsRecord>(), &r, Json{{"Ease", "outBack"}}, bad, "TweenSettingsRecord");
    // Asserted rather than expected because the next lines index the first error.
    ASSERT_EQ(bad.Errors().size(), 1u);
    EXPECT_NE(bad.Errors()[0].find("/Ease"), std::string::npos) << bad.Errors()[0];
    EXPECT_NE(bad.Errors()[0].find("OutBack"), std::string::npos) << "lists the choices: " << bad.Errors()[0];
}

}  // namespace
