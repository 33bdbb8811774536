#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

// A count-down text on real time, so it goes on while the game is paused (time scale 0).
class TimeCountDown : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    bool isTimeFormat = false;
    std::string prefixTxt;
    std::string endTxt;
    float time = 0.f;  // seconds left
    float speed = 1.f;
    bool isRunning = false;
    bool isUpdateText = true;
    int lastWholeSecond = 0;
    std::function<void(bool)> onFinished;
    std::function<void(int)> onSecond;
    float updateInterval = 1.f;
    double lastUpdateTime = 0;  // real time since start-up

    void StartRun(int seconds, std::function<void(bool)> finished, std::function<void(int)> second);
    void Stop();
    int GetTime() const;
    void setText(const std::string& value);
    void setUpdateTextFlag(bool on);
    // What the automatic text reads now.
    std::string currentText() const;

protected:
    void start() override;
    void update() override;

private:
    void UpdateText();
    uint64_t runs_ = 0;  // counts StartRun calls, so a callback that restarts is noticed
};
