#include "engine/gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/gfx/RendererImpl.h"

namespace engine {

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

}  // namespace engine
