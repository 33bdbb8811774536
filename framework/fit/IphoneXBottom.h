#pragma once
#include "engine/core/Engine.h"

// Notch bottom margin; inert on this platform (no notch is ever reported).
class IphoneXBottom : public engine::Component {
public:
    int margin = 30;

protected:
    void start() override;
};
