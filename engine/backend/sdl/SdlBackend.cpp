#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/Renderer.h"
#include "engine/ui/FrameRenderer.h"

namespace engine {

struct SdlBackend::HeldEvent {
    SDL_Event event;
    double time;
};

namespace {

// How far a frame's show point sits past the frame's own drawing, and how fast it falls back to a
// lighter frame's (each frame), in seconds; and how late a frame is ever held.
constexpr double kShowMargin = 0.0005;
constexpr double kShowFallback = 0.00002;
constexpr double kShowLatest = 0.008;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0];
}

std::string keyName(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "escape";  // the back key
    case SDLK_BACKQUOTE: return "backquote";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_SPACE: return "space";
    case SDLK_TAB: return "tab";
    case SDLK_DELETE: return "delete";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    default: break;
    }
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return std::string(1, static_cast<char>(key));
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool toRaw(const SDL_Event& e, RawEvent& out) {
    using T = RawEvent::Type;
    switch (e.type) {
    case SDL_QUIT: out.type = T::Quit; return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
        out.pixel = {float(e.button.x), float(e.button.y)};
        out.button = e.button.button;
        return true;
    case SDL_MOUSEMOTION:
        out.type = T::MouseMotion;
        out.pixel = {float(e.motion.x), float(e.motion.y)};
        return true;
    case SDL_MOUSEWHEEL: {
        out.type = T::Wheel;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        out.pixel = {float(x), float(y)};
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        out.wheel = {flip * float(e.wheel.x), flip * float(e.wheel.y)};
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
        out.key = keyName(e.key.keysym.sym);
        out.repeat = e.key.repeat != 0;
        return true;
    case SDL_TEXTINPUT:
        out.type = T::Text;
        out.text = e.text.text;
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            out.type = T::FocusLost;
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
            out.type = T::FocusGained;
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            out.type = T::Quit;
            return true;
        }
        return false;
    default: return false;
    }
}

class WindowCapture : public FrameCapture {
public:
    explicit WindowCapture(SdlBackend& window) : window_(window) {}
    std::optional<Image> capture() override { return window_.captureFrame(); }
    Vector2 size() const override { return window_.frameSize(); }

private:
    SdlBackend& window_;
};

}  // namespace

bool SdlBackend::displayAnnounced() {
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
}

std::unique_ptr<SdlBackend> SdlBackend::open(App& app, std::string& why) {
    why.clear();
    if (!displayAnnounced()) {
        why = "no display ($DISPLAY and $WAYLAND_DISPLAY are empty)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL falls back to an invisible driver when the display cannot be reached; nobody would
    // see that window, so only take it when asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !envSet("SDL_VIDEODRIVER")) {
        why = "no display could be opened";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("Ballad Lane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                          kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        why = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    auto renderer = Renderer::createForWindow(window);
    if (!renderer) {
        why = "no renderer for the window";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    ui::FrameRenderer::useDefaultFonts(*renderer);
    renderer->setSkipStillFrames(true);
    Log::info("window: video driver " + driver);
    return std::unique_ptr<SdlBackend>(new SdlBackend(app, window, std::move(renderer)));
}

SdlBackend::SdlBackend(App& app, void* window, std::unique_ptr<Renderer> renderer)
    : app_(app),
      window_(window),
      renderer_(std::move(renderer)),
      input_(app),
      translator_(input_, [this](Vector2 p) { return toCanvas(p); }) {
    SDL_StartTextInput();
    // Event times finer than a frame: a touch is judged at the instant it came, not its frame.
    clockCounter_ = SDL_GetPerformanceCounter();
    input_.setClock([this] {
        return clockBase_ + static_cast<double>(SDL_GetPerformanceCounter() - clockCounter_) /
                                static_cast<double>(SDL_GetPerformanceFrequency());
    });
    renderSystem_ = app_.addSystem(App::Phase::Render, [this] { render(); });
    renderer_->setBeforeShow([this] { holdPresent(); });
    auto uploads = std::make_shared<TextureUploads>();
    uploads->upload = [this](const std::shared_ptr<const Image>& image) { renderer_->texture(image); };
    app_.setService(uploads);
    app_.setService<FrameCapture>(std::make_shared<WindowCapture>(*this));
}

SdlBackend::~SdlBackend() {
    app_.removeSystem(renderSystem_);
    app_.removeService<TextureUploads>();
    app_.removeService<FrameCapture>();
    SDL_StopTextInput();
    renderer_.reset();  // before its window
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2 SdlBackend::toCanvas(Vector2 p) const {
    // Mouse positions come in window points; on a high-density display the output has more pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
    Vector2 out = renderer_->outputSize();
    if (ww > 0 && wh > 0 && out.x > 0 && out.y > 0) p = {p.x * out.x / ww, p.y * out.y / wh};
    return renderer_->screenToCanvas(p);
}

void SdlBackend::handle(const void* event, double time) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    // What the window showed may be gone (uncovered, resized): the next frame draws even if still.
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED))
        renderer_->redrawNextFrame();
    RawEvent raw;
    if (!toRaw(e, raw)) return;
    raw.time = time;
    translator_.handle(raw);
    if (translator_.quitRequested()) app_.quit();
}

void SdlBackend::pollEvents() {
    for (size_t i = 0; i < held_.size(); ++i) handle(&held_[i].event, held_[i].time);
    held_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(&e, input_.now());
    if (translator_.quitRequested()) app_.quit();
}

void SdlBackend::waitUntil(uint64_t deadline, bool hold) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_Event e;
    if (!hold) pollEvents();
    while (!app_.quitRequested()) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        const double left = static_cast<double>(deadline - now) / freq;
        // Asleep until an event comes (handled, with its time, as it comes) or the deadline; the
        // last part of a millisecond, which SDL cannot wait for, is slept without events.
        if (left >= 0.001) {
            if (!SDL_WaitEventTimeout(&e, static_cast<int>(left * 1000.0))) continue;
            if (hold)
                held_.push_back({e, input_.now()});
            else
                handle(&e, input_.now());
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
}

void SdlBackend::render() {
    if (renderer_->viewport().width <= 0) return;  // minimised
    drawFrame();
    presented_ = renderer_->present();
}

void SdlBackend::drawFrame() {
    ui::FrameRenderer::draw(*renderer_);
    if (translator_.consoleOpen()) {
        Vector2 ref = renderer_->referenceSize();
        const float h = 110;
        renderer_->fillRect({0, ref.y - h, ref.x, h}, Color(0.f, 0.f, 0.f, 0.85f));
        TextStyle style;
        style.fontSize = 44;
        style.alignment = TextAnchor::MiddleLeft;
        style.wrap = false;
        renderer_->drawText("> " + translator_.consoleLine() + "_", style, {24, ref.y - h, ref.x - 48, h});
    }
}

Vector2 SdlBackend::frameSize() const {
    const Rect vp = renderer_->viewport();
    return {vp.width, vp.height};
}

std::optional<Image> SdlBackend::captureFrame() {
    const Rect vp = renderer_->viewport();
    if (vp.width <= 0 || vp.height <= 0) {
        Log::warning("window: no frame to capture while minimised");
        return std::nullopt;
    }
    // After a present the window's back buffer holds nothing certain, and a still frame is not
    // even sent: the frame is drawn straight to it once more and read back before any present.
    // The next frame then draws whole.
    renderer_->setSkipStillFrames(false);
    drawFrame();
    Image whole = renderer_->capture();
    renderer_->setSkipStillFrames(true);
    if (whole.empty()) {
        Log::warning("window: the frame could not be read back");
        return std::nullopt;
    }
    return cropImage(whole, int(vp.x), int(vp.y), int(vp.width), int(vp.height));
}

void SdlBackend::holdPresent() {
    if (!running_ || renderer_->vsync()) return;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t drawn = now > gridTick_ ? now - gridTick_ : 0;
    const auto ticks = [&](double s) { return static_cast<uint64_t>(s * freq); };
    const uint64_t fallen = showAt_ > ticks(kShowFallback) ? showAt_ - ticks(kShowFallback) : 0;
    showAt_ = std::min(std::max(drawn + ticks(kShowMargin), fallen), ticks(kShowLatest));
    // Events that come meanwhile are stamped now and handled with the next frame's, as ever.
    waitUntil(gridTick_ + showAt_, true);
}

void SdlBackend::frame(double dt) {
    pollEvents();
    if (app_.quitRequested()) return;
    const double step = std::clamp(dt, 0.0, kMaxStep);
    clockBase_ = app_.time().realtimeSinceStartup + step;
    clockCounter_ = SDL_GetPerformanceCounter();
    app_.step(step);
}

int SdlBackend::run(double seconds) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / kFrameRate;
    const uint64_t start = SDL_GetPerformanceCounter();
    uint64_t last = start;
    uint64_t deadline = start + period;
    double dt = app_.config().fixedStep;
    int frames = 0;
    running_ = true;
    gridTick_ = start;
    while (!app_.quitRequested()) {
        presented_ = false;
        frame(dt);
        if (app_.quitRequested()) break;
        ++frames;
        // Frames start on a fixed 60 Hz grid, not a frame's length after the last one ended, so
        // the rate holds; a display's refresh paces a presented frame by itself.
        if (!(presented_ && renderer_->vsync())) waitUntil(deadline);
        const uint64_t now = SDL_GetPerformanceCounter();
        // A frame that ran past the next deadline starts the grid again rather than rushing.
        gridTick_ = now >= deadline + period ? now : deadline;
        deadline = gridTick_ + period;
        dt = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        if (seconds > 0 && static_cast<double>(now - start) / static_cast<double>(freq) >= seconds) break;
    }
    running_ = false;
    return frames;
}

}  // namespace engine
