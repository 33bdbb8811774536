#pragma once
#include "engine/core/Engine.h"
#include "app/InputScript.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Feeds a script's events into the input layer, as a backend does, when the clock since start-up
// reaches their time; each is seen in the next frame's input.
class ScriptedInput : public engine::Component {
public:
    InputScript script;

    size_t delivered() const { return next_; }
    bool done() const { return next_ >= script.events.size(); }

protected:
    void update() override;

private:
    // True when `e` may go to the input layer in `frame` (and notes that it went).
    bool ready(const InputScript::Event& e, uint64_t frame);

    size_t next_ = 0;
    std::vector<std::pair<std::string, uint64_t>> keyFrames_;  // first frame each key may go again
    std::vector<uint64_t> fingerFrames_;                       // same per finger
};
