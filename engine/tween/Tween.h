// A handle to a running tween, and the factories of value tweens over a getter and a setter (floats, vectors,
// colours, alpha, rotations). Handles are cheap to copy and safe to keep after the tween has ended.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tween/TweenControls.h"

namespace engine {

// Tweens run in the active scene (transform tweens in their transform's scene), updated once per frame after
// Update; a new tween takes its first step on the next such update. Main thread only. A getter or setter that
// reaches into a scene object needs that object as the tween's target (SetTarget), so that the tween stops
// when the object is destroyed instead of writing into it:
//
//   currentTween = Tween::To([this] { return Fade; }, [this](float v) { Fade = v; }, 1.0f, 0.3f)
//                      .SetEase(Ease::OutBack).SetTarget(this).OnComplete([this] { currentTween = {}; });
class Tween : public TweenControls<Tween> {
public:
    // An empty handle: not active, every call a no-op.
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> c) : TweenControls(std::move(c)) {}

    // From the getter's value when the tween starts to endValue over `duration` seconds.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 endValue,
                    float duration);
    // All four channels.
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                    float duration);
    // Along the shortest arc.
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Quaternion endValue, float duration);
    // Only the alpha channel: the colour is read again at every step, so its other channels stay free for
    // others to change meanwhile.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration);

    // Kills the top-level tweens whose target is `target`, in every scene; returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);
};

extern template class TweenControls<Tween>;

}  // namespace engine
