#include "engine/gfx/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SortingLayers.h"

namespace engine {

int SpriteRenderer::sortingLayerIndex() const { return SortingLayers::indexOf(sortingLayerName); }

std::array<Vector3, 4> SpriteRenderer::worldCorners() const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return {};
    Vector2 size = sprite->size() / sprite->pixelsPerUnit;
    Vector2 lo = -sprite->pivot * size, hi = lo + size;
    Matrix4 m = transform()->localToWorld();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y)};
}

void SpriteRenderer::draw(Renderer& renderer, const Camera& camera) const {
    if (!sprite || !sprite->image || sprite->image->empty() || color.a <= 0) return;
    auto tex = renderer.texture(sprite->image);
    if (!tex) return;
    auto c = worldCorners();
    Vector2 q[4];
    for (int i = 0; i < 4; ++i) q[i] = camera.worldToScreenPoint(c[i]);
    float iw = float(sprite->image->width), ih = float(sprite->image->height);
    const Rect& r = sprite->rect;
    float u0 = r.x / iw, u1 = r.xMax() / iw, vTop = r.y / ih, vBottom = r.yMax() / ih;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    Vector2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    renderer.drawQuad(q, tex.get(), uv, color);
}

}  // namespace engine
