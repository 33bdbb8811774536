#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Image.h"

namespace engine {

// A UI picture showing a sprite (named apart from engine::Image, the pixel buffer).
class UIImage : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool raycastTarget = true;
};

}  // namespace engine
