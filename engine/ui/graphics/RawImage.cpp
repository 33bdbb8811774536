/*
 * Draws a picture, or a chosen part of it, stretched over the object's rect as one quad.
 */
#include "engine/ui/graphics/RawImage.h"

#include "engine/gfx/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RawImage::setNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !texture || texture->empty()) return;
    // A texture 512 pixels wide with a uvRect width of 0.5 becomes 256 units wide.
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, float(texture->width) * uvRect.width);
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, float(texture->height) * uvRect.height);
}

void RawImage::draw(Renderer& renderer, const DrawContext& context) {
    auto* rt = rectTransform();
    if (!rt) return;
    Color c = drawColor(context.alpha);
    if (c.a <= 0) return;
    // Without a texture the quad is still drawn, in plain colour.
    std::shared_ptr<Texture> tex = texture && !texture->empty() ? renderer.texture(texture) : nullptr;
    Rect r = rt->rect();
    Matrix4 m = rt->localToWorld();
    auto at = [&](float x, float y) {
        Vector4 w = m * Vector4(x, y, 0, 1);
        return Vector2(w.x, w.y);
    };
    // Bottom-left, bottom-right, top-right, top-left; the uv list must keep this order.
    Vector2 q[4] = {at(r.x, r.y), at(r.xMax(), r.y), at(r.xMax(), r.yMax()), at(r.x, r.yMax())};
    // uvRect has its origin bottom-left; the renderer's texture space starts at the top row.
    float u0 = uvRect.x, u1 = uvRect.xMax(), vBottom = 1 - uvRect.y, vTop = 1 - uvRect.yMax();
    // A uvRect with y 0 and height 0.25 gives vBottom 1 and vTop 0.75, the lowest quarter of the
    // picture.
    Vector2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    renderer.drawQuad(q, tex.get(), uv, c);
}

}  // namespace engine::ui
