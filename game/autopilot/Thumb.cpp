/*
 * Sends pointer events under one id and keeps them paired: a press while down releases first, a
 * move or release while up does nothing, and the release goes out at the last position.
 */
#include "game/autopilot/Thumb.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"

namespace Classes::Impl::Autopilot {

Thumb::~Thumb() {
    Release();
}

void Thumb::Press(engine::Vector2 at) {
    if (down) Release();
    down = true;
    pressedAt = position = at;
    engine::Input::PointerDown(pointerId, at);
}

void Thumb::MoveTo(engine::Vector2 to) {
    if (!down) return;
    position = to;
    engine::Input::PointerMove(pointerId, to);
}

void Thumb::Release() {
    if (!down) return;
    down = false;
    engine::Input::PointerUp(pointerId, position);
}

void Thumb::Tap(engine::Vector2 at) {
    Press(at);
    Release();
}

void Thumb::Steer(engine::Joystick& joystick, engine::Vector2 pressAt, float heading, float reach) {
    if (!down) Press(pressAt);
    // Half the base size in screen pixels: size 200 at scale 2 is a radius of 200, so reach 0.8 at
    // heading 90 drags 160 to the right.
    const float radius = joystick.Size * 0.5f * joystick.CanvasScaleFactor();
    const float a = heading * engine::Mathf::Deg2Rad;
    // The joystick's up is the world's +Z and its right the world's +X.
    MoveTo(pressedAt + engine::Vector2(std::sin(a), std::cos(a)) * (reach * radius));
}

}  // namespace Classes::Impl::Autopilot
