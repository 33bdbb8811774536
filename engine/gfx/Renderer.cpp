#include "engine/gfx/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/Files.h"


namespace engine {

namespace {

int ttfUsers = 0;
uint64_t textureSerials = 0;

bool acquireTtf() {
    if (ttfUsers == 0 && TTF_Init() != 0) {
        Log::error(std::string("text: font engine failed to start: ") + TTF_GetError());
        return false;
    }
    ++ttfUsers;
    return true;
}

void releaseTtf() {
    if (ttfUsers > 0 && --ttfUsers == 0) TTF_Quit();
}

SDL_Color toSdl(Color c) {
    auto u = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.f)); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

// A DRM node or NVIDIA's control device: without either, OpenGL here can only be Mesa on the CPU.
bool hasGpuDevice() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

// Whether the current OpenGL context is one of Mesa's CPU rasterisers.
bool rasterisesInSoftware() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    std::string renderer(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

// Line textures are keyed by font and text; a long session of changing texts is bounded.
constexpr size_t kMaxLineTextures = 768;
// Bytes of one line turned into a texture: several times what the widest label shows at the
// smallest font, so only a line that could never be seen whole is cut.
constexpr size_t kMaxLineBytes = 1024;
// Layouts are kept by text, font, size and width; a session of changing texts is bounded alike.
constexpr size_t kMaxLayouts = 2048;
// A font file read whole into memory; Noto Sans is ~0.6 MB a face.
constexpr size_t kMaxFontBytes = 32u << 20;
// The window's software frame is drawn in tiles of this many output pixels, each cut to its tile:
// SDL samples a scaled blit it clips a little differently from a whole one, so a frame redrawn
// only where it changed matches a whole frame only if both cut every draw the same way.
constexpr int kTileW = 90, kTileH = 96;

// An upright quad as the blit SDL's software renderer draws it: whole pixels and texels, so two
// quads a fraction of a pixel apart that round alike draw the same pixels.
struct Blit {
    enum class Kind : uint8_t { None, Nothing, Fill, Copy } kind = Kind::None;  // None: not a blit
    SDL_FRect dst{};  // whole pixels
    SDL_Rect src{};
    int flip = 0;
    bool operator==(const Blit& o) const {
        return kind == o.kind && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
               src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h && flip == o.flip;
    }
};

}  // namespace

Texture::~Texture() {
    if (handle_ && !alive_.expired()) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle_));
}

Rect Texture::covered(const Rect& r) const {
    const float x0 = std::max(r.x, float(originX_)), x1 = std::min(r.xMax(), float(originX_ + width_));
    const float y0 = std::max(r.y, float(originY_)), y1 = std::min(r.yMax(), float(originY_ + height_));
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // software output only
    SDL_Window* window = nullptr;
    bool ttf = false;
    bool blitRects = false;  // a window on SDL's software renderer
    bool clipToOutput = true;
    SDL_Rect output{};  // the output's pixels this frame (blits are cut to them)
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    std::string fontFiles[2];
    bool fontWarned = false;
    // Each face's file, read once: every size opens on these bytes, so glyphs never go back to disk.
    std::map<std::string, std::string> fontBytes;
    std::map<std::pair<int, int>, TTF_Font*> fonts;  // (bold, pixel size)

    struct LayoutKey {
        std::string text;
        int bold = 0;
        int px = 0;
        float lineSpacing = 1;
        bool wrap = true;
        float boxWidth = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    struct LayoutKeyHash {
        size_t operator()(const LayoutKey& k) const {
            size_t h = std::hash<std::string>()(k.text);
            for (size_t v : {size_t(k.bold), size_t(k.px), size_t(k.wrap), std::hash<float>()(k.lineSpacing),
                             std::hash<float>()(k.boxWidth)})
                h = h * 1099511628211ull ^ v;
            return h;
        }
    };
    std::unordered_map<LayoutKey, TextLayout, LayoutKeyHash> layouts;
    LayoutKey layoutScratch;  // the key looked up, its text buffer kept from frame to frame

    struct CachedImage {
        std::weak_ptr<const Image> image;
        std::shared_ptr<Texture> texture;
    };
    std::unordered_map<const Image*, CachedImage> images;

    struct LineKey {
        int bold;
        int px;
        std::string text;
        bool operator==(const LineKey&) const = default;
    };
    struct LineKeyHash {
        size_t operator()(const LineKey& k) const {
            return std::hash<std::string>()(k.text) ^ (size_t(k.px) << 1) ^ size_t(k.bold);
        }
    };
    std::unordered_map<LineKey, std::shared_ptr<Texture>, LineKeyHash> lines;
    // Lines dropped from a full cache live to the frame's end: its recorded draws still use them.
    std::unordered_map<LineKey, std::shared_ptr<Texture>, LineKeyHash> retiredLines;

    // One step of a frame as the window sends it to SDL.
    struct Command {
        enum class Kind : uint8_t { Clear, Clip, Quad } kind = Kind::Quad;
        SDL_Vertex v[4]{};
        const Texture* texture = nullptr;
        uint64_t serial = 0;  // the texture's: a new texture at a freed address is another picture
        SDL_Color color{};
        SDL_FRect area{};     // Clear: the viewport
        SDL_Rect clip{};      // Clip: the rect, none when empty
        SDL_Rect bounds{};    // Quad: the output pixels it may touch (not compared)
        Blit blit;            // Quad: how it is blitted, when it is
        bool operator==(const Command& o) const {
            if (kind != o.kind || serial != o.serial || std::memcmp(&color, &o.color, sizeof color) != 0) return false;
            // Blits compare by the pixels they cover: a sub-pixel move that rounds alike changes nothing.
            if (blit.kind != Blit::Kind::None && o.blit.kind != Blit::Kind::None) return blit == o.blit;
            if (kind == Kind::Clear)
                return area.x == o.area.x && area.y == o.area.y && area.w == o.area.w && area.h == o.area.h;
            if (kind == Kind::Clip)
                return clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h;
            for (int i = 0; i < 4; ++i) {
                const SDL_Vertex &a = v[i], &b = o.v[i];
                if (a.position.x != b.position.x || a.position.y != b.position.y || a.tex_coord.x != b.tex_coord.x ||
                    a.tex_coord.y != b.tex_coord.y || std::memcmp(&a.color, &b.color, sizeof a.color) != 0)
                    return false;
            }
            return true;
        }
    };
    // Still frames (the window): a frame's draws are recorded and go to SDL, with the present,
    // only when they differ from the frame on screen.
    bool skipStill = false;
    bool redrawNext = true;
    std::vector<Command> recorded, onScreen;
    bool vsync = false;
    std::function<void()> beforeShow;
    // Draws what SDL still holds of the frame, then lets the window's loop hold it.
    bool drawnForShow() {
        const bool drawn = SDL_RenderFlush(renderer) == 0;
        if (beforeShow) beforeShow();
        return drawn;
    }
    // SDL's software renderer on the window keeps the frame between presents, so a frame that
    // differs from the one on screen in a few draws is redrawn only in the tiles they touch.
    bool keepsFrame = false;
    std::vector<uint8_t> dirty;  // per tile, row by row
    std::vector<SDL_Rect> dirtyRects;
    float redrawnShare = 1;

    int tileColumns() const { return (output.w + kTileW - 1) / kTileW; }
    int tileRows() const { return (output.h + kTileH - 1) / kTileH; }
    void markTiles(const SDL_Rect& b) {
        const int cols = tileColumns(), rows = tileRows();
        if (b.w <= 0 || b.h <= 0) return;
        const int c0 = std::max(0, b.x / kTileW), c1 = std::min(cols - 1, (b.x + b.w - 1) / kTileW);
        const int r0 = std::max(0, b.y / kTileH), r1 = std::min(rows - 1, (b.y + b.h - 1) / kTileH);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) dirty[size_t(r * cols + c)] = 1;
    }
    // Marks the tiles where the recorded frame differs from the one on screen; false when the
    // whole frame must be drawn (a clear, a clip or the number of draws changed).
    bool markChanges() {
        if (recorded.size() != onScreen.size()) return false;
        for (size_t i = 0; i < recorded.size(); ++i) {
            const Command &a = recorded[i], &b = onScreen[i];
            if (a == b) continue;
            if (a.kind != Command::Kind::Quad || b.kind != Command::Kind::Quad) return false;
            markTiles(a.bounds);
            markTiles(b.bounds);
        }
        return true;
    }
    void drawTiles();
    // Sends only the redrawn tiles to the window (rows of them merged); false if SDL cannot.
    bool presentTiles() {
        std::vector<SDL_Rect>& rects = dirtyRects;
        rects.clear();
        const int cols = tileColumns(), rows = tileRows();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                if (!dirty[size_t(r * cols + c)]) continue;
                int end = c;
                while (end + 1 < cols && dirty[size_t(r * cols + end + 1)]) ++end;
                rects.push_back({c * kTileW, r * kTileH, std::min((end + 1) * kTileW, output.w) - c * kTileW,
                                 std::min(kTileH, output.h - r * kTileH)});
                c = end;
            }
        return SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size())) == 0;
    }

    void submit(const Command& c) {
        if (skipStill)
            recorded.push_back(c);
        else
            execute(c);
    }
    void execute(const Command& c, const SDL_Rect* tile = nullptr);

    ~Impl() {
        recorded.clear();
        lines.clear();
        retiredLines.clear();
        images.clear();
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        fonts.clear();
        alive.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (ttf) releaseTtf();
    }

    TTF_Font* font(bool bold, int px) {
        px = std::clamp(px, 1, 1024);
        auto key = std::make_pair(bold ? 1 : 0, px);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        const std::string& file = fontFiles[bold ? 1 : 0].empty() ? fontFiles[0] : fontFiles[bold ? 1 : 0];
        TTF_Font* f = nullptr;
        if (ttf && !file.empty()) {
            auto bytes = fontBytes.find(file);
            if (bytes == fontBytes.end())
                bytes = fontBytes.emplace(file, files::readText(file, kMaxFontBytes).value_or(std::string())).first;
            if (!bytes->second.empty())
                f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), int(bytes->second.size())), 1, px);
        }
        if (!f) {
            if (!fontWarned) {
                Log::warning("text: no usable font (" + (file.empty() ? std::string("none set") : file) +
                             "); texts are not drawn");
                fontWarned = true;
            }
            return nullptr;
        }
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        fonts[key] = f;
        return f;
    }

    std::shared_ptr<Texture> makeTexture(SDL_Texture* t, int w, int h) {
        auto tex = std::shared_ptr<Texture>(new Texture());
        tex->handle_ = t;
        tex->width_ = w;
        tex->height_ = h;
        tex->alive_ = alive;
        tex->serial_ = ++textureSerials;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return tex;
    }

    std::shared_ptr<Texture> lineTexture(bool bold, int px, const std::string& text) {
        LineKey key{bold ? 1 : 0, px, text};
        if (auto it = lines.find(key); it != lines.end()) return it->second;
        TTF_Font* f = font(bold, px);
        if (!f || text.empty()) return nullptr;
        // One unbroken word from outside must not become one huge texture: a line past what the
        // widest label shows is drawn only that far.
        size_t cut = std::min(text.size(), kMaxLineBytes);
        while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
        const std::string shown = text.substr(0, cut);
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, shown.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        if (!t) return nullptr;
        if (lines.size() >= kMaxLineTextures) {
            retiredLines = std::move(lines);
            lines.clear();
        }
        auto tex = makeTexture(t, w, h);
        lines.emplace(std::move(key), tex);
        return tex;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::createSoftware(int w, int h) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
    if (!r->impl_->surface) {
        Log::error(std::string("render: no drawing surface: ") + SDL_GetError());
        return nullptr;
    }
    r->impl_->renderer = SDL_CreateSoftwareRenderer(r->impl_->surface);
    if (!r->impl_->renderer) {
        Log::error(std::string("render: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->impl_->renderer, SDL_BLENDMODE_BLEND);
    r->impl_->ttf = acquireTtf();
    return r;
}

std::unique_ptr<Renderer> Renderer::createForWindow(void* sdlWindow) {
    std::unique_ptr<Renderer> r(new Renderer());
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    r->impl_->window = window;
    // SDL_RENDER_DRIVER, when set, picks the renderer; otherwise OpenGL only where a GPU could run it.
    const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
    const bool chosen = driver && *driver;
    if (chosen ? std::string_view(driver) != "software" : hasGpuDevice())
        r->impl_->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    else if (!chosen)
        Log::info("render: no GPU device; using the software renderer");
    if (r->impl_->renderer && !chosen && rasterisesInSoftware()) {
        // An OpenGL that draws on the CPU (llvmpipe under Xvfb, say) costs ~80 MB of compiler and
        // threads for what SDL's own software renderer draws as fast at this size.
        Log::info("render: OpenGL draws in software here; using the software renderer");
        SDL_DestroyRenderer(r->impl_->renderer);
        r->impl_->renderer = nullptr;
    }
    if (!r->impl_->renderer) {
        // Straight to the window's own framebuffer, not through an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->impl_->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->impl_->renderer) {
        Log::error(std::string("render: no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->impl_->renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r->impl_->renderer, &info) == 0 && info.name)
        Log::info(std::string("render: ") + info.name + " renderer");
    // The window's software renderer keeps trimmed textures: it is not held to the headless
    // pictures' exact pixels, and whole frames would cost it the memory trimming saves.
    r->impl_->blitRects = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    r->impl_->keepsFrame = r->impl_->blitRects;
    // SDL's software renderer claims the flag without waiting for anything.
    r->impl_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !r->impl_->blitRects;
    r->impl_->ttf = acquireTtf();
    return r;
}

void Renderer::setFontFiles(std::string regular, std::string bold) {
    for (auto& [k, f] : impl_->fonts) TTF_CloseFont(f);
    impl_->fonts.clear();
    impl_->lines.clear();
    impl_->layouts.clear();
    impl_->fontBytes.clear();
    impl_->fontFiles[0] = std::move(regular);
    impl_->fontFiles[1] = std::move(bold);
    impl_->fontWarned = false;
}

void Renderer::setBlitRects(bool on) { impl_->blitRects = on; }

void Renderer::setClipToOutput(bool on) { impl_->clipToOutput = on; }

void Renderer::setReferenceSize(Vector2 size) {
    if (size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y)) reference_ = size;
}

Vector2 Renderer::outputSize() const {
    int w = 0, h = 0;
    if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return {float(w), float(h)};
}

Rect Renderer::viewport() const {
    Vector2 out = outputSize();
    if (out.x <= 0 || out.y <= 0) return {0, 0, 0, 0};
    float s = std::min(out.x / reference_.x, out.y / reference_.y);
    float w = reference_.x * s, h = reference_.y * s;
    return {(out.x - w) / 2, (out.y - h) / 2, w, h};
}

Vector2 Renderer::screenToCanvas(Vector2 pixel) const {
    Rect vp = viewport();
    if (vp.width <= 0) return {0, 0};
    float s = vp.width / reference_.x;
    return {(pixel.x - vp.x) / s, reference_.y - (pixel.y - vp.y) / s};
}

Vector2 Renderer::canvasToScreen(Vector2 p) const {
    Rect vp = viewport();
    float s = vp.width / reference_.x;
    return {vp.x + p.x * s, vp.y + (reference_.y - p.y) * s};
}

void Renderer::beginFrame(Color clear) {
    SDL_Renderer* r = impl_->renderer;
    if (!r) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    impl_->output = {0, 0, w, h};
    impl_->recorded.clear();
    impl_->retiredLines.clear();
    Rect vp = viewport();
    Impl::Command c;
    c.kind = Impl::Command::Kind::Clear;
    c.color = toSdl(clear);
    c.color.a = 255;
    c.area = {vp.x, vp.y, vp.width, vp.height};
    impl_->submit(c);
}

bool Renderer::present() {
    if (!impl_->renderer || !impl_->window) return false;
    if (impl_->skipStill) {
        if (!impl_->redrawNext && impl_->recorded == impl_->onScreen) return false;
        if (impl_->keepsFrame) {
            const size_t tiles = size_t(impl_->tileColumns() * impl_->tileRows());
            impl_->dirty.assign(tiles, 0);
            if (impl_->redrawNext || !impl_->markChanges()) impl_->dirty.assign(tiles, 1);
            impl_->drawTiles();
        } else {
            for (const auto& c : impl_->recorded) impl_->execute(c);
        }
        std::swap(impl_->recorded, impl_->onScreen);
        impl_->recorded.clear();
        impl_->redrawNext = false;
        const bool drawn = impl_->drawnForShow();
        if (impl_->redrawnShare < 1 && drawn && impl_->presentTiles()) return true;
    } else {
        impl_->drawnForShow();
    }
    SDL_RenderPresent(impl_->renderer);
    return true;
}

void Renderer::setBeforeShow(std::function<void()> beforeShow) { impl_->beforeShow = std::move(beforeShow); }

void Renderer::setSkipStillFrames(bool on) {
    impl_->skipStill = on;
    impl_->redrawNext = true;
}

void Renderer::redrawNextFrame() { impl_->redrawNext = true; }

float Renderer::redrawnShare() const { return impl_->redrawnShare; }

void Renderer::Impl::drawTiles() {
    const int cols = tileColumns(), rows = tileRows();
    size_t drawn = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!dirty[size_t(r * cols + c)]) continue;
            ++drawn;
            const SDL_Rect tile{c * kTileW, r * kTileH, std::min(kTileW, output.w - c * kTileW),
                                std::min(kTileH, output.h - r * kTileH)};
            for (const auto& cmd : recorded) {
                if (cmd.kind == Command::Kind::Quad && !SDL_HasIntersection(&cmd.bounds, &tile)) continue;
                execute(cmd, &tile);
            }
        }
    SDL_RenderSetClipRect(renderer, nullptr);
    redrawnShare = dirty.empty() ? 1.f : float(drawn) / float(dirty.size());
}

bool Renderer::vsync() const { return impl_->vsync; }

namespace {

// SDL's software renderer scales a copy that crosses the window's edge into a surface the size of
// the whole destination first (a fresh 7 MB for the stage background each frame), and a flipped
// copy always so; cut to what shows, it scales only that. The cut source runs from the texel SDL's
// nearest scaler sampled at the first pixel that shows to the one at the last (flipped copies are
// scaled first, then flipped), so the edges keep their texels. False when nothing shows.
bool clipToOutput(SDL_FRect& dst, SDL_Rect& src, int flip, const SDL_Rect& output) {
    const int left = int(dst.x), right = int(dst.x + dst.w), top = int(dst.y), bottom = int(dst.y + dst.h);
    const int visLeft = std::max(left, output.x), visRight = std::min(right, output.x + output.w);
    const int visTop = std::max(top, output.y), visBottom = std::min(bottom, output.y + output.h);
    if (visRight <= visLeft || visBottom <= visTop) return false;
    if (visLeft == left && visRight == right && visTop == top && visBottom == bottom) return true;
    // Source span of destination pixels [a, b) of n on one axis.
    const auto cut = [](int& from, int& size, int n, int a, int b, bool flipped) {
        if (flipped) std::tie(a, b) = std::make_pair(n - b, n - a);
        const uint64_t step = (uint64_t(size) << 16) / uint64_t(n);  // SDL's 16.16 step
        const auto sampled = [&](int i) { return int((step / 2 + uint64_t(i) * step) >> 16); };
        const int first = sampled(a), last = sampled(b - 1);
        from += first;
        size = last - first + 1;
    };
    cut(src.x, src.w, right - left, visLeft - left, visRight - left, flip & SDL_FLIP_HORIZONTAL);
    cut(src.y, src.h, bottom - top, visTop - top, visBottom - top, flip & SDL_FLIP_VERTICAL);
    dst = {float(visLeft), float(visTop), float(visRight - visLeft), float(visBottom - visTop)};
    return true;
}

// SDL's software renderer fills triangles one blended pixel at a time (~20 ns a pixel); an upright
// rectangle drawn as a scaled blit costs a fraction of that. Only rectangles whose texture corners
// fall on whole texels go this way, so what is sampled stays the same region. False when the quad
// is not such a rectangle.
bool planBlit(const Texture* texture, const SDL_Vertex v[4], const SDL_Rect& output, Blit& out) {
    const auto& p = v;
    if (p[0].position.y != p[1].position.y || p[2].position.y != p[3].position.y ||
        p[0].position.x != p[3].position.x || p[1].position.x != p[2].position.x)
        return false;
    const float w = p[1].position.x - p[0].position.x, h = p[3].position.y - p[0].position.y;
    // SDL cuts a float rect's corner and size to whole pixels apart; rounding both edges keeps a
    // picture's edges where they fall, whatever its width.
    const float left = std::round(std::min(p[0].position.x, p[1].position.x));
    const float right = std::round(std::max(p[0].position.x, p[1].position.x));
    const float top = std::round(std::min(p[0].position.y, p[3].position.y));
    const float bottom = std::round(std::max(p[0].position.y, p[3].position.y));
    out = {};
    out.kind = Blit::Kind::Nothing;
    if (right <= left || bottom <= top) return true;
    SDL_FRect dst{left, top, right - left, bottom - top};
    const auto whole = [&] {
        out.dst = dst;
        return true;
    };
    if (!texture) {
        out.kind = Blit::Kind::Fill;
        return whole();
    }
    const auto& u = v;
    if (u[0].tex_coord.y != u[1].tex_coord.y || u[2].tex_coord.y != u[3].tex_coord.y ||
        u[0].tex_coord.x != u[3].tex_coord.x || u[1].tex_coord.x != u[2].tex_coord.x)
        return false;
    auto texel = [](float uv, int size, int& at) {
        const float x = uv * float(size);
        at = int(std::lround(x));
        return std::abs(x - float(at)) < 1e-3f;
    };
    int x0, x1, y0, y1;
    if (!texel(u[0].tex_coord.x, texture->width(), x0) || !texel(u[1].tex_coord.x, texture->width(), x1) ||
        !texel(u[0].tex_coord.y, texture->height(), y0) || !texel(u[3].tex_coord.y, texture->height(), y1))
        return false;
    if (x0 == x1 || y0 == y1) return true;
    SDL_Rect src{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    int flip = SDL_FLIP_NONE;
    if ((w > 0) != (x1 > x0)) flip |= SDL_FLIP_HORIZONTAL;
    if ((h < 0) != (y1 < y0)) flip |= SDL_FLIP_VERTICAL;
    if (output.w > 0 && !clipToOutput(dst, src, flip, output)) return true;
    out.kind = Blit::Kind::Copy;
    out.src = src;
    out.flip = flip;
    return whole();
}

void drawBlit(SDL_Renderer* r, SDL_Texture* t, const Texture* texture, const Blit& b, SDL_Color c) {
    const SDL_FRect& dst = b.dst;
    if (b.kind == Blit::Kind::Fill) {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &dst);
        return;
    }
    if (b.kind != Blit::Kind::Copy) return;
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    // Blending an opaque picture at full alpha gives its own pixels; copying them is cheaper.
    SDL_SetTextureBlendMode(t, texture->opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(r, t, &b.src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(b.flip));
}

}  // namespace

void Renderer::drawQuad(const Vector2 corners[4], const Texture* texture, const Vector2 uv[4], Color tint) {
    SDL_Renderer* r = impl_->renderer;
    if (!r || tint.a <= 0.f) return;
    SDL_Color c = toSdl(tint);
    Impl::Command cmd;
    SDL_Vertex* v = cmd.v;
    for (int i = 0; i < 4; ++i) {
        Vector2 p = canvasToScreen(corners[i]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        v[i].position = {p.x, p.y};
        v[i].color = c;
        v[i].tex_coord = {uv ? uv[i].x : 0.f, uv ? uv[i].y : 0.f};
    }
    cmd.texture = texture;
    cmd.serial = texture ? texture->serial_ : 0;
    cmd.color = c;
    if (impl_->blitRects && !planBlit(texture, v, impl_->clipToOutput ? impl_->output : SDL_Rect{}, cmd.blit))
        cmd.blit = {};
    if (impl_->keepsFrame) {
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
        }
        // A pixel more each way for rounding; far-off corners are cut to the output first.
        const auto px = [](float f) { return int(std::clamp(f, -1e6f, 1e6f)); };
        const int l = px(std::floor(x0)) - 1, t = px(std::floor(y0)) - 1;
        cmd.bounds = {l, t, px(std::ceil(x1)) + 1 - l, px(std::ceil(y1)) + 1 - t};
    }
    impl_->submit(cmd);
}

bool Renderer::shows(const Vector2 corners[4]) const {
    const SDL_Rect& out = impl_->output;
    if (out.w <= 0 || out.h <= 0) return true;  // no frame begun: nothing known to cut by
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = canvasToScreen(corners[i]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;  // drawQuad draws none
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // A pixel more each way, as the drawing rounds.
    return x1 + 1 > float(out.x) && x0 - 1 < float(out.x + out.w) && y1 + 1 > float(out.y) &&
           y0 - 1 < float(out.y + out.h);
}

void Renderer::Impl::execute(const Command& c, const SDL_Rect* tile) {
    SDL_Renderer* r = renderer;
    switch (c.kind) {
    case Command::Kind::Clear:
        SDL_RenderSetClipRect(r, tile);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        if (tile)
            SDL_RenderFillRect(r, tile);  // a clear ignores the clip
        else
            SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, 255);
        SDL_RenderFillRectF(r, &c.area);
        return;
    case Command::Kind::Clip: {
        if (!tile) {
            SDL_RenderSetClipRect(r, c.clip.w > 0 ? &c.clip : nullptr);
            return;
        }
        SDL_Rect cut = *tile;
        // An empty cut would read as "no clip"; one pixel off screen keeps "nothing shows".
        if (c.clip.w > 0 && !SDL_IntersectRect(&c.clip, tile, &cut)) cut = {-2, -2, 1, 1};
        SDL_RenderSetClipRect(r, &cut);
        return;
    }
    case Command::Kind::Quad: break;
    }
    auto* t = c.texture ? static_cast<SDL_Texture*>(c.texture->handle_) : nullptr;
    if (c.blit.kind != Blit::Kind::None) return drawBlit(r, t, c.texture, c.blit, c.color);
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, c.v, 4, indices, 6);
}

void Renderer::fillRect(const Rect& rc, Color color) {
    Vector2 q[4] = {{rc.x, rc.y}, {rc.xMax(), rc.y}, {rc.xMax(), rc.yMax()}, {rc.x, rc.yMax()}};
    drawQuad(q, nullptr, nullptr, color);
}

void Renderer::drawTexture(const Texture* texture, const Rect& dst, Rect uv, Color tint) {
    Vector2 q[4] = {{dst.x, dst.y}, {dst.xMax(), dst.y}, {dst.xMax(), dst.yMax()}, {dst.x, dst.yMax()}};
    // uv rect is top-left origin: the quad's bottom edge samples uv.yMax.
    Vector2 t[4] = {{uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}, {uv.x, uv.y}};
    drawQuad(q, texture, t, tint);
}

void Renderer::setClip(const std::optional<Rect>& rc) {
    SDL_Renderer* r = impl_->renderer;
    if (!r) return;
    Impl::Command cmd;
    cmd.kind = Impl::Command::Kind::Clip;
    if (!rc) {
        impl_->submit(cmd);
        return;
    }
    Vector2 a = canvasToScreen({rc->x, rc->yMax()});
    Vector2 b = canvasToScreen({rc->xMax(), rc->y});
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
    int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
    // SDL takes an empty rect as "no clip"; one pixel off screen keeps "nothing shows".
    cmd.clip = (x1 > x0 && y1 > y0) ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    impl_->submit(cmd);
}

namespace {

float measure(TTF_Font* f, const std::string& s) {
    if (s.empty() || !f) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

}  // namespace

const TextLayout& Renderer::layoutText(std::string_view text, const TextStyle& style, float boxWidth) {
    Impl::LayoutKey& key = impl_->layoutScratch;
    key.text.assign(text);
    key.bold = style.bold ? 1 : 0;
    key.px = std::max(1, int(std::lround(style.fontSize)));
    key.lineSpacing = style.lineSpacing;
    key.wrap = style.wrap;
    key.boxWidth = boxWidth;
    if (auto it = impl_->layouts.find(key); it != impl_->layouts.end()) return it->second;
    if (impl_->layouts.size() >= kMaxLayouts) impl_->layouts.clear();
    return impl_->layouts.emplace(key, layoutUncached(text, style, boxWidth)).first->second;
}

TextLayout Renderer::layoutUncached(std::string_view text, const TextStyle& style, float boxWidth) {
    TextLayout out;
    int px = std::max(1, int(std::lround(style.fontSize)));
    TTF_Font* f = impl_->font(style.bold, px);
    if (!f) return out;
    out.lineHeight = float(TTF_FontLineSkip(f)) * style.lineSpacing;

    auto pushLine = [&](std::string line) {
        out.lineWidths.push_back(measure(f, line));
        out.lines.push_back(std::move(line));
    };
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (!style.wrap || boxWidth <= 0 || measure(f, para) <= boxWidth) {
            pushLine(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string trial = line.empty() ? word : line + " " + word;
                if (!line.empty() && measure(f, trial) > boxWidth) {
                    pushLine(line);
                    line = word;
                } else {
                    line = trial;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            pushLine(line);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    float w = 0;
    for (float lw : out.lineWidths) w = std::max(w, lw);
    out.size = {w, out.lineHeight * float(out.lines.size())};
    return out;
}

void Renderer::drawText(std::string_view text, const TextStyle& style, const Rect& box, float rotation, Vector2 scale) {
    if (text.empty() || style.color.a <= 0.f || !impl_->renderer) return;
    const TextLayout& layout = layoutText(text, style, scale.x != 0 ? box.width / std::abs(scale.x) : box.width);
    if (layout.lines.empty()) return;
    Rect vp = viewport();
    float outScale = vp.width / reference_.x;
    int px = std::max(1, int(std::lround(style.fontSize * std::abs(scale.y) * outScale)));
    float sx = scale.x, sy = scale.y;
    int col = int(style.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = int(style.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float blockH = layout.size.y * std::abs(sy);
    float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + blockH / 2 : box.y + blockH;
    Vector2 c = box.center();
    float cs = std::cos(rotation), sn = std::sin(rotation);
    auto rot = [&](Vector2 p) {
        Vector2 d = p - c;
        return Vector2{c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
    };
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        auto tex = impl_->lineTexture(style.bold, px, layout.lines[i]);
        if (!tex) continue;
        float w = float(tex->width()) / outScale;
        float h = float(tex->height()) / outScale;
        float lineTop = top - float(i) * layout.lineHeight * std::abs(sy);
        float left = col == 0 ? box.x : col == 1 ? c.x - w / 2 : box.xMax() - w;
        (void)sx;
        Vector2 q[4] = {rot({left, lineTop - h}), rot({left + w, lineTop - h}), rot({left + w, lineTop}),
                        rot({left, lineTop})};
        Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        drawQuad(q, tex.get(), uv, style.color);
    }
}

std::shared_ptr<Texture> Renderer::texture(const std::shared_ptr<const Image>& image) {
    if (!image || image->empty() || !impl_->renderer) return nullptr;
    auto it = impl_->images.find(image.get());
    if (it != impl_->images.end()) {
        if (auto alive = it->second.image.lock(); alive == image) return it->second.texture;
        impl_->images.erase(it);  // a new picture at a freed address
    }
    if (impl_->images.size() > 256) {
        for (auto i = impl_->images.begin(); i != impl_->images.end();)
            i = i->second.image.expired() ? impl_->images.erase(i) : std::next(i);
    }
    std::vector<uint8_t> scratch;
    const uint8_t* pixels = pixelsOf(*image, scratch);
    if (!pixels) return nullptr;
    int w = image->width, h = image->height, ox = image->offsetX, oy = image->offsetY;
    std::vector<uint8_t> whole;
    // The headless surface gets trimmed pictures whole (see texture() in the header).
    if (image->trimmed() && impl_->surface && !keepTrimmed_) {
        whole = untrimmedPixels(*image, pixels);
        pixels = whole.data();
        w = image->fullWidth();
        h = image->fullHeight();
        ox = oy = 0;
    }
    SDL_Texture* t = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log::warning(std::string("render: texture upload failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels, w * 4);
    // Only blits copy opaque pictures instead of blending them.
    bool opaque = impl_->blitRects;
    for (size_t i = 3, n = size_t(w) * size_t(h) * 4; i < n && opaque; i += 4) opaque = pixels[i] == 255;
    // The texture holds them now; a picture that knows its file reads them again if ever needed.
    image->releasePixels();
    auto tex = impl_->makeTexture(t, w, h);
    tex->opaque_ = opaque;
    tex->originX_ = ox;
    tex->originY_ = oy;
    tex->canvasWidth_ = image->fullWidth();
    tex->canvasHeight_ = image->fullHeight();
    impl_->images[image.get()] = {image, tex};
    return tex;
}

void Renderer::dropTexture(const Image* image) { impl_->images.erase(image); }

Image Renderer::capture() const {
    Image img;
    Vector2 out = outputSize();
    img.width = int(out.x);
    img.height = int(out.y);
    img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
    if (img.width <= 0 || !impl_->renderer) return img;
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0)
        Log::warning(std::string("render: capture failed: ") + SDL_GetError());
    return img;
}

size_t Renderer::cachedTextures() const { return impl_->images.size() + impl_->lines.size(); }

}  // namespace engine
