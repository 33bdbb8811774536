#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Engine.h"

class BoxBase;
class GameController;

// Feeds a script's events into the input layer, as a backend does, when the input clock reaches
// their time (or, after a music line, when the round's song reaches it); each is seen in the next
// frame's input, stamped with its own time, so the round judges it at that instant whatever the
// frame. Each round it played in ends with one log line: "script: song=... score=... misses=...
// judged=..." (one letter a box in the order they came: P, G, C, B, or X for a miss), also when
// the run stops mid-round. A tap by name holds the lines after it until it has pressed (one
// frame) and released (the next) at its target's centre; when no target turns up within
// InputScript::kTapWaitSeconds the script fails, logs the name and asks the App to quit.
class ScriptedInput : public engine::Component {
public:
    // Above the script's own fingers and the lane keys'.
    static constexpr int kTapFinger = engine::Input::kLaneFingerBase + engine::Input::kLaneCount;

    InputScript script;

    size_t delivered() const { return next_; }
    bool done() const { return next_ >= script.events.size(); }
    // A tap found nothing to press in time; the run should exit with 2.
    bool failed() const { return !failedName_.empty(); }
    const std::string& failedName() const { return failedName_; }

    // The active object of that name that a touch at its centre would reach, with that centre
    // in screen units; null when there is none.
    static engine::GameObject* findTapTarget(const std::string& name, engine::Vector2& centre);

protected:
    void update() override;
    void onDestroy() override;

private:
    // False while the tap at next_ is still under way.
    bool runTap(const InputScript::Event& e, double now);
    // True when `e` may go to the input layer in `frame` (and notes that it went).
    bool ready(const InputScript::Event& e, uint64_t frame);
    void deliver(const InputScript::Event& e, double at);
    void watchRound();
    void report();

    size_t next_ = 0;
    // After a music line: the round whose song places the times, and that line's time.
    engine::Ref<GameController> anchor_;
    bool anchored_ = false;
    double anchorTime_ = 0;
    // The round being watched: each of its boxes by id, '?' until judged or gone.
    engine::Ref<GameController> round_;
    bool played_ = false;
    bool reported_ = false;
    std::map<int, char> judged_;
    std::vector<BoxBase*> boxes_;
    // Kept each frame: the round may be gone before the line is written.
    std::string song_;
    int score_ = 0, misses_ = 0;
    bool waiting_ = false;   // the tap at next_ has begun looking
    double giveUpAt_ = 0;
    bool pressed_ = false;   // ... and has pressed at tapAt_
    engine::Vector2 tapAt_{0, 0};
    std::string failedName_;
    std::vector<std::pair<std::string, uint64_t>> keyFrames_;  // first frame each key may go again
    std::vector<uint64_t> fingerFrames_;                       // same per finger
};
