/*
 * Turns pushed device events into input state that stays the same for a whole frame. The Push
 * calls only append to a queue guarded by a mutex; BeginFrame, run in the engine's EarlyUpdate
 * phase, clears the one-frame flags and applies queued events in order. It stops at the first
 * event that would hide an earlier change from this frame, and keeps that one and all after it for
 * the next. The getters read the resulting state, and most of them call Install first, so that the
 * frame hook exists on the current engine.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {
namespace {

constexpr int kMouseButtons = 3;
// Sizes the key arrays, so Alpha9 has to stay the highest key code: Apply drops keys beyond it and
// the getters report them as not pressed.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Alpha9) + 1;
// How fast the smoothed axes follow the keys, in units per second.
constexpr float kAxisSensitivity = 3;
// Used when no key of the axis is held: at 3 units per second a full deflection of 1 returns to 0
// in a third of a second.
constexpr float kAxisGravity = 3;

// One queued event of any kind; the fields a kind does not use keep their defaults.
struct PendingEvent {
    enum class Kind { MouseMove, MouseButton, Scroll, Touch, Key, Text };
    Kind kind = Kind::MouseMove;
    int id = 0;  // mouse button or finger
    bool down = false;
    // For Scroll this holds the scroll amount, not a place.
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
    KeyCode key = KeyCode::None;
    std::string text;
};

// Only the queue is covered by queueMutex; the other fields are read and written without it.
struct InputState {
    std::mutex queueMutex;
    std::deque<PendingEvent> queue;

    Vector2 mouse;
    std::array<bool, kMouseButtons> held{}, down{}, up{};
    Vector2 scroll;
    std::vector<Touch> touches;
    // Fingers that landed while multi-touch was off and another finger was down. They stay listed
    // until they lift, so that the whole gesture is ignored.
    std::vector<int> ignoredFingers;
    // The finger that drives the simulated mouse, or -1 when there is none; real finger ids must
    // therefore not be negative.
    int primaryFinger = -1;
    bool pointerTouch = false;
    bool multiTouch = true;
    bool simulateMouse = true;
    std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
    std::string text;
    float horizontal = 0, vertical = 0;
};

InputState& State() {
    static InputState state;
    return state;
}

// Remembers which engine already runs BeginFrame. It is only compared, never followed, and is
// cleared on engine reset so that a later engine at the same address still gets the hook.
Engine* installedOn = nullptr;

std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }

// What one frame has already seen, so that a second, opposite change waits for the next frame.
struct FrameChanges {
    // Set when the button changed in this frame; BeginFrame starts with a fresh FrameChanges each
    // time.
    std::array<bool, kMouseButtons> buttons{};
    std::array<bool, kKeyCount> keys{};
    std::vector<int> beganFingers;
    bool text = false;
};

Touch* FindTouch(InputState& s, int fingerId) {
    for (Touch& t : s.touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool IsIgnored(const InputState& s, int fingerId) {
    return std::find(s.ignoredFingers.begin(), s.ignoredFingers.end(), fingerId) != s.ignoredFingers.end();
}

// Applies a change of a mouse button; false when it must wait for the next frame.
bool ApplyButton(InputState& s, FrameChanges& changes, int button, bool down) {
    // Returning true consumes the event. An unknown button must not return false, or it would
    // block the queue for good.
    if (!ValidButton(button)) return true;
    // A repeated press or release changes nothing and so raises no second down or up flag.
    if (s.held[button] == down) return true;
    // With press and release pushed between two frames, the first frame shows down and held, and
    // the release is applied in the next. Without this wait a quick click would never appear as
    // held.
    if (changes.buttons[button]) return false;
    s.held[button] = down;
    (down ? s.down : s.up)[button] = true;
    changes.buttons[button] = true;
    return true;
}

// Applies one touch event; false leaves it queued. Each refusal comes before any change to the
// state, because the same event is applied again from the start in the next frame.
bool ApplyTouch(InputState& s, FrameChanges& changes, const PendingEvent& e) {
    Touch* touch = FindTouch(s, e.id);
    const bool primary = e.id == s.primaryFinger;
    switch (e.phase) {
        case TouchPhase::Began: {
            // The finger id is being reused while its lifted touch is still listed for this frame.
            // BeginFrame removes that touch next time, and then the new one can begin.
            if (touch != nullptr && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled)) {
                return false;
            }
            // A second Began for a finger already down is dropped.
            if (touch != nullptr || IsIgnored(s, e.id)) return true;
            const bool becomesPrimary = s.primaryFinger < 0;
            if (!s.multiTouch && !s.touches.empty()) {
                const bool othersLifting = std::all_of(s.touches.begin(), s.touches.end(), [](const Touch& t) {
                    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                });
                // A finger that lands as the only other one lifts takes over in the next frame.
                if (othersLifting) return false;
                // Another finger is still down, so this one is shut out until it lifts, even if
                // the other lifts first.
                s.ignoredFingers.push_back(e.id);
                return true;
            }
            // The simulated button was already released in this frame, so ApplyButton would refuse
            // the press. Checking before the touch is added keeps touch and button in step.
            if (becomesPrimary && s.simulateMouse && s.held[0] != true && changes.buttons[0]) return false;
            s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
            changes.beganFingers.push_back(e.id);
            if (becomesPrimary) {
                s.primaryFinger = e.id;
                s.pointerTouch = true;
                if (s.simulateMouse) {
                    s.mouse = e.position;
                    ApplyButton(s, changes, 0, true);
                }
            }
            return true;
        }
        // Several moves in one frame add up: steps of 2 and 3 pixels give a delta of 5. A touch
        // that began in this frame keeps its Began phase, so that readers do not miss it.
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (touch == nullptr || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return true;
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            if (touch->phase != TouchPhase::Began && e.phase == TouchPhase::Moved) touch->phase = TouchPhase::Moved;
            if (primary && s.simulateMouse) s.mouse = e.position;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            // An ignored finger has no entry in touches; lifting it only frees its id for a later
            // touch.
            if (IsIgnored(s, e.id)) {
                std::erase(s.ignoredFingers, e.id);
                return true;
            }
            if (touch == nullptr || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return true;
            const bool beganNow = std::find(changes.beganFingers.begin(), changes.beganFingers.end(), e.id) !=
                                  changes.beganFingers.end();
            // A tap that starts and ends between two frames is spread over two, so its Began phase
            // is seen before Ended.
            if (beganNow) return false;
            // The button went down in this frame, so its release has to wait, and the end of the
            // touch waits with it.
            if (primary && s.simulateMouse && s.held[0] && changes.buttons[0]) return false;
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            touch->phase = e.phase;
            if (primary) {
                // Fingers that are still down do not take over the mouse; the next finger to land
                // becomes primary.
                s.primaryFinger = -1;
                if (s.simulateMouse) {
                    s.mouse = e.position;
                    ApplyButton(s, changes, 0, false);
                }
            }
            return true;
        }
    }
    return true;
}

// Applies one pushed event; false when it belongs to the next frame.
bool Apply(InputState& s, FrameChanges& changes, const PendingEvent& e) {
    using Kind = PendingEvent::Kind;
    switch (e.kind) {
        case Kind::MouseMove:
            s.mouse = e.position;
            s.pointerTouch = false;
            return true;
        case Kind::MouseButton:
            // Tries the button before moving the pointer, so that a click held back does not shift
            // the mouse position a frame early.
            if (!ApplyButton(s, changes, e.id, e.down)) return false;
            s.mouse = e.position;
            s.pointerTouch = false;
            return true;
        case Kind::Scroll:
            // Scroll events never wait; their amounts add up within the frame.
            s.scroll += e.position;
            return true;
        case Kind::Touch:
            return ApplyTouch(s, changes, e);
        case Kind::Key: {
            const std::size_t k = KeyIndex(e.key);
            if (k >= kKeyCount || e.key == KeyCode::None) return true;
            // Key repeats end here: a key already held raises no new keyDown flag.
            if (s.keyHeld[k] == e.down) return true;
            // Keys after typed text wait, so that an editor that handles keys before text sees
            // "type, then delete" in that order.
            if (changes.keys[k] || changes.text) return false;
            s.keyHeld[k] = e.down;
            (e.down ? s.keyDown : s.keyUp)[k] = true;
            changes.keys[k] = true;
            return true;
        }
        case Kind::Text:
            s.text += e.text;
            // Makes the key changes that follow wait for the next frame; further text is still
            // added to this one.
            changes.text = true;
            return true;
    }
    return true;
}

// Steps towards the target without passing it: from 0.9 to 1 with a step of 0.3 gives 1.
float MoveTowards(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

void SmoothAxis(float& value, float raw, float deltaTime) {
    if (raw != 0) {
        // On a change of direction the axis restarts from zero instead of sliding back. At 0.8
        // with raw -1 and 0.1 s, the value becomes 0 and then -0.3.
        if (value != 0 && (value > 0) != (raw > 0)) value = 0;
        value = MoveTowards(value, raw, kAxisSensitivity * deltaTime);
    } else {
        value = MoveTowards(value, 0, kAxisGravity * deltaTime);
    }
}

void Push(PendingEvent event) {
    // Makes sure a frame hook will drain the queue even if no getter has been called yet.
    Input::Install();
    InputState& s = State();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back(std::move(event));
}

// Does no range check, unlike GetKey, so pass only keys below kKeyCount.
bool KeyHeld(KeyCode key) { return State().keyHeld[KeyIndex(key)]; }

}  // namespace

// Cheap to call repeatedly: it returns early once the current engine has its hook. With no engine
// it does nothing, and a later call tries again.
void Input::Install() {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    if (installedOn == &engine) return;
    // The reset handler is registered once per process, while the frame system is added once for
    // each engine.
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        Engine::OnEngineReset([] {
            installedOn = nullptr;
            Reset();
        });
    }
    installedOn = &engine;
    engine.AddSystem(FramePhase::EarlyUpdate, [] { BeginFrame(); });
}

// The order matters: old flags and lifted touches go first, then events are applied, and the axes
// come last because they read the new key state.
void Input::BeginFrame() {
    InputState& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = {};
    s.text.clear();
    // Lifted touches have been visible for one frame by now. Removing them before the events are
    // applied lets a waiting Began reuse the id.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        // Touches still down count as resting until a Moved event arrives in this frame.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    std::deque<PendingEvent> events;
    {
        std::lock_guard lock(s.queueMutex);
        // Swapping holds the lock only briefly; events are then applied without it, so pushing
        // threads do not wait for that work.
        events.swap(s.queue);
    }
    FrameChanges changes;
    while (!events.empty()) {
        // Stops at the first refusal instead of skipping it, which keeps the order. For A down, A
        // up, B down, this frame applies A down; A up and B down both wait.
        if (!Apply(s, changes, events.front())) break;
        events.pop_front();
    }
    if (!events.empty()) {
        std::lock_guard lock(s.queueMutex);
        // Whatever was pushed meanwhile goes after what is left over.
        for (auto& e : s.queue) events.push_back(std::move(e));
        s.queue.swap(events);
    }

    // Without an engine a sixtieth of a second is assumed, so the axes still move.
    const float deltaTime = Engine::HasCurrent() ? Engine::Current().UnscaledDeltaTime() : 1.0f / 60.0f;
    SmoothAxis(s.horizontal, GetAxisRaw("Horizontal"), deltaTime);
    SmoothAxis(s.vertical, GetAxisRaw("Vertical"), deltaTime);
}

// Returns everything to its starting values, including the multi-touch and mouse simulation
// settings. Events still queued are discarded, and held keys and buttons are let go without
// raising up flags.
void Input::Reset() {
    InputState& s = State();
    {
        std::lock_guard lock(s.queueMutex);
        s.queue.clear();
    }
    s.mouse = {};
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.scroll = {};
    s.touches.clear();
    s.ignoredFingers.clear();
    s.primaryFinger = -1;
    s.pointerTouch = false;
    s.multiTouch = true;
    s.simulateMouse = true;
    s.keyHeld.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.text.clear();
    s.horizontal = s.vertical = 0;
}

Vector2 Input::MousePosition() {
    Install();
    return State().mouse;
}

bool Input::GetMouseButton(int button) {
    Install();
    return ValidButton(button) && State().held[button];
}

bool Input::GetMouseButtonDown(int button) {
    Install();
    return ValidButton(button) && State().down[button];
}

bool Input::GetMouseButtonUp(int button) {
    Install();
    return ValidButton(button) && State().up[button];
}

Vector2 Input::MouseScrollDelta() {
    Install();
    return State().scroll;
}

bool Input::IsPointerTouch() { return State().pointerTouch; }

int Input::TouchCount() {
    Install();
    return static_cast<int>(State().touches.size());
}

// An index outside the list gives a default Touch. Indices shift as touches are removed, so follow
// a finger across frames by its fingerId.
Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<std::size_t>(index)];
}

bool Input::IsMultiTouchEnabled() { return State().multiTouch; }

// Only looked at when a finger lands; switching it off does not end touches already down.
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

bool Input::IsSimulatingMouseWithTouches() { return State().simulateMouse; }

void Input::SetSimulateMouseWithTouches(bool simulate) { State().simulateMouse = simulate; }

bool Input::GetKey(KeyCode key) {
    Install();
    // The range check must come first, as it keeps a key code beyond the arrays from being used as
    // an index.
    return KeyIndex(key) < kKeyCount && State().keyHeld[KeyIndex(key)];
}

bool Input::GetKeyDown(KeyCode key) {
    Install();
    return KeyIndex(key) < kKeyCount && State().keyDown[KeyIndex(key)];
}

bool Input::GetKeyUp(KeyCode key) {
    Install();
    return KeyIndex(key) < kKeyCount && State().keyUp[KeyIndex(key)];
}

// Maps a fixed set of button names to keys and the left mouse button; any other name reads as not
// pressed.
bool Input::GetButton(std::string_view name) {
    if (name == "Fire1") return GetMouseButton(0) || GetKey(KeyCode::LeftControl);
    if (name == "Cancel") return GetKey(KeyCode::Escape);
    if (name == "Submit") return GetKey(KeyCode::Return);
    return false;
}

// Each source counts separately: pressing LeftControl while the mouse button is held reports Fire1
// as down again.
bool Input::GetButtonDown(std::string_view name) {
    if (name == "Fire1") return GetMouseButtonDown(0) || GetKeyDown(KeyCode::LeftControl);
    if (name == "Cancel") return GetKeyDown(KeyCode::Escape);
    if (name == "Submit") return GetKeyDown(KeyCode::Return);
    return false;
}

bool Input::GetButtonUp(std::string_view name) {
    if (name == "Fire1") return GetMouseButtonUp(0) || GetKeyUp(KeyCode::LeftControl);
    if (name == "Cancel") return GetKeyUp(KeyCode::Escape);
    if (name == "Submit") return GetKeyUp(KeyCode::Return);
    return false;
}

// Gives -1, 0 or 1 from the keys held now. Two keys for the same direction still count once, so D
// with RightArrow is 1, while A with D cancels to 0.
float Input::GetAxisRaw(std::string_view name) {
    Install();
    auto pair = [](KeyCode negative1, KeyCode negative2, KeyCode positive1, KeyCode positive2) {
        const float positive = KeyHeld(positive1) || KeyHeld(positive2) ? 1.0f : 0.0f;
        const float negative = KeyHeld(negative1) || KeyHeld(negative2) ? 1.0f : 0.0f;
        return positive - negative;
    };
    if (name == "Horizontal") return pair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    if (name == "Vertical") return pair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    return 0;
}

// Returns the value BeginFrame smoothed, so it stays the same however often it is called within a
// frame.
float Input::GetAxis(std::string_view name) {
    Install();
    if (name == "Horizontal") return State().horizontal;
    if (name == "Vertical") return State().vertical;
    return 0;
}

// Refers to the live buffer, which the next BeginFrame clears; copy the text to keep it longer.
const std::string& Input::InputString() {
    Install();
    return State().text;
}

void Input::PushMouseMove(Vector2 position) {
    PendingEvent e;
    e.kind = PendingEvent::Kind::MouseMove;
    e.position = position;
    Push(std::move(e));
}

// The button number is checked only when the event is applied. An invalid one presses nothing, but
// its position still moves the mouse.
void Input::PushMouseButton(int button, bool down, Vector2 position) {
    PendingEvent e;
    e.kind = PendingEvent::Kind::MouseButton;
    e.id = button;
    e.down = down;
    e.position = position;
    Push(std::move(e));
}

void Input::PushScroll(Vector2 delta) {
    PendingEvent e;
    e.kind = PendingEvent::Kind::Scroll;
    e.position = delta;
    Push(std::move(e));
}

// Expects a fingerId of 0 or more, since a negative primary finger means that there is none.
void Input::PushTouch(int fingerId, TouchPhase phase, Vector2 position) {
    PendingEvent e;
    e.kind = PendingEvent::Kind::Touch;
    e.id = fingerId;
    e.phase = phase;
    e.position = position;
    Push(std::move(e));
}

void Input::PushKey(KeyCode key, bool down) {
    PendingEvent e;
    e.kind = PendingEvent::Kind::Key;
    e.key = key;
    e.down = down;
    Push(std::move(e));
}

void Input::PushText(std::string_view utf8) {
    // An empty text event would add nothing, yet still make later key changes wait a frame.
    if (utf8.empty()) return;
    PendingEvent e;
    e.kind = PendingEvent::Kind::Text;
    e.text = std::string(utf8);
    Push(std::move(e));
}

}  // namespace engine
