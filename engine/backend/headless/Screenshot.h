#pragma once
#include <optional>
#include <string>

#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/Image.h"

namespace engine {

// Draws the running App's current frame into a 540x960 software surface and writes it as a PNG.
// Answers false (with a log line) when the picture cannot be drawn or written.
class Screenshot {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    static bool save(const std::string& path);
    // The same frame in memory; none (logged) when it cannot be drawn.
    static std::optional<Image> capture();
};

// The headless backend's frame capture: the screenshot's drawing of the current frame.
class ScreenshotCapture : public FrameCapture {
public:
    std::optional<Image> capture() override { return Screenshot::capture(); }
    Vector2 size() const override { return {float(Screenshot::kWidth), float(Screenshot::kHeight)}; }
};

}  // namespace engine
