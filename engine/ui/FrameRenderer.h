#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

class Canvas;
class Graphic;

// One graphic in the UI's draw order with what lies over it.
struct DrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;     // the canvas pass it is drawn in
    float alpha = 1.f;            // CanvasGroup alpha
    bool interactable = true;     // CanvasGroup interactable
    bool blocksRaycasts = true;   // CanvasGroup blocksRaycasts
    std::optional<Rect> clip;     // RectMask2D clip, screen units
};

// The frame's picture: the world pass (sprites through the camera), then the canvases by
// sorting order, each drawing its graphics depth-first in hierarchy order, with the world's
// over-UI sprites between the low canvases and the high ones (see WorldRenderer).
class FrameRenderer {
public:
    static void draw(Renderer& renderer, Color clear = Color::black());
    // Only the canvases.
    static void drawUi(Renderer& renderer);
    // Active, enabled graphics of every canvas, back to front. Touches go through it backwards.
    static std::vector<DrawItem> collect();
    // The same into `out` (emptied first), for callers that keep one list between frames.
    static void collect(std::vector<DrawItem>& out);
    // Loads the packaged fonts into a renderer (logged when missing).
    static void useDefaultFonts(Renderer& renderer);
    // A small software renderer with the fonts, for measuring texts outside a draw.
    static Renderer* measurer();
};

}  // namespace engine::ui
