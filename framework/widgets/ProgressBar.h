#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}

// A fill whose width follows a 0..1 value, optionally kept in the preferences store.
class ProgressBar : public engine::Component {
public:
    engine::Ref<engine::RectTransform> progressBar;
    float progressWidth = 1080.f;
    float minWidth = 60.f;
    float animateTime = 2.f;
    bool isSaveLastValue = false;
    std::string saveName;
    float progressValue = 0;

    void UpdateProgressStar(float value, bool animate);
    void SaveProgress();

    // The fill width for a value: at least minWidth, at most progressWidth.
    float widthFor(float value) const;

protected:
    void start() override;
};
