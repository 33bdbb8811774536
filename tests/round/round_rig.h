/*
 * Sets up one playable round for tests, with the music, the ads and the scene changes replaced by
 * fakes that record calls and obey plain fields. Rows written as JSON text are joined into a
 * chart, which the fake music hands over when the round loads its level. A test calls build()
 * first, which wires the scene and runs one frame, and then startPlaying(), which reports the
 * audio as loaded and steps until the count-in is over. Song time comes from a system added in
 * SetUp, so it follows the app's frame time and not a real audio device.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "round/GameController.h"
#include "round/debug/SettingController.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"
#include "tests/support/GameTest.h"

namespace round_test {

// A music controller with a chart from text and an audio clock that runs only while "playing".
class FakeMusic : public MusicController {
public:
    std::string chart;
    bool playing = false;
    int playCalls = 0;
    // Seconds of song time, kept as a double so that many small frame steps add up without
    // drifting, and narrowed to float only when the round asks for it.
    double clock = 0;
    double songLength = 1000;
    // Set to false to make LoadLevelData leave levelData as it is, which stands for a chart that
    // failed to load.
    bool chartLoads = true;

    void LoadLevelData(const Song&) override {
        if (chartLoads) levelData.loadFromText(chart, "test");
    }
    void LoadMusic(const Song&) override {}
    void PlayMusic() override {
        playing = true;
        ++playCalls;
    }
    void PauseMusic() override { playing = false; }
    float GetCurrentTimePlay() override { return static_cast<float>(clock); }
    // As the real one: the end pauses the music.
    bool CheckEndSong() override {
        // Reaching the length exactly counts as the end: with songLength 1000, a clock of 999.9
        // plays on and 1000 ends the song.
        if (clock < songLength) return false;
        PauseMusic();
        return true;
    }
    // What the player does once both tracks are in.
    void audioReady() {
        OnSongAudioLoaded();
    }
};

// Records what the round asks of the outside world and answers at once, unless a test chooses to
// hold the answer back. The round shares ownership of it through gc->services, so a test can
// change the fields or read the lists while the round runs.
class FakeServices : public RoundServices {
public:
    std::vector<std::string> scenes;
    std::vector<std::string> sfx;
    int adsAsked = 0;
    bool adShown = false;
    // Filled only when adShown is true. The test calls it to close the ad, so it can look at the
    // round while the ad is still up.
    std::function<void()> pendingClose;
    enum class Reward { Success, Fail, Skip, Hold } reward = Reward::Success;
    std::function<void()> heldSuccess;

    void loadScene(const std::string& name) override { scenes.push_back(name); }
    void startLoading() override {}
    void endLoading() override {}
    void stopBGM() override {}
    void playBGM(const std::string&) override {}
    void playSFX(const std::string& n) override { sfx.push_back(n); }
    void showAdsAndLoading(bool, std::function<void(bool)> onShown, std::function<void()> onClosed) override {
        ++adsAsked;
        // The caller learns at once, before this returns, whether an ad appeared. If none did,
        // onClosed is dropped and never called.
        if (onShown) onShown(adShown);
        if (adShown) pendingClose = onClosed;
    }
    void showRewardedAd(std::function<void()> s, std::function<void()> f, std::function<void()> k) override {
        switch (reward) {
            case Reward::Success: s(); break;
            case Reward::Fail: f(); break;
            case Reward::Skip: k(); break;
            // Keeps only the success callback, to be run later by the test; the fail and skip
            // callbacks are let go.
            case Reward::Hold: heldSuccess = s; break;
        }
    }
};

// Row text for a chart: player (mustHitSection true) or opponent rows.
inline std::string row(double start, int lane, bool player = true, double length = 0) {
    // Returns an array holding one group with one note, with the lane, start and length written on
    // both levels. std::to_string prints a double with six decimals, so a start of 1.5 becomes
    // 1.500000.
    return "[{\"num\":1,\"note_id\":" + std::to_string(lane) + ",\"mustHitSection\":" + (player ? "true" : "false") +
           ",\"length\":" + std::to_string(length) + ",\"start_time\":" + std::to_string(start) +
           ",\"notes\":[{\"note_id\":" + std::to_string(lane) + ",\"start_time\":" + std::to_string(start) +
           ",\"length\":" + std::to_string(length) + "}]}]";
}

inline std::string chartOf(const std::vector<std::string>& rows, int bpm = 120, double speedOffset = 0) {
    std::string groups;
    size_t notes = 0;  // rows, whether handed out alone or together
    for (size_t i = 0; i < rows.size(); ++i) {
        groups += (i ? "," : "") + rows[i];
        // Counts notes by their marker and not by list entries, so a single string that holds two
        // groups adds 2 to num_note. Searching on from at + 1 steps past the match just found,
        // without which the loop would not end.
        for (size_t at = rows[i].find("\"mustHitSection\""); at != std::string::npos;
             at = rows[i].find("\"mustHitSection\"", at + 1))
            ++notes;
    }
    return "{\"bpm\":" + std::to_string(bpm) + ",\"num_note\":" + std::to_string(notes) +
           ",\"speed_offset\":" + std::to_string(speedOffset) + ",\"track_1\":[{\"speed\":1,\"notes\":[" + groups +
           "]}]}";
}

// One round scene: lanes at x -1.5..1.5, spawn height 5.1, tap line -2.9 (timeMoving 1 s at
// speed 8), bottom trigger -5, no camera (touch positions are world points).
class RoundTest : public GameTest {
protected:
    static constexpr float kLaneX[4] = {-1.5f, -0.5f, 0.5f, 1.5f};
    static constexpr float kLineY = -2.9f;

    GameController* gc = nullptr;
    FakeMusic* music = nullptr;
    HealthBar* health = nullptr;
    // Made with the fixture, so a test can set ad and reward answers before build() hands it to
    // the round.
    std::shared_ptr<FakeServices> fake = std::make_shared<FakeServices>();
    LevelController* run = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameConfig::restoreInitialValues();
        // A static flag outlives the test that changed it, so it is cleared here and again in
        // TearDown, as are the config values.
        GameController::notDie = false;
        auto data = std::make_shared<SongData>();
        data->AddSong("Song A", "", "Singer", "song-a");
        data->AddSong("Song B", "", "Singer", "song-b");
        data->AddSong("Tutorial", "", "Singer", "tutorial");
        for (auto& s : data->listSong) s.week = 1;
        run = engine::GameObject::create("run")->addComponent<LevelController>(data);
        run->gameMode = GameMode::FreePlay;
        app().addSystem(engine::App::Phase::Audio, [this] {
            // The null check matters because frames can run before build() has created the music.
            if (music && music->playing) music->clock += engine::Time::deltaTime();
        });
    }
    void TearDown() override {
        GameConfig::restoreInitialValues();
        GameController::notDie = false;
        GameTest::TearDown();
    }

    // Builds the scene; the round starts on the next frame.
    void build(const std::vector<std::string>& rows, int songIndex = 0, int bpm = 120, double speedOffset = 0) {
        run->currentSongId = songIndex;
        engine::GameObject* root = engine::GameObject::create("round");
        auto* musicObject = engine::GameObject::create("music");
        music = musicObject->addComponent<FakeMusic>();
        music->chart = chartOf(rows, bpm, speedOffset);
        auto* hb = engine::GameObject::create("health");
        health = hb->addComponent<HealthBar>();
        engine::GameObject* container = engine::GameObject::create("boxes");
        // The controller is added first and its fields are filled afterwards. That works because
        // its start() waits for the step() at the end, so everything it reads must be set before
        // that line.
        gc = root->addComponent<GameController>();
        gc->services = fake;
        // The stored setting, as the game's scene hands it to the round.
        gc->debugSettings = std::make_shared<SettingController>();
        gc->musicController = music;
        gc->healthBar = health;
        gc->boxsContainer = container->transform();
        for (int i = 0; i < 4; ++i) {
            auto* a = engine::GameObject::create("lane" + std::to_string(i));
            a->transform()->setParent(root->transform(), false);
            a->transform()->setLocalPosition({kLaneX[i], 5.1f, 0});
            gc->defaulBoxPos[static_cast<size_t>(i)] = a->transform();
        }
        auto* top = engine::GameObject::create("top");
        top->transform()->setLocalPosition({0, 6, 0});
        gc->topTransform = top->transform();
        auto* bottom = engine::GameObject::create("bottom");
        bottom->transform()->setLocalPosition({0, -5, 0});
        gc->bottom1Transform = bottom->transform();
        // Raises the limit on frame time so that a test may advance up to ten seconds in one frame
        // without being cut short.
        app().time().maximumDeltaTime = 10;
        step();  // start(): stage, layout, speed
    }

    // Audio ready and the count-in run until PLAYING.
    void startPlaying() {
        music->audioReady();
        // A failed ASSERT leaves only this helper and the calling test runs on, so later failures
        // in that test may merely follow from this one. Needs build() first, as music is null
        // until then.
        ASSERT_TRUE(runUntil([&] { return gc->gameState == GameState::PLAYING; }, 10));
    }

    // A free box placed so that its world y minus the tap line is d.
    BoxBase* boxAt(float d, float size = 1.6f, bool opponent = false, int lane = 0) {
        BoxBase* b = gc->getBoxObject(size)->getComponent<BoxBase>();
        // initBox takes a position local to the container, so the container's own height is taken
        // off. With d 0.5 and the container at y -2, the local y is -2.9 + 0.5 + 2 = -0.4, which
        // is -2.4 in the world.
        const float containerY = gc->boxsContainer->position().y;
        b->initBox(++gc->boxCount, 1, 1, 0, {NoteInfo(lane, 1, 0, 0)}, {}, {kLaneX[lane], kLineY + d - containerY, 1},
                   lane, lane, opponent, true);
        b->setScaleBox(size);
        return b;
    }

    std::vector<BoxBase*> boxes() const { return gc->boxesInUse(); }
};

}  // namespace round_test
