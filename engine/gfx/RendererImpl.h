// The renderer's own parts, shared by its files: Renderer.cpp (making it, the frame, still frames
// and partial redraws, textures), RendererDraw.cpp (quads, blits, clips) and RendererText.cpp
// (fonts, layouts, lines of text).
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/Renderer.h"

namespace engine {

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

inline SDL_Color toSdl(Color c) {
    auto u = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.f)); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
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
    // Each face's file, read once for every renderer (the window's and the one that measures):
    // every size opens on these bytes, so glyphs never go back to disk.
    std::map<std::string, std::shared_ptr<const std::string>> fontBytes;
    // One open face a style (by bold), set to the pixel size asked last: a face opened per size
    // holds its own tables, shaper and caches (~0.2 MiB each), and a screen draws in twenty sizes.
    std::map<int, std::pair<TTF_Font*, int>> fonts;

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
    // Per tile, the first recorded draw that changed there (kNoChange: none, or a whole frame).
    static constexpr size_t kNoChange = SIZE_MAX;
    std::vector<size_t> firstChange;
    // A tile redrawn from the same draw frame after frame (a pulsing button over a still list)
    // keeps its pixels as they stood below that draw, and starts again from them: the same
    // draws over the same pixels, so the tile matches a whole redraw.
    struct Underlay {
        SDL_Texture* pixels = nullptr;
        int w = 0, h = 0;
        size_t below = kNoChange;  // the draws under it: those before this one
        size_t lastChange = kNoChange;  // the tile's first changed draw when it was last redrawn
    };
    std::vector<Underlay> underlays;
    std::vector<uint8_t> readBack;
    void dropUnderlays() {
        for (auto& u : underlays) {
            u.below = kNoChange;
            u.lastChange = kNoChange;
        }
    }
    void freeUnderlays() {
        for (auto& u : underlays)
            if (u.pixels) SDL_DestroyTexture(u.pixels);
        underlays.clear();
    }
    bool keepUnderlay(Underlay& u, const SDL_Rect& tile, size_t below);
    std::vector<SDL_Rect> dirtyRects;
    float redrawnShare = 1;

    int tileColumns() const { return (output.w + kTileW - 1) / kTileW; }
    int tileRows() const { return (output.h + kTileH - 1) / kTileH; }
    void markTiles(const SDL_Rect& b, size_t command) {
        const int cols = tileColumns(), rows = tileRows();
        if (b.w <= 0 || b.h <= 0) return;
        const int c0 = std::max(0, b.x / kTileW), c1 = std::min(cols - 1, (b.x + b.w - 1) / kTileW);
        const int r0 = std::max(0, b.y / kTileH), r1 = std::min(rows - 1, (b.y + b.h - 1) / kTileH);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const size_t t = size_t(r * cols + c);
                dirty[t] = 1;
                firstChange[t] = std::min(firstChange[t], command);
            }
    }
    // Marks the tiles where the recorded frame differs from the one on screen; false when the
    // whole frame must be drawn (a clear, a clip or the number of draws changed).
    bool markChanges() {
        if (recorded.size() != onScreen.size()) return false;
        for (size_t i = 0; i < recorded.size(); ++i) {
            const Command &a = recorded[i], &b = onScreen[i];
            if (a == b) continue;
            if (a.kind != Command::Kind::Quad || b.kind != Command::Kind::Quad) return false;
            markTiles(a.bounds, i);
            markTiles(b.bounds, i);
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

    ~Impl();
    static bool acquireTtf();
    static void releaseTtf();
    TTF_Font* font(bool bold, int px);
    std::shared_ptr<Texture> makeTexture(SDL_Texture* t, int w, int h);
    std::shared_ptr<Texture> lineTexture(bool bold, int px, const std::string& text);
};

}  // namespace engine
