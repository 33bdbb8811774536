/*
 * Decodes JPEG bytes to RGBA8 pictures through libjpeg, and chooses between the PNG and JPEG
 * decoders by signature. Fatal libjpeg errors leave by longjmp, so the library calls sit in two
 * inner functions that hold plain data and report a result. The outer functions own the picture
 * and the error record, and decodeJpeg turns the result into a log line.
 */
#include "engine/gfx/Image.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

// After <cstdio>: the JPEG library's header needs FILE and size_t.
#include <jpeglib.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string label(const char* what) { return what && *what ? std::string(what) : std::string("image"); }

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the decoder with the library's own message.
struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to it, which onJpegError casts to
    // the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    // The message is written before the jump because the landing code destroys the decoder it is
    // made from.
    std::longjmp(errors->jump, 1);
}

void onJpegMessage(j_common_ptr) {}  // warnings on damaged data: the decode answers for them

// A fatal error of the decoder jumps back to `errors.jump`, which the caller sets next.
void watchErrors(jpeg_decompress_struct& info, JpegErrors& errors) {
    // With everything zero, jpeg_destroy_decompress can be called even if the error came before
    // the decoder had any memory.
    std::memset(&info, 0, sizeof info);
    // Fills in the default handlers, so the two replacements must come after it; the default
    // error_exit would end the process.
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = onJpegError;
    errors.mgr.output_message = onJpegMessage;
}

// Kept free of objects with destructors: a longjmp out of libjpeg lands here.
bool readJpegSize(const unsigned char* data, size_t size, int& width, int& height, JpegErrors& errors) {
    jpeg_decompress_struct info;
    watchErrors(info, errors);
    // Returns 0 when set and 1 when an error jumps back. It has to stand before the first libjpeg
    // call that can fail.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The bytes are read in place, not copied, so they must outlive the decoder.
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return true;
}

// `notJpeg` stands for any fatal libjpeg error, including one in the middle of the pixels.
enum class JpegResult { ok, notJpeg, tooLarge, noMemory };

// Kept free of objects with destructors: a longjmp out of libjpeg lands here.
JpegResult readJpeg(const unsigned char* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height,
                    JpegErrors& errors) {
    jpeg_decompress_struct info;
    watchErrors(info, errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return JpegResult::notJpeg;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Checked before jpeg_start_decompress, which sets up the decoder's working buffers. The size
    // is still handed back for the log line.
    if (info.image_width == 0 || info.image_height == 0 ||
        uint64_t(info.image_width) * info.image_height > kMaxPicturePixels) {
        width = static_cast<int>(info.image_width);
        height = static_cast<int>(info.image_height);
        jpeg_destroy_decompress(&info);
        return JpegResult::tooLarge;
    }
    // Has to be set between reading the header and starting. JPEG has no alpha, so the library
    // fills it with 255.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    const size_t stride = static_cast<size_t>(width) * 4;
    bool fits = true;
    // The exception is caught here so that it does not skip the decoder's cleanup.
    try {
        rgba.resize(stride * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        fits = false;
    }
    if (!fits) {
        jpeg_destroy_decompress(&info);
        return JpegResult::noMemory;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegResult::ok;
}

// substr stops at the end, so bytes shorter than the signature just do not match.
bool startsWith(std::string_view bytes, std::string_view head) { return bytes.substr(0, head.size()) == head; }

}  // namespace

std::optional<Image> decodeJpeg(std::string_view bytes, const char* what) {
    if (bytes.empty()) {
        Log::warning("decodeJpeg: " + label(what) + ": no data");
        return std::nullopt;
    }
    Image image;
    // Lives out here because its message is still needed after readJpeg has returned.
    JpegErrors errors;
    std::memset(&errors, 0, sizeof errors);
    const auto result = readJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image.rgba,
                                 image.width, image.height, errors);
    switch (result) {
        case JpegResult::ok: return image;
        case JpegResult::notJpeg:
            Log::warning("decodeJpeg: " + label(what) + ": not a JPEG picture (" + errors.message + ")");
            break;
        case JpegResult::tooLarge:
            Log::warning("decodeJpeg: " + label(what) + ": refusing a " + std::to_string(image.width) + "x" +
                         std::to_string(image.height) + " picture");
            break;
        case JpegResult::noMemory: Log::error("decodeJpeg: " + label(what) + ": out of memory"); break;
    }
    // Whatever a failed decode left in `image` is dropped with it.
    return std::nullopt;
}

std::optional<std::pair<int, int>> jpegSize(std::string_view bytes) {
    // Other data is turned away without a log line, before libjpeg is started.
    if (!startsWith(bytes, "\xff\xd8\xff")) return std::nullopt;
    JpegErrors errors;
    int width = 0, height = 0;
    if (!readJpegSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width, height, errors))
        return std::nullopt;
    return std::pair{width, height};
}

std::optional<Image> decodePicture(std::string_view bytes, const char* what) {
    // The signature just picks the decoder, which may still refuse the bytes and logs that itself.
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes, what);
    if (startsWith(bytes, "\xFF\xD8\xFF")) return decodeJpeg(bytes, what);
    Log::warning("decodePicture: " + label(what) + ": not a PNG or JPEG picture");
    return std::nullopt;
}

}  // namespace engine
