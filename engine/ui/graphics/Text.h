#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/gfx/Renderer.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UI label in the packaged Noto Sans (covers Vietnamese marks). Italic draws upright: only a
// regular and a bold face ship.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40.f;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Truncate drops the lines that do not fit the rect's height.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.f;
    // Kept off: sizes are set by the screens.
    bool resizeTextForBestFit = false;

    bool bold() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }
    TextStyle style() const;

    // Size of the text unwrapped (width) and wrapped to the rect's width (height), canvas units.
    float preferredWidth() const;
    float preferredHeight() const;
    // Wrapped to `width` (<= 0: unwrapped).
    Vector2 preferredSize(float width) const;
    // The lines that would be drawn in the current rect.
    TextLayout layout() const;

    void draw(Renderer& renderer, const DrawContext& context) override;
};

}  // namespace engine::ui
