#pragma once
// Pixel checks of the whole-game screen tests: a screenshot taken now, colours counted in a box.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/Screenshot.h"
#include "engine/gfx/Image.h"

namespace screen_pixels {

// The frame as it stands, written under `dir` (or BALLAD_SHOT_DIR, to keep the pictures for a
// look) and read back.
inline std::optional<engine::Image> shot(const std::string& dir, const std::string& name) {
    const char* keep = std::getenv("BALLAD_SHOT_DIR");
    const std::string file = (keep ? std::string(keep) : dir) + "/" + name + ".png";
    if (!engine::Screenshot::save(file)) return std::nullopt;
    return engine::loadPng(file);
}

// Pixels of the box within a small distance of `c`.
inline int countNear(const engine::Image& img, int x0, int y0, int x1, int y1, engine::Color c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color p = img.pixel(x, y);
            if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < 0.2f) ++n;
        }
    return n;
}

// Colours of the box at 4 bits a channel, sampled every third pixel.
inline int distinctColours(const engine::Image& img, int x0, int y0, int x1, int y1) {
    std::vector<uint32_t> seen;
    for (int y = y0; y < y1; y += 3)
        for (int x = x0; x < x1; x += 3) {
            const uint8_t* p = &img.rgba[static_cast<size_t>(4 * (y * img.width + x))];
            const uint32_t key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        }
    return static_cast<int>(seen.size());
}

// Pixels that differ at all between two pictures; every pixel when their sizes differ.
inline int differingPixels(const engine::Image& a, const engine::Image& b) {
    if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, b.width * b.height);
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) n += !std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i]);
    return n;
}

// Distinct colours in a rectangle (top-left origin), every pixel, full depth.
inline size_t coloursIn(const engine::Image& img, int x0, int y0, int x1, int y1) {
    std::set<uint32_t> seen;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    return seen.size();
}

}  // namespace screen_pixels
