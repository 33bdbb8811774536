/*
 * Turns the screen, or part of it, into an opaque PNG and passes it to the share sheet.
 * CaptureScreen() takes pixels from the replaceable source or the backend, SaveTexturePng() picks
 * the path and writes, and ShareText() does the handover. The sharing routines chain these across
 * frame ends and use one fixed file name, which is why the old file is deleted first. When a
 * capture or write fails, the sheet is not called.
 */
#include "ads/share/ScreenshotShare.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/RectTransform.h"

using engine::Image;
using engine::Log;

namespace {

// The reference layout a UI element's local position is read in.
constexpr float kLayoutWidth = 1080.f;
constexpr float kLayoutHeight = 1920.f;

// Returned by reference so setCaptureSource() can replace the one stored function; as a local
// static it is built on first use.
std::function<std::optional<Image>()>& captureSource() {
    static std::function<std::optional<Image>()> source;
    return source;
}

// The backend's capture of the frame on screen; none without a backend.
engine::FrameCapture* frameCapture() {
    engine::App* app = engine::App::current();
    return app ? app->service<engine::FrameCapture>() : nullptr;
}

std::optional<Image> captureFrame() {
    // A source that is set decides alone: when it returns nothing, the backend is not tried.
    if (captureSource()) return captureSource()();
    engine::FrameCapture* capture = frameCapture();
    if (!capture) return std::nullopt;
    return capture->capture();
}

Image crop(const Image& whole, engine::Rect r) {
    int yBottom = std::clamp(static_cast<int>(std::floor(r.y)), 0, whole.height);
    // The rect counts from the bottom, so its top row must be worked out. With a picture height of
    // 1920, y 1800 and height 300, h is cut to 120 and the top row is 1920 - 1800 - 120 = 0.
    int h = std::clamp(static_cast<int>(std::floor(r.height)), 0, whole.height - yBottom);
    // The picture's rows run from the top.
    return engine::cropImage(whole, static_cast<int>(std::floor(r.x)), whole.height - yBottom - h,
                             static_cast<int>(std::floor(r.width)), h);
}

// Writes this share's picture; false (logged) when there is none or it cannot be written.
bool savePicture(const std::optional<Image>& picture) {
    if (!picture || picture->empty()) {
        Log::warning("share: the screen could not be captured; nothing shared");
        return false;
    }
    if (!ScreenshotShare::SaveTexturePng(*picture, ScreenshotShare::SHARE_IMAGE_NAME)) {
        Log::warning("share: the picture could not be written; nothing shared");
        return false;
    }
    return true;
}

// SaveTexturePng() builds its own path from the same name; both must lead to one file, or the
// removal and the existence check would look elsewhere.
std::string sharePath() { return ScreenshotShare::GetSaveFolder() + "/" + ScreenshotShare::SHARE_IMAGE_NAME; }

}  // namespace

void ScreenshotShare::setCaptureSource(std::function<std::optional<Image>()> source) {
    captureSource() = std::move(source);
}

std::string ScreenshotShare::GetSaveFolder() {
    if (!saveFolder.empty()) return saveFolder;
    if (engine::App* app = engine::App::current())
        if (auto* paths = app->service<engine::Paths>()) return paths->dataDir();
    return ".";
}

std::optional<Image> ScreenshotShare::CaptureScreen(std::optional<engine::Rect> rect) {
    std::optional<Image> whole = captureFrame();
    if (!whole || whole->empty()) return std::nullopt;
    Image picture = rect ? crop(*whole, *rect) : std::move(*whole);
    // RGB: the shared picture is opaque.
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    if (picture.empty()) return std::nullopt;
    return picture;
}

bool ScreenshotShare::SaveTexturePng(const Image& texture, const std::string& name) {
    const std::string file = name.empty() ? "image" : name;
    if (!engine::Paths::isSafeFileName(file)) {
        Log::warning("share: refused the picture name");
        return false;
    }
    // A set saveFolder is joined as it stands. Otherwise Paths resolves the name and may give no
    // path, which ends the save below.
    std::optional<std::string> path = GetSaveFolder() + "/" + file;
    if (saveFolder.empty())
        if (engine::App* app = engine::App::current())
            if (auto* paths = app->service<engine::Paths>()) path = paths->resolve(file);
    if (!path) {
        Log::warning("share: the picture's place is refused; nothing written");
        return false;
    }
    return engine::savePng(texture, *path);
}

bool ScreenshotShare::CaptureAndSave(std::optional<engine::Rect> rect, const std::string& name) {
    std::optional<Image> picture = CaptureScreen(rect);
    return picture && SaveTexturePng(*picture, name);
}

void ScreenshotShare::ShareText(const std::string& text, const std::string& imagePath) {
    Log::info("share text: " + text);
    engine::ShareSheet::current().Share(text, "", imagePath);
}

// Text, rect and callback are taken by value because the routine outlives the call that starts it.
engine::Routine ScreenshotShare::CaptureAndShare(std::string text, std::optional<engine::Rect> rect,
                                                 std::function<void(bool)> succeeded) {
    // An old picture must never go out in place of this one.
    engine::files::remove(sharePath());
    co_await engine::WaitForEndOfFrame{};  // the finished frame
    bool saved = savePicture(CaptureScreen(rect));
    co_await engine::WaitForEndOfFrame{};
    bool ok = saved && engine::files::exists(sharePath());
    if (ok) ShareText(text, sharePath());
    // Runs on success and failure alike, after the sheet has been given the picture.
    if (succeeded) succeeded(ok);
}

engine::Rect ScreenshotShare::GetScreenRect(const engine::RectTransform* ui) {
    engine::FrameCapture* capture = frameCapture();
    if (!ui || !capture) return {};
    const float sw = capture->size().x;
    const float sh = capture->size().y;
    engine::Vector3 local = ui->localPosition();
    engine::Vector2 size = ui->sizeDelta();
    // Local positions count from the layout's centre, hence the added halves. On a 540x960
    // capture, local (0, 0) becomes (270, 480) and a size of 200x100 becomes 100x50.
    return {(local.x + kLayoutWidth / 2) * sw / kLayoutWidth, (local.y + kLayoutHeight / 2) * sh / kLayoutHeight,
            size.x * sw / kLayoutWidth, size.y * sh / kLayoutHeight};
}

engine::Routine ScreenshotShare::ShareTexture(Image texture, std::string text) {
    engine::files::remove(sharePath());
    co_await engine::WaitForEndOfFrame{};
    if (savePicture(texture)) ShareText(text, sharePath());
}

engine::Routine ScreenshotShare::ShareUIObject(const engine::RectTransform* ui, std::string text) {
    // The element is measured here, before the frame wait, and only its rect travels on. An empty
    // rect still counts as a given rect, so it does not fall back to the whole screen.
    engine::Routine share = CaptureAndShare(std::move(text), GetScreenRect(ui));
    co_await share;
}
