/*
 * Merges pointer events, direction keys and a gamepad stick into one input vector and shows it
 * with the Base and Handle objects. Pointer events reach OnPointer while the component is enabled,
 * keys and stick are polled in Update, and both paths end in the same Press, Drag and Release. The
 * flag held says something steers, and heldByKeys says it is the polled path; a pointer press
 * takes over from the keys, but keys cannot take over from a pointer. Press has to come before
 * Drag, since it sets the centre the handle is placed around.
 */
#include "engine/input/Joystick.h"

#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"

TIPSY_ENUM_NAMES(engine::AxisOptions, {engine::AxisOptions::Both, "Both"},
                 {engine::AxisOptions::Horizontal, "Horizontal"},
                 {engine::AxisOptions::Vertical, "Vertical"});

namespace engine {

// Before the game's components, so they read this frame's keyboard and stick direction.
TIPSY_COMPONENT(engine::Joystick, {.ExecutionOrder = -100});

void Joystick::Describe(FieldTable<Joystick>& t) {
    t.Field("HandleRange", &Joystick::HandleRange);
    t.Field("DeadZone", &Joystick::DeadZone);
    t.Field("AxisOptions", &Joystick::AxisOptions);
    t.Field("NormalizeInput", &Joystick::NormalizeInput);
    t.Field("Size", &Joystick::Size);
    t.Field("Base", &Joystick::Base);
    t.Field("Handle", &Joystick::Handle);
    t.Field("TouchAreaMin", &Joystick::TouchAreaMin);
    t.Field("TouchAreaMax", &Joystick::TouchAreaMax);
    t.Field("KeyboardBasePosition", &Joystick::KeyboardBasePosition);
    t.Field("UseKeyboard", &Joystick::UseKeyboard);
    t.Field("UseGamepad", &Joystick::UseGamepad);
    t.Field("GamepadDeadZone", &Joystick::GamepadDeadZone);
}

float Joystick::CanvasScaleFactor() const {
    if (auto* canvas = GetComponentInParent<CanvasScaleSource>(true)) return canvas->ScaleFactor();
    return Screen::ReferenceScale();
}

// Order matters: with NormalizeInput and Horizontal, (3, 4) becomes (0.6, 0.8) and then (0.6, 0),
// so the result can be shorter than 1. The zero vector leaves at the dead zone test even when
// DeadZone is 0.
Vector2 Joystick::ProcessInput(Vector2 raw) const {
    Vector2 v = raw;
    if (NormalizeInput) v = v.normalized();
    if (AxisOptions == AxisOptions::Horizontal) v.y = 0;
    if (AxisOptions == AxisOptions::Vertical) v.x = 0;
    float length = v.magnitude();
    if (length <= DeadZone) return Vector2::zero();
    if (length > 1) return v / length;
    return v;
}

// With a Base its visibility is the answer, so after Free() this is false although held may still
// be true.
bool Joystick::IsActive() const {
    if (GameObject* base = Base.get()) return base->activeInHierarchy();
    return held && isActiveAndEnabled();
}

void Joystick::Free() {
    if (GameObject* base = Base.get()) base->SetActive(false);
}

bool Joystick::IsAvailable() const {
    return gameObject()->activeSelf();
}

void Joystick::SetIsAvailable(bool available) {
    if (available == IsAvailable()) return;
    if (!available) Release();
    gameObject()->SetActive(available);
}

float Joystick::CalculateYRotationByCurrentDirection() const {
    float h = input.x, v = input.y;
    if (Mathf::Approximately(h, 0) && Mathf::Approximately(v, 0))
        return std::numeric_limits<float>::quiet_NaN();
    // The swapped arguments measure clockwise from up: input (-1, 0) gives -90, which becomes 270.
    float heading = std::atan2(h, v) * Mathf::Rad2Deg;
    if (heading < 0) heading += 360;
    // A tiny negative angle rounds to exactly 360 above; the range stops short of it.
    if (heading >= 360) heading -= 360;
    return heading;
}

void Joystick::Awake() {
    // Floating: nothing is shown until a press.
    if (GameObject* base = Base.get()) base->SetActive(false);
}

void Joystick::Start() {
    // Base may have been given after Awake (objects built in code).
    if (!held) Free();
}

void Joystick::OnEnable() {
    // Zero means not registered. The handler captures this, so OnDisable has to remove it.
    if (!consumerId)
        consumerId = Input::AddPointerConsumer(PointerPriority::Joystick,
                                               [this](const PointerEvent& e) { return OnPointer(e); });
}

void Joystick::OnDisable() {
    Release();
    if (consumerId) Input::RemovePointerConsumer(consumerId);
    consumerId = 0;
}

float Joystick::Radius() const {
    // The floor keeps the division in OnPointer finite when Size or the scale is 0.
    return std::max(Size * 0.5f * CanvasScaleFactor(), 1e-3f);
}

bool Joystick::OnPointer(const PointerEvent& e) {
    switch (e.Phase) {
        case PointerPhase::Down: {
            // A second finger is refused while the first one holds; a hold by keys gives way.
            if (e.FromKeyboard || (held && !heldByKeys)) return false;
            Vector2 f(e.Position.x / Screen::width(), e.Position.y / Screen::height());
            if (f.x < TouchAreaMin.x || f.x > TouchAreaMax.x || f.y < TouchAreaMin.y || f.y > TouchAreaMax.y)
                return false;
            heldByKeys = false;
            pointerId = e.PointerId;
            Press(e.Position);
            return true;
        }
        case PointerPhase::Move:
            // With a radius of 150 pixels, a finger 75 pixels right of the centre gives a raw
            // input of (0.5, 0).
            if (held && !heldByKeys && e.PointerId == pointerId) Drag((e.Position - centre) / Radius());
            return true;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (held && !heldByKeys && e.PointerId == pointerId) Release();
            return true;
    }
    return false;
}

void Joystick::Press(Vector2 at) {
    held = true;
    centre = at;
    input = Vector2::zero();
    if (GameObject* base = Base.get()) {
        base->SetActive(true);
        base->transform()->setPosition({at.x, at.y, 0});
    }
    PlaceHandle();
}

void Joystick::Drag(Vector2 raw) {
    input = ProcessInput(raw);
    PlaceHandle();
}

void Joystick::Release() {
    held = false;
    heldByKeys = false;
    input = Vector2::zero();
    // Runs after input is zeroed, so the handle is back at the centre before the base is hidden.
    PlaceHandle();
    if (GameObject* base = Base.get()) base->SetActive(false);
}

void Joystick::PlaceHandle() {
    GameObject* handle = Handle.get();
    if (!handle) return;
    Vector2 offset = input * (Radius() * HandleRange);
    handle->transform()->setPosition({centre.x + offset.x, centre.y + offset.y, 0});
}

void Joystick::Update() {
    if (held && !heldByKeys) return;
    Vector2 raw;
    if (UseKeyboard) raw = Input::KeyboardDirection();
    if (raw.sqrMagnitude() == 0 && UseGamepad && Input::gamepadConnected()) {
        Vector2 stick = Input::gamepadLeftStick();
        // The stick is not rescaled past its dead zone: with 0.2, a push of 0.3 enters as 0.3.
        if (stick.magnitude() > GamepadDeadZone) raw = stick;
    }
    if (raw.sqrMagnitude() == 0) {
        if (heldByKeys) Release();
        return;
    }
    // Press runs only on the first steering frame, while Drag runs on each one. Keys giving (1, 1)
    // are cut to about (0.71, 0.71) by ProcessInput.
    if (!heldByKeys) {
        heldByKeys = true;
        Press({KeyboardBasePosition.x * Screen::width(), KeyboardBasePosition.y * Screen::height()});
    }
    Drag(raw);
}

}  // namespace engine
