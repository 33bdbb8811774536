/*
 * Gives the input tests a complete engine without a window: an app, a screen service, scripted
 * touch input and one event system. Tests build widgets through the helpers, then send touches,
 * and each touch runs one frame, so its effects can be checked as soon as the call returns. The
 * widget helpers take a parent component, so a canvas has to be made first.
 */
#pragma once
#include "tests/engine/ui/ui_builders.h"
// A headless UI scene with an event system and scripted touches (logical screen units).
#include <memory>
#include <string>

#include "engine/backend/headless/TestInput.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"

namespace input_test {

// The cast is unchecked: pass only objects whose transform really is a RectTransform.
inline engine::RectTransform* rt(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

struct Scene {
    engine::App app;
    std::shared_ptr<engine::Screen> screen = std::make_shared<engine::Screen>();
    // Built from app, so it must stay declared after it; members are constructed in declaration
    // order and destroyed in reverse.
    engine::TestInput input{app};
    engine::ui::EventSystem* events = nullptr;

    Scene() {
        // The screen is registered before the event system exists, so it is already there for
        // anything created afterwards.
        app.setService(screen);
        events = engine::GameObject::create("EventSystem")->addComponent<engine::ui::EventSystem>();
    }

    engine::ui::Canvas* canvas(int order = 0, const std::string& name = "Canvas") {
        return ui_builders::canvas(order, name);
    }

    engine::GameObject* rect(engine::Component* parent, engine::Vector2 centre, engine::Vector2 size,
                             const std::string& name = "Rect") {
        return ui_builders::rect(parent, centre, size, name);
    }

    engine::ui::Image* image(engine::Component* parent, engine::Vector2 centre, engine::Vector2 size,
                             const std::string& name = "Image") {
        return rect(parent, centre, size, name)->addComponent<engine::ui::Image>();
    }

    // A button with a picture, counting its clicks.
    struct Counted {
        engine::ui::Button* button = nullptr;
        engine::ui::Image* image = nullptr;
        // Shared between the returned struct and the click handler, so copies of Counted all read
        // the same count.
        std::shared_ptr<int> clicks = std::make_shared<int>(0);
    };
    Counted button(engine::Component* parent, engine::Vector2 centre, engine::Vector2 size,
                   const std::string& name = "Button") {
        Counted c;
        c.image = image(parent, centre, size, name);
        c.button = c.image->gameObject()->addComponent<engine::ui::Button>();
        c.button->targetGraphic = c.image;
        // The handler captures a copy of the pointer, not the local struct, which is gone by the
        // time a click arrives.
        auto n = c.clicks;
        c.button->onClick.subscribe([n] { ++*n; });
        return c;
    }

    // One touch event, delivered in the next frame.
    void touch(int id, engine::TouchPhase phase, engine::Vector2 p) {
        input.touch(id, phase, p.x, p.y);
        app.step();
    }
    void tap(engine::Vector2 p, int id = 0) {
        touch(id, engine::TouchPhase::Began, p);
        touch(id, engine::TouchPhase::Ended, p);
    }
    // Down at `from`, moves in `steps` even steps to `to`, then (optionally) up there.
    void drag(engine::Vector2 from, engine::Vector2 to, int steps = 4, bool lift = true, int id = 0) {
        touch(id, engine::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i)
            touch(id, engine::TouchPhase::Moved, from + (to - from) * (float(i) / float(steps)));
        if (lift) touch(id, engine::TouchPhase::Ended, to);
    }
};

}  // namespace input_test
