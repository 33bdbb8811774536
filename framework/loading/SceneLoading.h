#pragma once
#include <array>
#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

// The scene controller's loading overlay: the same percent counter as AlphaLoading, but it
// shows and hides two children instead of fading. Made once from "SceneLoadingCanvas".
class SceneLoading : public engine::Component {
public:
    engine::Ref<engine::ui::Text> loadingText;
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> content;
    int percent = 0;
    std::string percentSuffix = "%";
    std::array<int, 18> percentStepTable{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5};

    // Made (and told to hide) on first use; a missing template gives a bare overlay.
    static SceneLoading* Instance();

    void StartLoading();
    void EndLoading();

    bool shown() const;
    bool hidePending() const { return hide_.running(); }

    static constexpr const char* kTemplate = "SceneLoadingCanvas";
    static constexpr float kHideDelay = 0.2f;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void UpdatePercent();
    void FinishLoading();
    void RefreshText();
    void ShowScreen();
    void HideScreen();
    engine::Routine HideAfterDelay();

    static engine::Ref<SceneLoading>& instance();
    engine::RoutineHandle hide_;
};
