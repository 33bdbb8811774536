#pragma once
#include <string>

#include "engine/core/Input.h"

namespace engine {

class App;

// Scripted input for the headless backend and tests, fed into the App's Input. Events are
// delivered in the next Input phase, in order; a finger or key takes at most one change per
// frame, so a later event for the same finger waits for the following frame.
class TestInput {
public:
    explicit TestInput(App& app);
    TestInput(const TestInput&) = delete;
    TestInput& operator=(const TestInput&) = delete;

    void touch(int id, TouchPhase phase, float x, float y);
    // Key names are lower case ("escape", "backquote", "d"); upper case is folded.
    // A press goes down this frame and up the next.
    void pressKey(const std::string& name);
    void holdKey(const std::string& name);
    void releaseKey(const std::string& name);
    void typeText(const std::string& utf8);
    // The mouse wheel turned `notches` (> 0 up the page) with the pointer at (x, y).
    void wheel(float x, float y, float notches);
    size_t pending() const { return input_.pending(); }

    const Touches& frame() const { return input_.frame(); }
    Input& input() { return input_; }

private:
    Input input_;
};

}  // namespace engine
