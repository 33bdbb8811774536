#include "engine/backend/headless/TestInput.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

const Touch* Touches::find(int fingerId) const {
    for (auto& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Touches::keyDown(const std::string& name) const {
    return std::find(keysDown.begin(), keysDown.end(), name) != keysDown.end();
}

const Touches& Touches::current() {
    if (App* app = App::current())
        if (auto* t = app->service<Touches>()) return *t;
    static const Touches none;
    return none;
}

TestInput::TestInput(App& app) : app_(app), frame_(std::make_shared<Touches>()) {
    app_.setService<Touches>(frame_);
    system_ = app_.addSystem(App::Phase::Input, [this] { deliver(); });
}

TestInput::~TestInput() {
    app_.removeSystem(system_);
    if (app_.service<Touches>() == frame_.get()) app_.removeService<Touches>();
}

void TestInput::touch(int id, TouchPhase phase, float x, float y) { queue_.push_back({id, phase, {x, y}}); }

void TestInput::pressKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key.empty()) {
        Log::warning("TestInput: empty key name ignored");
        return;
    }
    keys_.push_back(std::move(key));
}

void TestInput::deliver() {
    Touches& f = *frame_;
    f.touches.clear();
    f.keysDown.assign(keys_.begin(), keys_.end());
    keys_.clear();

    // Take queued events in order, one per finger; the rest wait for the next frame.
    std::deque<Touch> later;
    for (auto& ev : queue_) {
        if (f.find(ev.fingerId)) {
            later.push_back(ev);
            continue;
        }
        if (!later.empty() && std::any_of(later.begin(), later.end(), [&](const Touch& t) { return t.fingerId == ev.fingerId; })) {
            later.push_back(ev);
            continue;
        }
        auto held = std::find_if(held_.begin(), held_.end(), [&](const Touch& t) { return t.fingerId == ev.fingerId; });
        Touch t = ev;
        if (t.phase == TouchPhase::Began) {
            if (held != held_.end()) *held = t;
            else held_.push_back(t);
        } else if (held == held_.end()) {
            // A finger that never went down: a move or release without a press is noise.
            Log::warning("TestInput: touch " + std::to_string(t.fingerId) + " was not down; event dropped");
            continue;
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            held_.erase(held);
        } else {
            held->position = t.position;
        }
        f.touches.push_back(t);
    }
    queue_ = std::move(later);

    // Fingers still down with nothing new this frame.
    for (auto& h : held_) {
        if (f.find(h.fingerId)) continue;
        Touch t = h;
        t.phase = TouchPhase::Stationary;
        f.touches.push_back(t);
    }
}

}  // namespace engine
