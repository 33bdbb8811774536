/*
 * Adds a fading or jittering offset to a value read once when the tween is captured. For a shake,
 * capture draws the whole path in advance and offsetAt interpolates along it; a punch is computed
 * directly from a sine. applyAt eases the progress and writes start plus offset, so nothing
 * accumulates from frame to frame.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

ShakeTween::ShakeTween(Getter getter, Setter setter, Shape shape, float duration)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), shape_(shape) {
    if (shape_.vibrato < 1) {
        Log::warning("shake vibrato " + std::to_string(shape_.vibrato) + " is below 1; using 1");
        shape_.vibrato = 1;
    }
    shape_.elasticity = std::clamp(shape_.elasticity, 0.f, 1.f);
    // The limit of 180 keeps the chance of staying on one side at 0.5 or less and the size factor
    // from going negative.
    shape_.randomness = std::clamp(shape_.randomness, 0.f, 180.f);
    setEase(Ease::Linear);  // the swings carry the shape; a curve on top would bunch them
}

void ShakeTween::capture() {
    if (getter_) start_ = getter_();
    points_.clear();
    if (shape_.kind != Kind::Shake) return;
    // The App's seeded source keeps shakes the same from run to run.
    std::mt19937 fallback(1);
    std::mt19937& rng = App::current() ? App::get().random() : fallback;
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // vibrato is per second here: 10 over 0.5 s gives 5 points. Very short shakes still get 2.
    const int count = std::max(2, static_cast<int>(std::lround(shape_.vibrato * duration_)));
    // Randomness 90 gives a 0.25 chance per axis to keep the side, and sizes between 0.5 and 1.
    const float keepSide = shape_.randomness / 360.f;
    const float sizeSpread = shape_.randomness / 180.f;
    Vector3 side{1, 1, 1};
    points_.reserve(count + 1);
    for (int i = 0; i < count; ++i) {
        // With 5 points the strength falls 1, 0.8, 0.6, 0.4, 0.2.
        const float fade = shape_.fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(count) : 1.f;
        Vector3 p;
        for (int axis = 0; axis < 3; ++axis) {
            if (unit(rng) >= keepSide) side[axis] = -side[axis];
            const float size = 1.f - sizeSpread * unit(rng);
            p[axis] = shape_.strength[axis] * side[axis] * size * fade;
        }
        points_.push_back(p);
    }
    points_.push_back(Vector3{0, 0, 0});
}

Vector3 ShakeTween::offsetAt(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    if (t >= 1) return {0, 0, 0};
    if (shape_.kind == Kind::Punch) {
        // vibrato counts half-swings over the whole punch. With 10, strength 2 and elasticity 0.5,
        // t = 0.15 gives sin(1.5π) = -1 and an offset of 2 * -1 * 0.85 * 0.5 = -0.85.
        const float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(shape_.vibrato) * t);
        const float size = (1 - t) * (swing < 0 ? shape_.elasticity : 1.f);
        return shape_.strength * swing * size;
    }
    if (points_.empty()) return {0, 0, 0};
    // From rest to the first point, then point to point.
    const float pos = t * static_cast<float>(points_.size());
    // With 6 points, t = 0.25 gives 1.5: halfway from points_[0] to points_[1].
    const int i = static_cast<int>(pos);
    const float f = pos - static_cast<float>(i);
    const Vector3 a = i == 0 ? Vector3{0, 0, 0} : points_[static_cast<size_t>(i - 1)];
    const Vector3 b = points_[std::min(static_cast<size_t>(i), points_.size() - 1)];
    return a + (b - a) * f;
}

void ShakeTween::applyAt(float inner, int loop) {
    // A zero-length tween counts as finished, which makes the offset zero.
    float t = duration_ > 0 ? inner / duration_ : 1.f;
    if (loopType() == LoopType::Yoyo && (loop & 1)) t = 1 - t;
    if (setter_) setter_(start_ + offsetAt(eased(t)));
}

}  // namespace engine
