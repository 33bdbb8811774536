/*
 * Edits SVG drawings as plain text and turns them into PNG files. An SvgPose only collects
 * changes; text() writes them into a copy, so the source drawing stays as it was. Rendering draws
 * the text onto a cairo surface, which is then written whole or cut to its visible box. The batch
 * function runs this on several threads, each job with its own surface and error slot.
 */
#include "tools/assetgen/art/SvgPose.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <thread>
#include <cstdio>

#include "tools/assetgen/TextFile.h"

namespace assetgen {

namespace {

// Position just after `<g` of the group with this id, or npos.
size_t groupTag(const std::string& svg, const std::string& id) {
    // This matches text, not parsed XML: id must be the first attribute, after one space and in
    // double quotes. The closing quote in the key keeps eye from matching eyes.
    const std::string key = "<g id=\"" + id + "\"";
    size_t at = svg.find(key);
    return at == std::string::npos ? at : at + 2;
}

}  // namespace

std::vector<std::string> SvgPose::groupIds() const {
    std::vector<std::string> ids;
    const std::string key = "<g id=\"";
    for (size_t at = svg_.find(key); at != std::string::npos; at = svg_.find(key, at + 1)) {
        size_t start = at + key.size();
        size_t end = svg_.find('"', start);
        if (end == std::string::npos) break;
        ids.push_back(svg_.substr(start, end - start));
    }
    return ids;
}

bool SvgPose::hasGroup(const std::string& id) const { return groupTag(svg_, id) != std::string::npos; }

void SvgPose::viewBox(double x, double y, double w, double h) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%g %g %g %g", x, y, w, h);
    viewBox_ = buf;
}

// Hidden groups are never shown again, so pick once per family on one pose: a second pick with
// another choice would hide the first one too and leave nothing visible. When neither choice nor
// fallback exists, the whole family is hidden.
void SvgPose::pick(const std::string& prefix, const std::string& choice, const std::string& fallback) {
    const std::string shown = hasGroup(choice) ? choice : fallback;
    for (const std::string& id : groupIds())
        if (id.rfind(prefix, 0) == 0 && id != shown) hide(id);
}

std::string SvgPose::text() const {
    std::string out = svg_;
    // Insert from the back so earlier offsets stay valid.
    std::vector<std::pair<size_t, std::string>> edits;
    auto add = [&](const std::string& id, const std::string& attr) {
        size_t at = groupTag(out, id);
        if (at != std::string::npos) edits.emplace_back(at, attr);
    };
    for (const auto& [id, a] : attrs_) add(id, a);
    for (const auto& [id, t] : transforms_) add(id, " transform=\"" + t + "\"");
    // A group with both an attribute and a transform has two edits at one offset. Their order does
    // not matter, as each text starts with its own space.
    std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [at, attr] : edits) out.insert(at, attr);
    if (!viewBox_.empty()) {
        size_t v = out.find("viewBox=\"");
        if (v != std::string::npos) {
            size_t start = v + 9, end = out.find('"', start);
            out.replace(start, end - start, viewBox_);
        }
    }
    return out;
}

namespace {

// PNG stores numbers with the highest byte first: 258 becomes the bytes 0, 0, 1, 2.
void putBe32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void putChunk(std::string& out, const char* type, uint32_t a, uint32_t b) {
    std::string body(type, 4);
    putBe32(body, a);
    putBe32(body, b);
    body.push_back('\0');  // in pixels
    // The length counts the data alone, two numbers of 4 bytes and the unit byte, while the
    // checksum also covers the type.
    putBe32(out, 9);
    out += body;
    putBe32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The pixels where something shows, with one clear pixel around them (inside the picture), so a
// sampler reading past the visible edge still finds clear pixels.
Box visibleBox(cairo_surface_t* surface) {
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The limits start inside out, so the first visible pixel sets all four, and an x1 still below
    // 0 means that none was found.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        // Rows lie stride bytes apart, which can be more than w * 4. In this format alpha is the
        // top byte of the native word, so a shift by 24 leaves just the opacity.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return {0, 0, 1, 1};  // nothing shows: one clear pixel
    // Columns 10 to 19 visible in a picture 100 wide give x 9 and width 12; columns 0 to 99 stay
    // as they are.
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(w - 1, x1 + 1);
    y1 = std::min(h - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The PNG of the box's part of the picture; when it is not the whole picture, with its offset
// (`oFFs`) and the whole picture's size (`vpAg`) right after the header, where a loader reads
// them without decoding the pixels.
bool encodeTrimmed(cairo_surface_t* surface, const Box& box, std::string& png) {
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const bool whole = box.x == 0 && box.y == 0 && box.w == w && box.h == h;
    cairo_surface_t* part = surface;
    if (!whole) {
        part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
        // Cairo wants a flush before its pixels are touched directly and mark_dirty after they
        // were changed.
        cairo_surface_flush(part);
        const int from = cairo_image_surface_get_stride(surface), to = cairo_image_surface_get_stride(part);
        const unsigned char* src = cairo_image_surface_get_data(surface);
        unsigned char* dst = cairo_image_surface_get_data(part);
        for (int y = 0; y < box.h; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * to, src + static_cast<size_t>(y + box.y) * from + box.x * 4,
                        static_cast<size_t>(box.w) * 4);
        cairo_surface_mark_dirty(part);
    }
    const bool ok = cairo_surface_write_to_png_stream(part, appendBytes, &png) == CAIRO_STATUS_SUCCESS;
    if (!whole) cairo_surface_destroy(part);
    // Signature, the header's length and type, its data and its checksum: 33 bytes. The extra
    // chunks go in at this point because PNG wants the header as its first chunk.
    constexpr size_t kIhdrEnd = 8 + 8 + 13 + 4;
    if (!ok || png.size() < kIhdrEnd) return false;
    if (!whole) {
        std::string chunks;
        putChunk(chunks, "oFFs", static_cast<uint32_t>(box.x), static_cast<uint32_t>(box.y));
        putChunk(chunks, "vpAg", static_cast<uint32_t>(w), static_cast<uint32_t>(h));
        png.insert(kIhdrEnd, chunks);
    }
    return true;
}

}  // namespace

bool renderSvgToPng(const std::string& svg, int width, int height, const std::string& path, std::string& error,
                    bool trim) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!handle) {
        error = "cannot read drawing for " + path + ": " + (err ? err->message : "unknown error");
        if (err) g_error_free(err);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    // No return on failure: the context, surface and handle must still be released below.
    if (!ok) {
        error = "cannot render " + path + ": " + (err ? err->message : "unknown error");
        if (err) g_error_free(err);
    }
    cairo_destroy(cr);
    if (ok && !trim && cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        ok = false;
    }
    if (ok && trim) {
        // Pending drawing must reach memory before visibleBox reads the pixels.
        cairo_surface_flush(surface);
        std::string png;
        std::string why;
        if (!encodeTrimmed(surface, visibleBox(surface), png)) {
            error = "cannot encode " + path;
            ok = false;
        } else if (!writeText(path, png, why)) {
            error = why.empty() ? "cannot write " + path : why;
            ok = false;
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

// Threads take job numbers from one shared counter, so each job runs once, and each writes only
// its own error slot, so no lock is needed. A failure does not stop the other jobs; the error
// returned is that of the lowest job number, not the earliest in time.
bool renderSvgsInParallel(const std::vector<SvgRender>& jobs, unsigned maxThreads, std::string& error) {
    std::atomic<size_t> next{0};
    std::vector<std::string> errors(jobs.size());
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(jobs[i].file).parent_path(), ec);
            renderSvgToPng(*jobs[i].svg, jobs[i].width, jobs[i].height, jobs[i].file, errors[i], jobs[i].trim);
        }
    };
    // hardware_concurrency may be 0 when unknown, and maxThreads may be 0; both count as 1. With
    // 16 cores and a limit of 8, n is 8, and the calling thread is one of them.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, std::max(1u, maxThreads));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < n; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    for (const std::string& e : errors)
        if (!e.empty()) {
            error = e;
            return false;
        }
    return true;
}

void put(std::string& svg, const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the key is not filled
    // again. The key must not be empty, as that would match forever.
    for (size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + value.size()))
        svg.replace(at, key.size(), value);
}

// One pass over the input, so the ampersands it adds are not escaped again. Quotes stay as they
// are, so the result fits element text, not attribute values.
std::string xmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace assetgen
