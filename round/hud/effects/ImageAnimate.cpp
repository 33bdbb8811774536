/*
 * Steps through a list of sprites by time and writes the current one to the image, the sprite
 * renderer or both. Play only resets the counters, so the first sprite is set by update once
 * timeChange has passed. Stop jumps to the last sprite.
 */
#include "round/hud/effects/ImageAnimate.h"

#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/graphics/Image.h"

void ImageAnimate::findTargets() {
    if (!image) image = getComponent<engine::ui::Image>();
    if (!frameRenderer) frameRenderer = getComponent<engine::SpriteRenderer>();
}

void ImageAnimate::start() {
    findTargets();
    if (autoPlay) Play();
}

void ImageAnimate::Play() {
    frameIndex = 0;
    elapsed = 0.f;
    isPlaying = true;
}

void ImageAnimate::Stop() {
    isPlaying = false;
    if (!spriteList.empty()) ShowFrame(static_cast<int>(spriteList.size()) - 1);
}

void ImageAnimate::ShowFrame(int index) {
    // An empty list has no frame to show (and nothing to take the index modulo).
    if (spriteList.empty()) return;
    int n = static_cast<int>(spriteList.size());
    // Wraps any index into the list, negatives included: with 4 frames, -1 gives 3 and 5 gives 1.
    int i = ((index % n) + n) % n;
    if (auto* img = image.get()) img->sprite = spriteList[i];
    if (auto* sr = frameRenderer.get()) sr->sprite = spriteList[i];
}

void ImageAnimate::update() {
    int n = static_cast<int>(spriteList.size());
    if (n == 0 || (!image && !frameRenderer) || !(timeChange > 0.f) || !isPlaying) return;
    if (!isLoop && frameIndex >= n) return;
    elapsed += engine::Time::deltaTime();
    if (elapsed > timeChange) {
        // The remainder is kept so the pace does not drift: 0.12 s against 0.1 s carries 0.02 s
        // over. At most one frame advances per update.
        elapsed -= timeChange;
        ShowFrame(frameIndex);
        ++frameIndex;
        if (frameIndex >= n) {
            if (isLoop) frameIndex = 0;
            else isPlaying = false;
        }
    }
}
