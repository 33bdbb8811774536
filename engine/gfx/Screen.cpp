/*
 * Holds the screen size, safe area and density, and tells listeners when either of the first two
 * changes. Bad input is turned away before anything is stored, and the signal goes out after the
 * fields are written, so a listener reads the new values. A safe area is clipped to the size held
 * at that moment, so a new size has to be set before the safe area that belongs to it.
 */
#include "engine/gfx/Screen.h"

#include <cmath>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool finite(float v) { return std::isfinite(v); }
}  // namespace

Screen& Screen::current() {
    if (App* app = App::current())
        if (auto* s = app->service<Screen>()) return *s;
    static Screen* fallback = new Screen();  // never destroyed: may be read during exit
    return *fallback;
}

bool Screen::setSize(Vector2 size) {
    // A minimised window reports nothing useful; the last good size stays.
    if (!finite(size.x) || !finite(size.y) || size.x <= 0 || size.y <= 0) return false;
    if (size == size_) return true;
    // Must be worked out before size_ is overwritten, or a full area would look partial.
    bool fullArea = safeArea_ == Rect{0, 0, size_.x, size_.y};
    size_ = size;
    if (fullArea) {
        safeArea_ = {0, 0, size.x, size.y};
    } else {
        // An area spanning y 100 to 1820 becomes 100 to 1500 on a screen 1500 high. One left with
        // no width or height falls back to the full screen.
        float x0 = std::clamp(safeArea_.x, 0.f, size.x), y0 = std::clamp(safeArea_.y, 0.f, size.y);
        float x1 = std::clamp(safeArea_.xMax(), 0.f, size.x), y1 = std::clamp(safeArea_.yMax(), 0.f, size.y);
        safeArea_ = (x1 > x0 && y1 > y0) ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{0, 0, size.x, size.y};
    }
    changed.raise();
    return true;
}

bool Screen::setSafeArea(Rect area) {
    if (!finite(area.x) || !finite(area.y) || !finite(area.width) || !finite(area.height)) {
        Log::warning("screen: safe area is not a number; kept the last one");
        return false;
    }
    float x0 = std::max(area.x, 0.f), y0 = std::max(area.y, 0.f);
    float x1 = std::min(area.xMax(), size_.x), y1 = std::min(area.yMax(), size_.y);
    if (x1 <= x0 || y1 <= y0) {
        Log::warning("screen: safe area lies outside the screen; kept the last one");
        return false;
    }
    Rect clipped{x0, y0, x1 - x0, y1 - y0};
    if (clipped == safeArea_) return true;
    safeArea_ = clipped;
    changed.raise();
    return true;
}

bool Screen::setDpi(float dpi) {
    if (!finite(dpi) || dpi <= 0) return false;
    dpi_ = dpi;
    return true;
}

void Screen::reset() {
    // Density is left out: a new dpi raises nothing here or in setDpi.
    bool differ = size_ != Vector2(1080.f, 1920.f) || safeArea_ != Rect{0, 0, 1080.f, 1920.f};
    size_ = {1080.f, 1920.f};
    safeArea_ = {0, 0, 1080.f, 1920.f};
    dpi_ = 160.f;
    if (differ) changed.raise();
}

}  // namespace engine
