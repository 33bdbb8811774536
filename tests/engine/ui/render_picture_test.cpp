#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/headless/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SortingLayers.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/WorldRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "engine/ui/graphics/Text.h"
#include "tests/engine/ui/render_scene.h"

using namespace engine;
using render_test::at;
using render_test::byte;
using render_test::Scene;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

bool same(Color a, Color b, int tolerance = 3) {
    return std::abs(byte(a.r) - byte(b.r)) <= tolerance && std::abs(byte(a.g) - byte(b.g)) <= tolerance &&
           std::abs(byte(a.b) - byte(b.b)) <= tolerance;
}

// Rows/columns of the picture that hold any pixel brighter than the background.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
    bool empty() const { return top < 0; }
};
Ink inkOf(const engine::Image& img) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixel(x, y).r > 0.25f) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

Ink drawnText(const std::string& text) {
    Scene s;
    auto* c = s.canvas();
    auto* t = s.rect(c, {540, 960}, {1000, 400})->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = 120;
    t->alignment = TextAnchor::MiddleCenter;
    return inkOf(s.draw());
}

}  // namespace

TEST(RenderPicture, SlicedImageKeepsBorderWhileCentreStretches) {
    Scene s;
    auto* c = s.canvas();
    auto* img = s.image(c, {540, 960}, {600, 300}, Color::white());
    img->sprite = render_test::sprite(30, 30, kGreen, kRed, 10);
    img->type = ui::Image::Type::Sliced;
    img->border = {10, 10, 10, 10};
    auto pic = s.draw();
    // The rect spans x 240..840, y 810..1110; the border is 10 units wide.
    EXPECT_TRUE(same(at(pic, 244, 814), kRed));    // bottom-left corner
    EXPECT_TRUE(same(at(pic, 836, 1106), kRed));   // top-right corner
    EXPECT_TRUE(same(at(pic, 540, 1106), kRed));   // top edge
    EXPECT_TRUE(same(at(pic, 540, 960), kGreen));  // centre
    // Stretched whole, the border would be 200 units wide here.
    EXPECT_TRUE(same(at(pic, 280, 960), kGreen));
    EXPECT_TRUE(same(at(pic, 540, 840), kGreen));

    img->type = ui::Image::Type::Simple;
    EXPECT_TRUE(same(at(s.draw(), 280, 960), kRed));
}

TEST(RenderPicture, FilledImageCoversItsShare) {
    struct Case {
        ui::Image::FillMethod method;
        int origin;
        Vector2 shown, hidden;
    };
    using M = ui::Image::FillMethod;
    // The image spans 340..740 x 760..1160.
    const Case cases[] = {
        {M::Horizontal, ui::Image::Left, {400, 960}, {680, 960}},
        {M::Horizontal, ui::Image::Right, {680, 960}, {400, 960}},
        {M::Vertical, ui::Image::Bottom, {540, 800}, {540, 1120}},
        {M::Vertical, ui::Image::Top, {540, 1120}, {540, 800}},
    };
    for (const Case& k : cases) {
        Scene s;
        auto* img = s.image(s.canvas(), {540, 960}, {400, 400}, kBlue);
        img->type = ui::Image::Type::Filled;
        img->fillMethod = k.method;
        img->fillOrigin = k.origin;
        img->fillAmount = 0.5f;
        auto pic = s.draw();
        EXPECT_TRUE(same(at(pic, k.shown.x, k.shown.y), kBlue)) << int(k.method) << "/" << k.origin;
        EXPECT_TRUE(same(at(pic, k.hidden.x, k.hidden.y), Color::black())) << int(k.method) << "/" << k.origin;
    }
    // A broken amount draws nothing rather than garbage.
    Scene s;
    auto* img = s.image(s.canvas(), {540, 960}, {400, 400}, kBlue);
    img->type = ui::Image::Type::Filled;
    img->fillAmount = std::nanf("");
    EXPECT_TRUE(same(at(s.draw(), 540, 960), Color::black()));
}

TEST(RenderPicture, TextWithMarksDrawsAboveAndBelowThePlainLetters) {
    for (const char* t : {"Chơi ngay", "Đường"}) EXPECT_FALSE(drawnText(t).empty()) << t;
    Ink plain = drawnText("E");
    Ink marked = drawnText("Ệ");  // circumflex above, dot below
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(marked.empty());
    EXPECT_LT(marked.top, plain.top);
    EXPECT_GT(marked.bottom, plain.bottom);
}

TEST(RenderPicture, TextWrapsOrOverflowsAndTruncates) {
    Scene s;
    auto* t = s.rect(s.canvas(), {540, 960}, {300, 400})->addComponent<ui::Text>();
    t->text = "một hai ba bốn năm sáu bảy tám";
    t->fontSize = 50;
    float oneLine = t->preferredWidth();
    EXPECT_GT(oneLine, 300.f);
    EXPECT_GT(t->layout().lines.size(), 1u);
    t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->layout().lines.size(), 1u);
    // Too short a box keeps its first line rather than going blank.
    t->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
    static_cast<RectTransform*>(t->transform())->setSizeDelta({300, 20});
    EXPECT_EQ(t->layout().lines.size(), 1u);
    EXPECT_FALSE(inkOf(s.draw()).empty());
}

TEST(RenderPicture, HigherCanvasCoversLowerWhateverTheCreationOrder) {
    for (bool overlayFirst : {false, true}) {
        Scene s;
        ui::Canvas* overlay = nullptr;
        if (overlayFirst) overlay = s.canvas(100, "Overlay");
        auto* base = s.canvas(0, "Base");
        if (!overlayFirst) overlay = s.canvas(100, "Overlay");
        s.image(base, {540, 960}, {1080, 1920}, kRed);
        s.image(overlay, {540, 960}, {1080, 1920}, kBlue);
        EXPECT_TRUE(same(at(s.draw(), 540, 960), kBlue)) << overlayFirst;
    }
    // Equal orders: the later canvas is on top; later siblings draw over earlier ones.
    Scene s;
    auto* a = s.canvas(5);
    auto* b = s.canvas(5);
    s.image(b, {540, 960}, {200, 200}, kGreen);
    s.image(a, {540, 960}, {200, 200}, kRed);
    s.image(a, {100, 100}, {100, 100}, kRed);
    s.image(a, {100, 100}, {100, 100}, kBlue);
    auto pic = s.draw();
    EXPECT_TRUE(same(at(pic, 540, 960), kGreen));
    EXPECT_TRUE(same(at(pic, 100, 100), kBlue));
}

TEST(RenderPicture, NestedCanvasWithOverrideSortingDrawsInItsOwnPlace) {
    Scene s;
    auto* root = s.canvas(0);
    auto* popup = s.rect(root, {540, 960}, {1080, 1920}, "Popup");
    auto* nested = popup->addComponent<ui::Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 50;
    s.image(nested, {540, 960}, {200, 200}, kGreen);
    auto* over = s.canvas(10);
    s.image(over, {540, 960}, {400, 400}, kRed);
    EXPECT_TRUE(same(at(s.draw(), 540, 960), kGreen));
    nested->sortingOrder = 5;
    EXPECT_TRUE(same(at(s.draw(), 540, 960), kRed));
}

TEST(RenderPicture, CanvasGroupAlphaMultiplies) {
    struct Case {
        float outer, inner;
        bool ignoreParent;
        int expected;
    };
    const Case cases[] = {{0.5f, 1.f, false, 128}, {0.5f, 0.5f, false, 64}, {0.5f, 1.f, true, 255}, {0.f, 1.f, false, 0}};
    for (const Case& k : cases) {
        Scene s;
        auto* c = s.canvas();
        auto* outer = s.rect(c, {540, 960}, {400, 400}, "Outer");
        outer->addComponent<ui::CanvasGroup>()->alpha = k.outer;
        auto* img = s.image(outer->transform(), {200, 200}, {400, 400}, Color::white());
        auto* inner = img->gameObject()->addComponent<ui::CanvasGroup>();
        inner->alpha = k.inner;
        inner->ignoreParentGroups = k.ignoreParent;
        int v = byte(at(s.draw(), 540, 960).r);
        EXPECT_NEAR(v, k.expected, 3) << k.outer << " " << k.inner << " " << k.ignoreParent;
    }
}

TEST(RenderPicture, LetterboxBarsAreBlackOnAWiderOutput) {
    Scene s(600, 960);
    s.image(s.canvas(), {540, 960}, {1080, 1920}, Color::white());
    engine::Image pic = s.draw();
    ASSERT_EQ(pic.width, 600);
    for (int x : {5, 25, 575, 595}) EXPECT_TRUE(same(pic.pixel(x, 480), Color::black())) << x;
    for (int x : {35, 300, 565}) EXPECT_TRUE(same(pic.pixel(x, 480), Color::white())) << x;
}

TEST(RenderPicture, RectMaskClipsItsChildren) {
    Scene s;
    auto* mask = s.rect(s.canvas(), {540, 960}, {200, 200}, "Mask");
    mask->addComponent<ui::RectMask2D>();
    s.image(mask->transform(), {100, 100}, {800, 800}, kGreen);
    auto pic = s.draw();
    EXPECT_TRUE(same(at(pic, 540, 960), kGreen));
    EXPECT_TRUE(same(at(pic, 700, 960), Color::black()));
    EXPECT_TRUE(same(at(pic, 540, 1100), Color::black()));
}

TEST(RenderPicture, RawImageShowsItsUvRect) {
    Scene s;
    auto tex = std::make_shared<engine::Image>();
    tex->width = 2;
    tex->height = 2;
    tex->rgba.resize(16);
    // Left column red, right green; uvRect picks the right half.
    for (int y = 0; y < 2; ++y) {
        tex->setPixel(0, y, kRed);
        tex->setPixel(1, y, kGreen);
    }
    auto* raw = s.rect(s.canvas(), {540, 960}, {400, 400})->addComponent<ui::RawImage>();
    raw->texture = tex;
    raw->uvRect = {0.5f, 0, 0.5f, 1};
    auto pic = s.draw();
    EXPECT_TRUE(same(at(pic, 400, 960), kGreen));
    EXPECT_TRUE(same(at(pic, 680, 960), kGreen));
}

TEST(RenderPicture, WorldSpritesDrawUnderTheUiAndBySortingLayer) {
    SortingLayers::reset();
    SortingLayers::add("Front");
    Scene s;
    auto* cam = GameObject::create("Camera")->addComponent<Camera>();
    cam->gameObject()->tag = "MainCamera";
    cam->orthographicSize = 9.6f;  // 100 screen units per world unit
    auto sprite = render_test::sprite(100, 100, Color::white());
    auto put = [&](Vector3 at, Color c, const char* layer, int order) {
        auto* go = GameObject::create("Sprite");
        go->transform()->setPosition(at);
        auto* sr = go->addComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->color = c;
        sr->sortingLayerName = layer;
        sr->sortingOrder = order;
    };
    put({0, 0, 0}, kGreen, "Front", 0);
    put({0, 0, 0}, kRed, "Default", 99);  // a higher order does not lift it over a later layer
    put({-3, 0, 0}, kRed, "Default", 0);
    s.image(s.canvas(), {240, 960}, {50, 50}, kBlue);  // over the left sprite
    auto pic = s.draw();
    EXPECT_TRUE(same(at(pic, 540, 960), kGreen));
    EXPECT_TRUE(same(at(pic, 240, 960), kBlue));
    EXPECT_TRUE(same(at(pic, 270, 960), kRed));
    EXPECT_TRUE(same(at(pic, 540, 1100), Color::black()));
    SortingLayers::reset();
}

namespace {

// A 64 x 32 picture, clear but for a patterned box; and the same picture trimmed to that box with
// a clear pixel around it, its place on the canvas kept. Every edge falls on a fraction of the
// canvas that floats hold exactly, so nothing is rounded on the way to the screen.
std::pair<std::shared_ptr<Image>, std::shared_ptr<Image>> wholeAndTrimmed() {
    auto whole = std::make_shared<Image>();
    whole->width = 64;
    whole->height = 32;
    whole->rgba.assign(64 * 32 * 4, 0);
    for (int y = 5; y < 23; ++y)
        for (int x = 9; x < 39; ++x) whole->setPixel(x, y, Color::rgb255(x * 6, y * 11, (x * y) % 256, 255));
    auto trimmed = std::make_shared<Image>();
    trimmed->width = 32;
    trimmed->height = 20;
    trimmed->offsetX = 8;
    trimmed->offsetY = 4;
    trimmed->canvasWidth = 64;
    trimmed->canvasHeight = 32;
    trimmed->rgba.resize(32 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 32; ++x) trimmed->setPixel(x, y, whole->pixel(x + 8, y + 4));
    return {whole, trimmed};
}

// Every pixel of each picture is found in the other at most one pixel away: the software renderer
// rasterizes a smaller quad with its own rounding, which the window's renderer does not share.
bool withinAPixel(const Image& a, const Image& b) {
    const auto foundNear = [](const Image& from, const Image& in) {
        for (int y = 0; y < from.height; ++y)
            for (int x = 0; x < from.width; ++x) {
                const size_t at = (static_cast<size_t>(y) * from.width + x) * 4;
                bool found = std::equal(&from.rgba[at], &from.rgba[at + 4], &in.rgba[at]);
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) found = in.pixel(x + dx, y + dy) == from.pixel(x, y);
                if (!found) return false;
            }
        return true;
    };
    return a.width == b.width && a.height == b.height && foundNear(a, b) && foundNear(b, a);
}

}  // namespace

// A trimmed frame draws the same pixels as the whole one when laid back on its canvas (the
// software renderer), and the same picture in the same place when drawn as its own part of the
// sprite (the window's way), flipped, filled or sliced.
TEST(RenderPicture, TrimmedPicturesDrawLikeTheWholeOnes) {
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<Sprite>&)> build;
    };
    const auto world = [](bool flipX, bool flipY) {
        return [=](const std::shared_ptr<Sprite>& sprite) {
            auto* cam = GameObject::create("Camera")->addComponent<Camera>();
            cam->gameObject()->tag = "MainCamera";
            cam->orthographicSize = 7.5f;  // 128 output pixels per unit
            auto* sr = GameObject::create("Sprite")->addComponent<SpriteRenderer>();
            sr->transform()->setPosition({1, -2, 0});
            sprite->pixelsPerUnit = 128;  // one output pixel per sprite pixel
            sr->sprite = sprite;
            sr->flipX = flipX;
            sr->flipY = flipY;
        };
    };
    const auto ui = [](std::function<void(ui::Image*)> style) {
        return [=](const std::shared_ptr<Sprite>& sprite) {
            auto* img = ui_builders::rect(ui_builders::canvas(0, "Canvas"), {300, 500}, {64, 32}, "Image")
                            ->addComponent<ui::Image>();
            img->sprite = sprite;
            style(img);
        };
    };
    const Case cases[] = {
        {"sprite", world(false, false)},
        {"sprite flipped across", world(true, false)},
        {"sprite flipped both ways", world(true, true)},
        {"image", ui([](ui::Image*) {})},
        {"image filled from the right", ui([](ui::Image* i) {
             i->type = ui::Image::Type::Filled;
             i->fillMethod = ui::Image::FillMethod::Horizontal;
             i->fillOrigin = ui::Image::Right;
             i->fillAmount = 0.5f;
         })},
        {"image filled from the top", ui([](ui::Image* i) {
             i->type = ui::Image::Type::Filled;
             i->fillMethod = ui::Image::FillMethod::Vertical;
             i->fillOrigin = ui::Image::Top;
             i->fillAmount = 0.75f;
         })},
        {"image sliced", ui([](ui::Image* i) {
             i->type = ui::Image::Type::Sliced;
             i->border = {10, 6, 14, 9};
         })},
    };
    auto [whole, trimmed] = wholeAndTrimmed();
    const auto draw = [](const Case& c, const std::shared_ptr<Image>& picture, bool keepTrimmed) {
        Scene s(1080, 1920);
        s.renderer->keepTrimmed(keepTrimmed);
        c.build(Sprite::fromImage(picture));
        return s.draw();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image expected = draw(c, whole, false);
        EXPECT_GT(std::count_if(expected.rgba.begin(), expected.rgba.end(), [](uint8_t b) { return b > 0 && b < 255; }), 0);
        EXPECT_TRUE(draw(c, trimmed, false).rgba == expected.rgba) << "laid back on its canvas";
        EXPECT_TRUE(withinAPixel(draw(c, trimmed, true), expected)) << "as its own part";
    }
}

// The stage's curtain (its own sorting layer) closes over the round's HUD canvas, and still under
// the popups, toasts and loading overlays.
TEST(RenderPicture, OverUiSpritesDrawBetweenTheLowCanvasesAndTheHighOnes) {
    SortingLayers::reset();
    SortingLayers::add(WorldRenderer::kOverUiLayer);
    Scene s;
    auto* cam = GameObject::create("Camera")->addComponent<Camera>();
    cam->gameObject()->tag = "MainCamera";
    cam->orthographicSize = 9.6f;
    auto* go = GameObject::create("Curtain");
    auto* sr = go->addComponent<SpriteRenderer>();
    sr->sprite = render_test::sprite(400, 400, Color::white());
    sr->color = kGreen;
    sr->sortingLayerName = WorldRenderer::kOverUiLayer;
    sr->sortingOrder = -50;  // its layer, not its order, lifts it
    s.image(s.canvas(10, "Hud"), {540, 960}, {200, 200}, kRed);
    s.image(s.canvas(WorldRenderer::kOverUiCanvasOrder, "Popups"), {540, 1300}, {200, 200}, kBlue);
    auto pic = s.draw();
    EXPECT_TRUE(same(at(pic, 540, 960), kGreen)) << "over the HUD";
    EXPECT_TRUE(same(at(pic, 540, 1300), kBlue)) << "under the popups";
    SortingLayers::reset();
}

// The screenshot draws as a window's software renderer does: upright pictures and text lines as
// blits. Drawn as two triangles, a stretched picture showed a step along their shared edge (the
// stage floor) and a line of text a blank column inside a word ("Diffi cult").
TEST(RenderPicture, TheScreenshotDrawsAsTheWindowsSoftwareRenderer) {
    Scene s;
    auto* cam = GameObject::create("Camera")->addComponent<Camera>();
    cam->gameObject()->tag = "MainCamera";
    cam->orthographicSize = 5.37f;  // the floor's picture stretched by an odd factor
    auto* floor = GameObject::create("Floor")->addComponent<SpriteRenderer>();
    floor->sprite = render_test::sprite(540, 960, Color::rgb255(60, 70, 90), Color::rgb255(200, 180, 40), 7);
    engine::ui::Canvas* canvas = s.canvas();
    for (int k = 0; k < 4; ++k) {
        auto* t = s.rect(canvas, {300.f + 13.3f * k, 400.f + 310.f * k}, {700, 80}, "Line")->addComponent<engine::ui::Text>();
        t->text = k % 2 ? "Mở các bài sau: 3 sao hoặc xem quảng cáo" : "Difficult";
        t->fontSize = 30.f + 7.f * k;
    }
    auto shot = Screenshot::capture();
    ASSERT_TRUE(shot);
    s.renderer->setBlitRects(true);
    const Image window = s.draw();
    ASSERT_EQ(shot->rgba.size(), window.rgba.size());
    EXPECT_TRUE(shot->rgba == window.rgba);
}

// Text layouts are kept by text, font, size, spacing and width: each change lays the text out anew.
TEST(RendererText, AKeptLayoutFollowsEveryChangeOfItsText) {
    auto kept = engine::Renderer::createSoftware(16, 16);
    engine::ui::FrameRenderer::useDefaultFonts(*kept);
    struct Case {
        const char* name;
        const char* text;
        float size;
        bool bold;
        float spacing;
        float width;
    };
    const Case cases[] = {
        {"first", "Chơi tự do ngay", 40, false, 1, 200},
        {"same again", "Chơi tự do ngay", 40, false, 1, 200},
        {"other text", "Cốt truyện", 40, false, 1, 200},
        {"bigger", "Cốt truyện", 60, false, 1, 200},
        {"bold", "Cốt truyện", 60, true, 1, 200},
        {"spaced", "Cốt truyện", 60, true, 1.5f, 200},
        {"narrower", "Cốt truyện", 60, true, 1.5f, 120},
        {"back to the first", "Chơi tự do ngay", 40, false, 1, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TextStyle style;
        style.fontSize = c.size;
        style.bold = c.bold;
        style.lineSpacing = c.spacing;
        auto fresh = engine::Renderer::createSoftware(16, 16);
        engine::ui::FrameRenderer::useDefaultFonts(*fresh);
        const engine::TextLayout& a = kept->layoutText(c.text, style, c.width);
        const engine::TextLayout& b = fresh->layoutText(c.text, style, c.width);
        EXPECT_EQ(a.lines, b.lines);
        EXPECT_EQ(a.lineWidths, b.lineWidths);
        EXPECT_EQ(a.lineHeight, b.lineHeight);
        EXPECT_GT(a.size.x, 0);
    }
}

// One face a style serves every size: a line drawn after lines of other sizes (a size a face
// was set to before, bold among them) is the same, pixel for pixel, as drawn by a face opened
// for it alone.
TEST(RendererText, EachSizeDrawsAsAFaceOfItsOwn) {
    auto kept = engine::Renderer::createSoftware(540, 960);
    engine::ui::FrameRenderer::useDefaultFonts(*kept);
    struct Case {
        const char* text;
        float size;
        bool bold;
    };
    const Case cases[] = {
        {"Tất cả", 32, false},     {"Bài Tập Đầu Tiên", 50, true}, {"Lớp Nhạc Ballad", 36, false},
        {"Tất cả", 64, false},     {"Bài Tập Đầu Tiên", 32, true}, {"Lớp Nhạc Ballad", 36, false},
        {"Score:299 | x19", 28, false}, {"Tất cả", 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size) + (c.bold ? " bold" : ""));
        engine::TextStyle style;
        style.fontSize = c.size;
        style.bold = c.bold;
        style.color = Color::white();
        const auto drawn = [&](engine::Renderer& r) {
            r.beginFrame();
            r.drawText(c.text, style, {40, 900, 1000, 200});
            return r.capture();
        };
        auto fresh = engine::Renderer::createSoftware(540, 960);
        engine::ui::FrameRenderer::useDefaultFonts(*fresh);
        const engine::Image a = drawn(*kept), b = drawn(*fresh);
        int lit = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) lit += b.pixel(x, y).r > 0.5f;
        EXPECT_GT(lit, 50) << "drawn";
        EXPECT_TRUE(a.rgba == b.rgba);
    }
}

// A picture wholly off the output draws nothing, so it is not even made a texture (a popup waiting
// off screen costs no decoding); one that reaches the output by a pixel, the letterbox bars
// included, is drawn as before.
TEST(RenderPicture, APictureWhollyOffTheOutputIsNotDecoded) {
    struct Case {
        const char* name;
        int outputWidth;
        Vector2 centre;  // a 400x400 picture, logical units
        bool drawn;
    };
    const Case cases[] = {
        {"on screen", 540, {540, 960}, true},
        {"left of the screen", 540, {-210, 960}, false},
        {"across the left edge", 540, {-150, 960}, true},
        {"right of the screen", 540, {1290, 960}, false},
        {"below the screen", 540, {540, -210}, false},
        {"across the bottom edge", 540, {540, -150}, true},
        {"above the screen", 540, {540, 2130}, false},
        {"waiting far below", 540, {540, -2400}, false},
        {"wholly left of the canvas, in the letterbox bar", 800, {-210, 960}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(c.outputWidth, 960);
        auto* img = s.rect(s.canvas(), c.centre, {400, 400}, "Picture")->addComponent<ui::Image>();
        img->sprite = render_test::sprite(40, 40, kRed);
        const engine::Image shot = s.draw();
        EXPECT_EQ(s.renderer->cachedTextures(), c.drawn ? 1u : 0u);
        int red = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) red += same(shot.pixel(x, y), kRed);
        EXPECT_EQ(red > 0, c.drawn);
    }
}

// A packaged picture whose header reads but whose pixels do not is logged once and drawn as
// nothing, not read from disk again every frame it is drawn.
TEST(RenderPicture, APictureBrokenPastItsHeaderIsTriedOnce) {
    engine::Image sample;
    sample.width = sample.height = 8;
    sample.rgba.assign(8 * 8 * 4, 200);
    std::string bytes = *engine::encodePng(sample);
    bytes.resize(bytes.size() - 20);  // cut into the pixel data and its end
    const std::string path =
        (std::filesystem::temp_directory_path() / ("broken-" + std::to_string(::getpid()) + ".png")).string();
    { std::ofstream(path, std::ios::binary) << bytes; }
    auto header = engine::loadPngHeader(path);
    ASSERT_TRUE(header) << "the header still reads";

    engine::LogCapture log;
    Scene s(540, 960);
    auto* img = s.rect(s.canvas(), {540, 960}, {400, 400}, "Picture")->addComponent<ui::Image>();
    img->sprite = engine::Sprite::fromImage(std::make_shared<const engine::Image>(std::move(*header)));
    for (int frame = 0; frame < 3; ++frame) s.draw();
    EXPECT_EQ(log.count(path), 1);
    std::filesystem::remove(path);
}
