/*
 * Turns events pushed by backends into one consistent list of touches, keys and text per frame.
 * push() checks and queues them; deliver(), registered as a system in the Input phase, sorts the
 * queue into the shared Touches that game code reads. held_ and heldKeys_ carry what is down from
 * frame to frame, and events that come too soon for the same finger or key go back to the queue
 * for the next frame.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

template <class C, class V>
bool contains(const C& c, const V& v) {
    return std::find(c.begin(), c.end(), v) != c.end();
}

std::string lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const std::array<const char*, Input::kLaneCount> Input::kLaneKeys = {"d", "f", "j", "k"};

// The result points into the touches vector, so it must not be kept past the next change to the
// list.
const Touch* Touches::find(int fingerId) const {
    for (auto& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Touches::keyDown(const std::string& name) const { return contains(keysDown, name); }
bool Touches::keyHeld(const std::string& name) const { return contains(keysHeld, name); }
bool Touches::keyUp(const std::string& name) const { return contains(keysUp, name); }

const Touches& Touches::current() {
    if (App* app = App::current())
        if (auto* t = app->service<Touches>()) return *t;
    static const Touches none;
    return none;
}

Input::Input() : frame_(std::make_shared<Touches>()) {}

// Registers a system that captures this, and keeps a plain pointer to the App, so the App must
// outlive this Input.
Input::Input(App& app) : app_(&app), frame_(std::make_shared<Touches>()) {
    app.setService<Touches>(frame_);
    // Not owned by the App: the backend that made it removes it again.
    app.setService<Input>(std::shared_ptr<Input>(std::shared_ptr<void>(), this));
    system_ = app.addSystem(App::Phase::Input, [this] { deliver(); });
}

Input::~Input() {
    if (!app_) return;
    app_->removeSystem(system_);
    // The identity checks leave the services alone if another Input has since installed its own.
    if (app_->service<Touches>() == frame_.get()) app_->removeService<Touches>();
    if (app_->service<Input>() == this) app_->removeService<Input>();
}

Input& Input::current() {
    if (App* app = App::current())
        if (auto* in = app->service<Input>()) return *in;
    static Input idle;
    return idle;
}

void Input::push(InputEvent ev) {
    if (ev.kind == InputEvent::Kind::KeyDown || ev.kind == InputEvent::Kind::KeyUp) {
        // Lane keys and held keys are matched by exact text, so names are brought to lower case
        // here.
        ev.text = lower(std::move(ev.text));
        if (ev.text.empty()) {
            Log::warning("input: empty key name ignored");
            return;
        }
    } else if (ev.kind == InputEvent::Kind::Text) {
        if (ev.text.empty()) return;
    } else {
        Vector2 p = ev.touch.position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::warning("input: touch " + std::to_string(ev.touch.fingerId) + " at a non-finite position dropped");
            return;
        }
        // Example: a move of finger 1, a move of finger 2, then another move of finger 1 leaves
        // two events, the first now holding finger 1's latest position. The merged event keeps its
        // earlier time and place in the queue.
        if (ev.touch.phase == TouchPhase::Moved) {
            // A move right after a move of the same finger only updates it.
            for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
                if (it->kind != InputEvent::Kind::Touch || it->touch.fingerId != ev.touch.fingerId) continue;
                if (it->touch.phase == TouchPhase::Moved) {
                    it->touch.position = p;
                    return;
                }
                // The finger's latest event is a press or release, so the move must be queued
                // after it to keep their order.
                break;
            }
        }
    }
    queue_.push_back(std::move(ev));
}

double Input::now() const {
    if (clock_) return clock_();
    return app_ ? app_->time().realtimeSinceStartup : 0.0;
}

bool Input::fingerDown(int fingerId) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
}

void Input::setLaneX(int lane, float x) {
    if (lane < 0 || lane >= kLaneCount || !std::isfinite(x)) {
        Log::warning("input: lane " + std::to_string(lane) + " position refused");
        return;
    }
    lanes_[lane] = x;
}

void Input::setLaneY(float y) {
    if (std::isfinite(y)) laneY_ = y;
}

// A touch already begun by a lane key stays down; its release is found by finger id in held_, not
// through the lane.
void Input::clearLanes() { lanes_.fill(std::nullopt); }

std::optional<float> Input::laneX(int lane) const {
    if (lane < 0 || lane >= kLaneCount) return std::nullopt;
    return lanes_[lane];
}

int Input::laneOfKey(const std::string& key) {
    for (int i = 0; i < kLaneCount; ++i)
        if (key == kLaneKeys[i]) return i;
    return -1;
}

// Updates held_ and lists the event in the frame. Answers false, listing nothing, when the finger
// is not down and the event is not a press.
bool Input::applyTouch(const Touch& ev, Touches& f) {
    auto held = std::find_if(held_.begin(), held_.end(), [&](const Touch& t) { return t.fingerId == ev.fingerId; });
    if (ev.phase == TouchPhase::Began) {
        // A finger listed later as held is held now, not at its press.
        Touch kept = ev;
        kept.time.reset();
        if (held != held_.end()) *held = kept;
        else held_.push_back(kept);
    } else if (held == held_.end()) {
        // A move or release of a finger that never went down is noise.
        Log::warning("input: touch " + std::to_string(ev.fingerId) + " was not down; event dropped");
        return false;
    } else if (ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Canceled) {
        held_.erase(held);
    } else {
        // Kept up to date so later Stationary entries, and the release of a lane key, report the
        // last position.
        held->position = ev.position;
    }
    f.touches.push_back(ev);
    return true;
}

void Input::deliver() {
    Touches& f = *frame_;
    f.touches.clear();
    f.keysDown.clear();
    f.keysUp.clear();
    f.textInput.clear();
    // scrollPosition is not reset, so without wheel events it still holds the last place.
    f.scrollDelta = {0, 0};

    // Scratch kept between frames so a quiet frame allocates nothing.
    std::deque<InputEvent>& later = later_;
    std::vector<int>& waitingFingers = waitingFingers_;
    std::vector<std::string>& waitingKeys = waitingKeys_;
    std::vector<std::string>& changedKeys = changedKeys_;
    later.clear();
    waitingFingers.clear();
    waitingKeys.clear();
    changedKeys.clear();
    for (auto& ev : queue_) {
        if (ev.kind == InputEvent::Kind::Text) {
            f.textInput += ev.text;
            continue;
        }
        if (ev.kind == InputEvent::Kind::Wheel) {
            f.scrollDelta += ev.wheel;
            f.scrollPosition = ev.touch.position;
            continue;
        }
        if (ev.kind == InputEvent::Kind::Touch) {
            int id = ev.touch.fingerId;
            // A finger already listed this frame waits, which leaves at most one entry per finger.
            if (f.find(id) || contains(waitingFingers, id)) {
                waitingFingers.push_back(id);
                later.push_back(ev);
            } else {
                Touch t = ev.touch;
                // A touch without its own time takes the event's; if neither has one it stays
                // unset.
                if (!t.time) t.time = ev.time;
                applyTouch(t, f);
            }
            continue;
        }

        const std::string& key = ev.text;
        int lane = laneOfKey(key);
        int finger = lane >= 0 ? kLaneFingerBase + lane : -1;
        // Once one event of a key waits, later ones must wait too or they would overtake it. Down,
        // up, down of one key in a single queue comes out as a press, a release and a press over
        // three frames. A lane key also waits while its finger is taken: "f" is lane 1, finger
        // 101.
        bool busy = contains(changedKeys, key) || contains(waitingKeys, key) ||
                    (finger >= 0 && (f.find(finger) || contains(waitingFingers, finger)));
        if (busy) {
            waitingKeys.push_back(key);
            later.push_back(ev);
            continue;
        }
        bool isHeld = contains(heldKeys_, key);
        if (ev.kind == InputEvent::Kind::KeyDown) {
            if (isHeld) continue;  // auto-repeat
            heldKeys_.push_back(key);
            f.keysDown.push_back(key);
            changedKeys.push_back(key);
            // The key counts as down even if its lane has no position; only the touch is left out.
            if (lane >= 0 && lanes_[lane]) applyTouch({finger, TouchPhase::Began, {*lanes_[lane], laneY_}, ev.time}, f);
        } else {
            if (!isHeld) continue;
            heldKeys_.erase(std::find(heldKeys_.begin(), heldKeys_.end(), key));
            f.keysUp.push_back(key);
            changedKeys.push_back(key);
            // Searches held_ rather than lanes_: the lane may have been cleared or moved since the
            // press, and a key pressed with no lane position has no touch to end.
            if (finger >= 0)
                for (auto& h : held_)
                    if (h.fingerId == finger) {
                        applyTouch({finger, TouchPhase::Ended, h.position, ev.time}, f);
                        // applyTouch() has just erased from held_, so the loop must not go on.
                        break;
                    }
        }
    }
    // The deferred events become the queue in their original order, ahead of anything pushed from
    // now on.
    queue_.swap(later);
    later.clear();

    // Fingers still down with nothing new this frame.
    for (auto& h : held_) {
        // Fingers that changed this frame are already listed; a second entry would break the
        // one-per-finger rule.
        if (f.find(h.fingerId)) continue;
        Touch t = h;
        t.phase = TouchPhase::Stationary;
        f.touches.push_back(t);
    }
    // Copied last, so keys pressed this frame are included and released ones are gone.
    f.keysHeld = heldKeys_;
}

}  // namespace engine
