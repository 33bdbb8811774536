/*
 * Turns a value into the width of a fill, set at once or through a tween, and can keep that value
 * in Prefs. A restored value goes through UpdateProgressStar like any later one, so the same
 * checks and clamping apply to it.
 */
#include "framework/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Prefs.h"
#include "engine/tween/TweenHelpers.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void ProgressBar::start() {
    // With the pivot on the left edge, a change of width moves the right end alone.
    if (auto* fill = progressBar.get()) fill->setPivot({0.f, 0.5f});
    if (isSaveLastValue) {
        if (saveName.empty()) saveName = gameObject()->name();
        UpdateProgressStar(Prefs::current().getFloat(saveName, 0.f), false);
    }
}

// With the default 1080 and 60, 0.5 gives 540, 0.01 gives 10.8 raised to 60, and 1.5 gives 1620
// cut to 1080.
float ProgressBar::widthFor(float value) const {
    // Lower bound first, then the upper: a minWidth above progressWidth must not be undefined.
    float w = std::max(progressWidth * value, minWidth);
    return std::min(w, progressWidth);
}

void ProgressBar::UpdateProgressStar(float value, bool animate) {
    if (!std::isfinite(value)) {
        Log::warning("ProgressBar: value is not a number on " + gameObject()->name() + "; taken as 0");
        value = 0.f;
    }
    progressValue = value;
    if (RectTransform* fill = progressBar.get()) {
        Vector2 target{widthFor(value), fill->sizeDelta().y};
        // A tween still running on this fill would keep writing its own sizes over the new target.
        doKill(fill, false);
        if (animate) {
            tweenTo([fill] { return fill->sizeDelta(); }, [fill](const Vector2& v) { fill->setSizeDelta(v); }, target,
                    animateTime, fill);
        } else {
            fill->setSizeDelta(target);
        }
    }
    if (isSaveLastValue) SaveProgress();
}

void ProgressBar::SaveProgress() {
    if (saveName.empty()) saveName = gameObject()->name();
    Prefs::current().setFloat(saveName, progressValue);
}
