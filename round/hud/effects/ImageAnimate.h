#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Image;
}
}  // namespace engine

// A frame-by-frame picture animation on a UI image or a sprite renderer of the same object.
class ImageAnimate : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> spriteList;
    float timeChange = 0.1f;  // seconds per frame
    bool isLoop = true;
    bool autoPlay = true;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::SpriteRenderer> frameRenderer;
    float elapsed = 0.f;
    int frameIndex = 0;
    bool isPlaying = false;

    void Play();
    void Stop();
    void ShowFrame(int index);

protected:
    void start() override;
    void update() override;

private:
    void findTargets();
};
