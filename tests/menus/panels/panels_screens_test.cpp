/*
 * Photographs the panels and checks their pixels, runs the console commands that open them, and
 * measures the contrast of their palette. The picture test shows one panel at a time, saves a
 * screenshot, loads it back and counts colours in fixed rectangles, so moving a panel or changing
 * a text colour means changing the numbers here. The palette test needs no scene: it works on
 * colour constants through luminance and contrast.
 */
#include "tests/menus/panels/PanelsFixture.h"

namespace fs = std::filesystem;

namespace {

// ---- screens ----------------------------------------------------------------------------

using screen_pixels::coloursIn;

// Pixels near a colour in a rectangle (text drawn in it).
int near(const Image& img, int x0, int y0, int x1, int y1, int r, int g, int b) {
    // The rectangle includes its start and excludes its end, and must lie inside the image because
    // nothing is clipped. The distance is the sum of the three channel differences: off by 20, 20
    // and 10 gives 50 and counts, off by 20 in each gives 60 and does not. Alpha is ignored.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 60) ++n;
        }
    return n;
}

TEST_F(PanelsTest, ConsoleCommandsOpenTheResultAndThePromptAndGiveDiamonds) {
    openStore();
    EXPECT_TRUE(console().run("dm 75"));
    EXPECT_EQ(GameStatic::getNumDiamond(), 75);
    EXPECT_EQ(text(store().diamondText), "75");
    // The "go" command gets no song in its arguments; the title checked below belongs to this
    // stored id.
    state().setLastSongID("gio-som_pho-dem-mua");
    GameConfig::maxRevivalCount = 0;  // no revival left: straight to the result
    EXPECT_TRUE(console().run("go 3 5000"));
    EXPECT_TRUE(result().isShowGameResult());
    EXPECT_EQ(text(result().songNameText), "Phố Đêm Mưa");
    EXPECT_TRUE(console().run("rp"));
    EXPECT_TRUE(prompt().isShow());
    // GameConfig is static and outlives the test, so the revival count must not leak into the next
    // one.
    GameConfig::restoreInitialValues();
}

TEST_F(PanelsTest, EveryPanelShowsPicturesAndText) {
    // SHOT_KEEP is a path prefix for keeping the pictures: "shot" gives shot0.png, shot1.png and
    // so on. Otherwise they go to the test's data directory.
    const char* keep = std::getenv("SHOT_KEEP");
    const std::string file = keep ? std::string(keep) : dataDir().str() + "/panel";
    int shots = 0;
    auto shoot = [&] {
        runFor(0.6);  // each panel grows in over half a second
        const std::string path = file + std::to_string(shots++) + ".png";
        EXPECT_TRUE(Screenshot::save(path));
        auto img = loadPng(path);
        EXPECT_TRUE(img);
        return img ? *img : Image{};
    };
    prefs().setInt("num_diamond", 120);
    runFor(1);
    openStore();
    Image storeShot = shoot();
    EXPECT_GT(coloursIn(storeShot, 40, 250, 500, 800), 200u) << "cells and balls";
    EXPECT_GT(near(storeShot, 150, 160, 390, 200, 246, 211, 122), 100) << "the gold title";
    EXPECT_GT(near(storeShot, 60, 350, 170, 385, 43, 29, 46), 50) << "\"Selected\" in ink";
    tap("BtnStoreClose");

    menu().showGameOver("Phố Đêm Mưa", 4321, 2, "gio-som_pho-dem-mua", 12);
    runFor(0.5);
    Image revivalShot = shoot();
    EXPECT_GT(coloursIn(revivalShot, 60, 200, 480, 760), 100u);
    EXPECT_GT(near(revivalShot, 150, 180, 390, 220, 246, 211, 122), 100) << "the dialog's title";
    // Showing the result does not close an open revival dialog, so it is hidden first to keep it
    // out of the next picture.
    result().hideRevivalDialog();
    result().showGameResult();
    runFor(2);
    Image resultShot = shoot();
    EXPECT_GT(coloursIn(resultShot, 60, 200, 480, 760), 100u);
    EXPECT_GT(near(resultShot, 150, 470, 390, 530, 255, 243, 214), 100) << "the score";
    result().hideGameResult();
    // The run unlocked a song; its screen came up over the result.
    while (menu().isUnlockScreenShown()) menu().hideUnlockSongScreen();

    prompt().ShowLikeQuestion();
    prompt().showPopup();
    Image rateShot = shoot();
    EXPECT_GT(near(rateShot, 80, 340, 460, 480, 255, 243, 214), 100) << "the question";
    prompt().hidePopup();

    tap("BtnNickname");
    step();
    Image nickShot = shoot();
    EXPECT_GT(near(nickShot, 150, 280, 390, 330, 246, 211, 122), 100) << "the popup's title";
    EXPECT_GT(coloursIn(nickShot, 60, 430, 480, 540), 50u) << "the rank board";
}

// WCAG contrast of two opaque colours.
double luminance(Color c) {
    // Undoes the sRGB curve for a channel from 0 to 1: linear near black, a power above that. The
    // weights below add up to 1, so black gives 0 and white 1.
    auto lin = [](float v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger value on top makes the argument order irrelevant. Black on white gives
    // 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// text colour, background, size -> at least 4.5:1 (3:1 from 48 px).
TEST(PanelPalette, TextReadsOnWhatLiesBehindIt) {
    using namespace panel_palette;
    using songlist_widgets::kCream;
    using songlist_widgets::kGold;
    using songlist_widgets::kInk;
    struct Case {
        const char* what;
        Color text, behind;
        float size;
    };
    const Case cases[] = {
        {"titles on a panel", kGold, kPanelMid, 60},
        {"values on a panel", kCream, kPanelMid, 40},
        {"captions on a panel", kCaption, kPanelMid, 30},
        {"green button labels", kInk, kGreenMid, kButtonText},
        {"gold button labels", kInk, kGoldMid, kButtonText},
        {"lilac button labels", kCream, kLilacMid, kButtonText},
        {"typed nickname", kInk, kFieldFill, 44},
        {"nickname placeholder", kHint, kFieldFill, 44},
        {"locked cell", kInk, kCellMid[0], 38},
        {"owned cell", kInk, kCellMid[1], 38},
        {"cell in use", kInk, kCellMid[2], 38},
        {"price on its band", kCream, kInk, 40},
    };
    // The size picks the limit: a 60 px title needs 3:1, a 44 px nickname 4.5:1.
    for (const Case& c : cases) EXPECT_GE(contrast(c.text, c.behind), c.size >= 48 ? 3.0 : 4.5) << c.what;
}

}  // namespace
