/*
 * Makes value tweens from a getter and a setter, and kills or looks up tweens by target across the
 * managers. The To overloads all pass through Make, which builds the typed core, launches it and
 * returns a weak handle to it. ToAlpha joins the same path after wrapping its colour accessors as
 * float ones.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweenCore.h"

namespace engine {
namespace {

template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration,
           const char* operation) {
    // Calling an empty std::function throws, so the check is made here, where the operation can
    // still be named, and not in the middle of an update. The empty handle returned lets chained
    // settings pass as no-ops.
    if (!getter || !setter) {
        Log::Error(std::string(operation) + ": a getter and a setter are needed; no tween made");
        return {};
    }
    auto core =
        std::make_shared<detail::ValueTweenCore<T>>(std::move(getter), std::move(setter), endValue, duration);
    return Tween(TweenManager::Launch(std::move(core), nullptr, operation));
}

}  // namespace

// Lambdas passed to To convert only to a std::function whose signature they can serve, which is
// how the overload for the value type gets picked.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration, "Tween.To");
}

Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration, "Tween.To");
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration, "Tween.To");
}

Tween Tween::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 endValue,
                float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration, "Tween.To");
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration, "Tween.To");
}

Tween Tween::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                Quaternion endValue, float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration, "Tween.To");
}

Tween Tween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                     float duration) {
    // Checked before wrapping: the lambdas below are never empty themselves, so the check in Make
    // could not notice a missing accessor inside them.
    if (!getter || !setter) {
        Log::Error("Tween.ToAlpha: a getter and a setter are needed; no tween made");
        return {};
    }
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](float a) {
        // Starts from the current colour, not one saved earlier: if other code has set red to 0.2
        // since the last step, 0.2 is what gets written back.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    // The type is spelled out because it cannot be deduced from lambdas, only from std::function
    // arguments.
    return Make<float>(std::move(get), std::move(set), endAlpha, duration, "Tween.ToAlpha");
}

int Tween::KillTweensOf(const Object* target, bool complete) {
    int count = 0;
    // Copied: a completion callback may make a scene (and with it a manager) come or go.
    std::vector<TweenManager*> managers = TweenManager::All();
    for (TweenManager* m : managers) count += m->KillTweensOf(target, complete);
    return count;
}

bool Tween::IsTweening(const Object* target) {
    // Stops at the first manager that has a tween on the target.
    for (TweenManager* m : TweenManager::All())
        if (m->IsTweening(target)) return true;
    return false;
}

}  // namespace engine
