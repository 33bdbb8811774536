/*
 * Checks that the song list's text colours stay readable. The test unpacks each hard-coded
 * background into a colour, computes its contrast with a text colour taken from songlist_widgets,
 * and compares the ratio with the minimum in the same table row. A changed widget colour is
 * therefore checked at once, while a repainted picture needs its background value updated here by
 * hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "scenes/songlist/SongListWidgets.h"

namespace {

// WCAG relative luminance and contrast ratio.
double luminance(engine::Color c) {
    // Expects channels from 0 to 1 and undoes the sRGB curve, so that the weights below apply to
    // linear light.
    auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
}
double contrast(engine::Color a, engine::Color b) {
    const double la = luminance(a), lb = luminance(b);
    // Sorting by luminance makes the argument order irrelevant: white on black gives (1 + 0.05) /
    // (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Takes 0xRRGGBB, so 0xffd36b becomes 255, 211, 107.
engine::Color hex(unsigned v) { return engine::Color::rgb255((v >> 16) & 255, (v >> 8) & 255, v & 255); }

}  // namespace

// Every text colour of the song list against the lightest and darkest colour behind it.
TEST(SongListContrast, TextsReadOnTheirBackgrounds) {
    using namespace songlist_widgets;
    struct Case {
        const char* what;
        engine::Color text;
        unsigned background;  // the picture's colours at either end of its gradient
        double least;
    };
    const Case cases[] = {
        {"name on an unlocked row", kInk, 0xfff3d6, 4.5},
        {"singer and hint on an unlocked row", kPlum, 0xfff3d6, 4.5},
        {"singer and hint on a locked row (tinted)", kPlum, 0xc4aeab, 4.5},
        {"label on the video and picker pills, top", kInk, 0xffd36b, 4.5},
        {"label on the video and picker pills, bottom", kInk, 0xe08a00, 4.5},
        {"label on the play pill, top", kInk, 0xb7f27a, 4.5},
        {"label on the play pill, bottom", kInk, 0x2f9e44, 4.5},
        {"label on a toggle that is off, top", kInk, 0xf1e6f4, 4.5},
        {"label on a toggle that is off, bottom", kInk, 0xc9a6c0, 4.5},
        {"label on the plum pills, top", kCream, 0x85497a, 4.5},
        {"label on the plum pills, bottom", kCream, 0x5a2f5e, 4.5},
        {"tab label, selected", kInk, 0xf6d37a, 4.5},
        {"tab label, not selected", kCream, 0x5a2f5e, 4.5},
        {"notice row", kInk, 0xf6d37a, 4.5},
        {"row number on its badge", kCream, 0x5a2f5e, 4.5},
        {"no-result message on the night sky", kCream, 0x3f2447, 4.5},
        {"unlock screen name", kCream, 0x5a2f5e, 4.5},
        {"unlock screen singer", kGold, 0x5a2f5e, 4.5},
        {"more panel title on its ribbon", kInk, 0xf6d37a, 4.5},
        {"quit label on its pill, top", kInk, 0xffc6cf, 4.5},
        {"quit label on its pill, bottom", kInk, 0xee7a8c, 4.5},
    };
    // EXPECT lets the loop go on, so one run names every pair below its minimum.
    for (const Case& c : cases)
        EXPECT_GE(contrast(c.text, hex(c.background)), c.least) << c.what;
}
