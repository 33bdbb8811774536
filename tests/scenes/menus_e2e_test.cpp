#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipStream.h"
#include "engine/backend/headless/Screenshot.h"
#include "engine/gfx/Image.h"
#include "engine/io/Prefs.h"
#include "engine/services/AdSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/popup/MessagePopupWindows.h"
#include "framework/popup/PopupWindowManager.h"
#include "framework/scene/SceneControllerBase.h"
#include "framework/sound/AudioManager2.h"
#include "menus/modes/WeekPopupWindow.h"
#include "menus/modes/WeekSelect.h"
#include "scenes/kit/MenuKit.h"
#include "state/LevelController.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/scenes/RoundSceneTest.h"
#include "tests/scenes/ScreenPixels.h"

namespace {

using engine::GameObject;
using screen_pixels::countNear;
using screen_pixels::distinctColours;

// The whole game headless on the generated assets; menu buttons are pressed by touches at their
// centres on screen, as a player's finger would.
class MenusEndToEnd : public RoundSceneTest {
protected:
    void TearDown() override {
        SceneControllerBase::sceneHistory().clear();
        RoundSceneTest::TearDown();
    }
    std::string active() { return app().scenes().activeSceneName(); }
    bool menuThemePlaying() {
        AudioManager2* audio = AudioManager2::Instance();
        engine::AudioSource* bgm = audio ? audio->bgmSource : nullptr;
        return bgm && bgm->isPlaying() && bgm->clip() && bgm->clip()->name().find("menuTheme") != std::string::npos;
    }
    void openModeScreen() {
        app().scenes().load("ModeSelect");
        ASSERT_TRUE(runUntil([&] { return active() == "ModeSelect" && named("BtnStoryMode"); }, 5));
        runFor(1.0);  // the scene overlay is down
    }
    WeekPopupWindow* weekPanel() { return engine::findObjectOfType<WeekPopupWindow>(true); }

    std::optional<engine::Image> shot(const std::string& name) { return screen_pixels::shot(dataDir().str(), name); }
};

// A later launch on the story road: title, mode screen, the highest unlocked week (week 1 of
// three songs, the last week the game allows here), its songs played by the bot, then "Home"
// and back on the mode screen with the overlay gone and the menu theme playing.
TEST_F(MenusEndToEnd, StoryWeekPlaysThroughHomeBackToTheModeScreen) {
    PlayCountPrefs::SetPlayGameCount(3);
    engine::Prefs::current().setInt(LevelController::kWeekUnlockKey, 1);
    GameConfig::maxWeekInGame = 1;
    Autoplay* bot = addBot(true);
    bot->road = Autoplay::Road::Story;
    bot->sceneSteps = Autoplay::stepsFor(bot->road);

    std::vector<std::string> scenes;
    app().scenes().sceneLoaded.subscribe([&](const std::string& s) { scenes.push_back(s); });
    // Every round's game state counts a launch (kept as the game has it); Home must count none.
    int launchesAtHome = -1;
    app().scenes().sceneLoaded.subscribe([&](const std::string& s) {
        if (s == "Home") launchesAtHome = PlayCountPrefs::GetPlayGameCount();
    });
    app().scenes().load("Boot");
    ASSERT_TRUE(runUntil([&] { return std::find(scenes.begin(), scenes.end(), "Home") != scenes.end(); }, 900))
        << "the run never reached Home";
    ASSERT_TRUE(runUntil([&] { return active() == "ModeSelect"; }, 10));
    bot->playMenus = false;  // the road would start the week again
    runFor(1.0);

    ASSERT_EQ(bot->reports().size(), 3u);
    const auto week = LevelController::ins->GetWeekSong(1);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bot->reports()[i].song, week[i]->id);
        EXPECT_EQ(bot->reports()[i].misses, 0);
        EXPECT_GT(bot->reports()[i].boxes, 20);
    }
    const std::vector<std::string> road = {"Boot", "Main", "ModeSelect", "Game", "Game", "Game", "Home", "ModeSelect"};
    EXPECT_EQ(scenes, road);
    EXPECT_EQ(AlphaLoading::existing(), nullptr) << "the overlay is gone";
    EXPECT_TRUE(menuThemePlaying());
    EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), launchesAtHome) << "Home counts no launch";
}

TEST_F(MenusEndToEnd, EscapeClosesTheOpenPopup) {
    openModeScreen();
    ASSERT_TRUE(tap("BtnStoryMode"));
    runFor(0.6);
    WeekPopupWindow* panel = weekPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOpen);
    EXPECT_TRUE(named("BtnStartWeek")) << "week 0 is open to everyone";

    input().pressKey("escape");
    step(2);
    EXPECT_FALSE(panel->IsOpen);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(active(), "ModeSelect") << "Escape only closes popups";

    // The back button and a tap beside the panel close it too.
    for (const char* closer : {"BtnBack", "Mask"}) {
        SCOPED_TRACE(closer);
        ASSERT_TRUE(tap("BtnStoryMode"));
        runFor(0.6);
        ASSERT_TRUE(panel->IsOpen);
        if (std::string(closer) == "Mask") {
            input().touch(0, engine::TouchPhase::Began, 540, 1880);
            step();
            input().touch(0, engine::TouchPhase::Ended, 540, 1880);
            step();
        } else {
            ASSERT_TRUE(tap(closer));
        }
        EXPECT_FALSE(panel->IsOpen);
    }
}

TEST_F(MenusEndToEnd, FreePlayWithoutTheSongListStaysOnTheModeScreen) {
    if (app().scenes().exists("LevelSelect")) GTEST_SKIP() << "the song list is built";
    PlayCountPrefs::SetPlayGameCount(1);
    openModeScreen();
    ASSERT_TRUE(tap("BtnFreePlay"));
    runFor(2.5);
    EXPECT_EQ(active(), "ModeSelect");
    EXPECT_EQ(AlphaLoading::existing(), nullptr);
    ASSERT_TRUE(tap("BtnStoryMode")) << "the screen takes taps again";
}

// The menu theme under the song list plays from its compressed bytes and goes round: reached by
// "free play" from the mode screen it is streamed, and two of its lengths later it still plays,
// from the top again, with a few seconds of it held decoded.
TEST_F(MenusEndToEnd, TheSongListsMusicStreamsAndLoops) {
    PlayCountPrefs::SetPlayGameCount(4);
    openModeScreen();
    ASSERT_TRUE(tap("BtnFreePlay"));
    ASSERT_TRUE(runUntil([&] { return active() == "LevelSelect" && menuThemePlaying(); }, 5));
    runFor(1.0);  // the fade-in is over: the loop is on
    engine::AudioSource* bgm = AudioManager2::Instance()->bgmSource;
    const auto clip = bgm->clip();
    ASSERT_NE(clip->stream(), nullptr);
    EXPECT_TRUE(bgm->loop());
    const double length = clip->length();
    ASSERT_GT(length, 10.0);
    const double from = bgm->time();
    runFor(2 * length + 1.0);
    EXPECT_TRUE(menuThemePlaying());
    EXPECT_EQ(bgm->clip(), clip);
    EXPECT_NEAR(bgm->time(), std::fmod(from + 1.0, length), 0.25) << "two rounds and a second on";
    EXPECT_LT(clip->stream()->heldBytes(), static_cast<size_t>(4 * engine::AudioClip::kSampleRate * 4));
    EXPECT_EQ(clip->stream()->restarts(), 0u) << "each round's start was decoded ahead of the wrap";
}

TEST_F(MenusEndToEnd, HomeGoesStraightOnWithTheMusic) {
    PlayCountPrefs::SetPlayGameCount(4);
    AlphaLoading::Instance()->StartLoading();  // as the round leaves it
    app().scenes().load("Home");
    ASSERT_TRUE(runUntil([&] { return active() == "ModeSelect"; }, 2));
    runFor(1.0);
    EXPECT_EQ(AlphaLoading::existing(), nullptr);
    EXPECT_TRUE(menuThemePlaying());
    EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), 4);
}

// Screens as a player sees them: drawn, with their texts, every button big enough and on
// screen.
TEST_F(MenusEndToEnd, ModeScreenAndPopupScreenshots) {
    openModeScreen();
    auto mode = shot("modeSelect");
    ASSERT_TRUE(mode);
    EXPECT_GT(distinctColours(*mode, 0, 0, mode->width, mode->height), 40) << "not one colour";
    // The cards' baked labels: cream letters in the free-play card.
    const int cardTop = mode->height / 2 - 200 / 2 - 65, cardBottom = cardTop + 130;
    EXPECT_GT(countNear(*mode, 100, cardTop, 440, cardBottom, menukit::kCream), 200);

    for (const char* name : {"BtnFreePlay", "BtnStoryMode", "BtnPrevMode", "BtnNextMode"}) {
        SCOPED_TRACE(name);
        GameObject* b = named(name);
        ASSERT_NE(b, nullptr);
        const auto c = static_cast<engine::RectTransform*>(b->transform())->worldCorners();
        EXPECT_GE(c[2].x - c[0].x, 120.f);
        EXPECT_GE(c[2].y - c[0].y, 120.f);
        EXPECT_GE(c[0].x, 0.f);
        EXPECT_LE(c[2].x, 1080.f);
        EXPECT_GE(c[0].y, 162.f) << "clear of the bottom banner";
        EXPECT_LE(c[2].y, 1920.f);
    }

    // The week panel of a locked week: its own texts over the panel art. It opens on the week
    // the player may start; the next one is locked.
    engine::Prefs::current().setInt(LevelController::kWeekUnlockKey, 0);
    LevelController::ins->currentWeek = 1;
    ASSERT_TRUE(tap("BtnStoryMode"));
    runFor(0.7);
    EXPECT_EQ(LevelController::ins->currentWeek, 0);
    ASSERT_TRUE(tap("BtnNextWeek"));
    EXPECT_EQ(LevelController::ins->currentWeek, 1);
    EXPECT_TRUE(named("LockWeek"));
    EXPECT_TRUE(named("BtnTryWeek"));
    EXPECT_FALSE(named("BtnStartWeek"));
    auto week = shot("weekPanel");
    ASSERT_TRUE(week);
    EXPECT_GT(countNear(*week, 40, 120, 500, 480, menukit::kCream), 300) << "track names drawn";

    // Every week's title and track names fit their boxes on one line.
    WeekSelect* panelWeek = weekPanel()->weekSelect.get();
    ASSERT_NE(panelWeek, nullptr);
    for (int w = 0; w <= LevelController::ins->GetMaxWeek(); ++w) {
        SCOPED_TRACE("week " + std::to_string(w));
        LevelController::ins->currentWeek = w;
        ASSERT_TRUE(panelWeek->refreshWeek());
        engine::ui::Text* title = panelWeek->currentWeek.get();
        EXPECT_LE(title->preferredWidth(), title->rectTransform()->rect().width) << title->text;
        for (auto& track : panelWeek->listTracks) {
            if (!track->gameObject()->activeSelf()) continue;
            EXPECT_LE(track->preferredWidth(), track->rectTransform()->rect().width) << track->text;
        }
    }

    // A message popup over the screen: its frame, its title ribbon and its message.
    weekPanel()->Hide(false);
    auto* popups = engine::findObjectOfType<PopupWindowManager>();
    ASSERT_NE(popups, nullptr);
    auto* message = popups->Get<SimpleMessagePopupWindow>();
    ASSERT_NE(message, nullptr);
    message->Show("Thông báo", "Bài hát mới đã sẵn sàng!");
    runFor(0.7);
    auto popup = shot("popup");
    ASSERT_TRUE(popup);
    const int top = popup->height / 2 - 190, ribbonBottom = top + 30;
    EXPECT_GT(countNear(*popup, 150, top, 390, ribbonBottom + 20, menukit::kInk), 60) << "title drawn";
    EXPECT_GT(countNear(*popup, 60, popup->height / 2 - 60, 480, popup->height / 2 + 60, menukit::kCream), 200)
        << "message drawn";
    input().pressKey("escape");
    step(2);
    EXPECT_FALSE(message->IsOpen);
}

}  // namespace
