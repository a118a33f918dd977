// A finger on the screen for bots: presses, drags and lets go through the engine's input as a touch would,
// so whatever listens to touches (the on-screen joystick, buttons) cannot tell it from a player's thumb.
// Owned by whoever steers with it; it lets go when destroyed.
#pragma once

#include "engine/core/Vector.h"

namespace engine {
class Joystick;
}

namespace Classes::Impl::Autopilot {

class Thumb {
public:
    explicit Thumb(int pointerId) : pointerId(pointerId) {}
    ~Thumb();
    Thumb(const Thumb&) = delete;
    Thumb& operator=(const Thumb&) = delete;

    bool IsDown() const { return down; }
    engine::Vector2 Position() const { return position; }
    // Screen pixels, from the bottom-left.
    void Press(engine::Vector2 at);
    void MoveTo(engine::Vector2 to);
    void Release();
    // A press and a release at one spot, as a tap on a button.
    void Tap(engine::Vector2 at);

    // Holds the joystick pointing at a heading (degrees, 0 = world +Z, 90 = world +X), dragged `reach` base
    // radii from where the press started; pressing first at `pressAt` when not down.
    void Steer(engine::Joystick& joystick, engine::Vector2 pressAt, float heading, float reach);

private:
    int pointerId;
    bool down = false;
    engine::Vector2 pressedAt;
    engine::Vector2 position;
};

}  // namespace Classes::Impl::Autopilot
