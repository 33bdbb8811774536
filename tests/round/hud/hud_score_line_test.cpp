/*
 * Pins the exact text of the hud's score line, first through the static formatters on their own
 * and then through a hud that gathers the names, scores and accuracy itself. The fixture leaves
 * gameController unset, so a test chooses whether there is a round to read from.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "round/hud/GameUI.h"
#include "state/LevelController.h"
#include "tests/round/hud/hud_fakes.h"
#include "tests/support/GameTest.h"

namespace {

struct LineCase {
    const char* singer;
    const char* song;
    int total, misses;
    float accuracy;
    const char* expected;
};

// Thousands are grouped with commas, and the accuracy drops needless digits: 90.f reads 90 and
// 66.66f reads 66.66, not the longer decimal expansion of the stored float.
TEST(HudScoreLine, FormatsNamesAsTextAndAccuracyInShortestForm) {
    const LineCase cases[] = {
        {"Singer B", "Song A", 1234, 3, 90.f, "Singer B | Song A\n Score:1,234 | Misses:3 | Accuracy:90%"},
        {"S", "T", 0, 0, 66.66f, "S | T\n Score:0 | Misses:0 | Accuracy:66.66%"},
        {"S", "T", 1234567, 30, -100.f, "S | T\n Score:1,234,567 | Misses:30 | Accuracy:-100%"},
        // Braces and percent signs in a name are the name, never a format.
        {"{0} & {1}", "100% {4}", 5, 1, 99.5f, "{0} & {1} | 100% {4}\n Score:5 | Misses:1 | Accuracy:99.5%"},
        {"Mèo Mun", "Đèn lồng", 999, 2, 100.f, "Mèo Mun | Đèn lồng\n Score:999 | Misses:2 | Accuracy:100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUI::ScoreInfoText(c.singer, c.song, c.total, c.misses, c.accuracy), c.expected) << c.song;
}

// NaN and infinity have no digits to show, so they must be caught before formatting or the line
// would carry a word instead of a number.
TEST(HudScoreLine, NonFiniteAccuracyReadsZero) {
    EXPECT_EQ(GameUI::AccuracyText(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(GameUI::AccuracyText(std::numeric_limits<float>::infinity()), "0");
}

class HudScoreLineRound : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto data = std::make_shared<SongData>();
        data->AddSong("Song A", "", "Singer B", "songA");
        level = engine::GameObject::create("level")->addComponent<LevelController>(data);
        auto* go = engine::GameObject::createWith<engine::RectTransform>("hud");
        ui = go->addComponent<GameUI>();
        ui->textInfo = engine::GameObject::createWith<engine::RectTransform>("info")->addComponent<engine::ui::Text>();
        round = engine::GameObject::create("round")->addComponent<FakeRound>();
    }
    LevelController* level = nullptr;
    GameUI* ui = nullptr;
    FakeRound* round = nullptr;
};

// The total is the run score of the level plus the score of the current round: 1000 + 234 gives
// 1,234.
TEST_F(HudScoreLineRound, AddsTheRunScoreToTheRoundsAndNamesTheSong) {
    level->currentScore = 1000;
    round->score = 234;
    round->misses = 3;
    round->accuracy = 90.f;
    ui->gameController = round;
    ui->UpdateScoreInfo();
    EXPECT_EQ(ui->textInfo->text, "Singer B | Song A\n Score:1,234 | Misses:3 | Accuracy:90%");
}

// The names come from the level's song data, so they still show when gameController is null; the
// three numbers fall back to 0.
TEST_F(HudScoreLineRound, WithoutARoundShowsZeros) {
    ui->UpdateScoreInfo();
    EXPECT_EQ(ui->textInfo->text, "Singer B | Song A\n Score:0 | Misses:0 | Accuracy:0%");
}

}  // namespace
