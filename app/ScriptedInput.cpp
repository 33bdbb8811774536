#include "app/ScriptedInput.h"

void ScriptedInput::update() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    engine::Input& input = engine::Input::current();
    using engine::InputEvent;
    while (next_ < script.events.size() && script.events[next_].time <= now) {
        const InputScript::Event& e = script.events[next_++];
        switch (e.kind) {
            case InputScript::Kind::Key:
                input.push(InputEvent::key(InputEvent::Kind::KeyDown, e.key));
                input.push(InputEvent::key(InputEvent::Kind::KeyUp, e.key));
                break;
            case InputScript::Kind::Down:
            case InputScript::Kind::Move:
            case InputScript::Kind::Up: {
                const auto phase = e.kind == InputScript::Kind::Down ? engine::TouchPhase::Began
                                   : e.kind == InputScript::Kind::Move ? engine::TouchPhase::Moved
                                                                       : engine::TouchPhase::Ended;
                input.push(InputEvent::touchEvent(e.finger, phase, {e.x, e.y}));
                break;
            }
        }
    }
}
