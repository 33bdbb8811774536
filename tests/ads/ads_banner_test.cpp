/*
 * Checks how the banner and the published BannerArea ratio move together through loading, hiding,
 * showing again, ad removal and a failed load. Settings are changed before startManager(), which
 * builds the networks from them; runFor() then carries the clock past the load delay.
 */
#include "tests/ads/AdsFixture.h"

TEST_F(AdsTest, BannerIsRequestedShownAndItsRatioPublished) {
    settings.primary.loadDelay = 0.5;
    settings.bannerHeightRatio = 0.125;
    AdsManager* m = startManager();
    // Asked for at start-up, not loaded yet: nothing to publish.
    ASSERT_TRUE(m->bannerView);
    EXPECT_EQ(m->bannerView->testDevice(), "SIMULATOR");
    EXPECT_TRUE(m->isShowBanner);
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.f);
    runFor(0.6);
    EXPECT_TRUE(m->bannerView->isVisible());
    EXPECT_FLOAT_EQ(m->bannerView->GetWidthInPixels(), 1080.f);
    // 135 is 1080 * 0.125, the banner's height in pixels at full width.
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 135.f / 1080.f);

    m->hideBannerView();
    EXPECT_FALSE(m->bannerView->isVisible());
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.f);
    m->showBannerView();
    EXPECT_TRUE(m->bannerView->isVisible());
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.125f);

    // Removing ads hides it but leaves the ratio and the wish as they were.
    m->RemoveAdsSuccess();
    EXPECT_FALSE(m->bannerView->isVisible());
    EXPECT_TRUE(m->isShowBanner);
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.125f);
}

TEST_F(AdsTest, BannerHiddenBeforeItLoadsStaysHidden) {
    settings.primary.loadDelay = 0.5;
    AdsManager* m = startManager();
    m->hideBannerView();
    // 0.6 s passes the 0.5 s load delay, so a load that wrongly showed the banner would be caught.
    runFor(0.6);
    EXPECT_FALSE(m->bannerView->isVisible());
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.f);
}

TEST_F(AdsTest, BannerLoadFailureIsOnlyLogged) {
    settings.primary.fill = engine::AdFill::NoFill;
    // With the fixture's load delay of 0 the failure arrives inside startManager(), so the capture
    // must already exist.
    engine::LogCapture log;
    AdsManager* m = startManager();
    EXPECT_TRUE(log.contains("Fail to load banner No fill"));
    EXPECT_FALSE(m->bannerView->isVisible());
    EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.f);
}
