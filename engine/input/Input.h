// The state of the player's devices for game code: keys, mouse, touches, a gamepad's left stick and
// buttons, and device vibration. Frame drivers (and tests or bots) feed it; it is read during the frame.
//
// Pointer presses (mouse button 0 as pointer -1, touches as 0, 1, ...) are also routed as events through a
// chain of consumers, highest priority first: the UI registers above the on-screen joystick, so a press on
// a button never moves the joystick. The consumer that takes a press gets that pointer's moves and release.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    int PointerId = -1;  // -1 the mouse, 0 and up the touches
    PointerPhase Phase = PointerPhase::Down;
    Vector2 Position;           // screen pixels from the bottom-left
    bool FromKeyboard = false;  // Space or Enter standing in for a tap
};

struct Touch {
    int fingerId = 0;
    Vector2 position;
    PointerPhase phase = PointerPhase::Down;
};

namespace PointerPriority {
constexpr int UI = 100;
constexpr int Joystick = 0;
}  // namespace PointerPriority

class Input {
public:
    // ---- reading ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // pressed during this frame
    static bool GetKeyUp(KeyCode key);    // released during this frame
    static bool anyKey();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool gamepadConnected();
    // x right, y up, each -1..1 (no dead zone applied).
    static Vector2 gamepadLeftStick();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    // WASD and the arrow keys as a direction: x right, y up; each axis -1, 0 or 1.
    static Vector2 KeyboardDirection();
    // Space or Enter went down this frame: the keyboard's tap.
    static bool tapDown();

    // ---- pointer routing ----
    // The handler returns true to take a press; it then receives that pointer's later events.
    using PointerHandler = std::function<bool(const PointerEvent&)>;
    static int AddPointerConsumer(int priority, PointerHandler handler);
    static void RemovePointerConsumer(int id);

    // ---- feeding (frame drivers, tests, bots) ----
    // Forgets this frame's presses and releases; call before feeding the next frame's events.
    static void BeginFrame();
    static void SetKey(KeyCode key, bool down);
    static void SetMouseButton(int button, bool down, Vector2 position);
    static void SetMousePosition(Vector2 position);
    static void PointerDown(int pointerId, Vector2 position);
    static void PointerMove(int pointerId, Vector2 position);
    static void PointerUp(int pointerId, Vector2 position);
    // Ends every pointer at once (focus lost): consumers get Cancel.
    static void CancelPointers();
    static void SetGamepadConnected(bool connected);
    static void SetGamepadStick(Vector2 value);
    static void SetGamepadButton(GamepadButton button, bool down);
    // Releases everything and removes no consumers (between tests).
    static void Reset();

    // ---- vibration ----
    // Rumbles the device: strength 0..1 for the given seconds. Without a device it is only recorded.
    static void Vibrate(float strength, float seconds);
    // The device's rumble, and whether it can rumble now (a pad without motors, or none, cannot); without
    // `available` a handler counts as able.
    static void SetVibrationHandler(std::function<void(float strength, float seconds)> handler,
                                    std::function<bool()> available = {});
    static bool canVibrate();
    static int vibrationCount();
    static float lastVibrationStrength();
};

}  // namespace engine
