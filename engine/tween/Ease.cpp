/*
 * Maps a tween's progress to its eased fraction. The short EvaluateEase picks default parameters
 * for the curve's family and calls the long one, which clamps the time, settles the exact ends and
 * then computes the curve. The third and fourth parameters change meaning by family: overshoot for
 * back, amplitude and period for elastic, count and weight for flash; the other curves ignore
 * them. The work is done in double and narrowed to float at the end.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double Pi = 3.14159265358979323846;

// Four arcs of one parabola, each shifted to the middle of its time span and raised so that
// neighbours meet at 1. As n is d squared, the first arc reaches exactly 1 at t = 1 / d; the later
// ones dip to 0.75, 0.9375 and 0.984375.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Penner's elastic with amplitude a and period p; s is the phase that makes the curve start at rest.
double ElasticPhase(double& a, double p) {
    // The amplitude is a reference because callers must multiply by the raised value too. Below 1,
    // asin(1 / a) has no result; at 1 it would give the same p / 4.
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    // Chosen so that a * sin(2 * Pi * s / p) is 1, which cancels the offset at the curve's resting
    // end. For a = 2 and p = 0.3, s is 0.025.
    return p / (2 * Pi) * std::asin(1 / a);
}

double InElastic(double t, double a, double p) {
    if (p <= 0) p = 0.3;
    double s = ElasticPhase(a, p);
    // Time now runs from -1 to 0, so the power of two grows from 1/1024 to 1 and the swings widen
    // towards the end.
    t -= 1;
    return -(a * std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * Pi / p));
}

double OutElastic(double t, double a, double p) {
    if (p <= 0) p = 0.3;
    double s = ElasticPhase(a, p);
    return a * std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * Pi / p) + 1;
}

double InOutElastic(double t, double a, double p) {
    if (p <= 0) p = 0.45;
    double s = ElasticPhase(a, p);
    // Time now runs from -1 to 1, a growing half and then a fading one; both give 0.5 at the
    // middle.
    t = t * 2 - 1;
    if (t < 0) return -0.5 * a * std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * Pi / p);
    return a * std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * Pi / p) * 0.5 + 1;
}

// The flash eases go start -> end -> start ... in `count` strokes shaped by `shape`; the weight scales the
// strokes' depth down towards the end value (weight > 0) or up from the start value (weight < 0).
template <class Shape>
double FlashEase(double t, double count, double weight, Shape shape) {
    int n = std::max(1, static_cast<int>(std::lround(count)));
    double s = t * n;
    // k is the stroke, counted from 1, and u the progress inside it; odd strokes run forwards,
    // even ones back. With count 3 and t = 0.4, s is 1.2, so k = 2, u = 0.2 and a linear shape
    // gives 0.8. At t = 0 ceil gives 0, which the clamp lifts to 1.
    int k = std::clamp(static_cast<int>(std::ceil(s)), 1, n);
    double u = std::clamp(s - (k - 1), 0.0, 1.0);
    double stroke = (k % 2 == 1) ? shape(u) : 1 - shape(u);
    weight = std::clamp(weight, -1.0, 1.0);
    if (weight > 0) {
        double end = (n % 2 == 1) ? 1 : 0;
        // The distance to the final value shrinks with time. With count 3, weight 1 and t = 0.5, a
        // linear stroke of 0.5 becomes 1 - 0.5 * 0.5 = 0.75.
        return end + (stroke - end) * (1 - weight * t);
    }
    // At weight -1 and t = 0.5 strokes have half their depth; they reach full depth at t = 1.
    if (weight < 0) return stroke * (1 + weight * (1 - t));
    return stroke;
}

double InOutQuadShape(double u) {
    return u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return EvaluateEase(ease, t, DefaultFlashCount, 0);
        // The textbook elastic: amplitude 1 (the curve just reaches the end value on its first swing).
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            // Period 0 lets each elastic function put in its own default, 0.3 or 0.45.
            return EvaluateEase(ease, t, 1, 0);
        default:
            return EvaluateEase(ease, t, DefaultBackOvershoot, 0);
    }
}

float EvaluateEase(Ease ease, float tf, float overshootOrAmplitude, float period) {
    double t = std::clamp(static_cast<double>(tf), 0.0, 1.0);
    // Replaced before the tests below, so they and the switch see the real curve.
    if (ease == Ease::Unset) ease = DefaultEase;
    // Every curve but the flashes starts and ends exactly; the formulas alone leave rounding crumbs there.
    bool flash =
        ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash;
    // The expo curves need this most: InExpo's formula gives 2^-10, about 0.001, at t = 0. Flashes
    // are left out because one with an even count must return 0 at t = 1.
    if (!flash && t <= 0) return 0;
    if (!flash && t >= 1) return 1;
    double o = overshootOrAmplitude;
    double r = t;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            r = t;
            break;
        case Ease::InSine:
            r = 1 - std::cos(t * Pi / 2);
            break;
        case Ease::OutSine:
            r = std::sin(t * Pi / 2);
            break;
        case Ease::InOutSine:
            r = -0.5 * (std::cos(Pi * t) - 1);
            break;
        case Ease::InQuad:
            r = t * t;
            break;
        case Ease::OutQuad:
            r = -t * (t - 2);
            break;
        case Ease::InOutQuad:
            r = t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
            break;
        case Ease::InCubic:
            r = t * t * t;
            break;
        case Ease::OutCubic: {
            double u = t - 1;
            r = u * u * u + 1;
            break;
        }
        case Ease::InOutCubic: {
            if (t < 0.5) {
                r = 4 * t * t * t;
            } else {
                // u starts at -1 here, giving 0.5, where the first half ended.
                double u = 2 * t - 2;
                r = 0.5 * u * u * u + 1;
            }
            break;
        }
        case Ease::InQuart:
            r = t * t * t * t;
            break;
        case Ease::OutQuart: {
            double u = t - 1;
            // An even power loses the sign of u, so this is subtracted from 1 where the cubic and
            // quintic curves add.
            r = 1 - u * u * u * u;
            break;
        }
        case Ease::InOutQuart: {
            if (t < 0.5) {
                r = 8 * t * t * t * t;
            } else {
                double u = t - 1;
                r = 1 - 8 * u * u * u * u;
            }
            break;
        }
        case Ease::InQuint:
            r = t * t * t * t * t;
            break;
        case Ease::OutQuint: {
            double u = t - 1;
            r = u * u * u * u * u + 1;
            break;
        }
        case Ease::InOutQuint: {
            if (t < 0.5) {
                r = 16 * t * t * t * t * t;
            } else {
                double u = 2 * t - 2;
                r = 0.5 * u * u * u * u * u + 1;
            }
            break;
        }
        case Ease::InExpo:
            r = std::pow(2.0, 10 * (t - 1));
            break;
        case Ease::OutExpo:
            r = 1 - std::pow(2.0, -10 * t);
            break;
        case Ease::InOutExpo:
            r = t < 0.5 ? 0.5 * std::pow(2.0, 20 * t - 10) : 0.5 * (2 - std::pow(2.0, -20 * t + 10));
            break;
        case Ease::InCirc:
            r = 1 - std::sqrt(1 - t * t);
            break;
        case Ease::OutCirc:
            r = std::sqrt(1 - (t - 1) * (t - 1));
            break;
        case Ease::InOutCirc:
            r = t < 0.5 ? 0.5 * (1 - std::sqrt(1 - 4 * t * t))
                        : 0.5 * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
            break;
        case Ease::InElastic:
            r = InElastic(t, o, period);
            break;
        case Ease::OutElastic:
            r = OutElastic(t, o, period);
            break;
        case Ease::InOutElastic:
            r = InOutElastic(t, o, period);
            break;
        case Ease::InBack:
            // Negative while t is below o / (o + 1), about 0.63 by default, with a low near -0.1;
            // at t = 1 the result is 1 for any overshoot.
            r = t * t * ((o + 1) * t - o);
            break;
        case Ease::OutBack: {
            double u = t - 1;
            r = u * u * ((o + 1) * u + o) + 1;
            break;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot too; the factor
            // brings it back to about 10 % at the default.
            double s = o * 1.525;
            double u = t * 2;
            if (u < 1) {
                r = 0.5 * (u * u * ((s + 1) * u - s));
            } else {
                u -= 2;
                r = 0.5 * (u * u * ((s + 1) * u + s) + 2);
            }
            break;
        }
        case Ease::InBounce:
            r = 1 - OutBounce(1 - t);
            break;
        case Ease::OutBounce:
            r = OutBounce(t);
            break;
        case Ease::InOutBounce:
            // Two half-size bounces joined at 0.5: t = 0.25 takes OutBounce(0.5) = 0.765625 and
            // gives about 0.117.
            r = t < 0.5 ? 0.5 * (1 - OutBounce(1 - 2 * t)) : 0.5 * OutBounce(2 * t - 1) + 0.5;
            break;
        case Ease::Flash:
            // Here o is the number of strokes and period the weight, not a length of time.
            r = FlashEase(t, o, period, [](double u) { return u; });
            break;
        case Ease::InFlash:
            r = FlashEase(t, o, period, [](double u) { return u * u; });
            break;
        case Ease::OutFlash:
            r = FlashEase(t, o, period, [](double u) { return u * (2 - u); });
            break;
        case Ease::InOutFlash:
            r = FlashEase(t, o, period, InOutQuadShape);
            break;
    }
    return static_cast<float>(r);
}

}  // namespace engine
