/*
 * Checks the menus' colour constants with the WCAG contrast formula, failing a text and background
 * pair whose ratio is below 4.5. Colours are linearised, weighted into a luminance and then
 * compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/kit/MenuKit.h"

namespace {

double channel(float c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(engine::Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

// The max and min make the argument order irrelevant. White on black gives (1 + 0.05) / (0 + 0.05)
// = 21, and equal colours give 1.
double contrast(engine::Color a, engine::Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every text colour the menus draw in code, on what it is drawn over.
TEST(MenuPalette, TextsReadAgainstTheirBackgrounds) {
    using namespace menukit;
    struct Row {
        const char* what;
        engine::Color text, back;
    } rows[] = {
        {"track names and messages on the panel", kCream, kPanel},
        {"panel and ribbon titles in ink on gold", kInk, kGold},
        {"popup button labels in ink on the light gold button", kInk, engine::Color(0.965f, 0.769f, 0.325f)},
        {"labels in ink on the flat fallback buttons", kInk, kAccent},
        {"the difficulty label on the night sky", kCream, kBackdrop},
        {"the week's high score in gold on the panel", kGold, kPanel},
    };
    // EXPECT keeps the loop going, so one run names all failing pairs.
    for (const Row& r : rows) EXPECT_GE(contrast(r.text, r.back), 4.5) << r.what;
}

}  // namespace
