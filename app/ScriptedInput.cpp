#include "app/ScriptedInput.h"

#include <algorithm>

#include "round/BoxBase.h"
#include "round/GameController.h"
#include "round/chart/MusicController.h"

void ScriptedInput::update() {
    watchRound();
    engine::Input& input = engine::Input::current();
    // The input clock is the frame's time headless and the real clock in the window.
    const double now = input.now();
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
        deliver(e, at);
        ++next_;
    }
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
    } else if (played_ && gc->gameState != GameState::PAUSE) {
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
