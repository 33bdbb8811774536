#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class App;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};  // screen pixels, origin bottom left
};

// What the input layer saw this frame: one entry per finger on the screen (held fingers stay
// listed as Stationary), and the keys that went down. Filled in the App's Input phase.
class Touches {
public:
    std::vector<Touch> touches;
    std::vector<std::string> keysDown;

    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch* find(int fingerId) const;
    bool keyDown(const std::string& name) const;

    // The list of the running App (an empty one when no input is installed).
    static const Touches& current();
};

// Scripted input for the headless backend and tests. Events are queued and delivered in the
// next Input phase, in order; a finger takes at most one event per frame, so a later event for
// the same finger waits for the following frame.
class TestInput {
public:
    explicit TestInput(App& app);
    ~TestInput();
    TestInput(const TestInput&) = delete;
    TestInput& operator=(const TestInput&) = delete;

    void touch(int id, TouchPhase phase, float x, float y);
    // Key names are lower case ("escape", "backquote", "d"); upper case is folded.
    void pressKey(const std::string& name);
    size_t pending() const { return queue_.size() + keys_.size(); }

    const Touches& frame() const { return *frame_; }

private:
    void deliver();

    App& app_;
    int system_ = 0;
    std::shared_ptr<Touches> frame_;
    std::deque<Touch> queue_;
    std::deque<std::string> keys_;
    std::vector<Touch> held_;
};

}  // namespace engine
