#pragma once
#include <string>

#include "engine/core/Engine.h"

// The title screen of "Main": menu music, one more launch on the counter, and a tap that opens
// the round on the very first launch and the mode screen on every later one.
class HomeController : public engine::Component {
public:
    static constexpr const char* kFirstLaunchScene = "Game";
    static constexpr const char* kLaterLaunchScene = "ModeSelect";
    static constexpr double kEnterDelay = 1.0;
    // The engine has a single rendering setup; this is its name in the start-up log.
    static constexpr const char* kQualityLevelName = "Default";

    // Handler of the title's tap and of its play button.
    void EnterGame();
    bool isEntering() const { return entering_; }

protected:
    void start() override;

private:
    engine::Routine EnterGameRoutine();
    void CountLaunch();

    bool entering_ = false;
};
