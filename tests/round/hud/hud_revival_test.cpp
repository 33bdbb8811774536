/*
 * Drives the revive offer of a lost round by holding back the video's answer. The hud's requester
 * is a lambda that stores the three callbacks it is given, and the tests fire them later through
 * answer(). The outcome is then read off the level's run score and the fake round's reload and
 * over counters. A success carries the round's 500 points into the run score and reloads, while a
 * failure, a skip or giving up ends the round with the run score at 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "round/hud/GameUI.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "tests/round/hud/hud_fakes.h"
#include "tests/support/GameTest.h"

namespace {

using engine::GameObject;

// The answers a rewarded video may give, in order; "late" answers come through the first
// request's callbacks, as from a network that kept them.
enum class Answer { Success, Fail, Skip, LateFail, LateSuccess };

class HudRevival : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto data = std::make_shared<SongData>();
        data->AddSong("Song A", "", "Singer B", "songA");
        level = GameObject::create("level")->addComponent<LevelController>(data);
        ui = GameObject::createWith<engine::RectTransform>("hud")->addComponent<GameUI>();
        round = GameObject::create("round")->addComponent<FakeRound>();
        round->score = 500;
        ui->gameController = round;
        // Nothing is answered here, so a request stays open until the test calls answer(), which
        // leaves room for a second tap or for destroying the hud in between.
        ui->showRewardedAd = [this](GameUI::Answer ok, GameUI::Answer fail, GameUI::Answer skip) {
            ++asked;
            requests.push_back({ok, fail, skip});
        };
    }
    // Fires a callback of the oldest stored request. A request must have been made first, because
    // front() of an empty vector is undefined.
    void answer(Answer a) {
        auto& r = requests.front();
        switch (a) {
            case Answer::Success: case Answer::LateSuccess: r.ok(); break;
            case Answer::Fail: case Answer::LateFail: r.fail(); break;
            case Answer::Skip: r.skip(); break;
        }
    }
    LevelController* level = nullptr;
    GameUI* ui = nullptr;
    FakeRound* round = nullptr;
    int asked = 0;
    struct Request {
        GameUI::Answer ok, fail, skip;
    };
    std::vector<Request> requests;
};

TEST_F(HudRevival, EachAnswerActsOncePerRound) {
    struct Case {
        std::vector<Answer> answers;
        int runScore, reloads, overs;
    };
    const Case cases[] = {
        {{Answer::Success}, 500, 1, 0},
        {{Answer::Fail}, 0, 0, 1},
        {{Answer::Skip}, 0, 0, 1},
        // A failure kept by the network and reported after the success changes nothing.
        {{Answer::Success, Answer::LateFail}, 500, 1, 0},
        {{Answer::Fail, Answer::LateSuccess}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // The level outlives the cases, so the 500 points of a success would otherwise show up in
        // the next row. The round and hud are made anew instead, since they hold the answered
        // state.
        level->currentScore = 0;
        round = GameObject::create("round")->addComponent<FakeRound>();
        round->score = 500;
        ui = GameObject::createWith<engine::RectTransform>("hud")->addComponent<GameUI>();
        ui->gameController = round;
        ui->showRewardedAd = [this](GameUI::Answer ok, GameUI::Answer fail, GameUI::Answer skip) {
            requests.push_back({ok, fail, skip});
        };
        // Without this, answer() would pick the first case's callbacks, which belong to an earlier
        // hud.
        requests.clear();
        ui->ShowAdsRewardToRevival();
        for (Answer a : c.answers) answer(a);
        EXPECT_EQ(level->currentScore, c.runScore);
        EXPECT_EQ(round->reloads, c.reloads);
        EXPECT_EQ(round->overs, c.overs);
        EXPECT_TRUE(ui->revivalAnswered());
        // Asking again in the same round does nothing.
        ui->ShowAdsRewardToRevival();
        EXPECT_EQ(requests.size(), 1u);
    }
}

TEST_F(HudRevival, ASecondTapWhileTheVideoIsAskedForIsIgnored) {
    ui->ShowAdsRewardToRevival();
    ui->ShowAdsRewardToRevival();
    // Giving up while the video is pending is ignored as well; otherwise the round would be over
    // by the time the success arrives.
    ui->OnReplayScreenGiveUpClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(round->overs, 0);
    answer(Answer::Success);
    EXPECT_EQ(level->currentScore, 500);
    EXPECT_EQ(round->reloads, 1);
}

TEST_F(HudRevival, AnAnswerAfterTheScreenIsGoneReachesNothing) {
    ui->ShowAdsRewardToRevival();
    engine::destroy(ui->gameObject());
    // The step lets the destruction take effect. The stored callbacks outlive the hud, so they
    // must cope with its absence.
    step();
    answer(Answer::LateFail);
    answer(Answer::LateSuccess);
    EXPECT_EQ(round->overs, 0);
    EXPECT_EQ(round->reloads, 0);
    EXPECT_EQ(level->currentScore, 0);
}

TEST_F(HudRevival, GivingUpEndsTheRoundOnce) {
    ui->OnReplayScreenGiveUpClick();
    ui->OnReplayScreenGiveUpClick();
    // Giving up settles the offer, so a later request for a video does not reach the requester.
    ui->ShowAdsRewardToRevival();
    EXPECT_EQ(round->overs, 1);
    EXPECT_EQ(asked, 0);
}

TEST_F(HudRevival, WithoutARequesterTheRoundAsksOnce) {
    // With no requester set, the hud turns to the round itself, which counts the call in revivals.
    ui->showRewardedAd = nullptr;
    ui->ShowAdsRewardToRevival();
    ui->ShowAdsRewardToRevival();
    EXPECT_EQ(round->revivals, 1);
    EXPECT_EQ(round->overs, 0);
    EXPECT_EQ(level->currentScore, 0);
}

}  // namespace
