#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

// Punch and shake: an offset around the value the tween starts from, ending exactly there.
// Punch swings towards `strength` and back, `vibrato` half-swings, each smaller; elasticity 0..1
// scales the swings past the start. Shake jumps between `vibrato` points per second, each on the
// other side of the last (randomness 0..180 lets some keep the side and vary their size).
class ShakeTween : public Tween {
public:
    enum class Kind { Punch, Shake };
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;

    struct Shape {
        Kind kind = Kind::Shake;
        Vector3 strength{1, 1, 1};
        int vibrato = 10;
        float elasticity = 1;  // punch
        float randomness = 90;  // shake, degrees
        bool fadeOut = true;    // shake
    };

    ShakeTween(Getter getter, Setter setter, Shape shape, float duration);

    // Offset at 0..1 of the way through (after capture).
    Vector3 offsetAt(float t) const;

protected:
    void capture() override;
    void applyAt(float inner, int loop) override;

private:
    Getter getter_;
    Setter setter_;
    Shape shape_;
    Vector3 start_{0, 0, 0};
    std::vector<Vector3> points_;  // shake: the offsets passed through, ending at zero
};

}  // namespace engine
