#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/gfx/Image.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine::ui {

// A UI picture showing a sprite (a flat colour without one).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // fillOrigin values for the two methods.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    // Sliced: the sprite's border in its pixels (left, bottom, right, top); the corners keep
    // their size while the edges and centre stretch.
    Vector4 border{0, 0, 0, 0};
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;  // 0..1
    // Simple and Filled: fit the sprite's aspect inside the rect instead of stretching.
    bool preserveAspect = false;

    // The sprite's size in canvas units (100 px per unit at the sprite's 100 ppu).
    Vector2 preferredSize() const;
    void setNativeSize();

    void draw(Renderer& renderer, const DrawContext& context) override;
};

}  // namespace engine::ui
