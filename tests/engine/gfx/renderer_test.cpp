#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/gfx/Renderer.h"

#include <SDL.h>

#include <optional>

using namespace engine;

namespace {

constexpr int kOut = 160;
const Color kBackground = Color::rgb255(20, 40, 60);

// 16x16 texels in 4x4 blocks of one colour each, every block different and partly transparent.
std::shared_ptr<Image> blocks() {
    auto img = std::make_shared<Image>();
    img->width = 16;
    img->height = 16;
    img->rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int bx = x / 4, by = y / 4;
            img->setPixel(x, y, Color::rgb255(uint8_t(40 + bx * 60), uint8_t(30 + by * 70), uint8_t(200 - bx * 20 - by * 25),
                                              uint8_t(160 + bx * 15 + by * 10)));
        }
    return img;
}

struct QuadCase {
    const char* name;
    Rect dst;       // canvas units, one a pixel here
    Vector2 uv[4];  // bottom-left, bottom-right, top-right, top-left
    Color tint;
    int blocks[2];  // whole blocks the uv spans across and down
};

Image draw(const QuadCase& c, bool blits) {
    auto r = Renderer::createSoftware(kOut, kOut);
    r->setReferenceSize({float(kOut), float(kOut)});
    r->setBlitRects(blits);
    r->beginFrame(kBackground);
    auto tex = r->texture(blocks());
    Vector2 q[4] = {{c.dst.x, c.dst.y}, {c.dst.xMax(), c.dst.y}, {c.dst.xMax(), c.dst.yMax()}, {c.dst.x, c.dst.yMax()}};
    r->drawQuad(q, tex.get(), c.uv, c.tint);
    return r->capture();
}

}  // namespace

// Blits and triangles may round a texel edge differently, so both pictures are compared inside
// each block, where a wrong flip, region or tint shows and rounding does not.
TEST(RendererBlits, DrawWhatTrianglesDraw) {
    const Vector2 full[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const QuadCase cases[] = {
        {"same size", {10, 10, 16, 16}, {full[0], full[1], full[2], full[3]}, Color::white(), {4, 4}},
        {"scaled up", {10, 10, 96, 64}, {full[0], full[1], full[2], full[3]}, Color::white(), {4, 4}},
        {"scaled down", {10, 10, 8, 8}, {full[0], full[1], full[2], full[3]}, Color::white(), {4, 4}},
        {"mirrored", {10, 10, 64, 64}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, Color::white(), {4, 4}},
        {"upside down", {10, 10, 64, 64}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Color::white(), {4, 4}},
        {"region", {10, 10, 48, 48}, {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}, Color::white(), {2, 2}},
        {"tinted", {10, 10, 64, 64}, {full[0], full[1], full[2], full[3]}, Color(1.f, 0.5f, 0.25f, 0.6f), {4, 4}},
        {"half off screen", {-32, 120, 64, 64}, {full[0], full[1], full[2], full[3]}, Color::white(), {4, 4}},
        // Blits are cut to the output before they are scaled: the part that shows keeps its texels.
        {"mirrored across the right edge", {120, 40, 64, 64}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, Color::white(), {4, 4}},
        {"upside down across the top", {40, 130, 64, 64}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Color::white(), {4, 4}},
        {"over every edge", {-20, -30, 200, 210}, {full[0], full[1], full[2], full[3]}, Color::white(), {4, 4}},
        {"a region across the bottom", {30, -24, 48, 48}, {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}},
         Color(0.5f, 1.f, 1.f, 0.8f), {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image a = draw(c, false), b = draw(c, true);
        ASSERT_EQ(a.width, b.width);
        int drawn = 0;
        const float cw = c.dst.width / float(c.blocks[0]), ch = c.dst.height / float(c.blocks[1]);
        for (int j = 0; j < c.blocks[1]; ++j)
            for (int i = 0; i < c.blocks[0]; ++i) {
                const int x = int(std::floor(c.dst.x + (i + 0.6f) * cw));
                const int y = int(std::floor(float(kOut) - c.dst.yMax() + (j + 0.6f) * ch));
                if (x < 0 || y < 0 || x >= kOut || y >= kOut) continue;
                const Color p = a.pixel(x, y), q = b.pixel(x, y);
                if (p != kBackground) ++drawn;
                EXPECT_LT(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b), 0.02f)
                    << "block " << i << "," << j;
            }
        EXPECT_GT(drawn, 0);
    }
}

TEST(RendererBlits, ADrawWhollyOffScreenLeavesTheFrameAlone) {
    const Vector2 full[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Rect dst : {Rect{-80, 40, 64, 64}, Rect{170, 40, 64, 64}, Rect{40, 165, 64, 64}, Rect{40, -70, 64, 64}}) {
        const Image shot = draw({"off", dst, {full[0], full[1], full[2], full[3]}, Color::white(), {4, 4}}, true);
        for (int y = 0; y < kOut; ++y)
            for (int x = 0; x < kOut; ++x) ASSERT_EQ(shot.pixel(x, y), kBackground) << x << "," << y;
    }
}

namespace {

// The window's software renderer on SDL's offscreen window (no display needed).
struct OffscreenWindow {
    OffscreenWindow(int w, int h) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        window = video ? SDL_CreateWindow("window", 0, 0, w, h, SDL_WINDOW_HIDDEN) : nullptr;
        renderer = window ? Renderer::createForWindow(window) : nullptr;
    }
    ~OffscreenWindow() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool video = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

// The window records each frame's draws and sends them to SDL, with the present, only when they
// differ from the frame on screen.
TEST(RendererStillFrames, OnlyAFrameThatDiffersIsPresented) {
    OffscreenWindow offscreen(kOut, kOut);
    if (!offscreen.renderer) GTEST_SKIP() << "no offscreen window: " << SDL_GetError();
    Renderer* r = offscreen.renderer.get();
    r->setReferenceSize({float(kOut), float(kOut)});
    r->setSkipStillFrames(true);
    const auto first = blocks(), twin = blocks();  // the same pixels, another picture
    struct Case {
        const char* name;
        bool twin;  // draws the other picture
        Rect dst;
        Color tint;
        std::optional<Rect> clip;
        bool redraw;  // the window was exposed
        bool presented;
    };
    const Rect at{20, 20, 64, 64};
    const Case cases[] = {
        {"the first frame", false, at, Color::white(), {}, false, true},
        {"the same again", false, at, Color::white(), {}, false, false},
        {"moved a pixel", false, {21, 20, 64, 64}, Color::white(), {}, false, true},
        {"still there", false, {21, 20, 64, 64}, Color::white(), {}, false, false},
        // A blit covers whole pixels: a move that rounds to the same ones changes nothing.
        {"moved a fraction of a pixel", false, {21.2f, 19.7f, 64, 64}, Color::white(), {}, false, false},
        {"moved past half a pixel", false, {21.6f, 19.7f, 64, 64}, Color::white(), {}, false, true},
        {"tinted", false, {21, 20, 64, 64}, Color(1, 1, 1, 0.5f), {}, false, true},
        {"clipped", false, {21, 20, 64, 64}, Color(1, 1, 1, 0.5f), Rect{0, 0, 50, 50}, false, true},
        {"the clip kept", false, {21, 20, 64, 64}, Color(1, 1, 1, 0.5f), Rect{0, 0, 50, 50}, false, false},
        {"another picture alike", true, {21, 20, 64, 64}, Color(1, 1, 1, 0.5f), Rect{0, 0, 50, 50}, false, true},
        {"exposed", true, {21, 20, 64, 64}, Color(1, 1, 1, 0.5f), Rect{0, 0, 50, 50}, true, true},
        {"back to the first frame", false, at, Color::white(), {}, false, true},
    };
    // The window's loop holds each presented frame, drawn, until its show point; a still one is not held.
    int held = 0;
    r->setBeforeShow([&] { ++held; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.redraw) r->redrawNextFrame();
        r->beginFrame(kBackground);
        r->setClip(c.clip);
        r->drawTexture(r->texture(c.twin ? twin : first).get(), c.dst, {0, 0, 1, 1}, c.tint);
        const int before = held;
        EXPECT_EQ(r->present(), c.presented);
        EXPECT_EQ(held - before, c.presented ? 1 : 0);
    }
    // What shows is the last frame drawn: the picture where the first frame had it.
    const Image shown = r->capture();
    EXPECT_NE(shown.pixel(30, kOut - 30), kBackground);
    EXPECT_EQ(shown.pixel(100, kOut - 30), kBackground);
}

namespace {

// Odd-sized pixels that differ texel by texel, so a blit sampled one texel off shows.
std::shared_ptr<Image> noise(int w, int h, uint8_t alpha) {
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->rgba.resize(size_t(w) * size_t(h) * 4);
    uint32_t s = 12345u + uint32_t(w * 31 + h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            img->setPixel(x, y, Color::rgb255(uint8_t(s >> 24), uint8_t(s >> 16), uint8_t(s >> 8), alpha));
        }
    return img;
}

}  // namespace

// A frame that differs from the one on screen in a few draws is redrawn only in the tiles they
// touch; what shows is exactly what drawing the whole frame gives.
TEST(RendererPartialRedraw, MatchesAWholeFrame) {
    OffscreenWindow offscreen(270, 480);
    if (!offscreen.renderer) GTEST_SKIP() << "no offscreen window: " << SDL_GetError();
    Renderer* r = offscreen.renderer.get();
    r->setReferenceSize({540, 960});  // drawn at half size, so every blit is scaled
    r->setSkipStillFrames(true);
    const auto backdrop = r->texture(noise(97, 131, 255));
    const auto veil = r->texture(noise(41, 23, 120));
    const auto note = r->texture(noise(13, 17, 200));
    struct Item {
        Item(const Texture* t, Rect d, Color c = Color::white(), std::optional<Rect> cut = {})
            : texture(t), dst(d), tint(c), clip(cut) {}
        const Texture* texture;
        Rect dst;
        Color tint;
        std::optional<Rect> clip;
    };
    const Item back{backdrop.get(), {0, 0, 540, 960}};
    const Item veiled{veil.get(), {100, 300, 300, 200}};
    struct Case {
        const char* name;
        std::vector<Item> before, after;
    };
    const Case cases[] = {
        {"a moving item", {back, {note.get(), {50, 700, 60, 80}}}, {back, {note.get(), {57, 689, 60, 80}}}},
        {"an item gone far away", {back, {note.get(), {50, 700, 60, 80}}}, {back, {note.get(), {400, 150, 60, 80}}}},
        {"a scaled item", {back, {note.get(), {300, 100, 60, 80}}}, {back, {note.get(), {295, 93, 71, 93}}}},
        {"an item over a translucent one", {back, veiled, {note.get(), {150, 350, 60, 80}}},
         {back, veiled, {note.get(), {163, 371, 60, 80}}}},
        {"an item leaving the screen", {back, {note.get(), {500, 900, 60, 80}}}, {back, {note.get(), {525, 930, 60, 80}}}},
        {"an item moved a fraction of a pixel beside one moved a pixel",
         {back, {note.get(), {50, 700, 60, 80}}, {veil.get(), {300, 100, 41, 23}}},
         {back, {note.get(), {50.3f, 699.6f, 60, 80}}, {veil.get(), {302, 100, 41, 23}}}},
        {"a tinted flat box", {back, {nullptr, {20, 20, 90, 40}, Color(1, 0, 0, 0.5f)}},
         {back, {nullptr, {20, 20, 90, 40}, Color(0, 1, 0, 0.4f)}}},
        {"a clipped item", {back, {note.get(), {200, 500, 120, 160}, Color::white(), Rect{210, 520, 70, 90}}},
         {back, {note.get(), {206, 511, 120, 160}, Color::white(), Rect{210, 520, 70, 90}}}},
    };
    const auto frame = [&](const std::vector<Item>& items) {
        r->beginFrame(kBackground);
        for (const auto& it : items) {
            r->setClip(it.clip);
            if (it.texture)
                r->drawTexture(it.texture, it.dst, {0, 0, 1, 1}, it.tint);
            else
                r->fillRect(it.dst, it.tint);
        }
        r->setClip(std::nullopt);
        return r->present();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r->redrawNextFrame();
        ASSERT_TRUE(frame(c.before));
        ASSERT_TRUE(frame(c.after));
        EXPECT_LT(r->redrawnShare(), 0.5f);
        const Image partial = r->capture();
        r->redrawNextFrame();
        ASSERT_TRUE(frame(c.after));
        EXPECT_EQ(r->redrawnShare(), 1.f);
        const Image whole = r->capture();
        ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
        int differing = 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x) differing += partial.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// A tile redrawn from the same draw frame after frame starts from its pixels as they stood below
// that draw; whatever changes under it, or beside it, each frame still matches a whole redraw.
TEST(RendererPartialRedraw, TilesRedrawnFromKeptPixelsMatchAWholeFrame) {
    OffscreenWindow partialWindow(270, 480), wholeWindow(270, 480);
    if (!partialWindow.renderer || !wholeWindow.renderer) GTEST_SKIP() << "no offscreen window: " << SDL_GetError();
    struct Side {
        Renderer* r;
        std::shared_ptr<Texture> backdrop, veil, note;
    };
    Side sides[2];
    int k = 0;
    for (Renderer* r : {partialWindow.renderer.get(), wholeWindow.renderer.get()}) {
        r->setReferenceSize({540, 960});  // drawn at half size, so every blit is scaled
        r->setSkipStillFrames(true);
        sides[k++] = {r, r->texture(noise(97, 131, 255)), r->texture(noise(41, 23, 120)), r->texture(noise(13, 17, 200))};
    }
    struct Frame {
        const char* name;
        Rect veil;        // a translucent picture under the pulsing one
        Color veilTint;
        Rect pulse;       // the picture on top, drawn last
        Rect clip;        // cuts a picture beside them
    };
    const Rect veilAt{150, 320, 260, 180}, clipAt{40, 560, 200, 120};
    const Color plain = Color::white(), tinted(1, 0.6f, 0.6f, 0.8f);
    const auto pulse = [](float grow) { return Rect{200 - grow, 360 - grow, 160 + 2 * grow, 100 + 2 * grow}; };
    const Frame frames[] = {
        {"first", veilAt, plain, pulse(0), clipAt},
        {"pulse", veilAt, plain, pulse(6), clipAt},
        {"pulse again, pixels kept", veilAt, plain, pulse(12), clipAt},
        {"from kept pixels", veilAt, plain, pulse(6), clipAt},
        {"from kept pixels again", veilAt, plain, pulse(0), clipAt},
        {"the picture under it moved", {163, 333, 260, 180}, plain, pulse(6), clipAt},
        {"pulse after the move", {163, 333, 260, 180}, plain, pulse(12), clipAt},
        {"kept again", {163, 333, 260, 180}, plain, pulse(6), clipAt},
        {"from the new kept pixels", {163, 333, 260, 180}, plain, pulse(0), clipAt},
        {"the picture under it tinted", {163, 333, 260, 180}, tinted, pulse(6), clipAt},
        {"pulse over the tint", {163, 333, 260, 180}, tinted, pulse(12), clipAt},
        {"kept over the tint", {163, 333, 260, 180}, tinted, pulse(6), clipAt},
        {"the cut beside it changed", {163, 333, 260, 180}, tinted, pulse(12), {40, 560, 180, 100}},
        {"the pulsing one far away", {163, 333, 260, 180}, tinted, {380, 800, 120, 90}, {40, 560, 180, 100}},
        {"and back", {163, 333, 260, 180}, tinted, pulse(6), {40, 560, 180, 100}},
        {"pulse once more", {163, 333, 260, 180}, tinted, pulse(12), {40, 560, 180, 100}},
    };
    const auto draw = [](Side& s, const Frame& f) {
        Renderer* r = s.r;
        r->beginFrame(kBackground);
        r->drawTexture(s.backdrop.get(), {0, 0, 540, 960}, {0, 0, 1, 1}, Color::white());
        r->drawTexture(s.veil.get(), f.veil, {0, 0, 1, 1}, f.veilTint);
        r->setClip(f.clip);
        r->drawTexture(s.note.get(), {30, 540, 260, 200}, {0, 0, 1, 1}, Color::white());
        r->setClip(std::nullopt);
        r->drawTexture(s.note.get(), f.pulse, {0, 0, 1, 1}, Color(1, 1, 1, 0.9f));
        return r->present();
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(draw(sides[0], f));
        sides[1].r->redrawNextFrame();
        ASSERT_TRUE(draw(sides[1], f));
        const Image partial = sides[0].r->capture(), whole = sides[1].r->capture();
        ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
        int differing = 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x) differing += partial.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}
