#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

class BoxBase;
class GameController;

// A bot that plays rounds through the input layer, as a player's fingers would: a touch goes
// down on a player box's lane when the box reaches the tap line, stays down for a long box
// until the box ends, and nothing is touched when no box is there. Advertisements between
// rounds it always closes as a player would (a rewarded one once it has paid). With `playMenus` it also
// walks the menus by tapping their buttons where they sit on screen: the title, the story
// dialogue, advertisements (closed as a player would, a rewarded one once it has paid), a lost
// round's revival, and each menu scene through the step of its `road`. At the end of each round
// it logs one line.
class Autoplay : public engine::Component {
public:
    // Which way the bot goes from the mode screen on a later launch.
    enum class Road { Free, Story };
    // One menu scene's move: called at most every kMenuTapInterval while no round plays and no
    // advertisement or dialogue is up; true when it tapped something.
    using SceneStep = std::function<bool(Autoplay&)>;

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
    Road road = Road::Free;
    // The menu steps by scene name, filled for `road` when the bot starts; a scene without one
    // is waited out.
    std::map<std::string, SceneStep> sceneSteps;
    // The free road's pick from the song list. When the round goes on by itself to the next
    // song, the bot leaves it through the pause screen, back to the list for its next pick.
    std::string chosenSong;

    static std::optional<Road> roadFromName(const std::string& name);
    // The steps of each road; the free road's list screen is filled in by its own builder.
    static std::map<std::string, SceneStep> stepsFor(Road road);

    // Taps the centre of the active button named `name`; false when none is on screen.
    bool tapNamed(const std::string& name);
    // Whether an active object of this name is on screen.
    static bool onScreen(const std::string& name);
    // Called with each round's report (after the log line).
    std::function<void(const Report&)> onRoundEnd;

    static std::string formatLine(const Report& r);
    static const char* difficultyName(int mode);

    const std::vector<Report>& reports() const { return reports_; }

protected:
    void start() override;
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
    bool closeAdvertisement();
    void closeAdvertisementsFrame();
    bool retryLostRound();
    bool leaveRoundNotChosen();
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
