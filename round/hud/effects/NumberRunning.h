/*
 * Holds the state of a rolling number: startRun sets the range and step, and update moves numFrom
 * towards numTo, rewriting the text.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

// A number that rolls from one value to another, a fixed step per frame.
class NumberRunning : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    // The value currently shown, changed as the run goes on.
    double numFrom = 0;
    double numTo = 0;
    std::string prefix;
    std::string suffix;
    float timeRun = 0.f;
    bool isDotFormat = false;
    std::function<void()> onFinished;
    // Signed whole amount added per frame: 0 to 100 over 0.5 s at 0.02 s a frame gives 4.
    int step = 0;
    bool isRunning = false;

    void startRun(double from, double to, float duration, std::function<void()> callback);
    void setText(const std::string& value);
    void setPrefix(const std::string& value) { prefix = value; }
    void setSuffic(const std::string& value) { suffix = value; }
    std::string NumberText(double value) const;

protected:
    void update() override;

private:
    void writeText();
    void finish();
};
