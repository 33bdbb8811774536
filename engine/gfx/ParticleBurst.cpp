/*
 * Shows a burst as a fixed set of child objects that are hidden and reused rather than made for
 * each play. Play builds the set when the count has changed, puts the sparks back at the centre
 * and shows them. Then update moves and fades them from one shared age until Stop hides them.
 */
#include "engine/gfx/ParticleBurst.h"

#include <cmath>
#include <random>

#include "engine/gfx/SpriteRenderer.h"

namespace {

std::shared_ptr<engine::Sprite> sparkSprite() {
    // Weak, so bursts share one white square while something holds it, and the next call after
    // that builds it again.
    static std::weak_ptr<engine::Sprite> cached;
    if (auto s = cached.lock()) return s;
    auto picture = std::make_shared<engine::Image>();
    picture->width = 8;
    picture->height = 8;
    picture->rgba.assign(8 * 8 * 4, 255);
    auto s = engine::Sprite::fromImage(picture);
    s->name = "spark";
    cached = s;
    return s;
}

}  // namespace

namespace engine {

void ParticleBurst::ensureSparks() {
    int n = std::max(0, count);
    // Only a changed count rebuilds the set; a new sparkScale or sortingOrder waits for that.
    if (static_cast<int>(sparks_.size()) == n) return;
    for (auto& s : sparks_)
        if (auto* go = s.object.get()) engine::destroy(go);
    sparks_.clear();
    auto sprite = sparkSprite();
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    for (int i = 0; i < n; ++i) {
        auto* go = engine::GameObject::create("spark");
        go->transform()->setParent(transform(), false);
        go->transform()->setLocalScale({sparkScale, sparkScale, 1});
        auto* sr = go->addComponent<engine::SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = sortingOrder;
        go->setActive(false);
        // Even steps around the circle, each shifted by up to 0.3 radians. With 12 sparks the step
        // is about 0.52, so neighbours can swap places.
        float a = (6.2831853f * i) / n + jitter(engine::App::get().random());
        sparks_.push_back({go, {std::cos(a), std::sin(a), 0}});
    }
}

void ParticleBurst::Play() {
    ensureSparks();
    age_ = 0.f;
    playing_ = true;
    for (auto& s : sparks_) {
        if (auto* go = s.object.get()) {
            go->transform()->setLocalPosition({0, 0, 0});
            go->getComponent<engine::SpriteRenderer>()->color = startColor;
            go->setActive(true);
        }
    }
}

void ParticleBurst::setColor(engine::Color color) {
    startColor = color;
    for (auto& s : sparks_)
        if (auto* go = s.object.get()) go->getComponent<engine::SpriteRenderer>()->color = color;
}

void ParticleBurst::Stop() {
    playing_ = false;
    for (auto& s : sparks_)
        if (auto* go = s.object.get()) go->setActive(false);
}

int ParticleBurst::aliveCount() const {
    int n = 0;
    for (auto& s : sparks_)
        if (auto* go = s.object.get(); go && go->activeSelf()) ++n;
    return n;
}

void ParticleBurst::update() {
    if (!playing_) return;
    age_ += engine::Time::deltaTime();
    // The negated test also catches a NaN life, so the division below gets only positive ones.
    if (age_ >= sparkLife || !(sparkLife > 0.f)) {
        Stop();
        return;
    }
    float k = age_ / sparkLife;
    for (auto& s : sparks_) {
        auto* go = s.object.get();
        if (!go) continue;
        // Fast out, slowing down as it fades.
        float travel = speed * sparkLife * (1.f - (1.f - k) * (1.f - k)) * 0.5f;
        // With the default speed and life, k = 0.5 gives 2.5 * 0.5 * 0.75 * 0.5, about 0.47 units,
        // and the end is 0.625.
        go->transform()->setLocalPosition(s.direction * travel);
        auto c = startColor;
        c.a *= 1.f - k;
        go->getComponent<engine::SpriteRenderer>()->color = c;
    }
}

}  // namespace engine
