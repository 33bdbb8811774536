#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

// One named colour of a theme.
struct ColorTheme {
    std::string name;
    engine::Color color;
};

// A list of named colours kept as a data asset.
class ThemeConfig {
public:
    std::vector<ColorTheme> listColor;
};
