/*
 * Translates SDL events into calls on Input, keeping just two pieces of state: the one open game
 * controller and the table of fingers now down. Open sets the touch hints, starts the controller
 * subsystem and installs the rumble handler; Handle then takes events one at a time, and Close
 * undoes the controller setup. Mouse and touch positions are first brought to drawable pixels and
 * then share ToScreen, which flips y and subtracts the viewport's corner. Controllers may come and
 * go between Open and Close, so code here tests pad before using it.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Owned here: opened by OpenPad, closed on removal or in Close, and null while no controller is in
// use.
SDL_GameController* pad = nullptr;
// SDL's finger id to the small pointer id given to Input, kept from finger down to finger up.
std::map<SDL_FingerID, int> fingers;

// The three ranges are mapped by offset, so KeyCode must keep letters, Alpha1 to Alpha9 and F1 to
// F12 in unbroken runs: C is two past A in SDL and becomes KeyCode::A + 2. Keys with no mapping
// give None.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL numbers 0 after 9, so the offset rule for 1 to 9 does not cover it.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::BackQuote;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// Returns false and leaves out untouched for a button with no counterpart, so the caller must
// check the result first.
bool FromButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = GamepadButton::DPadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = GamepadButton::DPadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = GamepadButton::DPadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = GamepadButton::DPadRight;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = GamepadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = GamepadButton::RightStick;
            return true;
        default:
            return false;
    }
}

// Window coordinates (y down) to picture pixels (y up).
Vector2 ToScreen(float drawableX, float drawableY, const ScreenMapping& m) {
    // With a drawable 1920 high and ViewportY 100, y = 300 becomes 1620 from the bottom and then
    // 1520 in the picture. Nothing is clamped, so a point on the bars beside the picture can be
    // negative or past its size.
    float yUp = static_cast<float>(m.DrawableHeight) - drawableY;
    return {drawableX - static_cast<float>(m.ViewportX), yUp - static_cast<float>(m.ViewportY)};
}

Vector2 FromWindow(int x, int y, const ScreenMapping& m) {
    // The mouse is reported in window units, which differ from drawable pixels on high-density
    // displays: a window 400 wide with a drawable 800 wide doubles x. The max avoids dividing by
    // zero for an empty window.
    float sx = static_cast<float>(m.DrawableWidth) / static_cast<float>(std::max(m.WindowWidth, 1));
    float sy = static_cast<float>(m.DrawableHeight) / static_cast<float>(std::max(m.WindowHeight, 1));
    return ToScreen(static_cast<float>(x) * sx, static_cast<float>(y) * sy, m);
}

void OpenPad(int index) {
    // The first controller that opens is kept; others are ignored while it is in use. The index is
    // SDL's device index, not an instance id.
    if (pad || !SDL_IsGameController(index)) return;
    pad = SDL_GameControllerOpen(index);
    if (!pad) return;
    Input::SetGamepadConnected(true);
    Log::Info(std::string("Gamepad connected: ") + SDL_GameControllerName(pad));
}

float Axis(Sint16 v) {
    // Sint16 reaches -32768, which would come out slightly below -1 without the clamp.
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

void SdlInput::Open() {
    // Touches arrive as touches; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Failure costs only the controller and rumble; Handle still serves keys, mouse and touches.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("SdlInput: no game controllers: ") + SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    // Both lambdas read pad when called, so they keep working after a controller is swapped.
    Input::SetVibrationHandler(
        [](float strength, float seconds) {
            if (!pad) return;
            // Strength has to be within 0..1 to fit 16 bits: 0.5 gives 32767 for both motors.
            // Seconds become milliseconds, so 0.25 gives 250.
            auto level = static_cast<Uint16>(strength * 0xFFFF);
            SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(seconds * 1000));
        },
        [] { return pad && SDL_GameControllerHasRumble(pad) == SDL_TRUE; });
}

void SdlInput::Close() {
    Input::SetVibrationHandler(nullptr);
    // The controller is closed before its subsystem is shut down below.
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
    fingers.clear();
    Input::SetGamepadConnected(false);
    // Open may have failed to start the subsystem, so it is quit only if it is running.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// True means the event was of an input kind, even when it is dropped, such as a key repeat or an
// unknown finger.
bool SdlInput::Handle(const SDL_Event& e, const ScreenMapping& m) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats from a held key are dropped, so only real changes reach SetKey.
            if (e.key.repeat) return true;
            Input::SetKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Input::SetMousePosition(FromWindow(e.motion.x, e.motion.y, m));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // Left is 0 and right is 1; the middle and any extra buttons share 2.
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Input::SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                  FromWindow(e.button.x, e.button.y, m));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions 0..1, so they scale straight to the drawable:
            // 0.5 of 1080 is 540.
            Vector2 p = ToScreen(e.tfinger.x * m.DrawableWidth, e.tfinger.y * m.DrawableHeight, m);
            if (e.type == SDL_FINGERDOWN) {
                // The smallest id no finger holds, so ids stay small like the touch indices phones give.
                auto taken = [](int v) {
                    for (auto& [finger, used] : fingers)
                        if (used == v) return true;
                    return false;
                };
                // With ids 0 and 1 down, lifting 0 frees it and the next finger gets 0 again.
                int id = 0;
                while (taken(id)) ++id;
                fingers[e.tfinger.fingerId] = id;
                Input::PointerDown(id, p);
                return true;
            }
            auto it = fingers.find(e.tfinger.fingerId);
            if (it == fingers.end()) return true;
            if (e.type == SDL_FINGERMOTION) {
                Input::PointerMove(it->second, p);
            } else {
                // Input is told before the erase, which invalidates the iterator holding the id.
                Input::PointerUp(it->second, p);
                fingers.erase(it);
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here which is an instance id, unlike the device index of the added event, so it is
            // compared with the open controller's own id.
            if (pad && SDL_GameControllerGetJoystick(pad) &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
                SDL_GameControllerClose(pad);
                pad = nullptr;
                Input::SetGamepadConnected(false);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (!pad) return true;
            // Both axes are read afresh whichever one moved. SDL's y grows downward, hence the
            // minus.
            Input::SetGamepadStick({Axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                    -Axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY))});
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (FromButton(e.cbutton.button, b))
                Input::SetGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
