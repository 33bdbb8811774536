/*
 * Drives the mode screen's controller, week panel and difficulty picker through their click
 * handlers, on an object tree built in code. A test stores an unlock value, sets the run's current
 * week, clicks, and then advances time. The outcome is read from the scene load counts, the ad
 * overlay, the analytics events and the labels. The LevelController carries the chosen week, mode
 * and difficulty across scene loads, so it can still be inspected once the target scene is active.
 * Tests that involve ads start the manager and set the launch count before they build the screen.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/io/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "framework/popup/PopupWindowManager.h"
#include "framework/toast/ToastHolder.h"
#include "menus/HighScore.h"
#include "menus/modes/ModeSelectController.h"
#include "menus/modes/SelectMode.h"
#include "menus/modes/WeekSelect.h"
#include "state/LevelController.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/ads/AdsFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// Weeks 0 (one song), 1 (three), none in 2, 3 (two); the singers carry Vietnamese marks.
std::shared_ptr<SongData> weeks(std::vector<int> songWeeks = {0, 1, 1, 1, 3, 3}) {
    auto data = std::make_shared<SongData>();
    for (size_t i = 0; i < songWeeks.size(); ++i) {
        // The first song gets the id "tutorial" whatever its week is, so in weeks({1, 1, 2}) the
        // tutorial belongs to week 1.
        const std::string id = i == 0 ? "tutorial" : "song-" + std::to_string(i);
        // The title carries the catalogue index and the singer carries the week. Week 3 of the
        // default list therefore starts with "Bài 4" by "ca sĩ điệp 3", which lets a test tell
        // from the labels which week is drawn.
        Song s(id, "", "Bài " + std::to_string(i), "ca sĩ điệp " + std::to_string(songWeeks[i]), false, false, true,
               true);
        s.week = songWeeks[i];
        data->listSong.push_back(s);
    }
    return data;
}

GameObject* uiObject(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    if (parent) go->transform()->setParent(parent->transform(), false);
    return go;
}

// The mode screen's parts built by hand over a small catalogue, with stub "LevelSelect" and
// "Game" scenes that count their loads.
struct ModeScreen : AdsTest {
    LevelController* run = nullptr;
    WeekSelect* week = nullptr;
    ModeSelectController* mode = nullptr;
    SelectMode* picker = nullptr;
    std::map<std::string, int> loads;
    // Read in SetUp when the scenes are registered, so a derived fixture has to change it in its
    // constructor.
    bool withLevelSelect = true;

    void SetUp() override {
        AdsTest::SetUp();
        // These GameConfig values are static and outlive a test. They are saved here and put back
        // in TearDown, so a row that lowers the week limit to 1 does not affect later tests.
        saved_ = GameConfig::maxWeekInGame;
        savedGate_ = GameConfig::minPlayCountForInterstitial;
        for (const char* name : {"LevelSelect", "Game"})
            if (withLevelSelect || std::string(name) != "LevelSelect")
                app().scenes().registerScene(name, [this, name] { ++loads[name]; });
        app().scenes().registerScene("Empty", [] {});
        useCatalogue(weeks());
    }
    void TearDown() override {
        GameConfig::maxWeekInGame = saved_;
        GameConfig::minPlayCountForInterstitial = savedGate_;
        AdsTest::TearDown();
    }
    // Replaces the whole run, not just its songs. The current week and other run state start
    // afresh, and the run pointer changes, so tests set currentWeek after this call.
    void useCatalogue(std::shared_ptr<SongData> data) {
        if (run) engine::destroy(run->gameObject());
        step();
        GameObject* level = GameObject::create("LevelController");
        run = level->addComponent<LevelController>(std::move(data));
        // Loading "Empty", "Game" or "LevelSelect" would otherwise take the run away with the old
        // scene, and the checks made after a load read it.
        engine::dontDestroyOnLoad(level);
    }
    void buildScreen() {
        GameObject* root = uiObject("ModeSelect");
        uiObject("Holder", root)->addComponent<ToastHolder>();
        GameObject* panel = uiObject("WeekPanel", root);
        // Hidden before WeekSelect is added, so the panel is first shown by the story click or by
        // the test itself.
        panel->setActive(false);
        week = panel->addComponent<WeekSelect>();
        // One label more than the longest week of the default catalogue has songs, so even week 1
        // with its three songs must leave a row hidden.
        for (int k = 0; k < 4; ++k)
            week->listTracks.push_back(uiObject("Track" + std::to_string(k), panel)->addComponent<engine::ui::Text>());
        week->currentWeek = uiObject("Title", panel)->addComponent<engine::ui::Text>();
        // The ribbon's box as the scene has it: a name that fits is shown whole.
        static_cast<engine::RectTransform*>(week->currentWeek->transform())->setSizeDelta({520, 84});
        GameObject* score = uiObject("Highscore", panel);
        uiObject("Text", score)->addComponent<engine::ui::Text>();
        week->highScore = score->addComponent<HighScore>();
        week->gNextWeek = uiObject("BtnNextWeek", panel);
        week->gPrevWeek = uiObject("BtnPrevWeek", panel);
        week->gLockWeek = uiObject("LockWeek", panel);
        week->gStartGame = uiObject("BtnStartWeek", panel);
        GameObject* pickerGo = uiObject("SelectMode", root);
        picker = pickerGo->addComponent<SelectMode>();
        mode = root->addComponent<ModeSelectController>();
        mode->selectMode = picker;
        mode->weekSelect = week;
        // The lists and references are filled in before these frames run, so the components find
        // them in place when they start.
        step(2);
    }
    // Writes the preference directly, without going through the run, which lets tests store values
    // such as 9 or -4 that lie outside the catalogue.
    void setUnlocked(int u) { engine::Prefs::current().setInt(LevelController::kWeekUnlockKey, u); }
    int activeTracks() {
        int n = 0;
        // Uses the label's own flag, not its state in the hierarchy, so the count does not depend
        // on whether the panel is visible.
        for (auto& t : week->listTracks) n += t->gameObject()->activeSelf();
        return n;
    }
    std::string active() { return app().scenes().activeSceneName(); }
    int designs(const std::string& id) {
        int n = 0;
        for (const auto& e : analytics().events) n += e.kind == "design" && e.text == id;
        return n;
    }
    bool toastShown(const std::string& text) {
        for (auto* t : engine::findObjectsOfType<engine::ui::Text>())
            if (t->text == text) return true;
        return false;
    }

private:
    int saved_ = 0;
    int savedGate_ = 0;
};

TEST_F(ModeScreen, RefreshWeekTable) {
    struct Row {
        const char* what;
        int w, u, maxWeek;
        bool result;
        int tracks;
        bool lock, start, next, prev;
    } rows[] = {
        {"week 0 open", 0, 0, 100, true, 1, false, true, true, false},
        {"week 1 locked", 1, 0, 100, true, 3, true, false, true, true},
        {"week 1 open", 1, 1, 100, true, 3, false, true, true, true},
        {"the last week has no next", 3, 5, 100, true, 2, false, true, false, true},
        {"the week limit has no next", 1, 1, 1, true, 3, false, true, false, true},
    };
    buildScreen();
    week->gameObject()->setActive(true);
    // All rows share one panel, so a refresh must also undo what the row before it left. Week 1
    // locked hides the start button, for example, and the next row needs it back.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GameConfig::maxWeekInGame = r.maxWeek;
        run->currentWeek = r.w;
        setUnlocked(r.u);
        EXPECT_EQ(week->refreshWeek(), r.result);
        EXPECT_EQ(activeTracks(), r.tracks);
        EXPECT_EQ(week->gLockWeek->activeSelf(), r.lock);
        EXPECT_EQ(week->gStartGame->activeSelf(), r.start);
        EXPECT_EQ(week->gNextWeek->activeSelf(), r.next);
        EXPECT_EQ(week->gPrevWeek->activeSelf(), r.prev);
        EXPECT_EQ(week->currentWeek->text, "CA SĨ ĐIỆP " + std::to_string(r.w)) << "the singer in capitals";
        // The expected numbers are the catalogue index of the week's first song: 0 for week 0, 1
        // for week 1 and 4 for week 3.
        EXPECT_EQ(week->listTracks[0]->text, "Bài " + std::to_string(r.w == 0 ? 0 : r.w == 1 ? 1 : 4));
    }
    // A week without songs changes nothing on screen.
    run->currentWeek = 2;
    // The last row left week 1 on screen, so its three tracks and its singer are what must survive
    // the refused refresh.
    EXPECT_FALSE(week->refreshWeek());
    EXPECT_EQ(activeTracks(), 3);
    EXPECT_EQ(week->currentWeek->text, "CA SĨ ĐIỆP 1");
}

TEST_F(ModeScreen, NextAndPreviousSkipWeeksWithoutSongs) {
    buildScreen();
    week->gameObject()->setActive(true);
    run->currentWeek = 1;
    week->NextWeek();
    EXPECT_EQ(run->currentWeek, 3) << "week 2 has no songs";
    EXPECT_EQ(activeTracks(), 2);
    week->NextWeek();
    EXPECT_EQ(run->currentWeek, 3) << "the last week";
    week->PrevWeek();
    EXPECT_EQ(run->currentWeek, 1);
    week->PrevWeek();
    EXPECT_EQ(run->currentWeek, 0);
    week->PrevWeek();
    EXPECT_EQ(run->currentWeek, 0);

    // Without a week 0, going back from week 1 stops on 0 and leaves week 1 on screen.
    useCatalogue(weeks({1, 1, 2}));
    run->currentWeek = 1;
    // Draws week 1 of the new catalogue first. The panel still shows week 0 from the steps above,
    // and the title check below would have nothing valid to compare with.
    week->refreshWeek();
    week->PrevWeek();
    EXPECT_EQ(run->currentWeek, 0);
    EXPECT_EQ(week->currentWeek->text, "CA SĨ ĐIỆP 1");
}

TEST_F(ModeScreen, PanelRefreshesWhenShown) {
    buildScreen();
    setUnlocked(3);
    mode->OnClickStoryMode();
    EXPECT_TRUE(week->gameObject()->activeSelf());
    EXPECT_EQ(run->currentWeek, 3);
    EXPECT_EQ(activeTracks(), 2);
}

// Shown, the panel opens on the highest week the player may start, and says its number.
TEST_F(ModeScreen, PanelOpensOnTheHighestUnlockedWeekWithItsNumber) {
    // The before column is the week the run was on, which must not influence the result. With 3
    // unlocked and a limit of 2, the panel is held to week 2, finds no songs there and opens on 1.
    // With no week at or below the unlocked one, it opens on the first week that has songs.
    struct Row {
        const char* what;
        std::vector<int> songWeeks;
        int u, maxWeek, before;
        int opened;
    } rows[] = {
        {"nothing unlocked yet", {0, 1, 1, 1, 3, 3}, 0, 100, 3, 0},
        {"the stored week, not the last one played", {0, 1, 1, 1, 3, 3}, 1, 100, 0, 1},
        {"an unlocked week without songs gives the one below", {0, 1, 1, 1, 3, 3}, 2, 100, 0, 1},
        {"the last week", {0, 1, 1, 1, 3, 3}, 3, 100, 1, 3},
        {"past the end of the story", {0, 1, 1, 1, 3, 3}, 9, 100, 0, 3},
        {"within the game's week limit", {0, 1, 1, 1, 3, 3}, 3, 2, 0, 1},
        {"a broken store", {0, 1, 1, 1, 3, 3}, -4, 100, 1, 0},
        {"no week 0: the first week, locked", {1, 1, 2}, 0, 100, 2, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        useCatalogue(weeks(r.songWeeks));
        buildScreen();
        GameConfig::maxWeekInGame = r.maxWeek;
        setUnlocked(r.u);
        run->currentWeek = r.before;
        // buildScreen leaves weekNumber unset, so the label is added here while the panel is still
        // hidden, ahead of the click that fills it in.
        week->weekNumber = uiObject("WeekNumber", week->gameObject())->addComponent<engine::ui::Text>();
        mode->OnClickStoryMode();
        ASSERT_TRUE(week->gameObject()->activeSelf());
        EXPECT_EQ(run->currentWeek, r.opened);
        EXPECT_EQ(week->weekNumber->text, "Tuần " + std::to_string(r.opened));
        EXPECT_EQ(week->currentWeek->text, "CA SĨ ĐIỆP " + std::to_string(r.opened));
        EXPECT_EQ(week->gLockWeek->activeSelf(), r.u < r.opened);
        // The arrows still walk from there, and the number follows (a week without songs
        // leaves the screen as it was).
        week->PrevWeek();
        const int back = run->currentWeek;
        // In the catalogue without week 0, stepping back from 1 lands on 0, which has no songs.
        // The number is then not redrawn, so it is not compared.
        if (!run->GetWeekSong(back).empty()) {
            EXPECT_EQ(week->weekNumber->text, "Tuần " + std::to_string(back));
        }
        // Takes down the root with the panel and picker under it, so the next row does not find
        // two mode screens.
        engine::destroy(mode->gameObject());
        step();
    }
}

// The launch count and the interstitial decide when the target loads.
TEST_F(ModeScreen, InterstitialGateTable) {
    // NotAsked and NotShown look the same from outside, since no overlay appears in either. The
    // launch count is what separates those rows.
    enum class Ad { NotAsked, NotShown, ShownThenClosed };
    struct Row {
        const char* what;
        int launches;
        Ad ad;
        bool story;
    } rows[] = {
        {"first launch: free play at once", 1, Ad::NotAsked, false},
        {"first launch: story at once", 1, Ad::NotAsked, true},
        {"later launch, no ad to show", 2, Ad::NotShown, false},
        {"later launch, an ad, then its close", 2, Ad::ShownThenClosed, false},
        {"later launch, story after the ad", 2, Ad::ShownThenClosed, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Set before startManager so that the new manager begins with this row's fill. Both
        // networks get the same answer, so neither can stand in for the other.
        settings.primary.fill = settings.video.fill =
            r.ad == Ad::ShownThenClosed ? engine::AdFill::Fill : engine::AdFill::NoFill;
        GameConfig::timeBetweenVideo2 = 0;
        GameConfig::minPlayCountForAds = 0;
        app().scenes().load("Empty");  // a fresh screen each row
        step(2);
        if (AdsManager* old = AdsManager::ins.get()) engine::destroy(old->gameObject());
        step();
        startManager();
        PlayCountPrefs::SetPlayGameCount(r.launches);
        buildScreen();
        run->currentWeek = 1;
        setUnlocked(1);
        // Has to follow buildScreen, because the picker takes over the run's difficulty when it
        // starts and would overwrite an earlier value.
        picker->currentDifficultMode = DifficultMode::hard;
        loads.clear();
        const char* target = r.story ? "Game" : "LevelSelect";
        if (r.story)
            mode->OnClickStartStoryMode();
        else
            mode->OnClickFreePlay();
        EXPECT_TRUE(mode->isLoading);
        // 0.9 s and then 0.2 s bracket the one second wait: nothing may have loaded at 0.9, and by
        // 1.1 the ad decision has been made.
        runFor(0.9);
        EXPECT_TRUE(loads.empty()) << "waits a second";
        runFor(0.2);
        EXPECT_EQ(run->gameDifficultMode, DifficultMode::hard) << "the picker's difficulty is copied";
        if (r.ad == Ad::ShownThenClosed) {
            step(2);
            ASSERT_NE(overlay(), nullptr);
            EXPECT_TRUE(loads.empty()) << "loads on the close";
            overlay()->close();
            step(2);
        } else {
            step(2);
            EXPECT_EQ(overlay(), nullptr);
        }
        EXPECT_EQ(loads[target], 1);
        EXPECT_EQ(active(), target);
        if (r.story) {
            EXPECT_EQ(run->gameMode, GameMode::StoryMode);
            EXPECT_EQ(run->GetCurrentSong()->week, 1) << "the week's first song";
            EXPECT_FALSE(run->forcePlay);
        }
    }
}

TEST_F(ModeScreen, OneStartPerVisitTheTryIncluded) {
    startManager();
    PlayCountPrefs::SetPlayGameCount(1);
    buildScreen();
    run->currentWeek = 1;
    setUnlocked(1);
    // The three clicks come with no frame between them, so the first must block the others at once
    // and not only when its scene loads.
    mode->OnClickStartStoryMode();
    mode->OnClickTryWeekWithAds();
    mode->OnClickFreePlay();
    runFor(1.5);
    EXPECT_EQ(overlay(), nullptr) << "no rewarded video after the start";
    EXPECT_EQ(loads["Game"], 1);
    EXPECT_EQ(loads["LevelSelect"], 0);
}

TEST_F(ModeScreen, ALateRewardStartsNothingAfterAStart) {
    startManager();
    PlayCountPrefs::SetPlayGameCount(1);
    buildScreen();
    // Week 3 is above the unlocked week 1, so the rewarded try applies to it.
    run->currentWeek = 3;
    setUnlocked(1);
    mode->OnClickTryWeekWithAds();
    step(2);
    ASSERT_NE(overlay(), nullptr);
    // Reached under the video only by code, as a queued tap would.
    setUnlocked(3);
    mode->OnClickStartStoryMode();
    runFor(1.0);  // the countdown ends: the reward is granted
    overlay()->close();
    runFor(2.0);
    EXPECT_EQ(loads["Game"], 1);
    EXPECT_EQ(designs("WeekSelect:TryWeek:3"), 0);
}

TEST_F(ModeScreen, TryingALockedWeek) {
    struct Row {
        const char* what;
        engine::AdFill fill;
        bool skip;
        bool starts;
        const char* toast;
    } rows[] = {
        {"watched to the end", engine::AdFill::Fill, false, true, nullptr},
        {"no video", engine::AdFill::NoFill, false, false, ModeSelectController::kNoAdsToast},
        {"skipped", engine::AdFill::Fill, true, false, ModeSelectController::kSkippedToast},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (AdsManager* old = AdsManager::ins.get()) engine::destroy(old->gameObject());
        app().scenes().load("Empty");
        step(2);
        settings.primary.fill = settings.video.fill = r.fill;
        startManager();
        PlayCountPrefs::SetPlayGameCount(1);
        loads.clear();
        // Cleared per row, as the events would otherwise add up and a later row would count the
        // try of the first.
        analytics().events.clear();
        buildScreen();
        run->currentWeek = 3;
        setUnlocked(0);
        mode->OnClickTryWeekWithAds();
        step(2);
        if (r.fill == engine::AdFill::Fill) {
            ASSERT_NE(overlay(), nullptr);
            // The countdown ends within this time and the reward is granted. Closing the overlay
            // without the wait is what counts as skipping.
            if (!r.skip) runFor(1.2);
            overlay()->close();
        }
        runFor(2.0);
        EXPECT_EQ(loads["Game"], r.starts ? 1 : 0);
        EXPECT_EQ(designs("WeekSelect:TryWeek:3"), r.starts ? 1 : 0);
        if (r.starts) {
            EXPECT_TRUE(run->forcePlay) << "a try plays only the week";
            EXPECT_EQ(run->GetCurrentSong()->week, 3);
            // A try must not unlock the week: the stored value is still the 0 set above.
            EXPECT_EQ(engine::Prefs::current().getInt(LevelController::kWeekUnlockKey, 0), 0);
        } else {
            // The flag has to drop after a failed try, or the screen would go on refusing clicks.
            EXPECT_FALSE(mode->isLoading);
            EXPECT_TRUE(toastShown(r.toast));
        }
    }
}

TEST_F(ModeScreen, AWeekWithoutSongsIsNeitherStartedNorTried) {
    startManager();
    PlayCountPrefs::SetPlayGameCount(1);
    buildScreen();
    run->currentWeek = 2;
    // An unlock of 5 lies above week 2, so the lock cannot be what refuses the start. Only the
    // lack of songs can.
    setUnlocked(5);
    mode->OnClickStartStoryMode();
    mode->OnClickTryWeekWithAds();
    runFor(2.0);
    EXPECT_FALSE(mode->isLoading);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(AlphaLoading::existing(), nullptr);
    EXPECT_TRUE(loads.empty());
}

TEST_F(ModeScreen, ALockedWeekDoesNotStart) {
    startManager();
    PlayCountPrefs::SetPlayGameCount(1);
    buildScreen();
    run->currentWeek = 3;
    // Week 3 does have songs, so the refusal here comes from the lock alone.
    setUnlocked(1);
    mode->OnClickStartStoryMode();
    runFor(2.0);
    EXPECT_FALSE(mode->isLoading);
    EXPECT_TRUE(loads.empty());
}

struct ModeScreenWithoutList : ModeScreen {
    // Runs before SetUp, which then leaves "LevelSelect" unregistered, so the load that free play
    // asks for has no scene to go to.
    ModeScreenWithoutList() { withLevelSelect = false; }
};

TEST_F(ModeScreenWithoutList, AMissingSongListGivesTheScreenBack) {
    startManager();
    PlayCountPrefs::SetPlayGameCount(1);
    buildScreen();
    mode->OnClickFreePlay();
    // Long enough to pass the one second wait and reach the failed load. The overlay gets another
    // second to go away.
    runFor(1.2);
    EXPECT_FALSE(mode->isLoading);
    runFor(1.0);
    EXPECT_EQ(AlphaLoading::existing(), nullptr) << "the overlay comes down";
}

}  // namespace
