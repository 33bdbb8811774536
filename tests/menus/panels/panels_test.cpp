/*
 * Tests the panels of the free-play scene: ball store, results and revival, rating prompt, click
 * melody, nickname popup, and the look of them all. A fixture finds the panels in the running
 * scene and offers helpers that press buttons by name, rebuild the scene and count star sounds in
 * the log. Scene tests follow one path: store preferences or configuration, build or open the
 * panel, let time pass with step or runFor, then read labels, states and log lines. The palette
 * test needs no scene, and the end-to-end test runs the whole game on its own data directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ads/AdsManager.h"
#include "app/GameRunner.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/Screenshot.h"
#include "engine/gfx/Image.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/Platform.h"
#include "framework/loading/AlphaLoading.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "menus/panels/BGMusic.h"
#include "menus/panels/BallInfo.h"
#include "menus/panels/GameResult.h"
#include "menus/panels/PlayerRankBoard.h"
#include "menus/panels/RatePopup.h"
#include "menus/panels/StoreController.h"
#include "menus/panels/UserUpdateController.h"
#include "round/hud/GameSounds.h"
#include "state/config/GameConfig.h"
#include "scenes/songlist/LevelSelectPanels.h"
#include "scenes/songlist/SongListWidgets.h"
#include "tests/menus/SongListFixture.h"
#include "tests/scenes/ScreenPixels.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The free-play scene with its panels; star sounds are counted from the log, since the scene's
// effect source is replaced by none.
class PanelsTest : public SongListTest {
protected:
    // The panels are looked up again on each call, so the helpers keep working after restartScene.
    // A reference kept across a restart would point into the earlier scene. They dereference
    // without a check and need the scene to be open.
    StoreController& store() { return *StoreController::current(); }
    GameResult& result() { return *menu().gameResult; }
    // The state holds the prompt under a more general type; the cast is needed to reach the rating
    // steps.
    RatePopup& prompt() { return *dynamic_cast<RatePopup*>(state().ratePopup.get()); }
    UserUpdateController& nickname() { return *menu().userUpdateController; }
    // Gives null for a number without a cell, which the tests use to prove that a cell does not
    // exist.
    BallInfo* cell(int n) { return BallInfo::findCell(n); }
    static std::string text(const Ref<ui::Text>& t) { return t ? t->text : "<none>"; }
    // Presses the first object of that name that is active in the hierarchy and has a Button;
    // hidden objects of the same name are passed over. It returns right at the press, so the loop
    // never continues over a list of objects the press may have changed. A missing button is
    // reported as a failure, but the test goes on.
    void tap(const std::string& name) {
        for (const auto& owned : App::get().world().objects())
            if (owned->name() == name && owned->activeInHierarchy())
                if (auto* b = owned->getComponent<ui::Button>()) return b->press();
        ADD_FAILURE() << "no button " << name;
    }
    void openStore() {
        tap("BtnStore");
        // Lets the store build its cells before a test reads them.
        step(2);
    }
    // Builds the scene again on the same preferences, which is how the tests stand in for a
    // restart of the game. Values written before this call are the ones the new scene starts from.
    void restartScene() {
        openList();
        runFor(0.5);
    }
    // Counts requests, not audible sounds, and relies on silenceStars having run: the line appears
    // because there is no source to play on.
    int starSounds() { return log.count("GameSounds.playStarResult"); }
    void silenceStars() {
        // Without a source each star logs "no effect source": one line per sound asked.
        GameSounds::ins->audioSound = nullptr;
        // Also sets the count back to zero, so starSounds covers what happens from here on.
        log.clear();
    }
};

// ---- ball store -------------------------------------------------------------------------

TEST_F(PanelsTest, StoreBuildsSevenNamedCellsFromTheStoredState) {
    // Ball 1 gets no entry and must come out locked. Ball 0 gets none either, yet must come out
    // owned.
    prefs().setInt("unlock_ball_2", 1);  // bought earlier
    prefs().setInt("ball_id", 3);
    prefs().setInt("unlock_ball_3", 1);
    prefs().setInt("num_diamond", 70);
    restartScene();
    openStore();
    // Stops the test at a missing cell, because the checks below dereference cells 0 to 3.
    for (int n = 0; n < 7; ++n) ASSERT_TRUE(cell(n)) << n;
    EXPECT_FALSE(cell(7));
    EXPECT_EQ(text(store().diamondText), "70");
    // An empty stateText means owned but not in use. That is why ball 2 is checked once more below
    // through its state.
    struct Want {
        int ball;
        const char* stateText;
        bool price;
    };
    // Ball 0 is free: no price and no "Locked". Ball 2 was bought: owned, no price.
    for (const Want& w : {Want{0, "", false}, Want{1, "Locked", true}, Want{2, "", false}, Want{3, "Selected", false}}) {
        EXPECT_EQ(text(cell(w.ball)->selectedText), w.stateText) << w.ball;
        EXPECT_EQ(cell(w.ball)->priceObj->activeSelf(), w.price) << w.ball;
    }
    EXPECT_EQ(text(cell(1)->priceText), "50");
    EXPECT_EQ(cell(2)->state(), BallState::UNSELECTED);
}

// diamonds, ball, stored unlock and selection -> what a tap leaves.
TEST_F(PanelsTest, PurchaseTable) {
    // One row is one tap in a fresh scene. diamonds, ball, bought and selected are the stored
    // state before it; the After fields and notEnoughLog are what it must leave. Ball 2 at 120
    // diamonds leaves 20, so its price is 100; ball 1 at 49 is one short of 50 and changes nothing
    // but the log.
    struct Case {
        const char* what;
        int diamonds, ball;
        bool bought;
        int selected;
        int diamondsAfter, selectedAfter;
        bool unlockedAfter;
        bool notEnoughLog;
    };
    const Case cases[] = {
        {"fewer diamonds than the price", 49, 1, false, 0, 49, 0, false, true},
        {"exactly the price", 50, 1, false, 0, 0, 1, true, false},
        {"more than the price", 120, 2, false, 0, 20, 2, true, false},
        {"already bought: no charge", 10, 3, true, 0, 10, 3, true, false},
        {"the selected ball: only the click", 500, 4, true, 4, 500, 4, true, false},
        {"price 0", 0, 0, false, 5, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        // The rows share one preference store. Without this, ball 1 bought in the second row would
        // stay bought in the rows after it.
        prefs().deleteAll();
        prefs().setInt("num_diamond", c.diamonds);
        prefs().setInt("ball_id", c.selected);
        if (c.bought) prefs().setInt("unlock_ball_" + std::to_string(c.ball), 1);
        // The price 0 row starts with ball 5 in use. It has to be owned as well, or its cell would
        // show as locked when the selection moves to ball 0.
        if (c.selected == 5) prefs().setInt("unlock_ball_5", 1);
        restartScene();
        openStore();
        // Building the scene may log too; from here the log holds the tap alone.
        log.clear();
        cell(c.ball)->selectBall();
        EXPECT_EQ(GameStatic::getNumDiamond(), c.diamondsAfter) << c.what;
        EXPECT_EQ(GameStatic::getBallSelected(), c.selectedAfter) << c.what;
        EXPECT_EQ(GameStatic::isUnlockBall(c.ball), c.unlockedAfter) << c.what;
        EXPECT_EQ(log.contains("Not enough diamond!"), c.notEnoughLog) << c.what;
        // The label must follow the stored amount at once: no step runs between the tap and this
        // check.
        EXPECT_EQ(text(store().diamondText), std::to_string(c.diamondsAfter)) << c.what;
        // False for the refused purchase, where ball 1 was tapped and ball 0 stays selected.
        if (c.selectedAfter == c.ball) {
            EXPECT_EQ(text(cell(c.ball)->selectedText), "Selected") << c.what;
            // Two cells must never both look selected, so the former one is checked too. For the
            // tap on ball 4 while it is in use, the former and the new cell are the same.
            if (c.selected != c.ball) {
                EXPECT_EQ(cell(c.selected)->state(), BallState::UNSELECTED) << c.what;
            }
        }
    }
}

TEST_F(PanelsTest, ABoughtBallStaysBoughtAndSelectedAfterARestart) {
    prefs().setInt("num_diamond", 300);
    restartScene();
    openStore();
    // Goes through the button, so this also covers the link from the named object to the purchase.
    tap("BallSelected4");
    step();
    restartScene();
    openStore();
    // 300 less the 200 that ball 4 costs, read after the scene was rebuilt.
    EXPECT_EQ(GameStatic::getNumDiamond(), 100);
    EXPECT_EQ(text(store().diamondText), "100");
    EXPECT_EQ(text(cell(4)->selectedText), "Selected");
    EXPECT_FALSE(cell(4)->priceObj->activeSelf());
    EXPECT_EQ(text(cell(0)->selectedText), "") << "the free ball is owned, not in use";
    // Switching back to the bought ball later costs nothing.
    cell(0)->selectBall();
    // Ball 0 was in use in between, so this is a real change of selection to an owned ball, not a
    // tap on the selected one.
    cell(4)->selectBall();
    EXPECT_EQ(GameStatic::getNumDiamond(), 100);
}

TEST_F(PanelsTest, ShortListsAndAStrayStoredBallAreRefusedWithALogLine) {
    // No ball has this number. The store must still open and report it, rather than pick some cell
    // in its place.
    prefs().setInt("ball_id", 42);
    restartScene();
    openStore();
    EXPECT_TRUE(log.contains("the stored ball 42 has no cell"));
    for (int n = 0; n < 7; ++n) EXPECT_NE(cell(n)->state(), BallState::SELECTED);
    // Leaves six prices for seven balls, so one cell would have no price to show.
    store().ballsPrice.resize(6);
    log.clear();
    store().loadBallInfo();
    // The old cells are gone after this step, and the null cell 0 below shows that no new ones
    // replaced them. A list of the wrong length is refused as a whole.
    step();
    EXPECT_TRUE(log.contains(LogLevel::Error, "6 prices for 7 balls"));
    EXPECT_FALSE(cell(0));
}

// ---- results and revival ----------------------------------------------------------------

TEST_F(PanelsTest, StarsPopInHalfASecondApartWithOneSoundEach) {
    // stars is what the caller passes, shown what the panel can hold. 5 becomes 3, which keeps
    // indexes within the three star objects.
    struct Case {
        int stars;
        int shown;
    };
    // 0 covers a result without any pop-in, 3 the full row, and 5 the cap.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{5, 3}}) {
        silenceStars();
        result().showGameResult("Phố Đêm Mưa", 1234, 5000, c.stars, 15);
        // The glows are not delayed like the stars: they are right before any time has passed.
        // With 2 stars, glows 0 and 1 are on and glow 2 is off.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(result().effectStar[static_cast<size_t>(k)]->activeSelf(), c.stars > k) << c.stars << " glow " << k;
        EXPECT_EQ(result().pendingStars(), c.shown) << c.stars;
        // Real-time steps: 0.45 s, then past each pop-in.
        const double marks[] = {0.45, 0.55, 1.05, 1.55};
        // The running total at each mark, limited by the stars shown: 0, 1, 2, 3 for three stars,
        // and four zeros when there are none.
        const int soundsBy[] = {0, std::min(c.shown, 1), std::min(c.shown, 2), c.shown};
        double now = 0;
        for (int m = 0; m < 4; ++m) {
            // Only the difference to the last mark is run, so the four calls add up to 1.55 s.
            runFor(marks[m] - now);
            now = marks[m];
            EXPECT_EQ(starSounds(), soundsBy[m]) << c.stars << " stars at " << now;
        }
        // A star makes its sound when its pop-in begins and is still growing then. After this wait
        // the scale must be exactly 1.
        runFor(0.3);
        EXPECT_EQ(result().star1->activeSelf(), c.shown >= 1);
        EXPECT_EQ(result().star3->activeSelf(), c.shown >= 3);
        if (c.shown >= 3) {
            EXPECT_EQ(result().star3->transform()->localScale().x, 1.f) << c.stars;
        }
        // Closes the panel so that the next row starts from a hidden one.
        result().hideGameResult();
    }
    // Speed is given in tenths: 15 reads x1.5, and 10 reads x1 without a decimal. The label still
    // holds its text after the hide.
    EXPECT_EQ(text(result().speedText), "Tốc độ: x1.5");
    EXPECT_EQ(text(result().highScoreText), "Điểm cao: 5000");
    EXPECT_EQ(GameResult::speedLabel(10), "Tốc độ: x1");
}

// Stars come from delayed work, so both ways of ending a show early have to drop what is still
// waiting. Otherwise stars of an old result would pop over a hidden or newer one.
TEST_F(PanelsTest, AHideOrASecondShowCancelsPendingStars) {
    silenceStars();
    result().showGameResult("A", 1, 1, 3, 10);
    runFor(0.6);  // one star popped
    result().hideGameResult();
    runFor(2);
    // The 2 s above would have been enough for the other two stars.
    EXPECT_EQ(starSounds(), 1);
    log.clear();
    result().showGameResult("A", 1, 1, 3, 10);
    runFor(0.6);
    result().showGameResult("A", 1, 1, 2, 10);  // starts over: two stars, each once
    runFor(2);
    // 1 from the show that was interrupted and 2 from its replacement. Leftover stars would bring
    // the count to 5.
    EXPECT_EQ(starSounds(), 3);
}

TEST_F(PanelsTest, RevivalBarFallsOverTwentySecondsThenTheResultShows) {
    result().showRevivalDialog("Phố Đêm Mưa", 800, 900, 2, 10);
    EXPECT_TRUE(result().isShowRevivalDialog());
    EXPECT_EQ(text(result().dialogCurrentScoreText), "Điểm: 800");
    EXPECT_EQ(text(result().dialogHighScoreText), "Điểm cao: 900");
    EXPECT_TRUE(result().dialogStar2->activeSelf());
    EXPECT_FALSE(result().dialogStar3->activeSelf());
    // The bar starts full before any time has run and falls evenly: after 10 of 20 s it stands at
    // a half. The tolerance of 0.02 equals 0.4 s of the bar.
    EXPECT_FLOAT_EQ(result().timeImage->fillAmount, 1.f);
    runFor(10);
    EXPECT_NEAR(result().timeImage->fillAmount, 0.5f, 0.02f);
    EXPECT_FALSE(result().isShowGameResult());
    // Carries the time past 20 s. Running out has the same outcome as declining: the dialog goes
    // and the result opens with the score the dialog was given.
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
    // Must be above 0 when the game over is shown; with none left the menu goes straight to the
    // result and there is no dialog to test.
    GameConfig::maxRevivalCount = 5;
    menu().showGameOver("Phố Đêm Mưa", 700, 1, "gio-som_pho-dem-mua", 10);
    ASSERT_TRUE(result().isShowRevivalDialog());
    // Opens the result without closing the dialog, which sets up the state under test: both are
    // open when the video fails.
    result().showGameResult();  // the player looked at the result already
    result().showAdsRewardToRevival();
    runFor(1);
    EXPECT_TRUE(result().isShowGameResult());
    EXPECT_TRUE(result().isShowRevivalDialog()) << "the dialog is left as it was";
    // Without a result shown, a failure brings it up.
    result().hideGameResult();
    // The same call as before, but now no result is open. The failure must close the dialog and
    // show the result, so the player is not left with an offer that cannot be met.
    result().showAdsRewardToRevival();
    runFor(1);
    EXPECT_FALSE(result().isShowRevivalDialog());
    EXPECT_TRUE(result().isShowGameResult());
}

// This menu plays no round: a watched revival video ends on the result, one closed early leaves
// the offer up; either way the loading overlay the video brought goes.
TEST_F(PanelsTest, ARevivalVideoHereEndsOnTheResultWithoutTheLoadingOverlay) {
    // Both endings run through the same steps; watched decides only whether the countdown is
    // waited out, and which panel must be left.
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        // Rebuilding by hand gives the second pass a clean scene. The test framework calls SetUp
        // before the test and TearDown after it, so the pairs still match.
        TearDown();
        SetUp();
        GameConfig::maxRevivalCount = 5;
        menu().showGameOver("Phố Đêm Mưa", 700, 1, "gio-som_pho-dem-mua", 10);
        ASSERT_TRUE(result().isShowRevivalDialog());
        runFor(1);
        // The base helper is named in full because the fixture's own tap hides it and returns
        // nothing that could be asserted.
        ASSERT_TRUE(RoundSceneTest::tap("BtnRevivalAd"));
        AdOverlay* ad = findObjectOfType<AdOverlay>();
        ASSERT_NE(ad, nullptr);
        // Leaving this out closes the video before the reward is earned, and then the revival
        // offer must stay.
        if (watched) runFor(6);  // past the reward's countdown
        ad->close();
        runFor(0.5);
        EXPECT_EQ(result().isShowRevivalDialog(), !watched);
        EXPECT_EQ(result().isShowGameResult(), watched);
        AlphaLoading* overlay = AlphaLoading::existing();
        // Passes when there is no overlay and when one is waiting for its removal, since such an
        // object can still be found.
        EXPECT_TRUE(!overlay || overlay->removalPending()) << "the loading overlay is gone";
    }
}

TEST_F(PanelsTest, TheUnlockCheckAfterAShowIsSkippedOnceTheMenuIsGone) {
    result().showGameResult("A", 1, 1, 1, 10);
    // The show above leaves a delayed check behind that concerns the menu. Destroying the menu
    // before it is due tests that the check notices and does nothing.
    destroy(menu().gameObject());
    log.clear();
    // Long enough for the check to come due; its log line would show that it ran.
    runFor(1.5);
    EXPECT_FALSE(log.contains("unlockSongID :: "));
}

// ---- rating prompt ----------------------------------------------------------------------

TEST_F(PanelsTest, RatingStepsSetTextsAndListeners) {
    RatePopup& p = prompt();
    // Passes true so that a label is found even while the prompt is inactive.
    auto labelOf = [](const Ref<ui::Button>& b) { return b->gameObject()->getComponentInChildren<ui::Text>(true)->text; };
    // Taken before any step runs. The count must be the same after each step, which shows that a
    // step replaces the listener of the one before. If they piled up, one press would carry out
    // several answers.
    const size_t sceneListeners = p.btnYes->onClick.size();
    // run is a pointer to the method that sets the step, so one loop can check all three.
    struct Step {
        void (RatePopup::*run)();
        const char *yes, *no, *status;
    };
    const Step steps[] = {{&RatePopup::ShowLikeQuestion, "Có chứ <3", "Ghét vãi", RatePopup::enjoy},
                          {&RatePopup::ShowLike, "Ngay và luôn", "Biến !!!", RatePopup::like},
                          {&RatePopup::showUnlike, "Ok, sure", "No, thanks", RatePopup::dont_like}};
    for (const Step& s : steps) {
        (p.*s.run)();
        EXPECT_EQ(labelOf(p.btnYes), s.yes);
        EXPECT_EQ(labelOf(p.btnNo), s.no);
        EXPECT_EQ(p.status->text, s.status);
        EXPECT_EQ(p.btnYes->onClick.size(), sceneListeners) << "one listener of the step, the scene's kept";
    }
    // Yes on the question leads to the review request, shown again after 0.2 s.
    p.ShowLikeQuestion();
    p.showPopup();
    p.btnYes->press();
    EXPECT_FALSE(p.isShow());
    // Just past the 0.2 s delay: the prompt is hidden at the press and back by now, with the new
    // text.
    runFor(0.25);
    EXPECT_TRUE(p.isShow());
    EXPECT_EQ(p.status->text, RatePopup::like);
    // Yes again rates: the store page opens and "Rated" is saved at once.
    p.btnYes->press();
    EXPECT_FALSE(p.isShow());
    // Read without a step in between, so the flag must be written by the press itself. RandomShow
    // relies on it to stop asking.
    EXPECT_EQ(prefs().getInt("Rated"), 1);
    EXPECT_EQ(Platform::current().openedUrls.back(), GameConfig::storeLink);
    // No on the question only hides; remind-later in this scene only hides.
    p.ShowLikeQuestion();
    p.showPopup();
    p.btnNo->press();
    EXPECT_FALSE(p.isShow());
    p.RemindLater();
    // Remind-later must not ask the application to quit while this scene is open.
    EXPECT_FALSE(App::get().quitRequested());
}

// Predicts the draws instead of testing chance: a second generator with the same seed gives the
// same numbers as long as RandomShow takes exactly one draw from 0 to 2 on each call.
TEST_F(PanelsTest, RandomShowDrawsOneInThreeUntilRated) {
    RatePopup& p = prompt();
    App::get().random().seed(7);
    std::mt19937 same(7);
    int shown = 0;
    for (int k = 0; k < 30; ++k) {
        // Without this a prompt shown in an earlier round would still be open and hide a draw that
        // should show nothing.
        p.hidePopup();
        const int draw = std::uniform_int_distribution<int>(0, 2)(same);
        p.RandomShow();
        // Fails from the first round where the two generators drift apart, for instance if
        // RandomShow drew twice or drew from another range.
        EXPECT_EQ(p.isShow(), draw == 0) << k;
        shown += p.isShow();
    }
    // About 10 of 30 are expected. The wide limits show that the seed gives a mix and not nearly
    // all or nearly none.
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 20);
    EXPECT_TRUE(log.contains(" Is rate False"));
    prefs().setInt("Rated", 1);
    p.hidePopup();
    log.clear();
    for (int k = 0; k < 10; ++k) p.RandomShow();
    EXPECT_FALSE(p.isShow());
    // Once rated, each call still logs its line but none opens the prompt. The ten lines prove
    // that the calls were made.
    EXPECT_EQ(log.count(" Is rate True"), 10);
}

// The prompt slides: shown it covers the screen, and each answer puts it at its hide anchor, off
// the screen (the object stays active); the review request comes back at the show anchor.
TEST_F(PanelsTest, ThePromptSlidesOffTheScreenToItsHideAnchor) {
    RatePopup& p = prompt();
    auto* self = static_cast<RectTransform*>(p.transform());
    // The parent's rectangle serves as the screen, so both rectangles are compared in world
    // coordinates.
    const Rect screen = static_cast<RectTransform*>(p.transform()->parent())->worldRect();
    // True when the rectangles overlap on both axes. The comparisons are strict, so a prompt that
    // just touches the edge is off: with a screen from 0 to 540, a left side at 540 fails 540 <
    // 540.
    auto onScreen = [&] {
        const Rect r = self->worldRect();
        return r.x < screen.x + screen.width && screen.x < r.x + r.width && r.y < screen.y + screen.height &&
               screen.y < r.y + r.height;
    };
    p.ShowLikeQuestion();
    p.showPopup();
    step();
    EXPECT_EQ(self->anchoredPosition(), p.showPos->anchoredPosition());
    EXPECT_TRUE(onScreen());
    ASSERT_TRUE(RoundSceneTest::tap("BtnRateYes"));  // to the review request: away, then back
    // Checked right after the tap, before the 0.2 s are over in which the prompt stays away.
    EXPECT_EQ(self->anchoredPosition(), p.hidePos->anchoredPosition());
    EXPECT_FALSE(onScreen());
    runFor(0.25);
    EXPECT_TRUE(onScreen());
    ASSERT_TRUE(RoundSceneTest::tap("BtnRateNo"));  // remind later: away
    EXPECT_EQ(self->anchoredPosition(), p.hidePos->anchoredPosition());
    EXPECT_FALSE(onScreen());
    // Hidden means moved, not switched off, so activeSelf cannot tell whether this prompt is
    // visible.
    EXPECT_TRUE(p.gameObject()->activeSelf());
    // Waits well past the delay of the review request, to show that remind-later does not bring
    // the prompt back.
    runFor(1);
    EXPECT_FALSE(onScreen());
}

TEST_F(PanelsTest, APopupWithoutItsObjectShowsItself) {
    GameObject* go = GameObject::createWith<RectTransform>("BarePopup");
    auto* p = go->addComponent<Popup>();
    // Starts out inactive, so that being active afterwards can come only from showPopup.
    go->setActive(false);
    p->showPopup();  // before any start, no anchors: no crash, the own object shows
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(p->isShow());
}

// ---- melody -----------------------------------------------------------------------------

TEST_F(PanelsTest, ClicksStepThroughTheMelodyAndStartOver) {
    auto* melody = GameObject::create("Melody")->addComponent<BGMusic>();
    step();
    // Fatal, because the rest needs a working melody. The step above is what loads it, and more
    // than two groups must have been read.
    ASSERT_GT(melody->groupCount(), 2) << "the generated melody is packaged";
    // Three groups of one note each replace the packaged ones, so the order and the wrap can be
    // told from the note ids.
    melody->notes = Json::parse(R"([[{"note_id":60,"length":0.5}],[{"note_id":62,"length":0.25}],[{"note_id":64,"length":1}]])");
    int keys[4];
    // Four reads on three groups: the fourth comes back to the first, 60.
    for (int& k : keys) k = melody->getNextNotes()[0]["note_id"].get<int>();
    EXPECT_EQ(keys[0], 60);
    EXPECT_EQ(keys[1], 62);
    EXPECT_EQ(keys[2], 64);
    EXPECT_EQ(keys[3], 60);
    // The clip's length comes from the note: length 0.5 gives half a second.
    auto clip = BGMusic::renderGroup(melody->notes[0]);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
    // A group that cannot be rendered gives an empty result, which callers have to check for.
    EXPECT_FALSE(BGMusic::renderGroup(Json::parse(R"([{"note_id":300}])")));
    // The scene's clicks reach the scene's melody.
    auto* sceneMelody = dynamic_cast<BGMusic*>(GameSounds::ins->bgMusic.get());
    ASSERT_TRUE(sceneMelody);
    // This is the melody the scene plays, not the one created above. Each of the two button clicks
    // moves it on by one group; the sum below holds while the cursor is at least two groups from
    // the end, where it would wrap.
    const int before = sceneMelody->cursor;
    tap("BtnStore");
    tap("BtnStoreClose");
    EXPECT_EQ(sceneMelody->cursor, before + 2);
}

TEST_F(PanelsTest, AMissingMelodyIsEmptyAndSilent) {
    Resources& resources = Resources::current();
    // A copy to put back later. The resources are shared by the whole process, so leaving the
    // empty ones in place would affect later tests.
    const Resources packaged = resources;
    resources = Resources(dataDir().str());  // no "bg_music_data" there
    auto* melody = GameObject::create("Melody")->addComponent<BGMusic>();
    log.clear();
    // The melody is read here, so the swap must come before this step and the restore after it.
    step();
    resources = packaged;
    EXPECT_EQ(melody->groupCount(), 0);
    EXPECT_EQ(log.count("bg_music_data"), 1);
    melody->playNextNote();
    EXPECT_TRUE(melody->getNextNotes().empty());
    // With no groups the cursor must stay at 0, as there is no count to wrap around.
    EXPECT_EQ(melody->cursor, 0);
}

// A broken "bg_music_data" reads as an empty melody with one error line (or, for a broken group
// among good ones, a rest in its place): the clicks stay silent and nothing fails.
TEST_F(PanelsTest, ABrokenMelodyIsEmptyOrRestsAndSilent) {
    // groups is the count after loading and error whether an error line names the file. The last
    // row keeps 2 groups: the good one, and a rest where the 7 stood, so the broken one does not
    // shift the order.
    struct Case {
        const char* what;
        const char* text;
        int groups;
        bool error;
    };
    const Case cases[] = {
        {"not JSON", "{\"notes\": [[{\"note_id\": 60", 0, true},
        {"no notes", "{\"melody\": []}", 0, true},
        {"notes not a list", "{\"notes\": 5}", 0, true},
        {"notes an object", "{\"notes\": {\"note_id\": 60}}", 0, true},
        {"a group not a list", "{\"notes\": [[{\"note_id\": 60, \"length\": 0.5}], 7]}", 2, false},
    };
    Resources& resources = Resources::current();
    const Resources packaged = resources;
    const fs::path dir = dataDir().path() / "melody";
    fs::create_directories(dir);
    resources = Resources(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Truncating replaces the text of the row before, and the temporary stream is closed here,
        // so the file is complete when the step reads it.
        std::ofstream(dir / "bg_music_data.json", std::ios::trunc) << c.text;
        auto* melody = GameObject::create("Melody")->addComponent<BGMusic>();
        log.clear();
        step();
        EXPECT_EQ(melody->groupCount(), c.groups);
        EXPECT_EQ(log.contains(LogLevel::Error, "bg_music_data"), c.error);
        for (int k = 0; k < 3; ++k) melody->playNextNote();  // every click
        // Three clicks on two groups end at 3 % 2 = 1. The count 0 is handled apart, because a
        // remainder by zero is undefined.
        EXPECT_EQ(melody->cursor, c.groups == 0 ? 0 : 3 % c.groups);
        destroy(melody->gameObject());
    }
    // Put back after the loop, since each row has to load from the test's own directory.
    resources = packaged;
}

// ---- nickname ---------------------------------------------------------------------------

TEST_F(PanelsTest, NicknameLengthsCountLettersNotBytes) {
    // toast means refused with the rule. An accepted name brings a toast as well, with another
    // text, so the loop compares the text and not just the number.
    struct Case {
        const char* name;
        bool toast;
    };
    // These rows fix the limits at 5 and 20 letters, both included: 4 and 21 are refused. Accented
    // letters take several bytes in UTF-8, so a byte count would refuse the 20-letter name.
    const Case cases[] = {
        {"Ngọc", true},                   // 4 letters, 7 bytes
        {"Đường", false},                 // 5 letters, 10 bytes
        {"Nguyễn Thị Ánh Tuyết", false},  // 20 letters, 26 bytes
        {"Nguyễn Thị Ánh Tuyếtt", true},  // 21
    };
    for (const Case& c : cases) {
        log.clear();
        nickname().Show();
        nickname().inputText->setText(c.name);
        nickname().UpdateUserName();
        // A name that passes the rule closes the popup and is told as taken, not as refused.
        ASSERT_EQ(toasts().size(), 1u) << c.name;
        EXPECT_EQ(toasts().front() == UserUpdateController::kRule, c.toast) << c.name;
        // A refused name leaves the popup open for another try.
        EXPECT_EQ(nickname().container->activeSelf(), c.toast) << c.name;
        if (!c.toast) {
            EXPECT_EQ(nickname().acceptedName, c.name);
            EXPECT_EQ(toasts().front(), std::string(UserUpdateController::kAcceptedToast) + c.name);
        }
    }
    // "Player" and the first ten letters of the id, 16 letters in all and so within the rule. The
    // cut counts letters too: "ĐặngVănLâm" is ten letters but more bytes, and must not be split.
    EXPECT_EQ(UserUpdateController::proposedName("ABCDEFGHIJKLMN"), "PlayerABCDEFGHIJ");
    EXPECT_EQ(UserUpdateController::proposedName("ĐặngVănLâmXYZ"), "PlayerĐặngVănLâm");
    EXPECT_EQ(UserUpdateController::proposedName("abc123"), "Playerabc123") << "a short id stays whole";
    nickname().Show("ABCDEFGHIJKLMN");
    EXPECT_EQ(nickname().inputText->text(), "PlayerABCDEFGHIJ");
    nickname().Hide();
    EXPECT_FALSE(nickname().container->activeSelf());
}

// ---- screens ----------------------------------------------------------------------------

using screen_pixels::coloursIn;

// Pixels near a colour in a rectangle (text drawn in it).
int near(const Image& img, int x0, int y0, int x1, int y1, int r, int g, int b) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes per pixel, row by row: in an image 540 wide, x 10 on row 2 starts at (2 *
            // 540 + 10) * 4 = 4360. The cast makes the product use size_t rather than int.
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            // Edge pixels of smoothed text blend with the background, so a summed difference below
            // 60 is accepted instead of an exact match.
            if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 60) ++n;
        }
    return n;
}

TEST_F(PanelsTest, ConsoleCommandsOpenTheResultAndThePromptAndGiveDiamonds) {
    openStore();
    EXPECT_TRUE(console().run("dm 75"));
    EXPECT_EQ(GameStatic::getNumDiamond(), 75);
    EXPECT_EQ(text(store().diamondText), "75");
    state().setLastSongID("gio-som_pho-dem-mua");
    // Set before "go", which would otherwise offer a revival first and leave the result closed.
    GameConfig::maxRevivalCount = 0;  // no revival left: straight to the result
    EXPECT_TRUE(console().run("go 3 5000"));
    EXPECT_TRUE(result().isShowGameResult());
    EXPECT_EQ(text(result().songNameText), "Phố Đêm Mưa");
    EXPECT_TRUE(console().run("rp"));
    EXPECT_TRUE(prompt().isShow());
    // Puts the static configuration back, so tests that run later do not find revivals switched
    // off.
    GameConfig::restoreInitialValues();
}

TEST_F(PanelsTest, EveryPanelShowsPicturesAndText) {
    const char* keep = std::getenv("SHOT_KEEP");
    const std::string file = keep ? std::string(keep) : dataDir().str() + "/panel";
    int shots = 0;
    // Waits, saves under the next number, loads the file again and returns its pixels. Going
    // through the file means that saving and loading are checked too.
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
    // The dialog would stay open beside the result, as showGameResult does not close it.
    result().hideRevivalDialog();
    result().showGameResult();
    // Time for the three possible stars to finish popping in before the picture is taken.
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
    // Turns a stored channel value into linear light. Both branches take values from 0 to 1; the
    // short straight part near zero avoids the steep start of the power curve.
    auto lin = [](float v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // Green weighs most and blue least, so two colours with the same channel sum can differ a lot
    // in luminance.
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the division defined for pure black. The result runs from 1 for equal colours
    // to 21 for black and white, whichever comes first.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// text colour, background, size -> at least 4.5:1 (3:1 from 48 px).
TEST(PanelPalette, TextReadsOnWhatLiesBehindIt) {
    using namespace panel_palette;
    using songlist_widgets::kCream;
    using songlist_widgets::kGold;
    using songlist_widgets::kInk;
    // behind is the colour the text is drawn on. kInk appears in both roles: as text on buttons,
    // fields and cells, and as the band behind a price.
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
    for (const Case& c : cases) EXPECT_GE(contrast(c.text, c.behind), c.size >= 48 ? 3.0 : 4.5) << c.what;
}

}  // namespace

// ---- end to end: the game binary, headless, driven by a script --------------------------

namespace {

// Runs the game inside this process with a script of "seconds action argument" lines and returns
// the captured log as one text. The run must last longer than the script's last event: the calls
// below use 4 s for events up to 2 s, and 5 s for events up to 4.5 s.
std::string runScript(const std::string& dataDir, const std::string& script, const std::string& path, double seconds) {
    // The unnamed stream is flushed and closed before the next statement, so the game reads a
    // whole script.
    std::ofstream(path) << script;
    std::ostringstream out, err;
    // Created before the run, so lines from the start of the game are captured as well.
    LogCapture log;
    const int code = runGame({"--headless", "--data-dir", dataDir, "--scene", "LevelSelect", "--script", path,
                              "--seconds", std::to_string(seconds)},
                             out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::string lines;
    for (const LogLine& l : log.lines()) lines += l.text + "\n";
    return lines;
}

TEST(PanelsEndToEnd, BuyABallThenFindItSelectedAfterARestartAndTypeANickname) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    std::filesystem::create_directories(data);
    {
        // A prepared store: the player holds 200 diamonds.
        Prefs prefs(data + "/prefs.sqlite");
        // The block around this closes the store before the game opens the same file.
        prefs.setInt("num_diamond", 200);
    }
    // Ball 3 is bought before ball 1, so one run shows both an owned ball out of use and one in
    // use: 200 - 150 - 50 leaves exactly 0.
    const std::string first = runScript(data, "1 tap BtnStore\n1.5 tap BallSelected3\n2 tap BallSelected1\n",
                                        (dir.path() / "buy.txt").string(), 4);
    {
        Prefs prefs(data + "/prefs.sqlite");
        EXPECT_EQ(prefs.getInt("num_diamond"), 0) << first;  // 150 and 50
        // The last ball bought is the one in use, while ball 3 keeps its unlock.
        EXPECT_EQ(prefs.getInt("ball_id"), 1);
        EXPECT_EQ(prefs.getInt("unlock_ball_3"), 1);
    }
    // The second run: the store opens with ball 1 in use and ball 3 owned; a tap on 3 is free.
    const std::string second = runScript(data,
                                         "1 tap BtnStore\n1.5 tap BallSelected3\n2 tap BtnStoreClose\n"
                                         "2.5 tap BtnNickname\n3 tap InputNickname\n3.2 type Ngọc\n3.5 tap BtnNicknameOk\n"
                                         "4 tap InputNickname\n4.2 type Lan\n4.5 tap BtnNicknameOk\n",
                                         (dir.path() / "again.txt").string(), 5);
    Prefs prefs(data + "/prefs.sqlite");
    EXPECT_EQ(prefs.getInt("num_diamond"), 0);
    // Back on ball 3 with 0 diamonds, which is possible only because its unlock was kept from the
    // first run.
    EXPECT_EQ(prefs.getInt("ball_id"), 3);
    EXPECT_EQ(second.find("Not enough diamond!"), std::string::npos);
    // Four letters are refused with the rule; seven pass silently.
    const std::string toast = std::string("toast: ") + UserUpdateController::kRule;
    const size_t at = second.find(toast);
    EXPECT_NE(at, std::string::npos) << second;
    // Searches on from just behind the first hit, to show that the rule was told once. "Lan" is
    // added to the "Ngọc" still in the field, which makes a valid name.
    EXPECT_EQ(second.find(toast, at + 1), std::string::npos) << second;
    // The script has ten lines, so this also catches a line that was not read as an event.
    EXPECT_NE(second.find("script: 10 events"), std::string::npos);
}

}  // namespace
