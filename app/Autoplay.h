#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

class BoxBase;
class GameController;

// A bot that plays rounds through the input layer, as a player's fingers would: a touch goes
// down on a player box's lane when the box reaches the tap line, stays down for a long box
// until the box ends, and nothing is touched when no box is there. With `playMenus` it also
// taps the title and through the story dialogue. At the end of each round it logs one line.
class Autoplay : public engine::Component {
public:
    struct Report {
        std::string song;
        std::string difficulty;
        int boxes = 0;
        int perfect = 0;
        int misses = 0;
        int score = 0;
        std::string accuracy;
    };

    static constexpr int kFingerBase = 10;  // lane i plays as finger 10 + i
    static constexpr float kMenuTapInterval = 0.5f;

    bool playMenus = false;
    // Called with each round's report (after the log line).
    std::function<void(const Report&)> onRoundEnd;

    static std::string formatLine(const Report& r);
    static const char* difficultyName(int mode);

    const std::vector<Report>& reports() const { return reports_; }

protected:
    void update() override;

private:
    struct Hit {
        engine::Ref<BoxBase> box;
        int boxID = 0;
        int lane = 0;
        bool judged = false;
        bool released = false;
        int framesDown = 0;
    };

    void playRound(GameController& gc);
    void finishRound(GameController& gc);
    void playMenusFrame();
    void touch(int finger, engine::TouchPhase phase, engine::Vector2 screen);
    engine::Vector2 laneScreenPoint(GameController& gc, const BoxBase& box) const;
    void tapScreen(engine::Vector2 screen);
    void markSeen(int boxID);
    void forgetSeen();

    engine::Ref<GameController> round_;
    bool wasPlaying_ = false;
    bool reported_ = false;
    // Box ids seen this round (ids count up from 1), kept as flags so a frame adds no node.
    std::vector<bool> seen_;
    int seenCount_ = 0;
    std::vector<BoxBase*> boxes_;  // this frame's boxes, reused
    std::vector<Hit> hits_;
    int perfect_ = 0;
    float menuTimer_ = 0;
    int menuFinger_ = 0;
    bool menuFingerDown_ = false;
    std::vector<Report> reports_;
};
