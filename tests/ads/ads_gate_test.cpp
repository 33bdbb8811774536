#include "state/config/PlayCountPrefs.h"
#include "tests/ads/AdsFixture.h"

using engine::FakeAnalytics;

namespace {
int designEvents(FakeAnalytics& a, const std::string& id) {
    int n = 0;
    for (auto& e : a.events)
        if (e.kind == "design" && e.text == id) ++n;
    return n;
}
}  // namespace

TEST_F(AdsTest, GateTable) {
    AdsManager* m = startManager();
    // Seconds since the clock's last stamp, song plays, NTPGCSADS → may show.
    struct Case {
        bool isMain;
        float since;
        int plays, minPlays;
        bool open;
    };
    const Case cases[] = {
        {true, 4.9f, 0, 0, false},   {true, 5.f, 0, 0, true},     {true, 100.f, 3, 4, false},
        {true, 100.f, 4, 4, true},   {false, 59.5f, 0, 0, false}, {false, 60.f, 0, 0, true},
        {false, 600.f, 0, 1, false}, {false, 600.f, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.isMain) + " " + std::to_string(c.since) + " " + std::to_string(c.plays));
        PlayCountPrefs::SetPlaySongCount(c.plays);
        GameConfig::minPlayCountForAds = c.minPlays;
        // Each gate reads only its own clock.
        m->lastMainAdsTime = c.isMain ? now() - c.since : now();
        m->lastOtherAdsTime = c.isMain ? now() : now() - c.since;
        EXPECT_EQ(m->canShowFullScreenAds(c.isMain), c.open);
    }
}

TEST_F(AdsTest, ClocksStartAsGivenAndEveryFullScreenAdRestartsBoth) {
    AdsManager* m = startManager();
    EXPECT_FLOAT_EQ(m->lastMainAdsTime, -1000000.f);
    EXPECT_FLOAT_EQ(m->lastOtherAdsTime, 0.f);

    // The menus' clock starts at start-up: refused at once, no overlay, no design event.
    Answers early;
    m->ShowAdsAndLoading(false, early.onShown(), early.onClosed());
    EXPECT_EQ(*early.shownFalse, 1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(AlphaLoading::existing());
    EXPECT_EQ(designEvents(analytics(), "Ads:ShowAds:NotMain"), 0);

    // The round's first one is never held back by time.
    Answers first;
    m->ShowAdsAndLoading(true, first.onShown(), first.onClosed());
    EXPECT_EQ(*first.shownTrue, 1);
    EXPECT_TRUE(loadingShown());
    ASSERT_NE(overlay(), nullptr);
    runFor(2);
    tapClose();
    EXPECT_EQ(*first.closed, 1);
    EXPECT_NEAR(m->lastMainAdsTime, now(), 0.05f);
    EXPECT_FLOAT_EQ(m->lastMainAdsTime, m->lastOtherAdsTime);

    Answers tooSoon;
    m->ShowAdsAndLoading(true, tooSoon.onShown(), tooSoon.onClosed());
    EXPECT_EQ(*tooSoon.shownFalse, 1);
    runFor(5);
    Answers later;
    m->ShowAdsAndLoading(true, later.onShown(), later.onClosed());
    EXPECT_EQ(*later.shownTrue, 1);
    tapClose();

    // After 60 s a menu request shows and reports its attempt.
    runFor(60);
    Answers menu;
    m->ShowAdsAndLoading(false, menu.onShown(), menu.onClosed());
    EXPECT_EQ(*menu.shownTrue, 1);
    EXPECT_EQ(designEvents(analytics(), "Ads:ShowAds:NotMain"), 1);
    tapClose();
    EXPECT_EQ(*menu.closed, 1);
}

// A watched rewarded video counts as a full-screen advertisement for both gates: the round's next
// interstitial waits its 5 s and the menus' their 60 s from the reward, not from start-up.
TEST_F(AdsTest, ARewardedSuccessRestartsBothClocks) {
    AdsManager* m = startManager();
    runFor(70);  // both gates open
    Answers reward;
    m->ShowRewardedAd(reward.onSuccess(), reward.onFail(), reward.onSkip());
    ASSERT_NE(overlay(), nullptr);
    runFor(1.2);  // past the countdown: rewarded
    tapClose();
    runFor(0.2);
    ASSERT_EQ(*reward.success, 1);
    EXPECT_NEAR(m->lastMainAdsTime, now(), 0.5f);
    EXPECT_NEAR(m->lastOtherAdsTime, now(), 0.5f);
    Answers round, menu;
    m->ShowAdsAndLoading(true, round.onShown(), round.onClosed());
    m->ShowAdsAndLoading(false, menu.onShown(), menu.onClosed());
    EXPECT_EQ(*round.shownFalse, 1);
    EXPECT_EQ(*menu.shownFalse, 1);
}

TEST_F(AdsTest, NoInterstitialAnywhereAnswersFalseAndStillStampsTheClocks) {
    settings.applyFill(engine::AdFill::NoFill);
    AdsManager* m = startManager();
    runFor(61);
    Answers a;
    m->ShowAdsAndLoading(false, a.onShown(), a.onClosed());
    EXPECT_EQ(*a.shownFalse, 1);
    EXPECT_EQ(*a.closed, 0);
    EXPECT_NEAR(m->lastOtherAdsTime, now(), 0.05f);
    // Attempted, so the design event is sent.
    EXPECT_EQ(designEvents(analytics(), "Ads:ShowAds:NotMain"), 1);
    EXPECT_FALSE(m->canShowFullScreenAds(false));
}

TEST_F(AdsTest, ASecondRequestDuringAShowDoesNotTakeTheFirstCallersClose) {
    AdsManager* m = startManager();
    Answers first, second;
    m->ShowAdsAndLoading(true, first.onShown(), first.onClosed());
    ASSERT_EQ(*first.shownTrue, 1);
    // The interstitial was replaced by a fresh, loaded one, so only the mend refuses this.
    step(2);
    ASSERT_TRUE(m->isPrimaryInterstitialReady());
    m->lastMainAdsTime = -1000000.f;
    m->ShowAdsAndLoading(true, second.onShown(), second.onClosed());
    EXPECT_EQ(*second.shownFalse, 1);
    tapClose();
    EXPECT_EQ(*first.closed, 1);
    EXPECT_EQ(*second.closed, 0);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(AdsTest, RemovedAdsRefuseInterstitialsButKeepRewardedVideos) {
    engine::Prefs::current().setInt("remove_ads", 1);
    AdsManager* m = startManager();
    EXPECT_TRUE(m->isRemoveAds);
    EXPECT_FALSE(m->bannerView);
    EXPECT_FALSE(m->interstitial);
    Answers a;
    m->ShowAdsAndLoading(true, a.onShown(), a.onClosed());
    EXPECT_EQ(*a.shownFalse, 1);
    EXPECT_EQ(overlay(), nullptr);

    Answers r;
    m->ShowRewardedAd(r.onSuccess(), r.onFail(), r.onSkip());
    ASSERT_NE(overlay(), nullptr);
    runFor(1.2);
    tapClose();
    runFor(0.2);
    EXPECT_EQ(*r.success, 1);
    EXPECT_EQ(r.rewardedTotal(), 1);
}

TEST_F(AdsTest, AnInterstitialThatFailsAfterLoadingEndsAsAClose) {
    settings.primary.failShow = true;
    settings.video.fill = engine::AdFill::NoFill;
    AdsManager* m = startManager();
    Answers a;
    m->ShowAdsAndLoading(true, a.onShown(), a.onClosed());
    EXPECT_EQ(*a.shownTrue, 1);
    step(2);
    EXPECT_EQ(*a.closed, 1);
    EXPECT_FALSE(m->isShowingFullScreen());
    EXPECT_FALSE(loadingShown());
}
