#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/gfx/Image.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine::ui {

// A UI picture showing a whole texture, such as one downloaded at run time.
class RawImage : public Graphic {
public:
    std::shared_ptr<const engine::Image> texture;
    // The part of the texture shown, 0..1 with the origin bottom-left.
    Rect uvRect{0, 0, 1, 1};

    void setNativeSize();
    void draw(Renderer& renderer, const DrawContext& context) override;
};

}  // namespace engine::ui
