#include "engine/gfx/SpriteRenderer.h"

#include <utility>

#include "engine/core/world/Transform.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SortingLayers.h"

namespace engine {

int SpriteRenderer::sortingLayerIndex() const { return SortingLayers::indexOf(sortingLayerName); }

std::array<Vector3, 4> SpriteRenderer::worldCorners() const { return cornersOf(0, 0, 1, 1); }

std::array<Vector3, 4> SpriteRenderer::cornersOf(float left, float bottom, float right, float top) const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return {};
    Vector2 size = sprite->size() / sprite->pixelsPerUnit;
    Vector2 lo = -sprite->pivot * size, hi = lo + size;
    // The whole sprite takes its corners as they are, so it lands on exactly the same pixels.
    const float x0 = left <= 0 ? lo.x : lo.x + size.x * left, x1 = right >= 1 ? hi.x : lo.x + size.x * right;
    const float y0 = bottom <= 0 ? lo.y : lo.y + size.y * bottom, y1 = top >= 1 ? hi.y : lo.y + size.y * top;
    Matrix4 m = transform()->localToWorld();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
}

void SpriteRenderer::draw(Renderer& renderer, const Camera& camera) const {
    if (!sprite || !sprite->image || sprite->image->empty() || color.a <= 0) return;
    auto tex = renderer.texture(sprite->image);
    if (!tex) return;
    const Rect& r = sprite->rect;
    if (r.width <= 0 || r.height <= 0) return;
    // A trimmed picture's texture covers only its visible part: draw that part where it stood on
    // the whole sprite (the rest is clear).
    const Rect shown = tex->coversCanvas() ? r : tex->covered(r);
    if (shown.width <= 0 || shown.height <= 0) return;
    // Fractions of the sprite from its left and from its bottom (the rect counts rows from the top).
    float left = (shown.x - r.x) / r.width, right = (shown.xMax() - r.x) / r.width;
    float bottom = (r.yMax() - shown.yMax()) / r.height, top = (r.yMax() - shown.y) / r.height;
    if (shown.x == r.x) left = 0;
    if (shown.xMax() == r.xMax()) right = 1;
    if (shown.yMax() == r.yMax()) bottom = 0;
    if (shown.y == r.y) top = 1;
    if (flipX) {
        const float l = left;
        left = 1 - right;
        right = 1 - l;
    }
    if (flipY) {
        const float b = bottom;
        bottom = 1 - top;
        top = 1 - b;
    }
    auto c = cornersOf(left, bottom, right, top);
    Vector2 q[4];
    for (int i = 0; i < 4; ++i) q[i] = camera.worldToScreenPoint(c[i]);
    const float ox = float(tex->originX()), oy = float(tex->originY());
    const float iw = float(tex->width()), ih = float(tex->height());
    float u0 = (shown.x - ox) / iw, u1 = (shown.xMax() - ox) / iw, vTop = (shown.y - oy) / ih,
          vBottom = (shown.yMax() - oy) / ih;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    Vector2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    renderer.drawQuad(q, tex.get(), uv, color);
}

}  // namespace engine
