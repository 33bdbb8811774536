/*
 * Copies a rectangle of an RGBA8 picture row by row into a new, tightly packed one.
 */
#include "engine/gfx/FrameCapture.h"

#include <algorithm>

namespace engine {

Image cropImage(const Image& picture, int x, int y, int width, int height) {
    const int x0 = std::clamp(x, 0, picture.width);
    const int y0 = std::clamp(y, 0, picture.height);
    // Limited to what is left right of x0: x 80, width 50 in a 100 pixel wide picture gives 20.
    const int w = std::clamp(width, 0, picture.width - x0);
    const int h = std::clamp(height, 0, picture.height - y0);
    Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
        std::copy_n(picture.rgba.begin() + (static_cast<size_t>(y0 + row) * picture.width + x0) * 4,
                    static_cast<size_t>(w) * 4, out.rgba.begin() + static_cast<size_t>(row) * w * 4);
    return out;
}

}  // namespace engine
