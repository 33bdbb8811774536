#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

// Fitting a label to its box: first smaller, down to a share of the size the screen gave it,
// then shortened with "…" (whole code points, at a word when one ends near the cut). A label
// fitted again (a popup shown with another message) starts from its first size, not the shrunk one.
namespace textfit {

// Whether the text, wrapped as its settings say, lies inside its rectangle.
bool fits(const engine::ui::Text& text);

// Fits `text` (already holding its words); answers whether the words stayed whole.
bool fit(engine::ui::Text& text, float smallest = 0.75f);

// One line of data (a song, a singer, a nickname): never wrapped, fitted as above; answers fit().
bool fitOneLine(engine::ui::Text& text, float smallest = 0.75f);

// The words cut to `codePoints` code points with "…" after them (trailing spaces dropped).
std::string shorten(const std::string& words, size_t codePoints);

}  // namespace textfit

// Remembers the size a label was built with, so fitting never compounds.
class TextSetSize : public engine::Component {
public:
    float size = 0;
};
