#pragma once
#include "engine/core/Engine.h"
#include "app/InputScript.h"

// Feeds a script's events into the input layer, as a backend does, when the input clock reaches
// their time; each is seen in the next frame's input, stamped with its own time.
class ScriptedInput : public engine::Component {
public:
    InputScript script;

    size_t delivered() const { return next_; }
    bool done() const { return next_ >= script.events.size(); }

protected:
    void update() override;

private:
    size_t next_ = 0;
};
