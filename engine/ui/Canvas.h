#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/world/Component.h"

namespace engine::ui {

// A screen-space overlay UI root. A root canvas sizes its rect to the screen through its
// CanvasScaler (world units under it are screen units); a nested canvas is a plain rect that
// draws with its parent canvas unless overrideSorting gives it a place of its own.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;
    bool overrideSorting = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Whether this canvas is drawn as a pass of its own (root, or nested with overrideSorting).
    bool drawsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
    // The sorting order in use (a nested canvas without override takes its parent's).
    int effectiveSortingOrder() const;
    uint64_t creationIndex() const { return creationIndex_; }

    // Screen units per canvas unit (of the root canvas).
    float scaleFactor() const;
    // Canvas point (the root rect's local space, origin bottom-left) to screen units and back.
    Vector2 canvasToScreen(Vector2 p) const;
    Vector2 screenToCanvas(Vector2 p) const;

    // Fits a root canvas's rect to the screen now (also done on screen changes and each draw).
    void refresh();

    // Enabled canvases that draw on their own, in draw order (back to front).
    static std::vector<Canvas*> drawOrder();
    // The same into `out` (emptied first).
    static void drawOrder(std::vector<Canvas*>& out);
    // Every enabled canvas, in creation order.
    static const std::vector<Canvas*>& all();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    uint64_t creationIndex_;
    int screenToken_ = 0;
    float lastScale_ = -1.f;
};

}  // namespace engine::ui
