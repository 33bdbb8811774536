#include "app/ScriptedInput.h"

void ScriptedInput::update() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    engine::Input& input = engine::Input::current();
    using engine::InputEvent;
    const uint64_t frame = engine::Time::frameCount();
    while (next_ < script.events.size() && script.events[next_].time <= now && ready(script.events[next_], frame)) {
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

// The input layer takes one change per key or finger a frame and keeps the rest queued for later
// frames, looking at all of them again each frame. So a key is handed over only once its last
// press is through (down, then up on the next frame), a finger once its last change is: the
// layer's queue stays short and every event is handled once, however many share an instant.
// Events stay in script order; one that must wait holds back those after it.
bool ScriptedInput::ready(const InputScript::Event& e, uint64_t frame) {
    uint64_t* next = nullptr;
    if (e.kind == InputScript::Kind::Key) {
        for (auto& [key, at] : keyFrames_)
            if (key == e.key) next = &at;
        if (!next) next = &keyFrames_.emplace_back(e.key, 0).second;
    } else {
        const size_t finger = static_cast<size_t>(e.finger);
        if (finger >= fingerFrames_.size()) fingerFrames_.resize(finger + 1, 0);
        next = &fingerFrames_[finger];
    }
    if (frame < *next) return false;
    *next = frame + (e.kind == InputScript::Kind::Key ? 2 : 1);
    return true;
}
