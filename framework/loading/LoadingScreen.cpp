/*
 * Starts the scene load in start, then reads its progress once per frame and draws both the bar
 * and the label from that value. The ProgressBar component is preferred; without one the fill
 * image is resized directly.
 */
#include "framework/loading/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/widgets/ProgressBar.h"

using namespace engine;

float LoadingScreen::FillWidth(float progress) const {
    return minFillWidth + progress * (maxFillWidth - minFillWidth);
}

std::string LoadingScreen::LabelText(float progress, float elapsed) const {
    if (progress > 0.5f && elapsed > 5.0f) {
        // Counted from the screen's start, not from the moment the load passed half way.
        double left = std::ceil(static_cast<double>(networkHintTimeMs / 1000) - elapsed);
        // With 15000 ms and 5.2 s elapsed, ceil(15 - 5.2) shows 10s; once 15 s have passed it
        // stays at 0s.
        int n = static_cast<int>(std::clamp(left, 0.0, static_cast<double>(std::max(networkHintTimeMs, 0))));
        return std::string(kNetworkHint) + std::to_string(n) + "s";
    }
    return std::to_string(static_cast<int>(std::trunc(progress * 100.f))) + "%";
}

void LoadingScreen::start() {
    // The engine switches to the scene itself once it has loaded.
    loadOperation = App::get().scenes().loadAsync(kTargetScene);
}

void LoadingScreen::update() {
    float p = loadOperation ? loadOperation->progress : 0.f;
    if (ProgressBar* bar = progressBar.get()) {
        // The bar takes a fraction of the full width, not the raw progress: at progress 0 it gets
        // 76.86 / 634.32, about 0.12.
        bar->UpdateProgressStar(maxFillWidth > 0 ? FillWidth(p) / maxFillWidth : 0.f, false);
    } else if (fill) {
        if (auto* rt = dynamic_cast<RectTransform*>(fill->transform()))
            rt->setSizeDelta({FillWidth(p), rt->sizeDelta().y});
    }
    elapsedTime += Time::deltaTime();
    if (percentText) percentText->text = LabelText(p, elapsedTime);
}
