#pragma once
#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// The full-screen loading overlay the whole game uses: fades its backdrop in, counts a percent
// up, and on EndLoading fades out and removes itself. Made on demand from "AlphaLoadingCanvas".
class AlphaLoading : public engine::Component {
public:
    int maxTimeDestroy = 999999;
    engine::Ref<engine::ui::Text> loadingText;
    engine::Ref<engine::ui::Image> bg;
    int percent = 0;
    std::string percentSuffix = "%";
    std::array<int, 18> percentStepTable{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5};
    float shownTime = 0;

    // The live overlay, made from the template when there is none. Never null while an App runs:
    // a missing template gives a bare overlay and a log line.
    static AlphaLoading* Instance();
    // The live overlay without making one (null when absent).
    static AlphaLoading* existing();

    void StartLoading();
    void EndLoading();

    // Whether a removal is waiting to fire.
    bool removalPending() const { return removal_.running(); }

    static constexpr const char* kTemplate = "AlphaLoadingCanvas";
    static constexpr float kFadeIn = 0.5f;
    static constexpr float kFadeOut = 0.2f;
    static constexpr float kRemoveDelay = 0.2f;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void UpdatePercent();
    void ResetOverlay();
    void FinishLoading();
    void RefreshText();
    void fadeTo(float alpha, float duration);
    engine::Routine DestroyAfterDelay();

    static engine::Ref<AlphaLoading>& instance();

    engine::RoutineHandle removal_;
    engine::TweenPtr fade_;
    bool faded_ = false;  // a fade was asked for before start()
};
