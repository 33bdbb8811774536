#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
namespace ui {
class Canvas;
}
}  // namespace engine

// Fits a canvas's "SafeArea" child to the screen's safe area and refits every live canvas when
// the screen changes. The screen state is shared by all instances of one App.
class CanvasHelper : public engine::Component {
public:
    enum class ScreenOrientation { Portrait, LandscapeLeft };

    static inline engine::Signal<> onOrientationChange;
    static inline engine::Signal<> onResolutionChange;
    // Orientation events on a phone, resolution events elsewhere.
    static inline bool mobilePlatform = false;

    static bool isLandscape() { return state().isLandscape; }
    // Zero when no canvas is registered.
    static engine::Vector2 GetCanvasSize();
    static engine::Vector2 GetSafeAreaSize();
    static const std::vector<CanvasHelper*>& registry() { return state().registry; }
    // Fits the canvas on `canvasObject` to the safe area: a stretched "SafeArea" child, then this
    // helper and the scale match beside the canvas. Answers the child, which the scene fills
    // with the canvas's content; with the whole screen safe it covers the canvas exactly.
    static engine::GameObject* install(engine::GameObject* canvasObject);

    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> safeAreaTransform;

    void FitSafeArea();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    struct ScreenState {
        std::vector<CanvasHelper*> registry;
        bool screenStateInitialized = false;
        bool isLandscape = false;
        ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
        engine::Vector2 lastResolution{0, 0};
        engine::Rect lastSafeArea{};
    };
    // One per App: values of a finished App mean nothing to the next.
    static ScreenState& state();
    static ScreenOrientation orientationOf(engine::Vector2 size);
    void HandleResolutionChange(engine::Vector2 size);
    void HandleOrientationChange(ScreenOrientation o, engine::Vector2 size);
    void HandleSafeAreaChange(engine::Rect area);
};
