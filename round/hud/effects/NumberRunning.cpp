#include "round/hud/effects/NumberRunning.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/ui/graphics/Text.h"
#include "round/GameUtils.h"

namespace {

std::string shortest(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[400];
    // Plain digits below 1e15, as the game's number texts read; an exponent only beyond.
    auto fmt = std::fabs(v) < 1e15 ? std::chars_format::fixed : std::chars_format::scientific;
    auto r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    return std::string(buf, r.ptr);
}

}  // namespace

void NumberRunning::startRun(double from, double to, float duration, std::function<void()> callback) {
    numFrom = from;
    numTo = to;
    onFinished = std::move(callback);
    if (!std::isfinite(from) || !std::isfinite(to)) {
        engine::Log::warning("NumberRunning: not a finite range, shown as its end");
        numFrom = numTo = std::isfinite(to) ? to : 0;
        duration = 0;
    }
    if (!(duration > 0.f)) {
        // Nothing to roll through: show the end and report it once.
        numFrom = numTo;
        isRunning = false;
        writeText();
        finish();
        return;
    }
    double frame = engine::Time::deltaTime();
    if (!(frame > 0)) frame = engine::Time::fixedDeltaTime();
    double raw = (numTo - numFrom) / (duration / frame);
    // Clamped before the cast: a huge range must not overflow the int.
    raw = std::clamp(raw, static_cast<double>(INT_MIN + 1), static_cast<double>(INT_MAX));
    step = static_cast<int>(raw);
    if (step == 0 && numFrom < numTo) step = 1;
    if (step == 0 && numFrom > numTo) step = -1;
    isRunning = true;
    if (numFrom == numTo) {
        // Reported at once; the frame that ends the run must not report it again.
        finish();
    }
}

void NumberRunning::setText(const std::string& value) {
    if (auto* t = text.get()) t->text = value;
}

std::string NumberRunning::NumberText(double value) const {
    return isDotFormat ? GameUtils::FormatNumber(value) : shortest(value);
}

void NumberRunning::writeText() { setText(prefix + NumberText(numFrom) + suffix); }

void NumberRunning::finish() {
    auto cb = std::move(onFinished);
    onFinished = nullptr;
    if (cb) cb();
}

void NumberRunning::update() {
    if (!isRunning) return;
    if ((step > 0 && numFrom < numTo - step) || (step <= 0 && numFrom > numTo - step)) {
        numFrom += step;
    } else {
        numFrom = numTo;
        isRunning = false;
        engine::Ref<NumberRunning> self(this);
        finish();
        if (!self) return;
    }
    writeText();
}
