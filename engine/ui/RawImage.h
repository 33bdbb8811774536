#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Image.h"

namespace engine {

// A UI picture showing a whole texture, such as one downloaded at run time.
class RawImage : public Component {
public:
    std::shared_ptr<const Image> texture;
    Color color = Color::white();
};

}  // namespace engine
