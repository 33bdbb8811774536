#pragma once
#include <vector>

#include "engine/core/world/Component.h"
#include "engine/core/world/Object.h"
#include "engine/ui/RectTransform.h"

// The strip at the bottom of a canvas kept free for the network banner. The advertisement
// manager publishes the banner's height over width here (0 while no banner shows); each frame
// the area follows a new ratio: its own height becomes canvas width x ratio less its anchored y,
// and the listed elements' bottom edges move to the top of the strip.
class BannerArea : public engine::Component {
public:
    static inline float heightDevideWidth = 0.f;
    static engine::Ref<BannerArea> ins;

    float appliedRatio = -1.f;
    std::vector<engine::Ref<engine::RectTransform>> listReposition;

    void Show();
    void Hide();
    void Apply(float ratio);

protected:
    void awake() override;
    void update() override;
};
