/*
 * Builds tweens that move, scale, turn or shake a transform. Most functions only choose a getter,
 * a setter and a value type, and pass them to the local Launch template, which makes the core,
 * ties it to the transform and gives it to the manager of the transform's scene. Start values are
 * not read here but through the getter once the tween runs. Without a transform or a live scene an
 * error is logged and the returned handle is empty.
 */
#include "engine/tween/TweenTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/ShakeTweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweenCore.h"

namespace engine {
namespace {

// The getter and setter capture the bare transform: the tween checks its target is alive before every step.
template <class T, class Get, class Set>
Tween Launch(Transform* t, Get get, Set set, T endValue, float duration, const char* operation) {
    // Checked before anything else, as the handle and the scene below are both taken from the
    // transform.
    if (!t) {
        Log::Error(std::string(operation) + ": no transform; no tween made");
        return {};
    }
    // The two lambdas adapt functions that take a transform to the plain get and set the core
    // calls, so one core type per value type serves position, scale and rotation alike.
    auto core = std::make_shared<detail::ValueTweenCore<T>>([t, get] { return get(t); },
                                                            [t, set](T v) { set(t, v); }, endValue, duration);
    // The address lets KillTweensOf(t) find the tween; the handle lets the core stop before it
    // touches a destroyed transform.
    core->Target = t;
    core->TargetHandle = t->Handle();
    // The manager takes over ownership and the Tween holds the core only weakly, so dropping the
    // returned handle does not stop the tween.
    return Tween(TweenManager::Launch(std::move(core), t->gameObject()->scene(), operation));
}

// Tweens one component and leaves the other two as they are. Axis is a template argument, so the
// lambdas can use it as an index (0 is X, 1 is Y, 2 is Z) without capturing anything.
template <int Axis>
Tween MoveAxis(Transform* t, float endValue, float duration, bool local, const char* operation) {
    if (local) {
        return Launch<float>(
            t, [](Transform* x) { return x->localPosition()[Axis]; },
            [](Transform* x, float v) {
                // The position is read afresh at each step, so tweens on different axes can run
                // together: at (1, 2, 3) a Y value of 6 writes (1, 6, 3), with X and Z as other
                // code last left them.
                Vector3 p = x->localPosition();
                p[Axis] = v;
                x->setLocalPosition(p);
            },
            endValue, duration, operation);
    }
    return Launch<float>(
        t, [](Transform* x) { return x->position()[Axis]; },
        [](Transform* x, float v) {
            // Same steps on the world position, so the end value is a world coordinate whatever
            // the parent.
            Vector3 p = x->position();
            p[Axis] = v;
            x->setPosition(p);
        },
        endValue, duration, operation);
}

}  // namespace

// Writes all three components at each step, so it would overwrite an axis tween running on the
// same transform.
Tween TweenTransform::Move(Transform* t, Vector3 endValue, float duration) {
    return Launch<Vector3>(
        t, [](Transform* x) { return x->position(); }, [](Transform* x, Vector3 v) { x->setPosition(v); },
        endValue, duration, "TweenTransform.Move");
}

Tween TweenTransform::MoveX(Transform* t, float endValue, float duration) {
    return MoveAxis<0>(t, endValue, duration, false, "TweenTransform.MoveX");
}
Tween TweenTransform::MoveY(Transform* t, float endValue, float duration) {
    return MoveAxis<1>(t, endValue, duration, false, "TweenTransform.MoveY");
}
Tween TweenTransform::MoveZ(Transform* t, float endValue, float duration) {
    return MoveAxis<2>(t, endValue, duration, false, "TweenTransform.MoveZ");
}

// Works on the position relative to the parent, so a parent that moves meanwhile carries the
// object along.
Tween TweenTransform::LocalMove(Transform* t, Vector3 endValue, float duration) {
    return Launch<Vector3>(
        t, [](Transform* x) { return x->localPosition(); },
        [](Transform* x, Vector3 v) { x->setLocalPosition(v); }, endValue, duration,
        "TweenTransform.LocalMove");
}

Tween TweenTransform::LocalMoveX(Transform* t, float endValue, float duration) {
    return MoveAxis<0>(t, endValue, duration, true, "TweenTransform.LocalMoveX");
}
Tween TweenTransform::LocalMoveY(Transform* t, float endValue, float duration) {
    return MoveAxis<1>(t, endValue, duration, true, "TweenTransform.LocalMoveY");
}
Tween TweenTransform::LocalMoveZ(Transform* t, float endValue, float duration) {
    return MoveAxis<2>(t, endValue, duration, true, "TweenTransform.LocalMoveZ");
}

Tween TweenTransform::Scale(Transform* t, Vector3 endValue, float duration) {
    return Launch<Vector3>(
        t, [](Transform* x) { return x->localScale(); }, [](Transform* x, Vector3 v) { x->setLocalScale(v); },
        endValue, duration, "TweenTransform.Scale");
}

// All three axes end at the same value whatever they start from: (1, 2, 1) with an end value of 2
// goes to (2, 2, 2).
Tween TweenTransform::Scale(Transform* t, float uniformEndValue, float duration) {
    return Scale(t, Vector3(uniformEndValue, uniformEndValue, uniformEndValue), duration);
}

Tween TweenTransform::Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    // Here the three angles are tweened as plain numbers, so a Y angle going from 0 to 720 makes
    // two whole turns. As a quaternion, 720 degrees is the same orientation as 0 and those turns
    // would be lost.
    if (mode == RotateMode::FastBeyond360) {
        return Launch<Vector3>(
            t, [](Transform* x) { return x->eulerAngles(); },
            [](Transform* x, Vector3 v) { x->setEulerAngles(v); }, endEuler, duration,
            "TweenTransform.Rotate");
    }
    return Rotate(t, Quaternion::Euler(endEuler), duration);
}

// Tweens the orientation itself, so only the end orientation counts and not the number of turns
// that describe it.
Tween TweenTransform::Rotate(Transform* t, Quaternion endValue, float duration) {
    return Launch<Quaternion>(
        t, [](Transform* x) { return x->rotation(); }, [](Transform* x, Quaternion v) { x->setRotation(v); },
        endValue, duration, "TweenTransform.Rotate");
}

// Chooses between angles and quaternion as Rotate does, but relative to the parent.
Tween TweenTransform::LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        return Launch<Vector3>(
            t, [](Transform* x) { return x->localEulerAngles(); },
            [](Transform* x, Vector3 v) { x->setLocalEulerAngles(v); }, endEuler, duration,
            "TweenTransform.LocalRotate");
    }
    return LocalRotate(t, Quaternion::Euler(endEuler), duration);
}

Tween TweenTransform::LocalRotate(Transform* t, Quaternion endValue, float duration) {
    return Launch<Quaternion>(
        t, [](Transform* x) { return x->localRotation(); },
        [](Transform* x, Quaternion v) { x->setLocalRotation(v); }, endValue, duration,
        "TweenTransform.LocalRotate");
}

Tween TweenTransform::ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato,
                                    float randomness, bool fadeOut) {
    // This function does not go through the Launch template, as its core takes the transform
    // itself instead of a getter and setter. It therefore repeats the null check and the target
    // setup.
    if (!t) {
        Log::Error("TweenTransform.ShakeRotation: no transform; no tween made");
        return {};
    }
    auto core = std::make_shared<detail::ShakeTweenCore>(t, duration, strength, vibrato, randomness, fadeOut);
    core->Target = t;
    core->TargetHandle = t->Handle();
    return Tween(
        TweenManager::Launch(std::move(core), t->gameObject()->scene(), "TweenTransform.ShakeRotation"));
}

}  // namespace engine
