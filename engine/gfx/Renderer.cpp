/*
 * Sets up an SDL renderer on a memory surface or a window, maps the letterboxed canvas to output
 * pixels, and keeps one texture per picture. A frame starts with beginFrame, which records the
 * clear, and ends with present. When still frames are skipped, present compares the recorded
 * commands with those on screen and sends nothing if they match. A renderer that keeps its frame
 * then redraws only the tiles that differ, starting where it can from pixels saved below the first
 * changed draw.
 */
#include "engine/gfx/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/gfx/RendererImpl.h"

namespace engine {

namespace {

uint64_t textureSerials = 0;

// A DRM node or NVIDIA's control device: without either, OpenGL here can only be Mesa on the CPU.
bool hasGpuDevice() {
    // With an error code, a missing /dev/dri gives an empty iteration instead of an exception, and
    // so the answer false.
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
    // Looked up through SDL at run time, so a renderer that is not OpenGL simply answers false
    // here. It needs the renderer already created, as that is what makes a context current.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    std::string renderer(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

Texture::~Texture() {
    // SDL_DestroyRenderer frees the renderer's textures itself. An expired token means that has
    // happened, and destroying the handle again would free it twice.
    if (handle_ && !alive_.expired()) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle_));
}

// Intersects the rect with the texture's place on the canvas. A 40x30 texture at (10, 20) and the
// rect {0, 0, 30, 30} give {10, 20, 20, 10}. Rects that only touch at an edge count as empty.
Rect Texture::covered(const Rect& r) const {
    const float x0 = std::max(r.x, float(originX_)), x1 = std::min(r.xMax(), float(originX_ + width_));
    const float y0 = std::max(r.y, float(originY_)), y1 = std::min(r.yMax(), float(originY_ + height_));
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The order matters: the caches let go of their textures while the renderer still exists, then the
// token expires so that textures held elsewhere leave their handles alone. The surface goes after
// the renderer that draws into it, and fonts close before TTF is released.
Renderer::Impl::~Impl() {
    recorded.clear();
    freeUnderlays();
    lines.clear();
    retiredLines.clear();
    images.clear();
    for (auto& [k, f] : fonts) TTF_CloseFont(f.first);
    fonts.clear();
    alive.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (ttf) releaseTtf();
}

// Takes over the SDL texture, which must not be null. The serial tells textures apart even when a
// new one gets a freed one's address.
std::shared_ptr<Texture> Renderer::Impl::makeTexture(SDL_Texture* t, int w, int h) {
    auto tex = std::shared_ptr<Texture>(new Texture());
    tex->handle_ = t;
    tex->width_ = w;
    tex->height_ = h;
    tex->alive_ = alive;
    tex->serial_ = ++textureSerials;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return tex;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

// Sizes below 1 are raised to 1. On failure the half-built renderer is dropped, and its destructor
// frees whatever was already made.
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
    r->impl_->ttf = Impl::acquireTtf();
    return r;
}

std::unique_ptr<Renderer> Renderer::createForWindow(void* sdlWindow) {
    std::unique_ptr<Renderer> r(new Renderer());
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    r->impl_->window = window;
    // SDL_RENDER_DRIVER, when set, picks the renderer; otherwise OpenGL only where a GPU could run it.
    const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
    // An empty variable counts as unset. A chosen driver skips both the device check and the later
    // test for OpenGL on the CPU, but still falls back to software if it cannot be created.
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
    // Lets present redraw single tiles over what the last frame left, which only works where those
    // pixels stay in place between presents.
    r->impl_->keepsFrame = r->impl_->blitRects;
    // SDL's software renderer claims the flag without waiting for anything.
    r->impl_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !r->impl_->blitRects;
    r->impl_->ttf = Impl::acquireTtf();
    return r;
}

void Renderer::setBlitRects(bool on) { impl_->blitRects = on; }

void Renderer::setClipToOutput(bool on) { impl_->clipToOutput = on; }

void Renderer::setReferenceSize(Vector2 size) {
    // Zero, negative, infinite and NaN sizes are ignored and the old size stays, because viewport
    // and screenToCanvas divide by it.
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
    // The smaller scale fits the whole canvas and leaves bars on the other axis. A 1920x1080
    // output with the 1080x1920 reference gives 0.5625 and the area {656.25, 0, 607.5, 1080}.
    float s = std::min(out.x / reference_.x, out.y / reference_.y);
    float w = reference_.x * s, h = reference_.y * s;
    return {(out.x - w) / 2, (out.y - h) / 2, w, h};
}

Vector2 Renderer::screenToCanvas(Vector2 pixel) const {
    Rect vp = viewport();
    if (vp.width <= 0) return {0, 0};
    float s = vp.width / reference_.x;
    // Flips y, since pixels count down from the top and the canvas counts up. In a 1920x1080
    // output, pixel (960, 540) becomes (540, 960). Pixels in the bars give points outside the
    // reference size.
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
    // Held for the whole frame: drawTiles cuts the tiles at the right and bottom edges to this
    // size.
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
        // A still frame leaves here before anything is drawn or beforeShow is called.
        if (!impl_->redrawNext && impl_->recorded == impl_->onScreen) return false;
        if (impl_->keepsFrame) {
            const size_t tiles = size_t(impl_->tileColumns() * impl_->tileRows());
            impl_->dirty.assign(tiles, 0);
            impl_->firstChange.assign(tiles, Impl::kNoChange);
            // A different number of tiles means the saved pixels no longer belong to their
            // indices, so they are freed and the list starts afresh.
            if (impl_->underlays.size() != tiles) {
                impl_->freeUnderlays();
                impl_->underlays.resize(tiles);
            }
            // When the frame must be redrawn or the changes cannot be placed, every tile is drawn
            // from the first command. The saved pixels go too, as nothing says which draws they
            // still match.
            if (impl_->redrawNext || !impl_->markChanges()) {
                impl_->dirty.assign(tiles, 1);
                impl_->firstChange.assign(tiles, Impl::kNoChange);
                impl_->dropUnderlays();
            }
            impl_->drawTiles();
        } else {
            for (const auto& c : impl_->recorded) impl_->execute(c);
        }
        // What was just drawn becomes the frame to compare with next time. The swap must follow
        // the drawing, which reads recorded.
        std::swap(impl_->recorded, impl_->onScreen);
        impl_->recorded.clear();
        impl_->redrawNext = false;
        const bool drawn = impl_->drawnForShow();
        // A partly redrawn frame sends only its tiles; if that fails, the full present below shows
        // it.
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
    // Set when turning it off as well as on, because the commands kept in onScreen may not
    // describe what the window shows.
    impl_->redrawNext = true;
}

void Renderer::redrawNextFrame() { impl_->redrawNext = true; }

float Renderer::redrawnShare() const { return impl_->redrawnShare; }

// Replays the recorded commands once per dirty tile, clipped to it. A tile whose first changed
// draw lies at or above its saved pixels starts from those instead of from the clear.
void Renderer::Impl::drawTiles() {
    const int cols = tileColumns(), rows = tileRows();
    size_t drawn = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!dirty[size_t(r * cols + c)]) continue;
            ++drawn;
            const SDL_Rect tile{c * kTileW, r * kTileH, std::min(kTileW, output.w - c * kTileW),
                                std::min(kTileH, output.h - r * kTileH)};
            const size_t t = size_t(r * cols + c), changed = firstChange[t];
            Underlay& under = underlays[t];
            size_t from = 0;
            // The saved pixels hold the draws before index `below`, so they are good only if none
            // of those changed. With below 5 and the first change at 7, replay starts at 5; with
            // the first change at 3 they are useless.
            if (changed != kNoChange && under.below <= changed) {
                // Every draw before `below` is the one the kept pixels hold; clips still set state.
                SDL_RenderSetClipRect(renderer, &tile);
                SDL_SetTextureBlendMode(under.pixels, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(renderer, under.pixels, nullptr, &tile);
                for (size_t i = 0; i < under.below; ++i)
                    if (recorded[i].kind == Command::Kind::Clip) execute(recorded[i], &tile);
                from = under.below;
            }
            // Kept from the second redraw in a row from the same draw: a one-off change costs no copy.
            const bool keep = changed != kNoChange && changed > 0 && changed != under.below && changed == under.lastChange;
            // Must come after `keep` is worked out, which compares with the previous redraw's
            // value.
            under.lastChange = changed;
            for (size_t i = from; i < recorded.size(); ++i) {
                const auto& cmd = recorded[i];
                // Say draw 8 is the first change twice running: the second redraw starts at 0 and,
                // on reaching 8, saves the pixels of draws 0 to 7. The third then starts at 8.
                // This comes before the bounds test, as the changed quad may no longer touch the
                // tile. A failed copy may already have replaced the texture, so the old index must
                // go.
                if (keep && i == changed && !keepUnderlay(under, tile, changed)) under.below = kNoChange;
                // Only quads can be left out by their bounds; other commands run for every dirty
                // tile.
                if (cmd.kind == Command::Kind::Quad && !SDL_HasIntersection(&cmd.bounds, &tile)) continue;
                execute(cmd, &tile);
            }
            // Saved pixels that include a changed draw are out of date, and must not be picked up
            // by a later frame whose first change comes higher.
            if (changed != kNoChange && under.below > changed) under.below = kNoChange;
        }
    SDL_RenderSetClipRect(renderer, nullptr);
    redrawnShare = dirty.empty() ? 1.f : float(drawn) / float(dirty.size());
}

// Copies the tile as drawn so far into its own texture, in the window's pixel format. It must be
// called just before draw `below` runs.
bool Renderer::Impl::keepUnderlay(Underlay& u, const SDL_Rect& tile, size_t below) {
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
    if (!u.pixels || u.w != tile.w || u.h != tile.h) {
        if (u.pixels) SDL_DestroyTexture(u.pixels);
        u.pixels = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, tile.w, tile.h);
        u.w = tile.w;
        u.h = tile.h;
        if (!u.pixels) return false;
    }
    const int pitch = tile.w * SDL_BYTESPERPIXEL(format);
    readBack.resize(size_t(pitch) * size_t(tile.h));
    // Reading flushes what is queued, so these are the pixels of every draw before this one.
    if (SDL_RenderReadPixels(renderer, &tile, format, readBack.data(), pitch) != 0) return false;
    if (SDL_UpdateTexture(u.pixels, nullptr, readBack.data(), pitch) != 0) return false;
    // Set only once both copies have worked, so the index does not claim pixels that are not
    // there.
    u.below = below;
    return true;
}

bool Renderer::vsync() const { return impl_->vsync; }

std::shared_ptr<Texture> Renderer::texture(const std::shared_ptr<const Image>& image) {
    if (!image || image->empty() || !impl_->renderer) return nullptr;
    // The key is the picture's address, which a later picture can reuse, so a hit counts only if
    // the weak reference still leads to this same picture. A hit may hold a null texture, for a
    // file that could not be decoded.
    auto it = impl_->images.find(image.get());
    if (it != impl_->images.end()) {
        if (auto alive = it->second.image.lock(); alive == image) return it->second.texture;
        impl_->images.erase(it);  // a new picture at a freed address
    }
    // Past 256 entries, those whose pictures are gone are swept out. Live pictures stay, so the
    // cache can grow beyond that.
    if (impl_->images.size() > 256) {
        for (auto i = impl_->images.begin(); i != impl_->images.end();)
            i = i->second.image.expired() ? impl_->images.erase(i) : std::next(i);
    }
    std::vector<uint8_t> scratch;
    const uint8_t* pixels = pixelsOf(*image, scratch);
    if (!pixels) {
        // A file broken past its header: logged once, not read again every frame it is drawn.
        if (!image->file.empty()) impl_->images[image.get()] = {image, nullptr};
        return nullptr;
    }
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
    // Not stored in the cache, unlike a broken file, so the next call tries the upload again.
    if (!t) {
        Log::warning(std::string("render: texture upload failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels, w * 4);
    // Only blits copy opaque pictures instead of blending them.
    bool opaque = impl_->blitRects;
    // Reads the alpha bytes at 3, 7, 11 and so on, stopping at the first below 255. It has to run
    // before releasePixels, as the pixels may be the picture's own. With blits off nothing is
    // scanned and the texture counts as not opaque.
    for (size_t i = 3, n = size_t(w) * size_t(h) * 4; i < n && opaque; i += 4) opaque = pixels[i] == 255;
    // The texture holds them now; a picture that knows its file reads them again if ever needed.
    image->releasePixels();
    auto tex = impl_->makeTexture(t, w, h);
    tex->opaque_ = opaque;
    tex->originX_ = ox;
    tex->originY_ = oy;
    // The canvas size is the same either way. A 40x30 picture at (10, 20) on a 100x100 canvas
    // keeps that size and origin in a window, while the headless surface holds 100x100 at (0, 0).
    tex->canvasWidth_ = image->fullWidth();
    tex->canvasHeight_ = image->fullHeight();
    impl_->images[image.get()] = {image, tex};
    return tex;
}

// Only the cache lets go: a caller still holding the texture keeps it, and asking for the picture
// again uploads it anew.
void Renderer::dropTexture(const Image* image) { impl_->images.erase(image); }

Image Renderer::capture() const {
    Image img;
    Vector2 out = outputSize();
    img.width = int(out.x);
    img.height = int(out.y);
    // Starts as transparent black, so a failed read still returns a picture of the output's size,
    // with a warning logged.
    img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
    if (img.width <= 0 || !impl_->renderer) return img;
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0)
        Log::warning(std::string("render: capture failed: ") + SDL_GetError());
    return img;
}

// Counts entries, including those with a null texture and those whose picture has gone but has not
// been swept out yet.
size_t Renderer::cachedTextures() const { return impl_->images.size() + impl_->lines.size(); }

}  // namespace engine
