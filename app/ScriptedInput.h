#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "app/InputScript.h"

class BoxBase;
class GameController;

// Feeds a script's events into the input layer, as a backend does, when the input clock reaches
// their time (or, after a music line, when the round's song reaches it); each is seen in the next
// frame's input, stamped with its own time, so the round judges it at that instant whatever the
// frame. Each round it played in ends with one log line: "script: song=... score=... misses=...
// judged=..." (one letter a box in the order they came: P, G, C, B, or X for a miss), also when
// the run stops mid-round.
class ScriptedInput : public engine::Component {
public:
    InputScript script;

    size_t delivered() const { return next_; }
    bool done() const { return next_ >= script.events.size(); }

protected:
    void update() override;
    void onDestroy() override;

private:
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
};
