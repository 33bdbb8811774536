/*
 * Gives the object's world rect as the clip, or a default Rect without a RectTransform.
 */
#include "engine/ui/graphics/RectMask2D.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

Rect RectMask2D::clipRect() const {
    auto* rt = componentCast<RectTransform>(transform());
    return rt ? rt->worldRect() : Rect{};
}

}  // namespace engine::ui
