/*
 * Drives the result panel and the revival dialog of the menu through timed steps and checks what
 * they show at chosen moments. Scores and star counts go in through the result object or the
 * menu's showGameOver, runFor moves time on, and labels, star objects and log lines are read back.
 * Star sounds are counted as log lines, so the star tests call silenceStars first.
 * GameConfig::maxRevivalCount is static state that the tests set before showGameOver, since a
 * count of 0 would skip the revival offer.
 */
#include "tests/menus/panels/PanelsFixture.h"

namespace fs = std::filesystem;

namespace {

// ---- results and revival ----------------------------------------------------------------

TEST_F(PanelsTest, StarsPopInHalfASecondApartWithOneSoundEach) {
    // The number asked for and the number that may appear: 5 stars are capped at the 3 the panel
    // has.
    struct Case {
        int stars;
        int shown;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{5, 3}}) {
        silenceStars();
        result().showGameResult("Phố Đêm Mưa", 1234, 5000, c.stars, 15);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(result().effectStar[static_cast<size_t>(k)]->activeSelf(), c.stars > k) << c.stars << " glow " << k;
        EXPECT_EQ(result().pendingStars(), c.shown) << c.stars;
        // Real-time steps: 0.45 s, then past each pop-in.
        const double marks[] = {0.45, 0.55, 1.05, 1.55};
        // Sounds expected by each mark. For 2 stars this is 0, 1, 2, 2: the last mark must add
        // nothing.
        const int soundsBy[] = {0, std::min(c.shown, 1), std::min(c.shown, 2), c.shown};
        double now = 0;
        for (int m = 0; m < 4; ++m) {
            // runFor takes a duration, not a moment, so the time already spent is subtracted: 0.55
            // - 0.45 runs 0.1 s.
            runFor(marks[m] - now);
            now = marks[m];
            EXPECT_EQ(starSounds(), soundsBy[m]) << c.stars << " stars at " << now;
        }
        // Gives the last pop-in time to finish, so that its scale has settled at exactly 1.
        runFor(0.3);
        EXPECT_EQ(result().star1->activeSelf(), c.shown >= 1);
        EXPECT_EQ(result().star3->activeSelf(), c.shown >= 3);
        if (c.shown >= 3) {
            EXPECT_EQ(result().star3->transform()->localScale().x, 1.f) << c.stars;
        }
        result().hideGameResult();
    }
    EXPECT_EQ(text(result().speedText), "Tốc độ: x1.5");
    EXPECT_EQ(text(result().highScoreText), "Điểm cao: 5000");
    EXPECT_EQ(GameResult::speedLabel(10), "Tốc độ: x1");
}

TEST_F(PanelsTest, AHideOrASecondShowCancelsPendingStars) {
    silenceStars();
    result().showGameResult("A", 1, 1, 3, 10);
    runFor(0.6);  // one star popped
    result().hideGameResult();
    runFor(2);
    EXPECT_EQ(starSounds(), 1);
    log.clear();
    result().showGameResult("A", 1, 1, 3, 10);
    runFor(0.6);
    result().showGameResult("A", 1, 1, 2, 10);  // starts over: two stars, each once
    runFor(2);
    // One star from the cut-off show plus two from the new one. Had the first show kept its
    // pending stars, the count would be higher.
    EXPECT_EQ(starSounds(), 3);
}

TEST_F(PanelsTest, RevivalBarFallsOverTwentySecondsThenTheResultShows) {
    result().showRevivalDialog("Phố Đêm Mưa", 800, 900, 2, 10);
    EXPECT_TRUE(result().isShowRevivalDialog());
    EXPECT_EQ(text(result().dialogCurrentScoreText), "Điểm: 800");
    EXPECT_EQ(text(result().dialogHighScoreText), "Điểm cao: 900");
    EXPECT_TRUE(result().dialogStar2->activeSelf());
    EXPECT_FALSE(result().dialogStar3->activeSelf());
    EXPECT_FLOAT_EQ(result().timeImage->fillAmount, 1.f);
    runFor(10);
    EXPECT_NEAR(result().timeImage->fillAmount, 0.5f, 0.02f);
    EXPECT_FALSE(result().isShowGameResult());
    // 20.2 s in all, just past the end of the bar, which closes the dialog and opens the result
    // without a tap.
    runFor(10.2);
    EXPECT_FALSE(result().isShowRevivalDialog());
    EXPECT_TRUE(result().isShowGameResult());
    EXPECT_EQ(text(result().currentScoreText), "800");
    EXPECT_NEAR(result().timeImage->fillAmount, 0.f, 0.02f);
}

TEST_F(PanelsTest, AFailedVideoAfterTheResultShowsChangesNothing) {
    // No advertisement manager: every video request fails at once.
    if (auto* ads = findObjectOfType<AdsManager>(true)) destroy(ads->gameObject());
    step();
    GameConfig::maxRevivalCount = 5;
    menu().showGameOver("Phố Đêm Mưa", 700, 1, "gio-som_pho-dem-mua", 10);
    ASSERT_TRUE(result().isShowRevivalDialog());
    result().showGameResult();  // the player looked at the result already
    result().showAdsRewardToRevival();
    runFor(1);
    EXPECT_TRUE(result().isShowGameResult());
    EXPECT_TRUE(result().isShowRevivalDialog()) << "the dialog is left as it was";
    // Without a result shown, a failure brings it up.
    result().hideGameResult();
    result().showAdsRewardToRevival();
    runFor(1);
    EXPECT_FALSE(result().isShowRevivalDialog());
    EXPECT_TRUE(result().isShowGameResult());
}

// This menu plays no round: a watched revival video ends on the result, one closed early leaves
// the offer up; either way the loading overlay the video brought goes.
TEST_F(PanelsTest, ARevivalVideoHereEndsOnTheResultWithoutTheLoadingOverlay) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        // The fixture is rebuilt by hand so that the second pass starts without the first one's
        // dialog and result. The calls stay paired with the SetUp before the test and the TearDown
        // after it.
        TearDown();
        SetUp();
        GameConfig::maxRevivalCount = 5;
        menu().showGameOver("Phố Đêm Mưa", 700, 1, "gio-som_pho-dem-mua", 10);
        ASSERT_TRUE(result().isShowRevivalDialog());
        runFor(1);
        ASSERT_TRUE(RoundSceneTest::tap("BtnRevivalAd"));
        AdOverlay* ad = findObjectOfType<AdOverlay>();
        ASSERT_NE(ad, nullptr);
        if (watched) runFor(6);  // past the reward's countdown
        ad->close();
        runFor(0.5);
        EXPECT_EQ(result().isShowRevivalDialog(), !watched);
        EXPECT_EQ(result().isShowGameResult(), watched);
        AlphaLoading* overlay = AlphaLoading::existing();
        // An overlay already marked for removal counts as gone, because the object may still be
        // found for a while.
        EXPECT_TRUE(!overlay || overlay->removalPending()) << "the loading overlay is gone";
    }
}

TEST_F(PanelsTest, TheUnlockCheckAfterAShowIsSkippedOnceTheMenuIsGone) {
    result().showGameResult("A", 1, 1, 1, 10);
    destroy(menu().gameObject());
    // Cleared after the menu is destroyed, so a line found later can come only from the delayed
    // check.
    log.clear();
    runFor(1.5);
    EXPECT_FALSE(log.contains("unlockSongID :: "));
}

}  // namespace
