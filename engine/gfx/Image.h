#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An RGBA8 picture (row-major, top row first). A packaged picture may be known by its size
// alone: its pixels stay in `file` until something draws it, and once its texture exists the
// pixels may be let go again (they can always be read back from the file).
struct Image {
    int width = 0;
    int height = 0;
    // Mutable so a shared picture can drop its copy of the pixels after the upload.
    mutable std::vector<uint8_t> rgba;
    std::string file;  // where the pixels come from when they are not held
    // A trimmed picture holds only the part of a larger, otherwise clear picture (its canvas)
    // where something shows: its top-left pixel sits `offsetX`, `offsetY` pixels into a canvas
    // of `canvasWidth` x `canvasHeight`. An untrimmed picture is its own canvas (both sizes 0).
    int canvasWidth = 0;
    int canvasHeight = 0;
    int offsetX = 0;
    int offsetY = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool trimmed() const { return canvasWidth > 0 && canvasHeight > 0; }
    int fullWidth() const { return trimmed() ? canvasWidth : width; }
    int fullHeight() const { return trimmed() ? canvasHeight : height; }
    bool hasPixels() const { return !rgba.empty(); }
    // Frees the held pixels of a picture that can read them back from its file.
    void releasePixels() const;
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
};

// Larger pictures are refused rather than allocated: a forged header must not eat the memory.
constexpr uint64_t kMaxPicturePixels = uint64_t(8192) * 8192;

// PNG through libpng. None (and a log line naming `what`) when the bytes are not a picture.
// A trimmed picture's place on its canvas is read from its `oFFs` (offset in pixels) and `vpAg`
// (canvas size in pixels) chunks, which stand before the pixel data, so the header alone gives it.
std::optional<Image> decodePng(std::string_view bytes, const char* what = nullptr);
std::optional<Image> loadPng(const std::string& path);
// JPEG through libjpeg, with the same pixel bound as PNG (no placement: JPEG has no trimming).
std::optional<Image> decodeJpeg(std::string_view bytes, const char* what = nullptr);
// A PNG or a JPEG, told apart by its signature; none (logged) for anything else.
std::optional<Image> decodePicture(std::string_view bytes, const char* what = nullptr);
// Width and height from a PNG's first chunk, without decoding anything; none when the bytes do
// not start as a PNG does.
std::optional<std::pair<int, int>> pngSize(std::string_view bytes);
// The same from a JPEG's frame header (read by libjpeg; no pixels decoded).
std::optional<std::pair<int, int>> jpegSize(std::string_view bytes);
// No slot of ours shows a picture from outside (a download, a file one left) larger than this on
// a side; a larger one is refused by its header, before it is decoded (8192 a side is 256 MB).
constexpr int kMaxOutsidePictureSide = 2048;
// False (logged, naming `what`) when `bytes` announce a picture past kMaxOutsidePictureSide.
bool outsidePictureFits(std::string_view bytes, const std::string& what);
// The size from a PNG file's header, pixels left in the file (`file` set); none when the file is
// not a picture or is too large.
std::optional<Image> loadPngHeader(const std::string& path);
// The pixels of a picture: its own, or decoded from its file into `scratch`. Null (logged) when
// the file no longer gives a picture of the same size.
const uint8_t* pixelsOf(const Image& image, std::vector<uint8_t>& scratch);
// A trimmed picture's pixels laid back on its whole canvas (clear around them).
std::vector<uint8_t> untrimmedPixels(const Image& image, const uint8_t* pixels);
// Writes the `oFFs` and `vpAg` chunks of a trimmed picture.
std::optional<std::string> encodePng(const Image& image);
bool savePng(const Image& image, const std::string& path);  // atomic write

// A region of a picture with its pivot (0..1 of the rect).
struct Sprite {
    std::shared_ptr<const Image> image;
    Rect rect;                    // in pixels of `image`'s canvas (the untrimmed picture)
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    std::string name;

    static std::shared_ptr<Sprite> fromImage(std::shared_ptr<const Image> image, Vector2 pivot = {0.5f, 0.5f});
    Vector2 size() const { return {rect.width, rect.height}; }
};

}  // namespace engine
