/*
 * Checks that InterstitialGate loads a scene exactly once, either directly or after an
 * advertisement has been closed, and that a missing scene is reported back. The target scene's
 * builder counts its own loads, which is what the tests compare.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menus/InterstitialGate.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/ads/AdsFixture.h"

namespace {

struct Gate : AdsTest {
    std::map<std::string, int> loads;
    void SetUp() override {
        AdsTest::SetUp();
        app().scenes().registerScene("Target", [this] { ++loads["Target"]; });
        // With both limits at 0, only the launch count and the fill setting decide whether an
        // advertisement appears.
        GameConfig::timeBetweenVideo2 = 0;
        GameConfig::minPlayCountForAds = 0;
    }
};

TEST_F(Gate, LoadsOnceAtOnceOrAfterTheAdvertisement) {
    struct Row {
        const char* what;
        int launches;
        engine::AdFill fill;
        bool adShown;
    } rows[] = {
        {"first launch: no advertisement asked for", 1, engine::AdFill::Fill, false},
        {"later launch, nothing to show", 2, engine::AdFill::NoFill, false},
        {"later launch, shown then closed", 2, engine::AdFill::Fill, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row needs a fresh manager. The old one has to be gone, and the fill set, before
        // startManager() runs.
        if (AdsManager* old = AdsManager::ins.get()) engine::destroy(old->gameObject());
        step();
        settings.primary.fill = settings.video.fill = r.fill;
        startManager();
        PlayCountPrefs::SetPlayGameCount(r.launches);
        loads.clear();
        EXPECT_EQ(InterstitialGate::AsksForInterstitial(), r.launches >= 2);
        InterstitialGate::Load("Target", nullptr);
        step(2);
        if (r.adShown) {
            ASSERT_NE(overlay(), nullptr);
            // While the overlay is open the scene has to wait; closing it triggers the load.
            EXPECT_EQ(loads["Target"], 0);
            overlay()->close();
            step(2);
        }
        EXPECT_EQ(loads["Target"], 1);
        // Leaves time for a second, late load to show up.
        runFor(1.0);
        EXPECT_EQ(loads["Target"], 1) << "once";
    }
}

TEST_F(Gate, AMissingSceneIsReportedToTheCaller) {
    PlayCountPrefs::SetPlayGameCount(1);
    int missing = 0;
    InterstitialGate::Load("Nowhere", nullptr, [&] { ++missing; });
    step(2);
    EXPECT_EQ(missing, 1);
    EXPECT_FALSE(InterstitialGate::LoadScene("Nowhere"));
}

}  // namespace
