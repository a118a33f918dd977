// The floating on-screen joystick: a press (mouse or touch) anywhere in its touch area shows the base under
// the finger, dragging moves the handle, and releasing hides the base. WASD, the arrow keys and a gamepad's
// left stick drive the same direction while held (the base then shows at KeyboardBasePosition).
//
// Input = (finger - base centre) / (half of Size x canvas scale); with NormalizeInput it becomes its unit
// vector first; the axis option may then zero one component; then a length at most DeadZone gives (0, 0)
// and a length above 1 is cut to 1. The handle sits at input x radius x HandleRange from the centre.
// The canvas scale is the scale factor of the canvas the joystick sits under (its scaler's), or, with no
// canvas above it, Screen::ReferenceScale(), the scale overlay sprites are drawn at.
// Base and Handle are scene objects whose world positions are screen pixels (bottom-left origin), as UI
// objects' are under a canvas.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

// What the joystick asks of the canvas above it: how many screen pixels one canvas unit covers. The UI's
// Canvas answers it, so the input layer needs nothing else of the UI.
class CanvasScaleSource {
public:
    virtual ~CanvasScaleSource() = default;
    virtual float ScaleFactor() const = 0;
};

class Joystick : public Behaviour {
public:
    float HandleRange = 1;  // how far the handle travels, in base radii
    float DeadZone = 0;     // input lengths up to this count as no input
    engine::AxisOptions AxisOptions = engine::AxisOptions::Both;
    bool NormalizeInput = false;  // direction only, always at full length
    float Size = 300;             // base diameter in canvas units (a 1080 x 1920 portrait canvas)
    Ref<GameObject> Base;         // shown while held
    Ref<GameObject> Handle;       // moves with the input
    // Where a press starts the joystick: corners as fractions of the screen (x, y from the bottom-left).
    Vector2 TouchAreaMin = {0, 0};
    Vector2 TouchAreaMax = {1, 1};
    // Where the base shows while keys or the stick steer, as fractions of the screen.
    Vector2 KeyboardBasePosition = {0.5f, 0.2f};
    bool UseKeyboard = true;
    bool UseGamepad = true;
    float GamepadDeadZone = 0.2f;  // stick noise ignored before the joystick's own rules

    static void Describe(FieldTable<Joystick>& t);

    // The input vector (horizontal, vertical), each -1..1.
    Vector2 Direction() const { return input; }
    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }
    // The base is shown: true exactly while a finger (or key) holds the joystick, until Free().
    bool IsActive() const;
    // Hides the base: the touch ends visually.
    void Free();
    // The joystick's own object is active. Setting false while it was true also releases it.
    bool IsAvailable() const;
    void SetIsAvailable(bool available);
    // The heading the input points to: atan2(h, v) in degrees in [0, 360), 0 = up (world +Z), 90 = right
    // (world +X); NaN when the input is (0, 0).
    float CalculateYRotationByCurrentDirection() const;

    // Canvas units to pixels for this joystick, read at every press and drag.
    float CanvasScaleFactor() const;

    // The rules above applied to a raw input vector.
    Vector2 ProcessInput(Vector2 raw) const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool OnPointer(const PointerEvent& e);
    void Press(Vector2 centre);
    void Drag(Vector2 raw);
    void Release();
    float Radius() const;
    void PlaceHandle();

    Vector2 input;
    Vector2 centre;
    bool held = false;
    bool heldByKeys = false;
    int pointerId = 0;
    int consumerId = 0;
};

}  // namespace engine
