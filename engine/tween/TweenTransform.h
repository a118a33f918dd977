// Tweens of a transform's position, scale and rotation, and a rotation shake. The transform is the tween's
// target: when its object is destroyed the tween stops without touching it. A null transform gives an error
// line and an empty handle.
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class TweenTransform {
public:
    enum class RotateMode {
        Fast,           // the shortest arc to the target rotation
        FastBeyond360,  // the Euler angles themselves, so (0, 720, 0) turns twice round
    };

    // World position.
    static Tween Move(Transform* transform, Vector3 endValue, float duration);
    static Tween MoveX(Transform* transform, float endValue, float duration);
    static Tween MoveY(Transform* transform, float endValue, float duration);
    static Tween MoveZ(Transform* transform, float endValue, float duration);
    // Position relative to the parent.
    static Tween LocalMove(Transform* transform, Vector3 endValue, float duration);
    static Tween LocalMoveX(Transform* transform, float endValue, float duration);
    static Tween LocalMoveY(Transform* transform, float endValue, float duration);
    static Tween LocalMoveZ(Transform* transform, float endValue, float duration);
    static Tween Scale(Transform* transform, Vector3 endValue, float duration);
    static Tween Scale(Transform* transform, float uniformEndValue, float duration);
    // World rotation to Euler angles in degrees (applied Z, X, Y) or to a rotation. With SetSpeedBased the
    // speed is in degrees per second.
    static Tween Rotate(Transform* transform, Vector3 endEulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform* transform, Quaternion endValue, float duration);
    static Tween LocalRotate(Transform* transform, Vector3 endEulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* transform, Quaternion endValue, float duration);
    // Shakes the local rotation about where it was and ends there. strength: the largest swing per axis in
    // degrees; vibrato: shakes per second; randomness: how far in degrees (0..180) each swing turns from the
    // opposite of the last; fadeOut: the swings die down towards the end. Linear ease unless told otherwise.
    static Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
};

}  // namespace engine
