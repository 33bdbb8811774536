#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/gfx/Renderer.h"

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
