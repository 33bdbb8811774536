#pragma once
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine {

// The logical screen the game sees: 1080x1920 units (origin bottom-left, y up), the safe area in
// those units and the display density. The backend (or a test) feeds it; a zero or broken size,
// such as a minimised window, is ignored so the last good values stay.
class Screen {
public:
    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The App's service, else one shared default.
    static Screen& current();

    float width() const { return size_.x; }
    float height() const { return size_.y; }
    Vector2 size() const { return size_; }
    Rect safeArea() const { return safeArea_; }
    float dpi() const { return dpi_; }

    // Answer whether the value was taken. A new size keeps a full safe area full and clips a
    // partial one to the new bounds.
    bool setSize(Vector2 size);
    bool setSafeArea(Rect area);
    bool setDpi(float dpi);
    // Back to 1080x1920, full safe area.
    void reset();

    // Raised after the size or the safe area changed.
    Signal<> changed;

private:
    Vector2 size_{1080.f, 1920.f};
    Rect safeArea_{0, 0, 1080.f, 1920.f};
    float dpi_ = 160.f;
};

}  // namespace engine
