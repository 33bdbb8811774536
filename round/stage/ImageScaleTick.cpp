#include "round/stage/ImageScaleTick.h"

#include "engine/tween/TweenHelpers.h"

void ImageScaleTick::takeRest() {
    const engine::Vector3 s = transform()->localScale();
    restScale = {s.x, s.y};
    hasRest_ = true;
}

void ImageScaleTick::start() { takeRest(); }

void ImageScaleTick::Tick(int) {
    // A beat may come before the first frame of a newly placed object.
    if (!hasRest_) takeRest();
    engine::Transform* t = transform();
    t->setLocalScale({restScale.x, restScale.y, 0.f});
    // The earlier pulse keeps running: the later tween, made last, writes last each frame.
    engine::Ref<ImageScaleTick> self(this);
    engine::doScale(t, engine::Vector3{scale.x, scale.y, 0.f}, time)->onComplete([self] {
        if (ImageScaleTick* s = self.get()) s->ScaleBack();
    });
}

void ImageScaleTick::ScaleBack() {
    engine::doScale(transform(), engine::Vector3{restScale.x, restScale.y, 0.f}, time);
}
