/*
 * Lays out, measures and draws a string in its object's rect. Measuring goes through the shared
 * FrameRenderer::measurer(), while draw() uses the renderer it is given; without a measurer or
 * text the sizes are zero. layout() and draw() each cut truncated text by the same rule, so a
 * change to one must be made in the other or they will disagree on the lines shown.
 */
#include "engine/ui/graphics/Text.h"

#include <cmath>

#include "engine/ui/FrameRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

TextStyle Text::style() const {
    TextStyle s;
    // Zero, negative or non-finite sizes fall back to 1, so the layout gets a usable number.
    s.fontSize = (std::isfinite(fontSize) && fontSize > 0) ? fontSize : 1.f;
    s.bold = bold();
    s.color = color;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = std::isfinite(lineSpacing) ? lineSpacing : 1.f;
    return s;
}

Vector2 Text::preferredSize(float width) const {
    Renderer* m = FrameRenderer::measurer();
    if (!m || text.empty()) return {0, 0};
    TextStyle s = style();
    // A width of 0 means no limit, so lines are not wrapped.
    s.wrap = s.wrap && width > 0;
    return m->layoutText(text, s, width).size;
}

float Text::preferredWidth() const { return preferredSize(0).x; }

float Text::preferredHeight() const {
    auto* rt = rectTransform();
    float w = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width : 0.f;
    return preferredSize(w > 0 ? w : 0).y;
}

TextLayout Text::layout() const {
    Renderer* m = FrameRenderer::measurer();
    auto* rt = rectTransform();
    if (!m || !rt || text.empty()) return {};
    Rect r = rt->rect();
    TextLayout l = m->layoutText(text, style(), r.width);
    if (verticalOverflow == VerticalWrapMode::Truncate && l.lineHeight > 0 && !l.lines.empty()) {
        // The first line always shows: a box a little short of the font's line skip would
        // otherwise hide the label entirely.
        size_t fit = std::max<size_t>(1, size_t(std::floor(r.height / l.lineHeight + 1e-3f)));
        // The 1e-3 absorbs rounding: a height of 59.99 with lines of 20 gives 2.9995, which counts
        // as 3 lines.
        if (fit < l.lines.size()) {
            l.lines.resize(fit);
            l.lineWidths.resize(fit);
            l.size.y = l.lineHeight * float(fit);
            // The widest line may be among those cut, so the width is taken again.
            float w = 0;
            for (float lw : l.lineWidths) w = std::max(w, lw);
            l.size.x = w;
        }
    }
    return l;
}

void Text::draw(Renderer& renderer, const DrawContext& context) {
    auto* rt = rectTransform();
    if (!rt || text.empty()) return;
    TextStyle s = style();
    s.color = drawColor(context.alpha);
    if (s.color.a <= 0) return;
    Rect r = rt->rect();
    Matrix4 m = rt->localToWorld();
    Vector3 lossy = rt->lossyScale();
    Vector2 scale{std::abs(lossy.x), std::abs(lossy.y)};
    if (scale.x <= 0 || scale.y <= 0) return;
    // The box stays unrotated around the transformed centre; rotation and scale go to drawText()
    // separately.
    Vector4 c = m * Vector4(r.center().x, r.center().y, 0, 1);
    // A w of 0 leaves out the translation, so only the direction of the x axis remains.
    Vector4 ax = m * Vector4(1, 0, 0, 0);
    float rotation = std::atan2(ax.y, ax.x);
    Rect box{c.x - r.width * scale.x / 2, c.y - r.height * scale.y / 2, r.width * scale.x, r.height * scale.y};

    std::string_view shown = text;
    // shown may point into this string, so it must stay alive and unchanged until drawText()
    // returns.
    std::string cut;  // only a text that does not fit is copied
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        // Measured against the unscaled rect, as in layout(); the scale comes in only with the box
        // and drawText().
        const TextLayout& l = renderer.layoutText(text, s, r.width);
        if (l.lineHeight > 0 && l.lines.size() > 1) {
            size_t fit = std::max<size_t>(1, size_t(std::floor(r.height / l.lineHeight + 1e-3f)));
            if (fit < l.lines.size()) {
                for (size_t i = 0; i < fit; ++i) cut += (i ? "\n" : "") + l.lines[i];
                shown = cut;
                s.wrap = false;  // already broken into the lines that fit
            }
        }
    }
    renderer.drawText(shown, s, box, rotation, scale);
}

}  // namespace engine::ui
