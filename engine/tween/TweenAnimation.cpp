/*
 * Builds one tween from fields set in content and keeps it for replaying. The first Start, Restart
 * or Play calls MakeTween, which picks one of three builders by type and then applies the loops,
 * delay and time scale settings common to them all. Transform changes go through TweenTransform,
 * colours and alphas are written straight into a component's field, and most punches and shakes
 * are computed from a progress value running from 0 to 1. The fields are read while the tween is
 * made, so later edits to them need Invalidate before the next Restart or Play.
 */
#include "engine/tween/TweenAnimation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTransform.h"

namespace engine {

TIPSY_COMPONENT(engine::TweenAnimation);

namespace {

// A field of one of the object's components, written straight into its member.
struct FieldTarget {
    Component* Owner = nullptr;
    void* Address = nullptr;
};

// Component order wins over name order: a "Color" on an earlier component is taken before a
// "color" on a later one. The type must match exactly, because the caller casts the raw address to
// it. The owner is returned too, so that the tween can be tied to the lifetime of the memory it
// writes.
FieldTarget FindField(GameObject* go, std::initializer_list<const char*> names, std::type_index type) {
    for (Component* c : go->GetComponents<Component>()) {
        const ComponentType* t = ComponentRegistry::Find(std::type_index(typeid(*c)));
        if (!t || !t->Fields) continue;
        for (const char* name : names) {
            const FieldAccessor* f = engine::FindField(*t->Fields, name);
            if (f && f->ValueType == type) return {c, f->Address(c)};
        }
    }
    return {};
}

// A punch: swings along the strength that die away linearly, the swings back past the start shortened by
// the elasticity. p runs from 0 to 1; the result is a fraction of the strength, 0 at both ends.
float Punch(float p, int vibrato, float elasticity) {
    // The sine makes `vibrato` half waves. With vibrato 2 and elasticity 0.5, p = 0.25 gives 1 *
    // 0.75 = 0.75, and p = 0.75 gives -1 * 0.5 * 0.25 = -0.125. A vibrato of 0 would flatten the
    // wave to nothing, hence the minimum of 1.
    float s = std::sin(p * Mathf::PI * static_cast<float>(std::max(vibrato, 1)));
    if (s < 0) s *= std::clamp(elasticity, 0.0f, 1.0f);
    return s * (1 - p);
}

// The corners of a shake: from rest, each swing turns away from the opposite of the last by up to
// `randomness` degrees, scaled per axis by the strength and shrinking towards the end, then back to rest.
std::vector<Vector3> ShakePoints(Vector3 strength, int swings, float randomness) {
    // The result has swings + 1 points: 5 swings give a zero, four corners scaled by 0.8, 0.6, 0.4
    // and 0.2, and a closing zero.
    std::vector<Vector3> points{Vector3::zero()};
    Vector3 direction = Random::onUnitSphere();
    for (int i = 1; i < swings; ++i) {
        float turn = Random::Range(-randomness, randomness);
        direction = (Quaternion::AngleAxis(turn, Random::onUnitSphere()) * -direction).normalized();
        float fade = 1 - static_cast<float>(i) / static_cast<float>(swings);
        points.push_back(Vector3::Scale(direction, strength) * fade);
    }
    points.push_back(Vector3::zero());
    return points;
}

// Needs at least two points, or the unsigned size() - 2 wraps round; ShakePoints adds both end
// points whatever the number of swings. With 6 points, p = 0.5 gives f = 2.5, halfway between
// points 2 and 3, and p = 1 is capped to the last leg with a blend of 1.
Vector3 Along(const std::vector<Vector3>& points, float p) {
    float f = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
    size_t i = std::min(static_cast<size_t>(f), points.size() - 2);
    return Vector3::Lerp(points[i], points[i + 1], f - static_cast<float>(i));
}

}  // namespace

void TweenAnimation::Describe(FieldTable<TweenAnimation>& t) {
    t.Field("AnimationType", &TweenAnimation::AnimationType);
    t.Field("EndValue", &TweenAnimation::EndValue);
    t.Field("EndColor", &TweenAnimation::EndColor);
    t.Field("EndAlpha", &TweenAnimation::EndAlpha);
    t.Field("Relative", &TweenAnimation::Relative);
    t.Field("Duration", &TweenAnimation::Duration);
    t.Field("Delay", &TweenAnimation::Delay);
    t.Field("EaseType", &TweenAnimation::EaseType);
    t.Field("Loops", &TweenAnimation::Loops);
    t.Field("Loop", &TweenAnimation::Loop);
    t.Field("Autoplay", &TweenAnimation::Autoplay);
    t.Field("IgnoreTimeScale", &TweenAnimation::IgnoreTimeScale);
    t.Field("Vibrato", &TweenAnimation::Vibrato);
    t.Field("Elasticity", &TweenAnimation::Elasticity);
    t.Field("Randomness", &TweenAnimation::Randomness);
}

void TweenAnimation::Start() {
    // Another component may have called Restart or Play before this Start; that tween is left as
    // it is, even with Autoplay off.
    if (made) return;
    if (MakeTween() && !Autoplay) tweenHandle.Pause();
}

void TweenAnimation::OnDestroy() {
    // The tween has auto-kill turned off, so reaching its end does not remove it; it has to be
    // killed here.
    tweenHandle.Kill();
}

void TweenAnimation::Restart() {
    // A newly made tween already plays from the beginning, so it needs no restart of its own.
    if (!made) {
        MakeTween();
        return;
    }
    tweenHandle.Restart();
}

void TweenAnimation::Play() {
    if (!made) {
        MakeTween();
        return;
    }
    tweenHandle.Play();
}

void TweenAnimation::Pause() {
    tweenHandle.Pause();
}

void TweenAnimation::Invalidate() {
    // The handle is only a weak reference: clearing it without the kill would leave the old tween
    // running beside its replacement.
    tweenHandle.Kill();
    tweenHandle = {};
    made = false;
}

bool TweenAnimation::MakeTween() {
    // Set before the attempt, so a failed one is not repeated, nor its error logged again, on each
    // Restart or Play; only Invalidate allows another try.
    made = true;
    Tween t;
    switch (AnimationType) {
        case TweenAnimationType::Color:
        case TweenAnimationType::Fade:
            t = MakeColorTween(AnimationType == TweenAnimationType::Fade);
            break;
        case TweenAnimationType::PunchPosition:
        case TweenAnimationType::PunchRotation:
        case TweenAnimationType::PunchScale:
        case TweenAnimationType::ShakePosition:
        case TweenAnimationType::ShakeRotation:
            t = MakePunchOrShake();
            break;
        default:
            t = MakeValueTween();
            break;
    }
    if (!t) return false;
    // Without auto-kill the tween outlives its last loop, which is what lets Restart play it
    // again.
    t.SetLoops(Loops, Loop).SetDelay(Delay).SetUpdate(IgnoreTimeScale).SetAutoKill(false);
    tweenHandle = t;
    return true;
}

Tween TweenAnimation::MakeValueTween() {
    Transform* tr = transform();
    Tween t;
    switch (AnimationType) {
        case TweenAnimationType::Move:
            t = TweenTransform::Move(tr, EndValue, Duration);
            break;
        case TweenAnimationType::LocalMove:
            t = TweenTransform::LocalMove(tr, EndValue, Duration);
            break;
        case TweenAnimationType::LocalRotate:
            t = TweenTransform::LocalRotate(tr, EndValue, Duration);
            break;
        // Takes Scale, and also any type that neither switch names, so a new animation type needs
        // its own case here or in MakeTween.
        default:
            t = TweenTransform::Scale(tr, EndValue, Duration);
            break;
    }
    return t.SetEase(EaseType).SetRelative(Relative);
}

Tween TweenAnimation::MakeColorTween(bool alphaOnly) {
    // An object without a float "alpha" field falls through to the colour field below, where only
    // the alpha channel is changed.
    if (alphaOnly) {
        FieldTarget alpha = FindField(gameObject(), {"alpha"}, typeid(float));
        if (alpha.Address) {
            auto* a = static_cast<float*>(alpha.Address);
            // The lambdas hold a bare pointer into the component, so the component is made the
            // target: the tween then stops when it is destroyed.
            return Tween::To([a] { return *a; }, [a](float v) { *a = v; }, EndAlpha, Duration)
                .SetTarget(alpha.Owner)
                .SetEase(EaseType)
                .SetRelative(Relative);
        }
    }
    FieldTarget colour = FindField(gameObject(), {"color", "Color"}, typeid(engine::Color));
    if (!colour.Address) {
        Log::Error("TweenAnimation on \"" + gameObject()->name() + "\": a " + (alphaOnly ? "Fade" : "Color") +
                   " animation needs a component with a \"color\" or \"Color\" field" +
                   (alphaOnly ? " (or an \"alpha\" field)" : "") + " on its object; nothing plays");
        return {};
    }
    auto* c = static_cast<engine::Color*>(colour.Address);
    auto get = [c] { return *c; };
    auto set = [c](engine::Color v) { *c = v; };
    Tween t =
        alphaOnly ? Tween::ToAlpha(get, set, EndAlpha, Duration) : Tween::To(get, set, EndColor, Duration);
    return t.SetTarget(colour.Owner).SetEase(EaseType).SetRelative(Relative);
}

Tween TweenAnimation::MakePunchOrShake() {
    Transform* tr = transform();
    if (AnimationType == TweenAnimationType::ShakeRotation)
        return TweenTransform::ShakeRotation(tr, Duration, EndValue, Vibrato, Randomness, true);
    // The resting pose is taken when the tween is made, not at each restart. If the object is
    // moved elsewhere in between, a replay swings about the old pose until Invalidate has the
    // tween made anew.
    const Vector3 basePosition = tr->localPosition(), baseScale = tr->localScale();
    const Quaternion baseRotation = tr->localRotation();
    const TweenAnimationType type = AnimationType;
    const Vector3 strength = EndValue;
    const int vibrato = Vibrato;
    const float elasticity = Elasticity;
    std::vector<Vector3> points;
    if (type == TweenAnimationType::ShakePosition)
        points =
            ShakePoints(strength, std::max(2, static_cast<int>(std::lround(Vibrato * Duration))), Randomness);
    // The getter and the setter are separate closures, so the float they both use is shared
    // between them.
    auto progress = std::make_shared<float>(0.0f);
    // Captures copies of the locals and not `this`, so editing the component's fields does not
    // alter a tween already made.
    auto apply = [=](float p) {
        *progress = p;
        // Each step sets the resting pose plus an offset instead of adding to the current pose, so
        // nothing accumulates; the offset is zero at both ends.
        Vector3 offset = type == TweenAnimationType::ShakePosition ? Along(points, p)
                                                                   : strength * Punch(p, vibrato, elasticity);
        if (type == TweenAnimationType::PunchRotation)
            tr->setLocalRotation(baseRotation * Quaternion::Euler(offset));
        else if (type == TweenAnimationType::PunchScale)
            tr->setLocalScale(baseScale + offset);
        else
            tr->setLocalPosition(basePosition + offset);
    };
    // Linear keeps p in step with time, as the curves above do their own shaping; EaseType and
    // Relative are not used for these types.
    return Tween::To([progress] { return *progress; }, apply, 1.0f, Duration)
        .SetEase(Ease::Linear)
        .SetTarget(tr);
}

}  // namespace engine
