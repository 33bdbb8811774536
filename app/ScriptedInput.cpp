#include "app/ScriptedInput.h"

#include <algorithm>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Selectable.h"
#include "round/BoxBase.h"
#include "round/GameController.h"
#include "round/chart/MusicController.h"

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
    watchRound();
    engine::Input& input = engine::Input::current();
    // The input clock is the frame's time headless and the real clock in the window.
    const double now = input.now();
    const uint64_t frame = engine::Time::frameCount();
    while (next_ < script.events.size()) {
        const InputScript::Event& e = script.events[next_];
        double at = e.time;
        if (anchored_) {
            GameController* gc = anchor_.get();
            MusicController* music = gc ? gc->musicController.get() : nullptr;
            if (!music) break;  // the round is gone: the rest has no song to follow
            // The instant the song was (or will be) at the event's time, on the input clock.
            at = now - (static_cast<double>(music->GetCurrentTimePlay()) - (e.time - anchorTime_));
        }
        if (at > now) break;
        if (e.kind == InputScript::Kind::Music) {
            GameController* gc = GameController::THIS.get();
            if (!gc || !gc->musicStarted()) break;
            anchor_ = gc;
            anchored_ = true;
            anchorTime_ = e.time;
            ++next_;
            continue;
        }
        if (e.kind == InputScript::Kind::Tap) {
            if (!runTap(e, now)) return;
            ++next_;
            return;  // the lines after a tap start in the frame after its release
        }
        if (!ready(e, frame)) return;
        deliver(e, at);
        ++next_;
    }
}

// The input layer takes one change per key or finger a frame and keeps the rest queued for later
// frames, looking at all of them again each frame. So a key is handed over only once its last
// press is through (down, then up on the next frame), a finger once its last change is: the
// layer's queue stays short and every event is handled once, however many share an instant.
// Events stay in script order; one that must wait holds back those after it.
bool ScriptedInput::ready(const InputScript::Event& e, uint64_t frame) {
    if (e.kind == InputScript::Kind::Type) return true;  // typed text is no key or finger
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

void ScriptedInput::deliver(const InputScript::Event& e, double at) {
    engine::Input& input = engine::Input::current();
    using engine::InputEvent;
    switch (e.kind) {
        case InputScript::Kind::Key:
            input.push(InputEvent::key(InputEvent::Kind::KeyDown, e.key, at));
            input.push(InputEvent::key(InputEvent::Kind::KeyUp, e.key, at));
            break;
        case InputScript::Kind::Down:
        case InputScript::Kind::Move:
        case InputScript::Kind::Up: {
            const auto phase = e.kind == InputScript::Kind::Down ? engine::TouchPhase::Began
                               : e.kind == InputScript::Kind::Move ? engine::TouchPhase::Moved
                                                                   : engine::TouchPhase::Ended;
            input.push(InputEvent::touchEvent(e.finger, phase, {e.x, e.y}, at));
            break;
        }
        case InputScript::Kind::Type: input.push(InputEvent::typed(e.name)); break;
        case InputScript::Kind::Tap:
        case InputScript::Kind::Music: break;
    }
}

void ScriptedInput::watchRound() {
    GameController* gc = GameController::THIS.get();
    if (gc != round_.get()) {
        if (round_.get() || played_) report();
        round_ = gc;
        played_ = reported_ = false;
        judged_.clear();
    }
    if (!gc) return;
    if (gc->gameState == GameState::PLAYING) {
        played_ = true;
        reported_ = false;
        song_ = gc->songID;
        score_ = gc->score;
        misses_ = gc->missCount;
        std::vector<BoxBase*>& boxes = boxes_;
        gc->boxesInUse(boxes);
        // A box seen earlier and no longer in use, never judged, was missed.
        for (auto& [id, letter] : judged_)
            if (letter == '?' && std::none_of(boxes.begin(), boxes.end(), [id = id](BoxBase* b) { return b->boxID == id; }))
                letter = 'X';
        for (BoxBase* b : boxes) {
            if (b->isOpponent) continue;
            char& letter = judged_.try_emplace(b->boxID, '?').first->second;
            if (letter == '?' && b->isJudged) letter = hitRatingName(b->hitRating)[0];
        }
    } else if (played_ && (gc->gameState == GameState::PRE_GAME_OVER || gc->gameState == GameState::GAME_OVER)) {
        // The round is over; a pause and the count-in after it are still the same round.
        score_ = gc->score;
        misses_ = gc->missCount;
        report();
    }
}

void ScriptedInput::report() {
    if (reported_ || !played_) return;
    reported_ = true;
    std::string letters;
    for (const auto& [id, letter] : judged_) letters += letter == '?' ? '-' : letter;
    engine::Log::info("script: song=" + song_ + " score=" + std::to_string(score_) + " misses=" + std::to_string(misses_) +
                      " judged=" + letters);
}

void ScriptedInput::onDestroy() { report(); }
