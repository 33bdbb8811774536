#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "app/InputScript.h"

// Feeds a script's events into the input layer, as a backend does, when the clock since start-up
// reaches their time; each is seen in the next frame's input. A tap by name holds the lines after
// it until it has pressed (one frame) and released (the next) at its target's centre; when no
// target turns up within InputScript::kTapWaitSeconds the script fails, logs the name and asks
// the App to quit.
class ScriptedInput : public engine::Component {
public:
    // Above the script's own fingers and the lane keys'.
    static constexpr int kTapFinger = engine::Input::kLaneFingerBase + engine::Input::kLaneCount;

    InputScript script;

    size_t delivered() const { return next_; }
    bool done() const { return next_ >= script.events.size(); }
    // A tap found nothing to press in time; the run should exit with 2.
    bool failed() const { return !failedName_.empty(); }
    const std::string& failedName() const { return failedName_; }

    // The active object of that name that a touch at its centre would reach, with that centre
    // in screen units; null when there is none.
    static engine::GameObject* findTapTarget(const std::string& name, engine::Vector2& centre);

protected:
    void update() override;

private:
    // False while the tap at next_ is still under way.
    bool runTap(const InputScript::Event& e, double now);

    size_t next_ = 0;
    bool waiting_ = false;   // the tap at next_ has begun looking
    double giveUpAt_ = 0;
    bool pressed_ = false;   // ... and has pressed at tapAt_
    engine::Vector2 tapAt_{0, 0};
    std::string failedName_;
};
