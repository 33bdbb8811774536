#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An RGBA8 picture in memory (row-major, top row first).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
};

// PNG through libpng. None (and a log line naming `what`) when the bytes are not a picture.
std::optional<Image> decodePng(std::string_view bytes, const char* what = nullptr);
std::optional<Image> loadPng(const std::string& path);
std::optional<std::string> encodePng(const Image& image);
bool savePng(const Image& image, const std::string& path);  // atomic write

// A region of a picture with its pivot (0..1 of the rect).
struct Sprite {
    std::shared_ptr<const Image> image;
    Rect rect;                    // in pixels of `image`
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    std::string name;

    static std::shared_ptr<Sprite> fromImage(std::shared_ptr<const Image> image, Vector2 pivot = {0.5f, 0.5f});
    Vector2 size() const { return {rect.width, rect.height}; }
};

}  // namespace engine
