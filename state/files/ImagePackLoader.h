#pragma once
#include "engine/core/Engine.h"

// A test component: when it starts it shows the stored picture "/test.png" of the data folder on
// the raw image of its own object and writes "Load image:" with True or False to the tagged log.
// Without the picture the raw image is switched off.
class ImagePackLoader : public engine::Component {
public:
    static constexpr const char* kPicture = "/test.png";

protected:
    void start() override;
};
