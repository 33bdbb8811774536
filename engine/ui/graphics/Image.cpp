#include "engine/ui/graphics/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Canvas units per sprite pixel: 100 pixels make one unit at the canvas's 100 px per unit.
float unitsPerPixel(const Sprite& s) { return s.pixelsPerUnit > 0 ? 100.f / s.pixelsPerUnit : 1.f; }

// A rect inside the local rect and its texture part (u, v in 0..1, v from the top).
struct Patch {
    Rect local;
    float u0, v0, u1, v1;  // (u0, v0) at the patch's bottom-left, (u1, v1) at its top-right
};

// The part of a patch a trimmed picture's texture covers, with its uv on that texture; false when
// it covers none of it. The patch's uv are in 0..1 of the picture's whole canvas.
bool onTrimmedTexture(const Texture& tex, Patch& p) {
    const float cw = float(tex.canvasWidth()), ch = float(tex.canvasHeight());
    // Canvas pixels at the patch's left, right, top and bottom edges.
    const float xl = p.u0 * cw, xr = p.u1 * cw, yt = p.v1 * ch, yb = p.v0 * ch;
    const float ox = float(tex.originX()), oy = float(tex.originY());
    const float tw = float(tex.width()), th = float(tex.height());
    const auto clampTo = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };
    const float cl = clampTo(xl, ox, ox + tw), cr = clampTo(xr, ox, ox + tw);
    const float ct = clampTo(yt, oy, oy + th), cb = clampTo(yb, oy, oy + th);
    if (cl == cr || ct == cb || xl == xr || yt == yb) return false;
    Rect local = p.local;
    const float fx0 = (cl - xl) / (xr - xl), fx1 = (cr - xl) / (xr - xl);
    const float fy0 = (yb - cb) / (yb - yt), fy1 = (yb - ct) / (yb - yt);  // from the bottom
    p.local = {local.x + local.width * fx0, local.y + local.height * fy0, local.width * (fx1 - fx0),
               local.height * (fy1 - fy0)};
    p.u0 = (cl - ox) / tw;
    p.u1 = (cr - ox) / tw;
    p.v0 = (cb - oy) / th;
    p.v1 = (ct - oy) / th;
    return true;
}

// A local rect's corners in canvas units, in drawQuad's order.
void cornersOf(const Matrix4& m, const Rect& r, Vector2 q[4]) {
    auto at = [&](float x, float y) {
        Vector4 w = m * Vector4(x, y, 0, 1);
        return Vector2(w.x, w.y);
    };
    q[0] = at(r.x, r.y), q[1] = at(r.xMax(), r.y), q[2] = at(r.xMax(), r.yMax()), q[3] = at(r.x, r.yMax());
}

void drawPatch(Renderer& renderer, const Matrix4& m, const Texture* tex, Patch p, Color c) {
    if (p.local.width <= 0 || p.local.height <= 0) return;
    if (tex && !tex->coversCanvas() && !onTrimmedTexture(*tex, p)) return;
    Vector2 q[4];
    cornersOf(m, p.local, q);
    Vector2 uv[4] = {{p.u0, p.v0}, {p.u1, p.v0}, {p.u1, p.v1}, {p.u0, p.v1}};
    renderer.drawQuad(q, tex, uv, c);
}

}  // namespace

Vector2 Image::preferredSize() const {
    if (!sprite) return {0, 0};
    return sprite->size() * unitsPerPixel(*sprite);
}

void Image::setNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    Vector2 s = preferredSize();
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.x);
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.y);
}

void Image::draw(Renderer& renderer, const DrawContext& context) {
    auto* rt = rectTransform();
    if (!rt) return;
    Color c = drawColor(context.alpha);
    if (c.a <= 0) return;
    Rect r = rt->rect();
    Matrix4 m = rt->localToWorld();
    // Whatever it draws lies inside its rect: wholly off the output (a popup waiting off screen),
    // it draws nothing, and its picture is not decoded for it.
    Vector2 corners[4];
    cornersOf(m, r, corners);
    if (!renderer.shows(corners)) return;

    std::shared_ptr<Texture> tex;
    float su0 = 0, sv0 = 1, su1 = 1, sv1 = 0;  // the sprite's region: bottom-left and top-right uv
    float spw = 0, sph = 0;
    if (sprite && sprite->image && !sprite->image->empty()) {
        tex = renderer.texture(sprite->image);
        float iw = float(sprite->image->fullWidth()), ih = float(sprite->image->fullHeight());
        const Rect& sr = sprite->rect;
        su0 = sr.x / iw;
        su1 = sr.xMax() / iw;
        sv1 = sr.y / ih;       // the region's top row
        sv0 = sr.yMax() / ih;  // its bottom row
        spw = sr.width;
        sph = sr.height;
    }
    const Texture* t = tex.get();

    if (preserveAspect && type != Type::Sliced && spw > 0 && sph > 0 && r.width > 0 && r.height > 0) {
        float aspect = spw / sph;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rt->pivot().x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rt->pivot().y;
            r.height = h;
        }
    }

    if (type == Type::Sliced && t && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0)) {
        float k = unitsPerPixel(*sprite);
        float bl = border.x * k, bb = border.y * k, br = border.z * k, bt = border.w * k;
        // Borders wider than the rect shrink together so the corners never overlap.
        if (bl + br > r.width && bl + br > 0) { float f = r.width / (bl + br); bl *= f; br *= f; }
        if (bb + bt > r.height && bb + bt > 0) { float f = r.height / (bb + bt); bb *= f; bt *= f; }
        float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
        float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
        float iw = float(sprite->image->fullWidth()), ih = float(sprite->image->fullHeight());
        float us[4] = {su0, su0 + border.x / iw, su1 - border.z / iw, su1};
        float vs[4] = {sv0, sv0 - border.y / ih, sv1 + border.w / ih, sv1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                Patch p{{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j], us[i + 1], vs[j + 1]};
                drawPatch(renderer, m, t, p, c);
            }
        return;
    }

    Patch p{r, su0, sv0, su1, sv1};
    if (type == Type::Filled) {
        float f = std::isfinite(fillAmount) ? clamp01(fillAmount) : 0.f;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * f, du = (su1 - su0) * f;
            if (fillOrigin == Right) {
                p.local = {r.xMax() - w, r.y, w, r.height};
                p.u0 = su1 - du;
            } else {
                p.local = {r.x, r.y, w, r.height};
                p.u1 = su0 + du;
            }
        } else {
            float h = r.height * f, dv = (sv0 - sv1) * f;
            if (fillOrigin == Top) {
                p.local = {r.x, r.yMax() - h, r.width, h};
                p.v0 = sv1 + dv;
            } else {
                p.local = {r.x, r.y, r.width, h};
                p.v1 = sv0 - dv;
            }
        }
    }
    drawPatch(renderer, m, t, p, c);
}

}  // namespace engine::ui
