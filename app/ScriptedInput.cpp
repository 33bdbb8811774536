#include "app/ScriptedInput.h"

void ScriptedInput::update() {
    engine::Input& input = engine::Input::current();
    // The input clock is the frame's time headless and the real clock in the window; each event
    // carries its own time, so the round judges it where it was meant, not at this frame.
    const double now = input.now();
    using engine::InputEvent;
    while (next_ < script.events.size() && script.events[next_].time <= now) {
        const InputScript::Event& e = script.events[next_++];
        switch (e.kind) {
            case InputScript::Kind::Key:
                input.push(InputEvent::key(InputEvent::Kind::KeyDown, e.key, e.time));
                input.push(InputEvent::key(InputEvent::Kind::KeyUp, e.key, e.time));
                break;
            case InputScript::Kind::Down:
            case InputScript::Kind::Move:
            case InputScript::Kind::Up: {
                const auto phase = e.kind == InputScript::Kind::Down ? engine::TouchPhase::Began
                                   : e.kind == InputScript::Kind::Move ? engine::TouchPhase::Moved
                                                                       : engine::TouchPhase::Ended;
                input.push(InputEvent::touchEvent(e.finger, phase, {e.x, e.y}, e.time));
                break;
            }
        }
    }
}
