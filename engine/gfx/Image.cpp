/*
 * Turns PNG bytes or files into RGBA8 pictures through libpng and writes them back. A picture can
 * be loaded whole, or by its header with the pixels left in the file; pixelsOf then decodes them
 * on demand and releasePixels lets them go again. The place of a trimmed picture on its canvas
 * travels in two extra chunks, which encodePng inserts and readPlacement finds by walking the
 * chunks itself. Sizes are checked before pixel memory is taken, and failures are logged and
 * answered with an empty result.
 */
#include "engine/gfx/Image.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

// 8192 x 8192 is 67,108,864 pixels, which is 256 MiB once decoded at four bytes each.
constexpr uint64_t kMaxPixels = kMaxPicturePixels;
constexpr size_t kMaxPngBytes = 64u << 20;

// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and becomes 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); }

std::string label(const char* what) { return what && *what ? std::string(what) : std::string("image"); }

// Writes next to the target and renames over it, so a crash never leaves half a file.
bool writeFileAtomic(const std::string& path, const std::string& bytes) {
    // Only a regular file is replaced: a device, a pipe, a folder or a link at the path stays.
    std::string tmp, why;
    // The temporary file stands beside the target because rename can replace a file in one step
    // only within one file system.
    int fd = files::createBeside(path, tmp, why);
    if (fd < 0) {
        Log::error("savePng: " + why);
        return false;
    }
    size_t done = 0;
    bool good = true;
    // write may take fewer bytes than it was given, so each round goes on from what is already
    // done. A call interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            good = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete contents.
    if (good && ::fsync(fd) != 0) good = false;
    // Saved before close, which may itself change errno, so that the log can give the reason of a
    // failed write or fsync.
    int err = errno;
    if (::close(fd) != 0) good = false;
    // Reached with good still set only after write, fsync and close all succeeded, so until then
    // the old file at the path stays as it was.
    if (good && ::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        good = false;
    }
    if (!good) {
        Log::error("savePng: cannot write " + path + ": " + std::strerror(err));
        ::unlink(tmp.c_str());
    }
    return good;
}

// Needs four readable bytes. Each is widened to unsigned before the shift, so a first byte of 0x80
// or more does not run into the sign bit of an int. Bytes 0, 0, 1, 2 give 258.
uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The reverse of be32, highest byte first: 258 is appended as 0, 0, 1, 2.
void putBe32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

constexpr size_t kSignature = 8;
// Signature, then length and type, 13 bytes of data and the checksum: 8 + 8 + 13 + 4 = 33, the
// offset at which the second chunk starts.
constexpr size_t kIhdrEnd = kSignature + 8 + 13 + 4;  // IHDR always comes first

// `none` covers both a picture without placement chunks and one whose placement was refused. `cut`
// tells loadPngHeader that reading more of the file may help.
enum class Placement { found, none, cut };

// The `oFFs` and `vpAg` chunks before the first IDAT: where a trimmed picture sits on its canvas.
// `cut` when the bytes end before the pixel data (a file read only in part).
Placement readPlacement(std::string_view bytes, Image& image, const std::string& what) {
    // The width and height of `image` must be set already, as the placement is checked against
    // them. Its canvas fields are written only when the answer is `found`; otherwise the picture
    // remains its own canvas.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    bool offset = false, canvas = false;
    int64_t ox = 0, oy = 0, cw = 0, ch = 0;
    size_t at = kSignature;
    for (;;) {
        if (at + 8 > bytes.size()) return Placement::cut;
        const uint32_t length = be32(b + at);
        const std::string_view type(bytes.data() + at + 4, 4);
        // Tested before the length, so a file head that stops inside the pixel data still counts
        // as complete: the eight bytes that open the IDAT chunk are enough.
        if (type == "IDAT" || type == "IEND") break;
        // Compared by subtraction in this order so that nothing wraps: the check above ensures at
        // + 8 fits, and the first half ensures length fits before it is subtracted. The last 4 are
        // the chunk's checksum.
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4) return Placement::cut;
        const unsigned char* data = b + at + 8;
        // Nine bytes are two 32-bit numbers and a unit byte, where 0 means pixels. Offsets in
        // another unit are passed over.
        if (type == "oFFs" && length == 9 && data[8] == 0) {
            // The offset is signed in the file: 0xffffffff becomes -1, which the range check below
            // refuses, instead of a huge positive number.
            ox = static_cast<int32_t>(be32(data));
            oy = static_cast<int32_t>(be32(data + 4));
            offset = true;
        } else if (type == "vpAg" && length == 9 && data[8] == 0) {
            cw = be32(data);
            ch = be32(data + 4);
            canvas = true;
        }
        // Length, type and checksum take 12 bytes around the data, so a 9 byte chunk moves the
        // walk on by 21.
        at += 12 + length;
    }
    if (!offset || !canvas) return Placement::none;
    // The sums are done in 64 bits and cannot overflow. A piece 100 wide at offset 950 would end
    // at 1050, so a canvas 1000 wide refuses it. untrimmedPixels copies rows without checks of its
    // own and relies on this. The area limit also keeps both canvas sides within int.
    if (ox < 0 || oy < 0 || ox + image.width > cw || oy + image.height > ch || uint64_t(cw) * uint64_t(ch) > kMaxPixels) {
        Log::warning("loadPng: " + what + ": its place on the canvas does not fit; drawn untrimmed");
        return Placement::none;
    }
    image.offsetX = static_cast<int>(ox);
    image.offsetY = static_cast<int>(oy);
    image.canvasWidth = static_cast<int>(cw);
    image.canvasHeight = static_cast<int>(ch);
    return Placement::found;
}

// `type` must have four characters. The length counts the data alone, while the checksum covers
// type and data together, as PNG requires.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBe32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBe32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

// Anything outside the picture reads as clear. In a picture 10 wide, pixel (3, 2) starts at byte
// (2 * 10 + 3) * 4 = 92.
Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // Width and height may be known while the pixels are still in the file; such a picture reads
    // as clear too.
    if (i + 4 > rgba.size()) return Color::clear();
    return Color::rgb255(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

// Writes outside the picture, or to one whose pixels are not held, are dropped silently.
void Image::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (i + 4 > rgba.size()) return;
    rgba[i] = toByte(c.r);
    rgba[i + 1] = toByte(c.g);
    rgba[i + 2] = toByte(c.b);
    rgba[i + 3] = toByte(c.a);
}

std::optional<Image> decodePng(std::string_view bytes, const char* what) {
    if (bytes.empty()) {
        Log::warning("decodePng: " + label(what) + ": no data");
        return std::nullopt;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // Reads the header alone, which gives the size to check before the pixels are given any
    // memory.
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        Log::warning("decodePng: " + label(what) + ": not a PNG picture (" + png.message + ")");
        png_image_free(&png);
        return std::nullopt;
    }
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    if (png.width == 0 || png.height == 0 || uint64_t(png.width) * png.height > kMaxPixels) {
        Log::warning("decodePng: " + label(what) + ": refusing a " + std::to_string(png.width) + "x" +
                     std::to_string(png.height) + " picture");
        png_image_free(&png);
        return std::nullopt;
    }
    // Set between the two read calls, this makes libpng convert palette, grey or 16-bit pictures
    // to four bytes per pixel, which the buffer size below counts on.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // Running out of memory is answered like any other failure, after libpng's own state has been
    // released.
    try {
        image.rgba.resize(static_cast<size_t>(png.width) * png.height * 4);
    } catch (const std::bad_alloc&) {
        Log::error("decodePng: " + label(what) + ": out of memory");
        png_image_free(&png);
        return std::nullopt;
    }
    // A row stride of 0 means tightly packed rows, top row first, as Image stores them.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        Log::warning("decodePng: " + label(what) + ": broken PNG data (" + png.message + ")");
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    // The answer can be ignored: without a valid placement the canvas fields stay 0 and the
    // picture counts as untrimmed.
    readPlacement(bytes, image, label(what));
    return image;
}

std::optional<Image> loadPng(const std::string& path) {
    std::string why;
    auto bytes = files::readText(path, kMaxPngBytes, &why);
    if (!bytes) {
        Log::warning("loadPng: cannot read " + path + (why.empty() ? "" : ": " + why));
        return std::nullopt;
    }
    auto image = decodePng(*bytes, path.c_str());
    // The path is what permits releasePixels to drop the pixels later. A picture decoded from
    // bytes alone has none and keeps them.
    if (image) image->file = path;
    return image;
}

std::optional<std::pair<int, int>> pngSize(std::string_view bytes) {
    // The signature, then the IHDR chunk: length, type, width and height (big-endian).
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach to the end of the height: 8 signature, 4 length, 4 type, 4 width, 4 height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto word = [&](size_t at) {
        uint32_t v = 0;
        // char may be signed; without the cast a byte such as 0x80 would set all the higher bits
        // of v.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const uint32_t w = word(16), h = word(20);
    if (w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)};
}

bool outsidePictureFits(std::string_view bytes, const std::string& what) {
    auto size = pngSize(bytes);
    if (!size) size = jpegSize(bytes);
    // True also when neither reader finds a size, so it does not promise that the bytes are a
    // picture. A side of exactly 2048 passes, 2049 does not.
    if (!size || (size->first <= kMaxOutsidePictureSide && size->second <= kMaxOutsidePictureSide)) return true;
    Log::warning("refusing a " + std::to_string(size->first) + "x" + std::to_string(size->second) + " picture from " +
                 what + ": more than " + std::to_string(kMaxOutsidePictureSide) + " a side");
    return false;
}

std::optional<Image> loadPngHeader(const std::string& path) {
    // The chunks before the pixels are a few hundred bytes: one read gets them.
    constexpr size_t kHead = 4096;
    std::string why;
    std::optional<std::string> head = files::readHead(path, kHead, &why), whole;
    if (!head) {
        Log::warning("loadPng: cannot read " + path + (why.empty() ? "" : ": " + why));
        return std::nullopt;
    }
    png_image png;
    // Freeing straight away drops libpng's working state; the size and message stay in `png`
    // itself and are used below.
    auto begin = [&](const std::string& bytes) {
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        const bool ok = png_image_begin_read_from_memory(&png, bytes.data(), bytes.size());
        png_image_free(&png);
        return ok;
    };
    // Parsing the head is usually enough. A head shorter than kHead already holds the entire file,
    // so reading again is worth it only when it came back full.
    bool ok = begin(*head);
    // Long chunks before the pixels: read the whole file.
    if (!ok && head->size() == kHead && (whole = files::readText(path, kMaxPngBytes))) ok = begin(*whole);
    if (!ok) {
        Log::warning("loadPng: " + path + ": not a PNG picture (" + png.message + ")");
        return std::nullopt;
    }
    if (png.width == 0 || png.height == 0 || uint64_t(png.width) * png.height > kMaxPixels) {
        Log::warning("loadPng: " + path + ": refusing a " + std::to_string(png.width) + "x" +
                     std::to_string(png.height) + " picture");
        return std::nullopt;
    }
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.file = path;
    // The placement chunks may lie beyond the head, so a walk that ran out there is repeated on
    // the whole file, unless that was read already. If this read fails, the picture is returned
    // untrimmed.
    if (readPlacement(whole ? *whole : *head, image, path) == Placement::cut && !whole)
        if ((whole = files::readText(path, kMaxPngBytes))) readPlacement(*whole, image, path);
    return image;
}

void Image::releasePixels() const {
    // Swapping with an empty vector gives the memory back, which clear() would not. Pointers
    // handed out earlier by pixelsOf into these pixels are invalid afterwards.
    if (!file.empty()) std::vector<uint8_t>().swap(rgba);
}

// The pointer leads into the picture or into `scratch` and holds until that vector is changed or
// destroyed. The picture itself is not filled, so each call for a released one decodes the file
// again.
const uint8_t* pixelsOf(const Image& image, std::vector<uint8_t>& scratch) {
    if (image.hasPixels()) return image.rgba.data();
    if (image.file.empty() || image.empty()) return nullptr;
    auto decoded = loadPng(image.file);
    if (!decoded) return nullptr;
    // Callers step through the pixels with the sizes in `image`, so a file replaced by one of
    // another size would be read with wrong rows or past its end.
    if (decoded->width != image.width || decoded->height != image.height || decoded->offsetX != image.offsetX ||
        decoded->offsetY != image.offsetY || decoded->fullWidth() != image.fullWidth() ||
        decoded->fullHeight() != image.fullHeight()) {
        Log::warning("loadPng: " + image.file + " changed size since it was first read");
        return nullptr;
    }
    scratch = std::move(decoded->rgba);
    return scratch.data();
}

// `pixels` must hold width * height * 4 bytes of the trimmed part; null gives a wholly clear
// canvas.
std::vector<uint8_t> untrimmedPixels(const Image& image, const uint8_t* pixels) {
    const size_t cw = static_cast<size_t>(image.fullWidth()), ch = static_cast<size_t>(image.fullHeight());
    std::vector<uint8_t> out(cw * ch * 4, 0);
    if (!pixels || image.empty()) return out;
    const size_t row = static_cast<size_t>(image.width) * 4;
    // With offset (2, 3) on a canvas 10 wide, the first row lands at byte (3 * 10 + 2) * 4 = 128.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.data() + ((static_cast<size_t>(image.offsetY) + y) * cw + image.offsetX) * 4,
                    pixels + static_cast<size_t>(y) * row, row);
    return out;
}

std::optional<std::string> encodePng(const Image& image) {
    // A picture whose pixels were released is refused here as well; they are not fetched from its
    // file.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::error("encodePng: picture is empty or its pixels do not match " + std::to_string(image.width) + "x" +
                   std::to_string(image.height));
        return std::nullopt;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;

    // The first call has no buffer and just measures; the second writes into a string of that size
    // and sets `size` to the bytes used.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr) || size == 0) {
        Log::error(std::string("encodePng: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        Log::error(std::string("encodePng: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    out.resize(size);
    // Placed right after IHDR, the chunks come before the pixel data, where readPlacement looks.
    // Each is 21 bytes long.
    if (image.trimmed() && out.size() >= kIhdrEnd) {
        std::string offs, vpag;
        putBe32(offs, static_cast<uint32_t>(image.offsetX));
        putBe32(offs, static_cast<uint32_t>(image.offsetY));
        offs.push_back('\0');  // pixels
        putBe32(vpag, static_cast<uint32_t>(image.canvasWidth));
        putBe32(vpag, static_cast<uint32_t>(image.canvasHeight));
        vpag.push_back('\0');
        std::string chunks;
        putChunk(chunks, "oFFs", offs);
        putChunk(chunks, "vpAg", vpag);
        out.insert(kIhdrEnd, chunks);
    }
    return out;
}

// The picture is encoded completely before the path is touched, so a failed encode leaves an
// existing file alone.
bool savePng(const Image& image, const std::string& path) {
    auto bytes = encodePng(image);
    if (!bytes) {
        Log::error("savePng: nothing written to " + path);
        return false;
    }
    return writeFileAtomic(path, *bytes);
}

std::shared_ptr<Sprite> Sprite::fromImage(std::shared_ptr<const Image> image, Vector2 pivot) {
    auto sprite = std::make_shared<Sprite>();
    if (!image || image->empty()) {
        // An empty sprite draws nothing, which beats a null the caller forgot to check.
        Log::warning("Sprite::fromImage: no picture");
    } else {
        // The rect spans the canvas, not the held part: a 40 x 30 piece of a 100 x 80 canvas gives
        // a 100 x 80 sprite, so trimming does not change its size or pivot.
        sprite->rect = Rect{0, 0, static_cast<float>(image->fullWidth()), static_cast<float>(image->fullHeight())};
    }
    sprite->image = std::move(image);
    sprite->pivot = pivot;
    return sprite;
}

}  // namespace engine
