#pragma once
#include <vector>

namespace engine {

class Renderer;
class SpriteRenderer;

// The world pass: every active sprite through the main camera, by sorting layer, then order in
// layer, then hierarchy order.
class WorldRenderer {
public:
    static void draw(Renderer& renderer);
    static std::vector<SpriteRenderer*> drawOrder();
};

}  // namespace engine
