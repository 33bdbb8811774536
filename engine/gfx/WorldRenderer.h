#pragma once
#include <vector>

namespace engine {

class Renderer;
class SpriteRenderer;

// The world pass: every active sprite through the main camera, by sorting layer, then order in
// layer, then hierarchy order. Sprites on the sorting layer kOverUiLayer (a stage's curtain) are
// kept by that pass for a second one, draw(renderer, true), which the frame runs over the
// canvases ordered below kOverUiCanvasOrder (the round's HUD) and under the others (popups,
// toasts, loading overlays).
class WorldRenderer {
public:
    static constexpr const char* kOverUiLayer = "OverUi";
    static constexpr int kOverUiCanvasOrder = 100;

    static void draw(Renderer& renderer, bool overUi = false);
    static std::vector<SpriteRenderer*> drawOrder();
};

}  // namespace engine
