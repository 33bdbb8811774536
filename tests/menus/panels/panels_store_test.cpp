/*
 * Checks the ball store from stored preferences to what its cells show, and what buying or
 * selecting a ball writes back. The scene tests write preferences first, then call restartScene
 * and openStore, because the cells take their state from the stored values when the store is
 * built. The last test covers the same path from outside: it runs the whole game twice on one data
 * directory, driven by timed scripts, and reads the preference file between the runs.
 */
#include "tests/menus/panels/PanelsFixture.h"

namespace fs = std::filesystem;

namespace {

// ---- ball store -------------------------------------------------------------------------

TEST_F(PanelsTest, StoreBuildsSevenNamedCellsFromTheStoredState) {
    prefs().setInt("unlock_ball_2", 1);  // bought earlier
    prefs().setInt("ball_id", 3);
    prefs().setInt("unlock_ball_3", 1);
    prefs().setInt("num_diamond", 70);
    restartScene();
    openStore();
    // A fatal check, because the cells are dereferenced further down.
    for (int n = 0; n < 7; ++n) ASSERT_TRUE(cell(n)) << n;
    EXPECT_FALSE(cell(7));
    EXPECT_EQ(text(store().diamondText), "70");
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
    // The first five fields set up the row, the rest is what must hold after one tap. The prices
    // that follow from the rows are 50 for ball 1 and 100 for ball 2.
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
        // Unlocks from the row before would make a later purchase free, so each row starts from
        // empty preferences.
        prefs().deleteAll();
        prefs().setInt("num_diamond", c.diamonds);
        prefs().setInt("ball_id", c.selected);
        if (c.bought) prefs().setInt("unlock_ball_" + std::to_string(c.ball), 1);
        // Ball 5 must be owned, or its cell would be locked instead of UNSELECTED once ball 0
        // replaces it.
        if (c.selected == 5) prefs().setInt("unlock_ball_5", 1);
        restartScene();
        openStore();
        // Drops what building the scene logged, so a "Not enough diamond!" line belongs to this
        // tap.
        log.clear();
        cell(c.ball)->selectBall();
        EXPECT_EQ(GameStatic::getNumDiamond(), c.diamondsAfter) << c.what;
        EXPECT_EQ(GameStatic::getBallSelected(), c.selectedAfter) << c.what;
        EXPECT_EQ(GameStatic::isUnlockBall(c.ball), c.unlockedAfter) << c.what;
        EXPECT_EQ(log.contains("Not enough diamond!"), c.notEnoughLog) << c.what;
        EXPECT_EQ(text(store().diamondText), std::to_string(c.diamondsAfter)) << c.what;
        // Skips the refused purchase, where the selection stays on ball 0.
        if (c.selectedAfter == c.ball) {
            EXPECT_EQ(text(cell(c.ball)->selectedText), "Selected") << c.what;
            // The ball in use before must give up its mark. When the tapped ball was already in
            // use there is no other cell to check.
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
    tap("BallSelected4");
    step();
    restartScene();
    openStore();
    // Ball 4 costs 200 of the 300, and the rest is read back after the restart.
    EXPECT_EQ(GameStatic::getNumDiamond(), 100);
    EXPECT_EQ(text(store().diamondText), "100");
    EXPECT_EQ(text(cell(4)->selectedText), "Selected");
    EXPECT_FALSE(cell(4)->priceObj->activeSelf());
    EXPECT_EQ(text(cell(0)->selectedText), "") << "the free ball is owned, not in use";
    // Switching back to the bought ball later costs nothing.
    cell(0)->selectBall();
    cell(4)->selectBall();
    EXPECT_EQ(GameStatic::getNumDiamond(), 100);
}

TEST_F(PanelsTest, ShortListsAndAStrayStoredBallAreRefusedWithALogLine) {
    prefs().setInt("ball_id", 42);
    restartScene();
    openStore();
    EXPECT_TRUE(log.contains("the stored ball 42 has no cell"));
    for (int n = 0; n < 7; ++n) EXPECT_NE(cell(n)->state(), BallState::SELECTED);
    // One price fewer than there are balls. loadBallInfo must then refuse the whole list: after
    // the step even cell 0 is gone, so no partly filled store is left.
    store().ballsPrice.resize(6);
    log.clear();
    store().loadBallInfo();
    step();
    EXPECT_TRUE(log.contains(LogLevel::Error, "6 prices for 7 balls"));
    EXPECT_FALSE(cell(0));
}


// ---- end to end: the game binary, headless, driven by a script --------------------------

std::string runScript(const std::string& dataDir, const std::string& script, const std::string& path, double seconds) {
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before runGame opens it.
    std::ofstream(path) << script;
    std::ostringstream out, err;
    // Must exist before runGame starts, since the returned text is built from the lines it
    // collects.
    LogCapture log;
    const int code = runGame({"--headless", "--data-dir", dataDir, "--scene", "LevelSelect", "--script", path,
                              "--seconds", std::to_string(seconds)},
                             out, err);
    // EXPECT rather than ASSERT, because a fatal check cannot be used in a function that returns a
    // value.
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
        prefs.setInt("num_diamond", 200);
    }
    const std::string first = runScript(data, "1 tap BtnStore\n1.5 tap BallSelected3\n2 tap BallSelected1\n",
                                        (dir.path() / "buy.txt").string(), 4);
    {
        // Opened in its own block so that this handle is closed before the second run uses the
        // same file.
        Prefs prefs(data + "/prefs.sqlite");
        EXPECT_EQ(prefs.getInt("num_diamond"), 0) << first;  // 150 and 50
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
    // Still 0: taking ball 3 back into use was not charged again.
    EXPECT_EQ(prefs.getInt("num_diamond"), 0);
    EXPECT_EQ(prefs.getInt("ball_id"), 3);
    EXPECT_EQ(second.find("Not enough diamond!"), std::string::npos);
    // Four letters are refused with the rule; seven pass silently.
    const std::string toast = std::string("toast: ") + UserUpdateController::kRule;
    const size_t at = second.find(toast);
    EXPECT_NE(at, std::string::npos) << second;
    // The second name is typed after the first one, still in the field: "Ngọc" and "Lan" make the
    // seven letters of "NgọcLan". A second rule toast would mean that it was refused too.
    EXPECT_EQ(second.find(toast, at + 1), std::string::npos) << second;
    EXPECT_NE(second.find("script: 10 events"), std::string::npos);
}

}  // namespace
