#pragma once
#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}

// Notch header margin; the notch check is always false here, so it leaves the layout alone.
class IphoneXTop : public engine::Component {
public:
    engine::Ref<engine::RectTransform> canvas;
    bool isCreateHeader = true;

    static bool hasNotch() { return false; }

protected:
    void start() override;
};
