#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses when its creator names no ease.
constexpr Ease kDefaultEase = Ease::OutQuad;

// t in 0..1 -> eased 0..1 (Back and Elastic overshoot).
float evaluateEase(Ease ease, float t);

}  // namespace engine
