/*
 * Plays ad requests through the ads manager against fake networks and counts how many answers each
 * request gets. A test sets what the networks will fill, starts the manager, sends a request with
 * counting callbacks, then acts as the user by running time forward and tapping close. The
 * networks take their settings at start, so these are changed before the manager starts unless a
 * test wants the first ad loaded under the old ones. Rewarded requests must end in exactly one of
 * success, skip or fail.
 */
#include "tests/ads/AdsFixture.h"

using engine::AdFill;

namespace {
// Matches by substring, so a case can name just the part of the event text it cares about.
int adEvents(engine::FakeAnalytics& a, const std::string& text) {
    int n = 0;
    for (auto& e : a.events)
        if (e.kind == "ad" && e.text.find(text) != std::string::npos) ++n;
    return n;
}
}  // namespace

TEST_F(AdsTest, RewardedSourcesInOrderAndEachRequestAnsweredOnce) {
    enum Outcome { Success, Skip, Fail };
    struct Case {
        const char* what;
        AdFill primaryRewarded, primaryInterstitial, videoRewarded, videoDefault;
        bool watch;                // wait past the countdown before closing
        const char* network;       // whose overlay shows; "" for none
        Outcome outcome;
        bool delayedSuccess;       // a real reward answers 0.1 s after the close
        const char* event;         // an ad event that must be there
    };
    // In "interstitial stands in" both rewarded fills are NoFill, so the primary interstitial
    // shows and the filled video default is not reached. NoFill and Fail both move the request on
    // to the next source.
    const Case cases[] = {
        {"primary, watched", AdFill::Fill, AdFill::Fill, AdFill::Fill, AdFill::Fill, true, "PrimaryAds", Success, true,
         "RewardedVideo:PrimaryAds"},
        {"primary, closed early", AdFill::Fill, AdFill::Fill, AdFill::Fill, AdFill::Fill, false, "PrimaryAds", Skip,
         false, ""},
        {"primary fails, video rewarded", AdFill::NoFill, AdFill::Fill, AdFill::Fill, AdFill::Fill, true, "VideoAds",
         Success, true, "RewardedVideo:VideoAds:rewardedVideo"},
        {"video rewarded closed early", AdFill::Fail, AdFill::Fill, AdFill::Fill, AdFill::Fill, false, "VideoAds", Skip,
         false, ""},
        {"interstitial stands in", AdFill::NoFill, AdFill::Fill, AdFill::NoFill, AdFill::Fill, false, "PrimaryAds",
         Success, false, "Show:Interstitial:PrimaryAds"},
        {"video default stands in", AdFill::NoFill, AdFill::NoFill, AdFill::NoFill, AdFill::Fill, false, "VideoAds",
         Success, false, "Show:Interstitial:VideoAds"},
        {"no fill anywhere", AdFill::NoFill, AdFill::NoFill, AdFill::NoFill, AdFill::NoFill, false, "", Fail, false,
         "FailedShow:RewardedVideo:PrimaryAds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is already up when the loop starts, so it is torn down first and rebuilt
        // with this case's settings. The last SetUp is left for the framework's own TearDown to
        // undo.
        TearDown();
        settings = fastSettings();
        settings.primary.fill = c.primaryInterstitial;
        settings.primary.rewardedFill = c.primaryRewarded;
        settings.video.fill = c.videoDefault;
        settings.video.rewardedFill = c.videoRewarded;
        SetUp();
        AdsManager* m = startManager();
        Answers a;
        m->ShowRewardedAd(a.onSuccess(), a.onFail(), a.onSkip());
        engine::AdOverlay* o = overlay();
        if (!*c.network) {
            // Nothing at all: failure at once, inside the call, and no overlay.
            EXPECT_EQ(o, nullptr);
            EXPECT_EQ(*a.fail, 1);
            EXPECT_FALSE(AlphaLoading::existing());
        } else {
            ASSERT_NE(o, nullptr);
            EXPECT_NE(o->kind().find(c.network == std::string("VideoAds") ? "video" : ""), std::string::npos);
            EXPECT_TRUE(loadingShown());
            // An open overlay must not have answered yet; the answer belongs to the close.
            EXPECT_EQ(a.rewardedTotal(), 0);
            if (c.watch) runFor(1.2);
            tapClose();
            EXPECT_EQ(overlay(), nullptr);
            step(2);  // the video network answers on a later frame
            if (c.delayedSuccess) {
                EXPECT_EQ(*a.success, 0) << "a real reward waits 0.1 s";
                // Together with the two frames above, this passes the 0.1 s delay of a real
                // reward.
                runFor(0.15);
            }
        }
        EXPECT_EQ(*a.success, c.outcome == Success ? 1 : 0);
        EXPECT_EQ(*a.skip, c.outcome == Skip ? 1 : 0);
        EXPECT_EQ(*a.fail, c.outcome == Fail ? 1 : 0);
        if (*c.event) {
            EXPECT_EQ(adEvents(analytics(), c.event), 1);
        }
        if (c.outcome != Success) {
            EXPECT_FALSE(loadingShown()) << "the overlay is ended";
        }
        // Nothing more arrives later.
        runFor(1);
        // A full second later the total is still one, which catches a late second answer of
        // another kind as well as a repeated one.
        EXPECT_EQ(a.rewardedTotal(), 1);
        EXPECT_FALSE(m->isShowingFullScreen());
    }
}

TEST_F(AdsTest, ASuccessIsNotFollowedByAFailureWhenTheReloadFails) {
    AdsManager* m = startManager();
    // The reload after the show will fail.
    primary().settings().primary.fill = AdFill::Fail;
    Answers a;
    m->ShowRewardedAd(a.onSuccess(), a.onFail(), a.onSkip());
    runFor(1.2);
    tapClose();
    runFor(0.5);
    // Proves that the reload really failed, so the zero fail count below was reached under the
    // condition being tested.
    EXPECT_FALSE(primary().rewardedVideo().isLoaded());
    EXPECT_EQ(*a.success, 1);
    EXPECT_EQ(*a.fail, 0);
}

// The ad loads but cannot be shown, so the failure comes from the show itself. It must still give
// one answer and take down the loading overlay, or the player would be stuck behind it.
TEST_F(AdsTest, ARewardedShowThatFailsAfterLoadingIsAFailure) {
    settings.primary.failShow = true;
    AdsManager* m = startManager();
    Answers a;
    m->ShowRewardedAd(a.onSuccess(), a.onFail(), a.onSkip());
    step(2);
    EXPECT_EQ(*a.fail, 1);
    EXPECT_EQ(a.rewardedTotal(), 1);
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(m->isShowingFullScreen());
}

TEST_F(AdsTest, CallbacksNeverReachASceneThatIsGone) {
    app().scenes().registerScene("A", [] {});
    app().scenes().registerScene("B", [] {});
    app().scenes().load("A");
    step();
    AdsManager* m = startManager();
    struct Case {
        const char* what;
        bool rewarded;
    };
    for (const Case c : {Case{"rewarded", true}, Case{"interstitial", false}}) {
        SCOPED_TRACE(c.what);
        // Each case starts its request from scene A again, because the previous case ended in B.
        app().scenes().load("A");
        step();
        engine::LogCapture log;
        Answers a;
        // Puts the last ad far in the past, so the ad shown by the case before cannot hold this
        // one back.
        m->lastMainAdsTime = -1000000.f;
        if (c.rewarded) m->ShowRewardedAd(a.onSuccess(), a.onFail(), a.onSkip());
        else m->ShowAdsAndLoading(true, a.onShown(), a.onClosed());
        ASSERT_NE(overlay(), nullptr);
        app().scenes().load("B");
        runFor(1.2);
        ASSERT_NE(overlay(), nullptr) << "the advertisement outlives the scene";
        tapClose();
        runFor(0.5);
        // The shown counter is left out of the sum, because the ad comes up while scene A is still
        // loaded.
        EXPECT_EQ(*a.success + *a.fail + *a.skip + *a.closed, 0);
        EXPECT_TRUE(log.contains("dropped"));
        EXPECT_FALSE(m->isShowingFullScreen());
    }
}

// The callbacks are tied to an object that survives scene loads instead of to the scene, so the
// load of B does not drop them as it does in the test above.
TEST_F(AdsTest, AnOwnedRequestOutlivesSceneLoadsWhileItsOwnerLives) {
    AdsManager* m = startManager();
    engine::GameObject* keeper = engine::GameObject::create("Keeper");
    engine::dontDestroyOnLoad(keeper);
    app().scenes().registerScene("B", [] {});
    Answers a;
    m->ShowRewardedAd(RewardedAdCallbacks(a.onSuccess(), a.onFail(), a.onSkip(), CallbackTarget::object(keeper)));
    app().scenes().load("B");
    runFor(1.2);
    tapClose();
    runFor(0.2);
    EXPECT_EQ(*a.success, 1);
}

TEST_F(AdsTest, ARewardedRequestDuringAShowFailsAndLeavesThePendingOneAlone) {
    AdsManager* m = startManager();
    Answers first, second;
    m->ShowRewardedAd(first.onSuccess(), first.onFail(), first.onSkip());
    m->ShowRewardedAd(second.onSuccess(), second.onFail(), second.onSkip());
    // The second request is refused inside its own call, before any time passes, and the first
    // keeps its callbacks for the later close.
    EXPECT_EQ(*second.fail, 1);
    runFor(1.2);
    tapClose();
    runFor(0.2);
    EXPECT_EQ(*first.success, 1);
    EXPECT_EQ(first.rewardedTotal(), 1);
    EXPECT_EQ(second.rewardedTotal(), 1);
}
