/*
 * Moves a value of type T between two ends, with the arithmetic kept in small templates that Color
 * and Quaternion specialise. The start is read through the getter in capture(), the ends are
 * derived from it in refreshEnds(), and applyAt() turns a time and loop number into a value for
 * the setter. Since applyAt() reads the derived ends, a change to the start or end value shows
 * after refreshEnds() has run.
 */
#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

// Arithmetic a tweened value needs: lerp, offset and scaled difference.
namespace tweenmath {

template <class T>
T lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
template <class T>
T add(const T& a, const T& d) { return a + d; }
template <class T>
T diff(const T& from, const T& to) { return to - from; }
template <class T>
T times(const T& d, int k) { return d * static_cast<float>(k); }

template <>
inline Color lerp(const Color& a, const Color& b, float t) { return Color::lerp(a, b, t); }
template <>
inline Color add(const Color& a, const Color& d) { return {a.r + d.r, a.g + d.g, a.b + d.b, a.a + d.a}; }
template <>
inline Color diff(const Color& from, const Color& to) {
    return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
}
template <>
inline Color times(const Color& d, int k) {
    const float f = static_cast<float>(k);
    return {d.r * f, d.g * f, d.b * f, d.a * f};
}

// Rotations compose instead of adding; lerp takes the short way round.
template <>
inline Quaternion lerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}
template <>
inline Quaternion add(const Quaternion& a, const Quaternion& d) { return glm::normalize(a * d); }
// The rotation that leads from one to the other in the local frame of from, so add(from,
// diff(from, to)) gives to again. The factor order matters, as quaternion products do not commute.
template <>
inline Quaternion diff(const Quaternion& from, const Quaternion& to) { return glm::inverse(from) * to; }
template <>
inline Quaternion times(const Quaternion& d, int k) {
    // Raises d to the power k by repeated squaring, starting from the identity. For k = 3 the
    // first round gives d and squares the base, the second gives d times d squared. Zero or
    // negative k yields the identity.
    Quaternion result(1, 0, 0, 0), base = d;
    for (unsigned n = static_cast<unsigned>(k < 0 ? 0 : k); n; n >>= 1) {
        if (n & 1) result = result * base;
        base = base * base;
    }
    return glm::normalize(result);
}

}  // namespace tweenmath

// The generic tween: drives any value through a getter and a setter.
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // Changes the end value; a running tween heads for it from its start.
    ValueTween& changeEnd(T end) {
        end_ = end;
        refreshEnds();
        return *this;
    }
    const T& startValue() const { return from_; }
    const T& endValue() const { return to_; }

protected:
    void capture() override {
        // Without a getter the start keeps the value it had.
        if (getter_) start_ = getter_();
    }
    void refreshEnds() override {
        // A relative end is an offset: start 5 and end 3 give target 8. From mode then swaps the
        // ends, so the value runs from 8 back to 5.
        const T target = relative_ ? tweenmath::add(start_, end_) : end_;
        from_ = fromMode_ ? target : start_;
        to_ = fromMode_ ? start_ : target;
    }
    void applyAt(float inner, int loop) override {
        // A zero duration counts as finished, which also avoids the division.
        float t = duration_ > 0 ? inner / duration_ : 1.f;
        // Odd loops run backwards. Time is mirrored before easing, so the way back retraces the
        // same curve.
        if (loopType() == LoopType::Yoyo && (loop & 1)) t = 1 - t;
        T value = tweenmath::lerp(from_, to_, eased(t));
        // Each finished loop shifts the value by one full span: from 0 to 10, halfway through loop
        // 2 with linear easing, gives 5 + 20 = 25.
        if (loopType() == LoopType::Incremental && loop > 0)
            value = tweenmath::add(value, tweenmath::times(tweenmath::diff(from_, to_), loop));
        if (setter_) setter_(value);
    }

private:
    Getter getter_;
    Setter setter_;
    T end_;
    T start_{};
    T from_{};
    T to_{};
};

}  // namespace engine
