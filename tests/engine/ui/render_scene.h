/*
 * Sets up an app, a screen and a software renderer so that a test can build UI objects, draw them
 * and read back pixels. Scene must exist before any object is built, since its constructor
 * registers the screen and the default fonts. The usual path is canvas(), then rect() or image()
 * under it, then draw(), whose picture is read with at() in logical screen coordinates.
 */
#pragma once
#include "tests/engine/ui/ui_builders.h"
// A small UI scene drawn into a software picture (540x960, half the logical screen).
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"

namespace render_test {

struct Scene {
    engine::App app;
    std::shared_ptr<engine::Screen> screen = std::make_shared<engine::Screen>();
    std::unique_ptr<engine::Renderer> renderer;

    explicit Scene(int w = 540, int h = 960) {
        app.setService(screen);
        renderer = engine::Renderer::createSoftware(w, h);
        engine::ui::FrameRenderer::useDefaultFonts(*renderer);
    }

    engine::ui::Canvas* canvas(int order = 0, const std::string& name = "Canvas") {
        return ui_builders::canvas(order, name);
    }

    engine::GameObject* rect(engine::Component* parent, engine::Vector2 centre, engine::Vector2 size,
                             const std::string& name = "Rect") {
        return ui_builders::rect(parent, centre, size, name);
    }

    engine::ui::Image* image(engine::Component* parent, engine::Vector2 centre, engine::Vector2 size,
                             engine::Color color) {
        auto* img = rect(parent, centre, size, "Image")->addComponent<engine::ui::Image>();
        img->color = color;
        return img;
    }

    // Draws the UI as it stands at the time of the call, so a later change shows only after
    // another draw().
    engine::Image draw() {
        engine::ui::FrameRenderer::draw(*renderer);
        return renderer->capture();
    }
};

// Output pixel of a logical screen point on the 540x960 picture.
inline engine::Color at(const engine::Image& img, float x, float y) {
    // Halves the coordinates and flips y, because picture rows count down from the top: (540,
    // 1900) reads pixel (270, 10). Keep y above 0, as y = 0 gives row 960, one past the last.
    return img.pixel(int(x / 2), int((1920 - y) / 2));
}

// Rounds to the nearest step, so 0.5 gives 128. Nothing is clamped: v is expected in 0 to 1.
inline int byte(float v) { return int(v * 255.f + 0.5f); }

// A picture filled with one colour, with an optional border of another `b` pixels wide.
inline std::shared_ptr<engine::Sprite> sprite(int w, int h, engine::Color inside, engine::Color edge = {}, int b = 0) {
    auto img = std::make_shared<engine::Image>();
    img->width = w;
    img->height = h;
    // Four values per pixel, and sized before setPixel writes to it. The size_t cast keeps the
    // product out of int range limits.
    img->rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With w = h = 4 and b = 1 the inner 2x2 pixels get the inside colour; with b = 0 this
            // is never true and edge is unused.
            bool onEdge = x < b || y < b || x >= w - b || y >= h - b;
            img->setPixel(x, y, onEdge ? edge : inside);
        }
    return engine::Sprite::fromImage(img);
}

}  // namespace render_test
