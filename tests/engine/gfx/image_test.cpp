#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "tests/support/JpegBytes.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

Image sample() {
    Image img;
    img.width = 3;
    img.height = 2;
    img.rgba.resize(3 * 2 * 4);
    img.setPixel(0, 0, Color::rgb255(255, 0, 0));
    img.setPixel(1, 0, Color::rgb255(0, 255, 0, 128));
    img.setPixel(2, 0, Color::rgb255(0, 0, 255, 0));
    img.setPixel(0, 1, Color::rgb255(10, 20, 30, 40));
    img.setPixel(1, 1, Color::white());
    img.setPixel(2, 1, Color::black());
    return img;
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The same picture claiming a huge size in its header, with a valid checksum.
std::string withSize(std::string png, uint32_t w, uint32_t h) {
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 29; ++i) {  // chunk type and data of the header chunk
        crc ^= static_cast<uint8_t>(png[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

}  // namespace

TEST(Image, PixelsOutsideThePictureAreIgnored) {
    Image img = sample();
    EXPECT_EQ(img.pixel(1, 0), Color::rgb255(0, 255, 0, 128));
    EXPECT_EQ(img.pixel(3, 0), Color::clear());
    EXPECT_EQ(img.pixel(-1, 0), Color::clear());
    img.setPixel(0, 2, Color::white());
    img.setPixel(-1, -1, Color::white());
    EXPECT_EQ(img.rgba, sample().rgba);
}

TEST(Image, RoundTripThroughMemoryAndFile) {
    testing_support::TempDir dir;
    Image img = sample();
    auto bytes = encodePng(img);
    ASSERT_TRUE(bytes);
    auto back = decodePng(*bytes, "sample");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, img.rgba);

    std::string path = (dir.path() / "sub" / "shot.png").string();
    ASSERT_TRUE(savePng(img, path));
    img.setPixel(0, 0, Color::rgb255(1, 2, 3));
    ASSERT_TRUE(savePng(img, path));  // replaces the old picture
    auto loaded = loadPng(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rgba, img.rgba);
    // Only the picture is left behind, no temp file.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path() / "sub")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    auto sprite = Sprite::fromImage(std::make_shared<Image>(*loaded));
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0.5f}));
}

TEST(Image, BrokenBytesAreNotAPicture) {
    std::string good = *encodePng(sample());
    std::string flipped = good;
    flipped[flipped.size() / 2 + 10] ^= 0x5A;  // inside the pixel data: the checksum no longer matches
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a picture"},
        {"signature only", good.substr(0, 8)},
        {"header only", good.substr(0, 33)},
        {"half", good.substr(0, good.size() / 2)},
        {"no end", good.substr(0, good.size() - 20)},
        {"flipped byte", flipped},
        {"forged huge size", withSize(good, 100000, 100000)},
    };
    ASSERT_TRUE(decodePng(withSize(good, 3, 2)));  // the forging itself keeps a valid file
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(decodePng(c.bytes, "cover.png"));
        EXPECT_TRUE(log.contains("cover.png"));
    }
}

// A JPEG with its frame header's size replaced (the bytes after the SOF0 marker's length and
// precision: height, then width).
std::string jpegWithSize(std::string bytes, int w, int h) {
    const size_t at = bytes.find("\xFF\xC0");
    if (at == std::string::npos) return bytes;
    bytes[at + 5] = static_cast<char>(h >> 8);
    bytes[at + 6] = static_cast<char>(h & 0xFF);
    bytes[at + 7] = static_cast<char>(w >> 8);
    bytes[at + 8] = static_cast<char>(w & 0xFF);
    return bytes;
}

// Backend pictures come as PNG or JPEG: both decode to their size and colour, and a JPEG gets the
// same checks as a PNG (its kind by its signature, a bounded size, broken bytes refused).
TEST(Image, JpegPicturesDecodeWithThePngChecks) {
    const std::string good = testing_support::jpegBytes(16, 8, 250, 20, 20);
    for (auto decode : {&decodeJpeg, &decodePicture}) {
        auto image = decode(good, "banner.jpg");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 16);
        EXPECT_EQ(image->height, 8);
        const Color c = image->pixel(7, 3);
        EXPECT_GT(c.r, 0.9f);
        EXPECT_LT(c.g, 0.2f);
        EXPECT_EQ(c.a, 1.f);
    }
    EXPECT_TRUE(decodePicture(*encodePng(sample()), "cover.png")) << "PNG still decodes";
    ASSERT_TRUE(decodeJpeg(jpegWithSize(good, 16, 8)));  // the forging itself keeps a valid file
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"empty", "", "no data"},
        {"start marker only", good.substr(0, 3), "not a JPEG picture"},
        {"header cut", good.substr(0, 40), "not a JPEG picture"},
        {"forged huge size", jpegWithSize(good, 60000, 60000), "refusing a 60000x60000 picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(decodeJpeg(c.bytes, "banner.jpg"));
        EXPECT_TRUE(log.contains("banner.jpg"));
        EXPECT_TRUE(log.contains(c.logged));
    }
    LogCapture log;
    EXPECT_FALSE(decodePicture("GIF89a....", "banner.gif"));
    EXPECT_TRUE(log.contains("banner.gif: not a PNG or JPEG picture"));
}

// Pictures from outside are refused past what a slot shows by their header alone, PNG and JPEG
// alike; a picture within the bound, or bytes of neither kind, are left to the decoder.
TEST(Image, OutsidePicturesAreBoundedByTheirHeader) {
    const std::string jpeg = testing_support::jpegBytes(16, 8, 250, 20, 20);
    Image wide;
    wide.width = kMaxOutsidePictureSide + 1;
    wide.height = 1;
    wide.rgba.assign(size_t(wide.width) * 4, 255);
    struct Case {
        const char* name;
        std::string bytes;
        bool fits;
    };
    const Case cases[] = {
        {"small PNG", *encodePng(sample()), true},
        {"PNG one past the bound", *encodePng(wide), false},
        {"small JPEG", jpeg, true},
        {"JPEG at the bound", jpegWithSize(jpeg, kMaxOutsidePictureSide, kMaxOutsidePictureSide), true},
        {"JPEG one past the bound", jpegWithSize(jpeg, 16, kMaxOutsidePictureSide + 1), false},
        {"neither kind", "GIF89a....", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(outsidePictureFits(c.bytes, "banner"), c.fits);
        EXPECT_EQ(log.contains("more than 2048 a side"), !c.fits);
    }
}

TEST(Image, FailuresAreReported) {
    testing_support::TempDir dir;
    LogCapture log;
    EXPECT_FALSE(loadPng((dir.path() / "missing.png").string()));
    EXPECT_TRUE(log.contains("missing.png"));

    EXPECT_FALSE(encodePng(Image{}));
    Image mismatched;
    mismatched.width = 4;
    mismatched.height = 4;
    mismatched.rgba.resize(10);
    EXPECT_FALSE(encodePng(mismatched));

    // A file where the folder should be: the save fails and says so.
    std::ofstream(dir.path() / "blocker") << "x";
    EXPECT_FALSE(savePng(sample(), (dir.path() / "blocker" / "shot.png").string()));
    EXPECT_EQ(readAll(dir.path() / "blocker"), "x");
    EXPECT_TRUE(log.contains(LogLevel::Error, "savePng"));

    auto empty = Sprite::fromImage(nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), (Vector2{0, 0}));
}

// A trimmed picture keeps its place on its canvas through a file, and its header alone gives it;
// a place that does not fit the canvas is dropped (the picture is then its own canvas).
TEST(Image, TrimmedPictureKeepsItsPlaceOnTheCanvas) {
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        int offsetX, offsetY, canvasWidth, canvasHeight;
        bool kept;
    };
    const Case cases[] = {
        {"inside", 5, 7, 20, 30, true},
        {"at the far corner", 17, 28, 20, 30, true},
        {"past the right edge", 18, 0, 20, 30, false},
        {"past the bottom edge", 0, 29, 20, 30, false},
        {"huge canvas", 0, 0, 100000, 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = sample();
        img.offsetX = c.offsetX;
        img.offsetY = c.offsetY;
        img.canvasWidth = c.canvasWidth;
        img.canvasHeight = c.canvasHeight;
        const std::string path = (dir.path() / (std::string(c.name) + ".png")).string();
        ASSERT_TRUE(savePng(img, path));
        LogCapture log;
        auto loaded = loadPng(path);
        auto header = loadPngHeader(path);
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(header);
        EXPECT_EQ(loaded->rgba, img.rgba);
        EXPECT_FALSE(header->hasPixels());
        for (const Image* got : {&*loaded, &*header}) {
            EXPECT_EQ(got->width, 3);
            EXPECT_EQ(got->height, 2);
            EXPECT_EQ(got->trimmed(), c.kept);
            EXPECT_EQ(got->fullWidth(), c.kept ? c.canvasWidth : 3);
            EXPECT_EQ(got->fullHeight(), c.kept ? c.canvasHeight : 2);
            EXPECT_EQ(got->offsetX, c.kept ? c.offsetX : 0);
            EXPECT_EQ(got->offsetY, c.kept ? c.offsetY : 0);
        }
        EXPECT_EQ(log.contains("does not fit"), !c.kept);
        // The sprite of a trimmed picture is the whole canvas, as the untrimmed one was.
        auto sprite = Sprite::fromImage(std::make_shared<Image>(*loaded));
        EXPECT_EQ(sprite->size(), (Vector2{float(loaded->fullWidth()), float(loaded->fullHeight())}));
    }

    // Laid back on its canvas, the picture is clear around its own pixels.
    Image img = sample();
    img.offsetX = 1;
    img.offsetY = 2;
    img.canvasWidth = 5;
    img.canvasHeight = 4;
    Image whole;
    whole.width = 5;
    whole.height = 4;
    whole.rgba = untrimmedPixels(img, img.rgba.data());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 2;
            EXPECT_EQ(whole.pixel(x, y), inside ? img.pixel(x - 1, y - 2) : Color::clear()) << x << "," << y;
        }
}
