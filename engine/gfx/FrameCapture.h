#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/gfx/Image.h"

namespace engine {

// The frame on screen as a picture, given by the backend that shows it: headless draws it into
// the screenshot surface, the window reads back its own frame. The backend puts it on the App;
// without a backend there is none. A frame that cannot be read answers none, with a log line.
class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    // The game's canvas as it shows now (no letterbox bars), rows from the top.
    virtual std::optional<Image> capture() = 0;
    // The size in pixels of what capture() gives.
    virtual Vector2 size() const = 0;
};

// The pixels of `picture` in a rectangle (pixels, top-left origin), cut to the picture.
Image cropImage(const Image& picture, int x, int y, int width, int height);

}  // namespace engine
