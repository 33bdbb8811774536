#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/EventTranslator.h"
#include "engine/core/Input.h"
#include "engine/gfx/Image.h"

namespace engine {

class App;
class Renderer;

// The desktop window: a 540x960 portrait window (resizable, letterboxed), the real clock with a
// capped step, the mouse as one touch, keys by name and a debug console line. Frames run on a
// fixed 60 Hz grid (events handled as they come between them); a frame that draws nothing new is
// not presented, and one that does is shown at a steady point after its grid tick (as a display's
// refresh would), not whenever its drawing happens to end. Puts the window's own frame on the App
// as its FrameCapture.
class SdlBackend {
public:
    static constexpr int kWindowWidth = 540;
    static constexpr int kWindowHeight = 960;
    // Longest step one frame may take, so a stall (a dragged window) does not leap the game.
    static constexpr double kMaxStep = 0.1;
    // Frames a second when the display does not pace them.
    static constexpr uint64_t kFrameRate = 60;

    // Whether a display is announced at all ($DISPLAY, $WAYLAND_DISPLAY or $SDL_VIDEODRIVER).
    static bool displayAnnounced();
    // Opens the window; null with `why` set when there is no display or SDL cannot open one.
    static std::unique_ptr<SdlBackend> open(App& app, std::string& why);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Runs frames until the window closes, the App quits or `seconds` of real time pass
    // (<= 0: no limit). Answers the frames run.
    int run(double seconds);
    // One frame: events, then an App step of `dt` (which draws and presents).
    void frame(double dt);

    // The frame as the window shows it, read back from the window's renderer (the canvas only);
    // none (logged) while minimised or when the renderer cannot read it.
    std::optional<Image> captureFrame();
    // Its size in pixels: the canvas's part of the window.
    Vector2 frameSize() const;

    Input& input() { return input_; }
    bool closed() const { return translator_.quitRequested(); }

private:
    SdlBackend(App& app, void* window, std::unique_ptr<Renderer> renderer);
    void pollEvents();
    // `time` on the input clock: when the event came.
    void handle(const void* sdlEvent, double time);
    // Events as they come until the performance counter reaches `deadline`; held ones are taken
    // and stamped as they come but handled only at the next poll (in the middle of a frame).
    void waitUntil(uint64_t deadline, bool hold = false);
    void render();
    // The frame's draws (the game, then the console line when open), not yet presented.
    void drawFrame();
    // Called with a frame drawn, before it goes to the window: waits for the frame's show point.
    void holdPresent();
    Vector2 toCanvas(Vector2 windowPoint) const;

    App& app_;
    void* window_;  // SDL_Window
    std::unique_ptr<Renderer> renderer_;
    Input input_;
    EventTranslator translator_;
    int renderSystem_ = 0;
    bool presented_ = false;  // the last frame reached the screen (not skipped as still)
    // Frames are shown `showAt_` counter ticks after their grid tick: the longest recent frame's
    // drawing and a little more, falling back slowly, so presents come a steady period apart.
    bool running_ = false;
    uint64_t gridTick_ = 0;
    uint64_t showAt_ = 0;
    struct HeldEvent;
    std::vector<HeldEvent> held_;
    // The input clock: the App's time at the current frame's start plus the real time since, so
    // an event's time reads on the game's own clock (which skips what loading stalls held up).
    double clockBase_ = 0;
    uint64_t clockCounter_ = 0;
};

}  // namespace engine
