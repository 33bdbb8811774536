// Every text of the art and the HUD against what lies behind it, by the WCAG contrast formula.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/Palette.h"

namespace {

double channel(int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(palette::Rgb c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

double contrast(palette::Rgb a, palette::Rgb b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

}  // namespace

TEST(PaletteContrast, TheFormulaMatchesKnownPairs) {
    EXPECT_NEAR(contrast(palette::rgb("#ffffff"), palette::rgb("#000000")), 21.0, 1e-9);
    EXPECT_NEAR(contrast(palette::rgb("#777777"), palette::rgb("#ffffff")), 4.48, 0.01);
    // The old button faces a player could not read.
    EXPECT_NEAR(contrast(palette::rgb("#ffffff"), palette::rgb("#f2a626")), 2.05, 0.02);
    EXPECT_NEAR(contrast(palette::rgb("#ffffff"), palette::rgb("#40b359")), 2.69, 0.02);
}

TEST(PaletteContrast, EveryTextReadsAgainstItsBackground) {
    for (const palette::TextPair& p : palette::kTextPairs)
        EXPECT_GE(contrast(palette::rgb(p.text), palette::rgb(p.back)), 4.5) << p.what;
}

TEST(PaletteContrast, TheScoreLineReadsEvenOverAWhiteStage) {
    // The plate is not quite opaque: the worst stage behind it is white.
    const palette::Rgb plate = palette::rgb(palette::kScorePlate);
    const float a = palette::kScorePlateAlpha;
    auto mix = [a](int v) { return static_cast<int>(std::lround(a * v + (1 - a) * 255)); };
    EXPECT_GE(contrast(palette::rgb(palette::kWhite), {mix(plate.r), mix(plate.g), mix(plate.b)}), 4.5);
}

TEST(PaletteContrast, TheMenuCaptionReadsOverTheStreet) {
    // Its plate lets the street through; the lightest things there are the road marks and notes.
    const palette::Rgb plate = palette::rgb(palette::kMenuPlate);
    const float a = palette::kMenuPlateAlpha;
    for (const char* behind : {palette::kGold, palette::kCream}) {
        const palette::Rgb b = palette::rgb(behind);
        auto mix = [a](int p, int q) { return static_cast<int>(std::lround(a * p + (1 - a) * q)); };
        EXPECT_GE(contrast(palette::rgb(palette::kCream), {mix(plate.r, b.r), mix(plate.g, b.g), mix(plate.b, b.b)}), 4.5)
            << behind;
    }
}

TEST(PaletteContrast, AToastReadsOverAWhiteScreen) {
    const palette::Rgb plate = palette::rgb(palette::kToastPlate);
    const float a = palette::kToastPlateAlpha;
    auto mix = [a](int v) { return static_cast<int>(std::lround(a * v + (1 - a) * 255)); };
    EXPECT_GE(contrast(palette::rgb(palette::kWhite), {mix(plate.r), mix(plate.g), mix(plate.b)}), 4.5);
}
