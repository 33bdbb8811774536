#include "app/ScriptedInput.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

bool within(engine::Transform* t, const engine::GameObject* root) {
    for (; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

}  // namespace

engine::GameObject* ScriptedInput::findTapTarget(const std::string& name, engine::Vector2& centre) {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (!events || !events->isActiveAndEnabled()) return nullptr;  // no touch reaches the UI now
    for (const auto& owned : engine::App::get().world().objects()) {
        engine::GameObject* go = owned.get();
        if (go->name() != name || go->isDestroyRequested() || !go->activeInHierarchy()) continue;
        auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
        if (!rect) continue;
        const engine::Vector2 c = rect->worldRect().center();
        // Whatever lies in front (an overlay, a fading screen) would take the touch instead.
        engine::GameObject* hit = engine::ui::EventSystem::raycast(c);
        if (!hit || !within(hit->transform(), go)) continue;
        if (auto* widget = go->getComponent<engine::ui::Selectable>(); widget && !widget->isInteractable()) continue;
        centre = c;
        return go;
    }
    return nullptr;
}

bool ScriptedInput::runTap(const InputScript::Event& e, double now) {
    using engine::InputEvent;
    engine::Input& input = engine::Input::current();
    if (pressed_) {
        input.push(InputEvent::touchEvent(kTapFinger, engine::TouchPhase::Ended, tapAt_));
        pressed_ = waiting_ = false;
        return true;
    }
    if (!waiting_) {
        waiting_ = true;
        giveUpAt_ = now + InputScript::kTapWaitSeconds;
    }
    if (findTapTarget(e.name, tapAt_)) {
        input.push(InputEvent::touchEvent(kTapFinger, engine::TouchPhase::Began, tapAt_));
        pressed_ = true;
        return false;
    }
    if (now >= giveUpAt_) {
        failedName_ = e.name;
        engine::Log::error("script: no active object named \"" + e.name + "\" took touches within " +
                           std::to_string(static_cast<int>(InputScript::kTapWaitSeconds)) + " s");
        engine::App::get().quit();
    }
    return false;
}

void ScriptedInput::update() {
    if (failed()) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    engine::Input& input = engine::Input::current();
    using engine::InputEvent;
    while (next_ < script.events.size() && script.events[next_].time <= now) {
        const InputScript::Event& e = script.events[next_];
        if (e.kind == InputScript::Kind::Tap) {
            if (!runTap(e, now)) return;
            ++next_;
            return;  // the lines after a tap start in the frame after its release
        }
        ++next_;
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
            case InputScript::Kind::Type: input.push(InputEvent::typed(e.name)); break;
            case InputScript::Kind::Tap: break;
        }
    }
}
