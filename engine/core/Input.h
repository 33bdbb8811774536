#pragma once
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class App;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};  // logical screen units (1080x1920), origin bottom left
    // When a press or release happened, on Input::now()'s clock, where the backend knows it;
    // otherwise it counts as happening at the frame that sees it.
    std::optional<double> time;
};

// What the input layer saw this frame: one entry per finger on the screen (held fingers stay
// listed as Stationary), the keys that went down, are held and came up, and the text typed.
// Filled in the App's Input phase.
class Touches {
public:
    std::vector<Touch> touches;
    std::vector<std::string> keysDown;  // went down this frame
    std::vector<std::string> keysHeld;  // down now (includes this frame's keysDown)
    std::vector<std::string> keysUp;    // came up this frame
    std::string textInput;              // UTF-8 typed this frame
    // The mouse wheel this frame: notches (y > 0 up the page) and where the pointer stood.
    Vector2 scrollDelta{0, 0};
    Vector2 scrollPosition{0, 0};

    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch* find(int fingerId) const;
    bool keyDown(const std::string& name) const;
    bool keyHeld(const std::string& name) const;
    bool keyUp(const std::string& name) const;

    // The list of the running App (an empty one when no input is installed).
    static const Touches& current();
};

// One thing a backend saw, before it is sorted into a frame.
struct InputEvent {
    enum class Kind { Touch, KeyDown, KeyUp, Text, Wheel };
    Kind kind = Kind::Touch;
    Touch touch;       // Kind::Touch
    std::string text;  // key name (lower case) or typed UTF-8
    std::optional<double> time;  // when it happened (Input::now()'s clock), where known
    Vector2 wheel{0, 0};         // Kind::Wheel: notches turned; touch.position is the pointer

    static InputEvent touchEvent(int id, TouchPhase phase, Vector2 position, std::optional<double> at = {}) {
        return {Kind::Touch, {id, phase, position, at}, {}, at};
    }
    static InputEvent key(Kind kind, std::string name, std::optional<double> at = {}) {
        return {kind, {}, std::move(name), at};
    }
    static InputEvent typed(std::string utf8) { return {Kind::Text, {}, std::move(utf8), {}}; }
    static InputEvent wheelEvent(Vector2 at, Vector2 notches) {
        InputEvent e{Kind::Wheel, {}, {}, {}};
        e.touch.position = at;
        e.wheel = notches;
        return e;
    }
};

// The App's input: backends push events, the Input phase turns them into the frame's Touches.
// A finger or a key takes at most one change per frame, so a press and release seen in the same
// frame still show as two frames; consecutive moves of one finger merge so a fast mouse never
// lags behind. The four lane keys (d f j k) act as touches at the lanes the round registers.
class Input {
public:
    static constexpr int kLaneCount = 4;
    static constexpr int kLaneFingerBase = 100;  // lane i presses as finger 100 + i
    static constexpr float kDefaultLaneY = 300.f;
    static const std::array<const char*, kLaneCount> kLaneKeys;

    explicit Input(App& app);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void push(InputEvent event);
    size_t pending() const { return queue_.size(); }
    // The clock event times are on: the App's time since start-up (virtual when headless) unless
    // the backend sets a finer one that runs with it.
    double now() const;
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    const Touches& frame() const { return *frame_; }
    // Names of the keys held (for releasing them all when the window loses focus).
    std::vector<std::string> heldKeys() const { return heldKeys_; }
    bool fingerDown(int fingerId) const;

    // The round tells where its lanes sit; a key of an unregistered lane presses nothing.
    void setLaneX(int lane, float x);
    void setLaneY(float y);
    void clearLanes();
    std::optional<float> laneX(int lane) const;
    float laneY() const { return laneY_; }
    static int laneOfKey(const std::string& key);

    // The App's input, else one shared idle instance with no App behind it.
    static Input& current();

private:
    Input();
    void deliver();
    bool applyTouch(const Touch& t, Touches& f);

    App* app_ = nullptr;
    int system_ = 0;
    std::shared_ptr<Touches> frame_;
    std::deque<InputEvent> queue_;
    std::deque<InputEvent> later_;
    std::vector<int> waitingFingers_;
    std::vector<std::string> waitingKeys_, changedKeys_;
    std::vector<Touch> held_;
    std::vector<std::string> heldKeys_;
    std::array<std::optional<float>, kLaneCount> lanes_{};
    float laneY_ = kDefaultLaneY;
    std::function<double()> clock_;
};

}  // namespace engine
