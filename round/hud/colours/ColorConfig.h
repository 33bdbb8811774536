#pragma once

#include "engine/core/Engine.h"

// Paints the object it sits on in one of the theme colours once, when it starts. The first flag
// set wins.
class ColorConfig : public engine::Component {
public:
    bool isMain = true;
    bool isButton = false;
    bool isButtonUI = false;
    bool isBrighter = false;
    bool isDarker = false;

protected:
    void start() override;

private:
    void paintAll(engine::Color color);
};
