/*
 * Drives the simulated advertisement's overlay and the settings behind it. The overlay tests start
 * the manager, request an ad, then tap or run the virtual clock and read the Answers counters. The
 * settings tests cover JSON parsing, the fallback for bad values and the override that ranks above
 * the data folder's file. In the overlay tests the settings must be final before startManager(),
 * which builds the networks from them.
 */
#include <thread>

#include "app/CommandLine.h"
#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/ui/graphics/Text.h"
#include "tests/ads/AdsFixture.h"

TEST_F(AdsTest, TheCloseButtonClosesTheOverlayAndNothingElseDoes) {
    AdsManager* m = startManager();
    EXPECT_FLOAT_EQ(primary().appVolume(), 0.5f);
    Answers a;
    m->ShowAdsAndLoading(true, a.onShown(), a.onClosed());
    engine::AdOverlay* o = overlay();
    ASSERT_NE(o, nullptr);
    bool labelled = false;
    for (auto* t : o->gameObject()->getComponentsInChildren<engine::ui::Text>())
        labelled |= t->text == "Quảng cáo";
    EXPECT_TRUE(labelled);
    // The panel takes a tap in the middle; only the button closes.
    tap({540, 960});
    EXPECT_NE(overlay(), nullptr);
    EXPECT_EQ(*a.closed, 0);
    tapClose();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(*a.closed, 1);
    EXPECT_FALSE(loadingShown());
}

TEST_F(AdsTest, RewardedOverlayCountsDownAndSettingsCanCloseItEarlyOrByItself) {
    struct Case {
        const char* what;
        bool closedEarly;
        double autoClose;
        int success, skip;
    };
    const Case cases[] = {
        {"closed early by the simulated player", true, 0, 0, 1},
        {"closes by itself after the reward", false, 1.5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test runner has already called SetUp() once and will call TearDown() once after the
        // last case, so each case tears down first and then sets up a fresh app. The settings
        // changed in between reach the networks in startManager().
        TearDown();
        settings = fastSettings();
        settings.countdown = 2;
        settings.closedEarly = c.closedEarly;
        // 2.5 s falls after the 2 s countdown and inside the 3 s run below, so the reward is
        // earned before the overlay closes itself.
        settings.autoClose = c.autoClose == 0 ? 0 : 2.5;
        SetUp();
        AdsManager* m = startManager();
        Answers a;
        m->ShowRewardedAd(a.onSuccess(), a.onFail(), a.onSkip());
        ASSERT_NE(overlay(), nullptr);
        EXPECT_DOUBLE_EQ(overlay()->secondsLeft(), 2.0);
        runFor(3);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(*a.success, c.success);
        EXPECT_EQ(*a.skip, c.skip);
    }
}

TEST(AdSettings, FileAndFlag) {
    engine::LogCapture log;
    auto s = engine::AdSettings::fromJson(
        R"({"fill":"nofill","loadDelay":2,"countdown":3,"closedEarly":true,
            "primary":{"rewardedFill":"fill","appId":"app-1","bannerHeightRatio":7},
            "video":{"fill":"sometimes","gameId":"g-9","loadDelay":-1}})");
    EXPECT_EQ(s.primary.fill, engine::AdFill::NoFill);
    // fillFor(true) asks about rewarded loads, where the primary network's own rewardedFill beats
    // the shared "nofill".
    EXPECT_EQ(s.primary.fillFor(true), engine::AdFill::Fill);
    EXPECT_EQ(s.video.fill, engine::AdFill::NoFill);  // the bad value keeps the shared one
    EXPECT_DOUBLE_EQ(s.primary.loadDelay, 2);
    // The -1 is refused and the shared 2 stays.
    EXPECT_DOUBLE_EQ(s.video.loadDelay, 2);
    EXPECT_DOUBLE_EQ(s.countdown, 3);
    EXPECT_TRUE(s.closedEarly);
    EXPECT_EQ(s.primaryAppId, "app-1");
    EXPECT_EQ(s.videoGameId, "g-9");
    // The 7 is refused, so the ratio keeps its default.
    EXPECT_DOUBLE_EQ(s.bannerHeightRatio, 0.15);
    EXPECT_EQ(s.rewardedPlacementId, "rewardedVideo");
    EXPECT_TRUE(log.contains("sometimes") || log.contains("\"fill\""));
    EXPECT_TRUE(log.contains("bannerHeightRatio"));
    EXPECT_TRUE(log.contains("loadDelay"));
    // Not JSON at all: the defaults.
    EXPECT_EQ(engine::AdSettings::fromJson("{oops").primary.fill, engine::AdFill::Fill);

    // The flag wins over the file, rewarded fills included.
    s.applyFill(engine::AdFill::Fail);
    // rewardedFill was "fill" until now, so this would fail if applyFill() changed only the
    // general value.
    EXPECT_EQ(s.primary.fillFor(true), engine::AdFill::Fail);

    std::string error;
    auto cl = CommandLine::parse({"--ads", "nofill"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->ads, "nofill");
    EXPECT_FALSE(CommandLine::parse({"--ads", "maybe"}, error));
    EXPECT_NE(error.find("--ads"), std::string::npos);
}

TEST_F(AdsTest, SettingsComeFromTheDataFolderUnderTheFlag) {
    auto& paths = *app().service<engine::Paths>();
    ASSERT_TRUE(engine::files::writeAtomic(paths.dataDir() + "/ads.json", R"({"fill":"fail","countdown":9})"));
    EXPECT_EQ(engine::AdSettings::load().primary.fill, engine::AdFill::Fail);
    engine::AdSettings::setFillOverride(engine::AdFill::Fill);
    auto s = engine::AdSettings::load();
    // The override is static and would leak into later tests, so it is cleared once load() has
    // used it.
    engine::AdSettings::setFillOverride(std::nullopt);
    EXPECT_EQ(s.video.fill, engine::AdFill::Fill);
    // The override replaces the fill alone; the countdown of 9 still comes from the file.
    EXPECT_DOUBLE_EQ(s.countdown, 9);
}

TEST_F(AdsTest, TheAdvertisementPlaysItsMusicAtTheNetworkVolume) {
    engine::installAudio(app());
    // The built assets are put in place before the ad opens, so that its music can be found.
    app().setService(std::make_shared<engine::Resources>(BALLAD_BUILD_DIR "/assets"));
    AdsManager* m = startManager();
    Answers a;
    m->ShowAdsAndLoading(true, a.onShown(), a.onClosed());
    engine::AdOverlay* o = overlay();
    ASSERT_NE(o, nullptr);
    auto* source = o->gameObject()->getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    while (engine::AudioLoader::current()->pending() > 0) std::this_thread::yield();
    // The loop above waits in real time until the loader has nothing pending, since steps only
    // move the virtual clock; these steps then let the app run on before the source is checked.
    step(2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    tapClose();
    EXPECT_EQ(overlay(), nullptr);
}
