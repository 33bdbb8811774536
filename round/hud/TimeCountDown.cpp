/*
 * Counts down in real time and shows the seconds left as text. StartRun arms a run; update
 * subtracts the elapsed real time once at least updateInterval has gone by, reports a newly
 * reached whole second and rewrites the text. The finish callback comes on a later update, after
 * time has dropped below zero.
 */
#include "round/hud/TimeCountDown.h"

#include <cmath>

#include "engine/ui/graphics/Text.h"
#include "round/GameUtils.h"

using engine::Time;

void TimeCountDown::StartRun(int seconds, std::function<void(bool)> finished, std::function<void(int)> second) {
    time = static_cast<float>(seconds);
    lastUpdateTime = Time::realtimeSinceStartupAsDouble();
    isRunning = true;
    isUpdateText = true;
    ++runs_;
    UpdateText();
    lastWholeSecond = seconds;
    onFinished = std::move(finished);
    onSecond = std::move(second);
}

void TimeCountDown::Stop() { isRunning = false; }

// Rounds down, while the text rounds up: with 2.4 seconds left this gives 2 and the text shows 3.
int TimeCountDown::GetTime() const { return static_cast<int>(time); }

void TimeCountDown::setText(const std::string& value) {
    if (auto* t = text.get()) t->text = value;
}

void TimeCountDown::setUpdateTextFlag(bool on) { isUpdateText = on; }

std::string TimeCountDown::currentText() const {
    // The ceiling goes through an int so a time just under zero never reads "-0".
    int n = static_cast<int>(std::ceil(time));
    return prefixTxt + (isTimeFormat ? GameUtils::FormatDuration(n) : std::to_string(n)) + endTxt;
}

void TimeCountDown::UpdateText() {
    if (!isUpdateText) return;
    setText(currentText());
}

void TimeCountDown::start() {
    if (time > 0.f && !isRunning) {
        auto finished = onFinished;
        auto second = onSecond;
        StartRun(static_cast<int>(time), std::move(finished), std::move(second));
    }
}

void TimeCountDown::update() {
    if (!isRunning) return;
    engine::Ref<TimeCountDown> self(this);
    if (time < 0.f) {
        isRunning = false;
        uint64_t before = runs_;
        if (onFinished) {
            auto cb = onFinished;  // the callback may replace itself
            cb(true);
        }
        // The callback may have destroyed this component, so self is tested before runs_ is read.
        // Only a run started inside the callback goes on below.
        if (!self || runs_ == before) return;
    }
    double now = Time::realtimeSinceStartupAsDouble();
    double passed = now - lastUpdateTime;
    if (passed >= updateInterval) {
        // Takes off the time really passed, not one interval, so late frames add no drift. A 3.5
        // second gap from 5 leaves 1.5 and reports only second 2.
        time -= static_cast<float>(passed);
        int whole = static_cast<int>(std::ceil(time));
        if (whole < lastWholeSecond) {
            lastWholeSecond = whole;
            if (onSecond) {
                auto cb = onSecond;
                cb(lastWholeSecond);
                if (!self) return;
            }
        }
        UpdateText();
        lastUpdateTime = now;
    }
}
