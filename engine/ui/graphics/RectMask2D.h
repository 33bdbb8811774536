#pragma once
#include "engine/core/Math.h"
#include "engine/core/world/Component.h"

namespace engine::ui {

// Clips every graphic below to this object's rect (axis-aligned, in screen units); touches
// outside it miss what it clips.
class RectMask2D : public Component {
public:
    Rect clipRect() const;
};

}  // namespace engine::ui
