/*
 * Poses SVG drawings by editing their text, then turns them into PNG files with librsvg and cairo.
 * SvgPose keeps the source drawing unchanged and collects attributes, transforms and a view box,
 * which text() applies to a copy. The parallel renderer shares a job list between threads, each
 * finished drawing going through the same single-picture function. The remaining helpers fill
 * placeholders and escape text for such drawings.
 */
#include "tools/assetgen/SvgPose.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <cstdio>

namespace assetgen {

namespace {

// Position just after `<g` of the group with this id, or npos.
size_t groupTag(const std::string& svg, const std::string& id) {
    // Matches just this spelling, with id as the first attribute in double quotes. The closing
    // quote keeps "arm" from finding "armL".
    const std::string key = "<g id=\"" + id + "\"";
    size_t at = svg.find(key);
    // Skips the two characters of `<g`, so an attribute text that begins with a space can be
    // inserted right there.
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

void SvgPose::pick(const std::string& prefix, const std::string& choice, const std::string& fallback) {
    // If the drawing lacks the fallback too, every group with this prefix ends up hidden.
    const std::string shown = hasGroup(choice) ? choice : fallback;
    for (const std::string& id : groupIds())
        if (id.rfind(prefix, 0) == 0 && id != shown) hide(id);
}

std::string SvgPose::text() const {
    std::string out = svg_;
    // Insert from the back so earlier offsets stay valid.
    std::vector<std::pair<size_t, std::string>> edits;
    // Ids the drawing does not contain are passed over silently, so one pose can serve drawings
    // with fewer parts.
    auto add = [&](const std::string& id, const std::string& attr) {
        size_t at = groupTag(out, id);
        if (at != std::string::npos) edits.emplace_back(at, attr);
    };
    for (const auto& [id, a] : attrs_) add(id, a);
    for (const auto& [id, t] : transforms_) add(id, " transform=\"" + t + "\"");
    // Offsets were measured before any insertion. A group with both an attribute and a transform
    // has two edits at one offset, and their order does not matter in XML.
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

bool renderSvgToPng(const std::string& svg, int width, int height, const std::string& path, std::string& error) {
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
    if (!ok) {
        error = "cannot render " + path + ": " + (err ? err->message : "unknown error");
        if (err) g_error_free(err);
    }
    cairo_destroy(cr);
    // Written only after a successful render; the surface and handle below are released on either
    // outcome.
    if (ok && cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        ok = false;
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

bool renderSvgsInParallel(const std::vector<SvgRender>& jobs, unsigned maxThreads, std::string& error) {
    std::atomic<size_t> next{0};
    std::vector<std::string> errors(jobs.size());
    auto work = [&] {
        // The atomic counter hands each index to one thread, which alone writes that error slot,
        // so no lock is needed.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::error_code ec;
            // A failure here is not reported directly; it surfaces when the PNG cannot be written.
            std::filesystem::create_directories(std::filesystem::path(jobs[i].file).parent_path(), ec);
            renderSvgToPng(*jobs[i].svg, jobs[i].width, jobs[i].height, jobs[i].file, errors[i]);
        }
    };
    // hardware_concurrency may return 0, hence the lower bound of 1. The calling thread works as
    // well, so n = 8 starts seven more.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, std::max(1u, maxThreads));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < n; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // The jobs have all been tried by now; the earliest failure in job order is reported,
    // whichever thread met it first.
    for (const std::string& e : errors)
        if (!e.empty()) {
            error = e;
            return false;
        }
    return true;
}

void put(std::string& svg, const std::string& key, const std::string& value) {
    // Searching resumes after the inserted value, so a value that contains the key cannot loop
    // forever.
    for (size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + value.size()))
        svg.replace(at, key.size(), value);
}

// Escapes each source character once, so "a<b&c" becomes "a&lt;b&amp;c". Quotes pass unchanged:
// the result suits element text, not a quoted attribute.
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
