#include "engine/backend/headless/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "engine/ui/FrameRenderer.h"

namespace engine {

std::optional<Image> Screenshot::capture() {
    auto renderer = Renderer::createSoftware(kWidth, kHeight);
    if (!renderer) {
        Log::error("screenshot: no software renderer");
        return std::nullopt;
    }
    ui::FrameRenderer::useDefaultFonts(*renderer);
    // Upright pictures go as blits, as on a window's software renderer: the two triangles of a
    // stretched picture sample its texels a row apart along their shared edge, a step that
    // crossed the stage's floor and moved with the camera.
    renderer->setBlitRects(true);
    ui::FrameRenderer::draw(*renderer);
    Image picture = renderer->capture();
    if (picture.empty()) {
        Log::error("screenshot: nothing captured");
        return std::nullopt;
    }
    return picture;
}

bool Screenshot::save(const std::string& path) {
    if (path.empty()) {
        Log::error("screenshot: no file name");
        return false;
    }
    std::optional<Image> picture = capture();
    if (!picture) return false;
    if (!savePng(*picture, path)) {
        Log::error("screenshot: cannot write " + path);
        return false;
    }
    Log::info("screenshot: " + path);
    return true;
}

}  // namespace engine
