/*
 * Turns raw device events into state that the game can poll and into pointer events for registered
 * consumers. BeginFrame clears the one-frame edges, then the Set and Pointer calls record the
 * frame's events, and after that the getters answer from the same shared State. Mouse, touch and
 * keyboard taps meet in Dispatch, which offers a press to consumers by priority and sends the rest
 * of that gesture to the one that took it. Vibration runs the other way, out through a handler
 * installed from outside.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/Screen.h"

namespace engine {

namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = static_cast<int>(GamepadButton::Count);
// Keyboard taps use pointer id -2 and the mouse uses -1, so touch ids must avoid both.
constexpr int kKeyboardTapId = -2;

// One entry in the pointer chain; the id is what captures and removal refer to, since positions
// shift when the list is sorted.
struct Consumer {
    int Id;
    int Priority;
    Input::PointerHandler Handler;
};

struct State {
    // The Down and Up arrays are edges, set when a state changes and cleared by BeginFrame; the
    // first array holds the current state.
    std::array<bool, kKeys> keys{}, keysDown{}, keysUp{};
    std::array<bool, 3> mouse{}, mouseDown{}, mouseUp{};
    Vector2 mouse_;
    // Ordered by finger id, which fixes the order GetTouch counts in.
    std::map<int, Touch> touches;
    bool pad = false;
    Vector2 stick;
    std::array<bool, kButtons> buttons{}, buttonsDown{};
    std::vector<Consumer> consumers;
    // Counts up and is not reset, so an old id cannot come to name a new consumer.
    int nextConsumer = 1;
    std::map<int, int> captured;  // pointer id -> consumer id
    std::function<void(float, float)> vibrate;
    std::function<bool()> canVibrate;
    int vibrations = 0;
    float lastStrength = 0;
};

State& S() {
    static State s;
    return s;
}

int K(KeyCode k) {
    return static_cast<int>(k);
}

// A Down goes down the chain until a handler returns true, and that consumer captures the pointer.
// Later phases go to the captor alone, whatever it returns, and are dropped if nobody took the
// Down.
void Dispatch(const PointerEvent& e) {
    State& s = S();
    if (e.Phase == PointerPhase::Down) {
        // A new press starts afresh, even if the Up of the last one with this id was missed.
        s.captured.erase(e.PointerId);
        // Consumers may add or remove consumers from inside the call: walk a copy.
        std::vector<Consumer> chain = s.consumers;
        for (const Consumer& c : chain) {
            if (c.Handler && c.Handler(e)) {
                s.captured[e.PointerId] = c.Id;
                return;
            }
        }
        return;
    }
    auto it = s.captured.find(e.PointerId);
    if (it == s.captured.end()) return;
    int owner = it->second;
    // Released before the handler runs, since the handler may itself change the captures and make
    // the iterator invalid.
    if (e.Phase == PointerPhase::Up || e.Phase == PointerPhase::Cancel) s.captured.erase(it);
    for (const Consumer& c : std::vector<Consumer>(s.consumers)) {
        if (c.Id == owner && c.Handler) {
            c.Handler(e);
            return;
        }
    }
}

bool IsTapKey(KeyCode k) {
    return k == KeyCode::Space || k == KeyCode::Return || k == KeyCode::KeypadEnter;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return S().keys[K(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return S().keysDown[K(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().keysUp[K(key)];
}

// Counts held keys and mouse buttons, but not touches or gamepad buttons.
bool Input::anyKey() {
    const State& s = S();
    return std::any_of(s.keys.begin(), s.keys.end(), [](bool b) { return b; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](bool b) { return b; });
}

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && S().mouse[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && S().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && S().mouseUp[b];
}
Vector2 Input::mousePosition() {
    return S().mouse_;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

// The index is a position in ascending id order, not a finger id, and can shift as fingers come
// and go. An index out of range gives a default Touch.
Touch Input::GetTouch(int index) {
    int i = 0;
    for (auto& [id, t] : S().touches)
        if (i++ == index) return t;
    return {};
}

bool Input::gamepadConnected() {
    return S().pad;
}
Vector2 Input::gamepadLeftStick() {
    return S().pad ? S().stick : Vector2();
}

bool Input::GetGamepadButton(GamepadButton b) {
    return S().pad && S().buttons[static_cast<int>(b)];
}

bool Input::GetGamepadButtonDown(GamepadButton b) {
    return S().pad && S().buttonsDown[static_cast<int>(b)];
}

// Opposite keys cancel to 0. Diagonals are not normalized: W and D together give (1, 1), about
// 1.41 long.
Vector2 Input::KeyboardDirection() {
    auto held = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
    float x = (held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) -
              (held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
    float y = (held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) -
              (held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
    return {x, y};
}

// Lists the same keys as IsTapKey, so change both together. It reports each key's own press, even
// when another tap key is already held and no pointer event is sent.
bool Input::tapDown() {
    return GetKeyDown(KeyCode::Space) || GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::KeypadEnter);
}

int Input::AddPointerConsumer(int priority, PointerHandler handler) {
    State& s = S();
    int id = s.nextConsumer++;
    s.consumers.push_back({id, priority, std::move(handler)});
    // Higher priorities come first and the stable sort keeps equal ones in the order they were
    // added: A at 10, B at 20 and C at 10 are asked as B, A, C.
    std::stable_sort(s.consumers.begin(), s.consumers.end(),
                     [](const Consumer& a, const Consumer& b) { return a.Priority > b.Priority; });
    return id;
}

void Input::RemovePointerConsumer(int id) {
    State& s = S();
    std::erase_if(s.consumers, [id](const Consumer& c) { return c.Id == id; });
    // Gestures the consumer held are dropped with it, and their remaining events reach nobody.
    std::erase_if(s.captured, [id](const auto& entry) { return entry.second == id; });
}

// Call it before feeding in a frame's events; called afterwards, it would wipe their edges before
// the game reads them.
void Input::BeginFrame() {
    State& s = S();
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.buttonsDown.fill(false);
}

void Input::SetKey(KeyCode key, bool down) {
    State& s = S();
    // A repeat of the current state is ignored, so a key repeated by the system while held makes
    // no new press edge.
    if (key == KeyCode::None || key == KeyCode::Count || s.keys[K(key)] == down) return;
    s.keys[K(key)] = down;
    (down ? s.keysDown : s.keysUp)[K(key)] = true;
    if (!IsTapKey(key)) return;
    // The keyboard's tap goes through the pointer chain like a press at the centre of the screen.
    Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    // The tap keys act as one button: pressing Space sends Down, adding Return sends nothing,
    // releasing Space sends nothing, and releasing Return sends Up.
    bool othersHeld = false;
    for (KeyCode k : {KeyCode::Space, KeyCode::Return, KeyCode::KeypadEnter})
        othersHeld = othersHeld || (k != key && s.keys[K(k)]);
    if (othersHeld) return;
    Dispatch({kKeyboardTapId, down ? PointerPhase::Down : PointerPhase::Up, centre, true});
}

void Input::SetMouseButton(int button, bool down, Vector2 position) {
    State& s = S();
    if (button < 0 || button >= 3) return;
    // Stored before the repeat check, so the position is updated even when the button state is
    // not.
    s.mouse_ = position;
    if (s.mouse[button] == down) return;
    s.mouse[button] = down;
    (down ? s.mouseDown : s.mouseUp)[button] = true;
    // Only the left button, 0, feeds the pointer chain; the others can just be polled.
    if (button == 0) Dispatch({-1, down ? PointerPhase::Down : PointerPhase::Up, position, false});
}

void Input::SetMousePosition(Vector2 position) {
    State& s = S();
    s.mouse_ = position;
    // Consumers see moves only during a left-button drag, not while hovering.
    if (s.mouse[0]) Dispatch({-1, PointerPhase::Move, position, false});
}

void Input::PointerDown(int id, Vector2 position) {
    // Id -1 is the mouse, so it goes through the button state and never appears among the touches.
    if (id == -1) return SetMouseButton(0, true, position);
    S().touches[id] = {id, position, PointerPhase::Down};
    Dispatch({id, PointerPhase::Down, position, false});
}

void Input::PointerMove(int id, Vector2 position) {
    if (id == -1) return SetMousePosition(position);
    auto it = S().touches.find(id);
    // Moves of a finger that is not down, or that CancelPointers has dropped, are ignored.
    if (it == S().touches.end()) return;
    it->second.position = position;
    it->second.phase = PointerPhase::Move;
    Dispatch({id, PointerPhase::Move, position, false});
}

void Input::PointerUp(int id, Vector2 position) {
    if (id == -1) return SetMouseButton(0, false, position);
    // Removed before dispatch, so a handler that asks for touchCount no longer counts this finger.
    S().touches.erase(id);
    Dispatch({id, PointerPhase::Up, position, false});
}

void Input::CancelPointers() {
    State& s = S();
    // A copy, because Dispatch erases each capture as it delivers the Cancel.
    auto captured = s.captured;
    for (auto& [pointer, owner] : captured)
        Dispatch({pointer, PointerPhase::Cancel, s.mouse_, pointer == kKeyboardTapId});
    s.touches.clear();
    // With the buttons marked as up, a late release is a repeat for SetMouseButton and sends
    // nothing.
    s.mouse.fill(false);
}

void Input::SetGamepadConnected(bool connected) {
    S().pad = connected;
    // Clears what was held, so a stick or button does not still read as pressed after
    // reconnecting.
    if (!connected) {
        S().stick = {};
        S().buttons.fill(false);
    }
}

void Input::SetGamepadStick(Vector2 value) {
    S().stick = value;
}

void Input::SetGamepadButton(GamepadButton b, bool down) {
    State& s = S();
    int i = static_cast<int>(b);
    if (s.buttons[i] == down) return;
    s.buttons[i] = down;
    // Only presses leave an edge; gamepad buttons have no release edge.
    if (down) s.buttonsDown[i] = true;
}

void Input::Reset() {
    State& s = S();
    // Runs first, while the captures still exist, so that consumers are told their gestures ended.
    // Consumers and the vibration handlers stay registered.
    CancelPointers();
    s.keys.fill(false);
    s.mouse.fill(false);
    s.buttons.fill(false);
    s.touches.clear();
    s.captured.clear();
    s.stick = {};
    s.pad = false;
    s.vibrations = 0;
    s.lastStrength = 0;
    BeginFrame();
}

void Input::Vibrate(float strength, float seconds) {
    State& s = S();
    strength = std::clamp(strength, 0.0f, 1.0f);
    // Counted even when no handler is installed, with the clamped strength: a request for 1.5 is
    // recorded as 1.
    ++s.vibrations;
    s.lastStrength = strength;
    if (s.vibrate) s.vibrate(strength, std::max(seconds, 0.0f));
}

void Input::SetVibrationHandler(std::function<void(float, float)> handler, std::function<bool()> available) {
    S().vibrate = std::move(handler);
    S().canVibrate = std::move(available);
}

bool Input::canVibrate() {
    const State& s = S();
    // The availability check is optional; without one, an installed handler is enough.
    return s.vibrate && (!s.canVibrate || s.canVibrate());
}

int Input::vibrationCount() {
    return S().vibrations;
}
float Input::lastVibrationStrength() {
    return S().lastStrength;
}

}  // namespace engine
