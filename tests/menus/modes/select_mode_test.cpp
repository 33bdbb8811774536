/*
 * Tests the difficulty picker and the high score label on small hand-built objects. The picker
 * reads its first difficulty from the run when it starts, then steps through three badges on its
 * own and asks the ads manager for an interstitial as it goes. The label looks up the stored score
 * for its id at start and hides itself when there is none.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "menus/HighScore.h"
#include "menus/modes/SelectMode.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "tests/ads/AdsFixture.h"

namespace {

using engine::GameObject;

struct Picker : AdsTest {
    LevelController* run = nullptr;
    SelectMode* picker = nullptr;

    void SetUp() override {
        AdsTest::SetUp();
        GameObject* level = GameObject::create("LevelController");
        run = level->addComponent<LevelController>();
        engine::dontDestroyOnLoad(level);
    }
    // The run's difficulty must be set before this call, because the step at the end starts the
    // picker. The badges are added ahead of that step so it can show the right one.
    SelectMode* makePicker() {
        GameObject* root = GameObject::createWith<engine::RectTransform>("SelectMode");
        picker = root->addComponent<SelectMode>();
        for (const char* n : {"Easy", "Normal", "Hard"}) {
            GameObject* badge = GameObject::createWith<engine::RectTransform>(n);
            badge->transform()->setParent(root->transform(), false);
            picker->listDifficultMode.push_back(badge);
        }
        step();
        return picker;
    }
    int shown() const {
        int n = -1;
        // With Easy and Hard both active, n goes from -1 to 0 and then to -2, which matches no
        // expected index. A third active badge keeps it at -2.
        for (size_t i = 0; i < picker->listDifficultMode.size(); ++i)
            if (picker->listDifficultMode[i]->activeSelf()) n = n == -1 ? static_cast<int>(i) : -2;
        return n;  // -1 none, -2 several
    }
};

TEST_F(Picker, StartsOnTheRunsDifficultyAndCyclesBothWays) {
    run->gameDifficultMode = DifficultMode::hard;
    makePicker();
    EXPECT_EQ(picker->currentDifficultMode, DifficultMode::hard);
    EXPECT_EQ(shown(), 2);
    // Starts from hard, which is 2, so the first step already wraps round to 0. The backward list
    // continues from the 0 reached here and wraps to 2.
    const int next[] = {0, 1, 2, 0};
    for (int expected : next) {
        picker->NextMode();
        EXPECT_EQ(static_cast<int>(picker->currentDifficultMode), expected);
        EXPECT_EQ(shown(), expected);
    }
    const int previous[] = {2, 1, 0, 2};
    for (int expected : previous) {
        picker->PreviousMode();
        EXPECT_EQ(static_cast<int>(picker->currentDifficultMode), expected);
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_EQ(run->gameDifficultMode, DifficultMode::hard) << "the picker stores nothing";
}

TEST_F(Picker, EveryStepAsksForAGatedInterstitial) {
    startManager();
    makePicker();
    // The manager's own gate says no: nothing shows.
    picker->NextMode();
    step(2);
    EXPECT_EQ(overlay(), nullptr);

    GameConfig::timeBetweenVideo2 = 0;
    GameConfig::minPlayCountForAds = 0;
    picker->NextMode();
    step(2);
    ASSERT_NE(overlay(), nullptr);
    int asked = 0;
    // Two steps were made but one event is expected, so the step refused by the gate logs nothing.
    for (const auto& e : analytics().events) asked += e.kind == "design" && e.text == "Ads:ShowAds:NotMain";
    EXPECT_EQ(asked, 1);
}

TEST_F(Picker, HighScoreLabel) {
    struct Row {
        const char* id;
        int stored;
        bool shown;
        const char* text;
    } rows[] = {
        {"song-none", 0, false, nullptr},
        {"song-small", 999, true, "Highscore: 999"},
        {"week-3", 12345, true, "Highscore: 12,345"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // A zero row saves nothing, so it covers an id with no record.
        if (r.stored) GameStatic::saveHighScore(r.id, r.stored);
        GameObject* label = GameObject::createWith<engine::RectTransform>("Highscore");
        GameObject* textGo = GameObject::createWith<engine::RectTransform>("Text");
        textGo->transform()->setParent(label->transform(), false);
        auto* text = textGo->addComponent<engine::ui::Text>();
        auto* score = label->addComponent<HighScore>();
        // Set before the step, since the refresh at start looks the score up by this id.
        score->id = r.id;
        step();  // refreshes itself at start
        EXPECT_EQ(label->activeSelf(), r.shown);
        if (r.text) {
            EXPECT_EQ(text->text, r.text);
        }
    }
}

}  // namespace
