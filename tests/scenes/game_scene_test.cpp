#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/CommandLine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/Screenshot.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/services/AdSettings.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/CanvasScaleMatchModifier.h"
#include "round/BoxBase.h"
#include "round/GameController.h"
#include "round/chart/MusicController.h"
#include "round/chart/MusicPlayer.h"
#include "round/hud/effects/ImageAnimate.h"
#include "round/stage/Character.h"
#include "round/stage/TimeMusicTrigger.h"
#include "scenes/Scenes.h"
#include "scenes/round/GameScene.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

class GameScene : public RoundSceneTest {
protected:
    GameScene() { appConfig.fixedStep = 1.0 / 30.0; }

    GameController* startRound(const std::string& song) {
        std::string error;
        EXPECT_TRUE(prepareSongRound(song, DifficultMode::normal, error)) << error;
        app().scenes().load("Game");
        step(2);
        EXPECT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
        return GameController::THIS.get();
    }

    static bool rgbDiffers(const engine::Image& img, int x0, int y0, int x1, int y1) {
        const uint8_t* first = &img.rgba[static_cast<size_t>(4 * (y0 * img.width + x0))];
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &img.rgba[static_cast<size_t>(4 * (y * img.width + x))];
                if (std::abs(p[0] - first[0]) + std::abs(p[1] - first[1]) + std::abs(p[2] - first[2]) > 30) return true;
            }
        return false;
    }
};

TEST_F(GameScene, BuildsAndPlaysWithFallingBoxes) {
    for (const char* id : {"tutorial", "co-ut_mua-bong-may"}) {
        SCOPED_TRACE(id);
        GameController* gc = startRound(id);
        ASSERT_NE(gc, nullptr);
        ASSERT_TRUE(gc->mapData);
        EXPECT_NE(gc->mapData->gameObject()->name(), "DefaultStage");
        EXPECT_TRUE(TimeMusicTrigger::roundClock);
        ASSERT_TRUE(runUntil([&] { return gc->boxesInUse().size() >= 2; }, 20));
        BoxBase* box = gc->boxesInUse().front();
        ASSERT_TRUE(box->icon);
        EXPECT_TRUE(box->icon->sprite) << "boxes carry their lane picture";
        const float y0 = box->worldY();
        step(3);
        if (box->inUse()) {
            EXPECT_LT(box->worldY(), y0);
        }
    }
}

TEST_F(GameScene, StageTakesTheBeatSingersIdleOnTheMusicsBeatAndTheHudFitsTheScreen) {
    GameController* gc = startRound("co-ut_mua-bong-may");
    ASSERT_NE(gc, nullptr);
    MusicController* music = gc->musicController.get();
    MapData* stage = gc->mapData.get();
    ASSERT_TRUE(music && stage && stage->myPlayer && stage->opPlayer);
    const auto& list = music->listTick;
    const auto at = [&](engine::GameObject* o) {
        return std::find_if(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; }) - list.begin();
    };
    // The tap area first, then the stage's own object, then the stage's receivers.
    const auto tap = at(gc->tTapArea->gameObject()), own = at(stage->gameObject());
    ASSERT_LT(own, static_cast<long>(list.size()));
    EXPECT_LT(tap, own);
    for (const auto& receiver : stage->listTick) EXPECT_GT(at(receiver.get()), own);

    // The HUD's canvas follows the screen's width here (a 9:16 screen).
    auto* hud = engine::findObjectOfType<CanvasScaleMatchModifier>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->lastWidth, engine::Screen::current().width());

    for (Character* singer : {stage->myPlayer.get(), stage->opPlayer.get()}) singer->animator->resetTrigger("Idle");
    music->onBPMTick.raise(120);
    EXPECT_TRUE(stage->myPlayer->animator->getBool("Idle"));
    EXPECT_TRUE(stage->opPlayer->animator->getBool("Idle"));
}

TEST_F(GameScene, ScreenshotShowsStageAndBoxes) {
    GameController* gc = startRound("tutorial");
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(runUntil([&] { return gc->boxesInUse().size() >= 3; }, 20));
    const std::string file = dataDir().str() + "/frame.png";
    ASSERT_TRUE(engine::Screenshot::save(file));
    auto img = engine::loadPng(file);
    ASSERT_TRUE(img);
    // The stage fills the top; the tap line row across the lanes carries receptors.
    EXPECT_TRUE(rgbDiffers(*img, 0, 0, img->width, img->height / 3));
    const int lineRow = static_cast<int>(img->height * (0.5f - GameConfig::linePositionY / (2 * 5.69f)));
    EXPECT_TRUE(rgbDiffers(*img, 0, lineRow - 10, img->width, lineRow + 10));
}

// Headless, sprites hold only their size and a screenshot reads the pictures it draws; a frame
// drawn from pictures decoded up front, as they were before, has the same pixels at the same instant.
TEST_F(GameScene, ScreenshotIsTheSameFromPicturesDecodedUpFront) {
    GameController* gc = startRound("gio-som_pho-dem-mua");
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(runUntil([&] { return gc->boxesInUse().size() >= 3; }, 20));
    const std::string lazy = dataDir().str() + "/lazy.png", decoded = dataDir().str() + "/decoded.png";
    ASSERT_TRUE(engine::Screenshot::save(lazy));
    std::set<const engine::Image*> pictures;
    // Pictures read from files; the sparks' dot is drawn in memory and has no file to read lazily.
    for (engine::SpriteRenderer* r : engine::findObjectsOfType<engine::SpriteRenderer>(true))
        if (r->sprite && r->sprite->image && !r->sprite->image->file.empty()) pictures.insert(r->sprite->image.get());
    EXPECT_GT(pictures.size(), 5u);
    for (const engine::Image* picture : pictures) {
        EXPECT_FALSE(picture->hasPixels()) << picture->file << " kept its pixels after the screenshot";
        auto full = engine::loadPng(picture->file);
        ASSERT_TRUE(full) << picture->file;
        picture->rgba = std::move(full->rgba);
    }
    ASSERT_TRUE(engine::Screenshot::save(decoded));
    auto a = engine::loadPng(lazy), b = engine::loadPng(decoded);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, b->width);
    EXPECT_TRUE(a->rgba == b->rgba) << "the frame changed with the way its pictures were read";
}

// A lane key shows that lane's press frames on the tap area and then its idle picture again.
TEST_F(GameScene, LaneKeyPlaysThePressFrames) {
    GameController* gc = startRound("co-ut_mua-bong-may");
    ASSERT_NE(gc, nullptr);
    ImageAnimate* lane = gc->touchEffect(2);
    ASSERT_NE(lane, nullptr);
    ASSERT_GE(lane->spriteList.size(), 2u);
    auto* picture = lane->getComponent<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    const auto idle = lane->spriteList.back();
    input().pressKey("j");
    bool pressed = false;
    for (int frame = 0; frame < 10; ++frame) {
        step();
        pressed = pressed || (picture->sprite && picture->sprite != idle);
    }
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(lane->isPlaying);
    EXPECT_EQ(picture->sprite, idle);
    EXPECT_EQ(gc->touchEffect(4), nullptr);
}

TEST_F(GameScene, SongRunsToItsEndAndFreePlayMovesOn) {
    // No advertisement between songs, so the way out does not wait for one to close.
    engine::AdSettings::setFillOverride(engine::AdSettings::parseFill("nofill"));
    GameController* gc = startRound("tutorial");
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(LevelController::ins->gameMode, GameMode::FreePlay);
    const int songIndex = LevelController::ins->currentSongId;
    engine::Ref<GameController> first(gc);
    // Nobody plays: every box is missed, and the tutorial song cannot be lost.
    EXPECT_TRUE(runUntil([&] { return !first || first->gameState == GameState::PRE_GAME_OVER; }, 120));
    EXPECT_TRUE(runUntil([&] { return !first && GameController::THIS; }, 30))
        << "the round never left";
    EXPECT_EQ(LevelController::ins->currentSongId, songIndex + 1);
    engine::AdSettings::setFillOverride(engine::AdSettings::parseFill(""));
}

TEST_F(GameScene, UnknownSongIsRefused) {
    std::string error;
    EXPECT_FALSE(prepareSongRound("no-such-song", DifficultMode::hard, error));
    EXPECT_NE(error.find("no-such-song"), std::string::npos);
}

TEST(GameSceneFlags, SongAndDifficulty) {
    std::string error;
    auto cl = CommandLine::parse({"--song", "tutorial", "--difficulty", "hard"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->song, "tutorial");
    EXPECT_EQ(cl->scene, "Game");
    EXPECT_EQ(difficultyFromName(cl->difficulty), DifficultMode::hard);
    EXPECT_FALSE(CommandLine::parse({"--difficulty", "insane"}, error));
    EXPECT_NE(error.find("--difficulty"), std::string::npos);
    EXPECT_FALSE(CommandLine::parse({"--song"}, error));
}

}  // namespace

namespace {

// A downloaded chart whose "num_note" is 0 or less still plays its rows (counted by the loader),
// and one with no rows at all gives way to the packaged chart: either way boxes fall, the player
// hits them, and the round does not "pass" empty.
TEST_F(GameScene, DownloadedChartWithoutANoteCountOrRowsStillPlaysBoxes) {
    engine::AdSettings::setFillOverride(engine::AdFill::NoFill);
    const std::string id = "co-ut_mua-bong-may";
    auto packaged = engine::Resources::current().loadText("Level/" + id + ".json");
    ASSERT_TRUE(packaged);
    struct Case { const char* what; std::string chart; };
    std::string noCount = *packaged;
    const size_t at = noCount.find("\"num_note\"");
    ASSERT_NE(at, std::string::npos);
    const size_t colon = noCount.find(':', at), end = noCount.find_first_of(",}", colon);
    const Case cases[] = {
        {"num_note 0", noCount.substr(0, colon + 1) + "0" + noCount.substr(end)},
        {"num_note -3", noCount.substr(0, colon + 1) + "-3" + noCount.substr(end)},
        {"no rows", R"({"bpm":120,"num_note":0,"track_1":[{"speed":1,"notes":[[],[]]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(engine::App::get().service<engine::Paths>()->dataDir() + "/" + id + ".json") << c.chart;
        GameController* gc = startRound(id);
        ASSERT_NE(gc, nullptr);
        EXPECT_GT(gc->musicController->levelData.numNote, 0);
        Autoplay* bot = addBot(false);
        EXPECT_TRUE(runUntil([&] { return gc->hitCount >= 3; }, 20)) << "boxes fall and are hit";
        engine::destroy(bot->gameObject());
        step();
    }
}

}  // namespace

namespace {

// A downloaded track longer than the decoder takes: the log names its length with decimals, the
// packaged track plays under the round, and a toast tells the player why.
TEST_F(GameScene, DownloadedTrackTooLongPlaysThePackagedOneAndSaysSo) {
    engine::AdSettings::setFillOverride(engine::AdFill::NoFill);
    const std::string id = "co-ut_mua-bong-may";
    const std::string folder = engine::App::get().service<engine::Paths>()->dataDir() + "/MusicData";
    std::filesystem::create_directories(folder);
    {
        // 600.5 s of 4 kHz mono silence: small on disk, just over the limit.
        const uint32_t rate = 4000, payload = 2 * (rate * 600 + rate / 2);
        std::ofstream out(folder + "/" + id + "_Inst.mp3", std::ios::binary);
        auto le = [&](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        out << "RIFF";
        le(36 + payload, 4);
        out << "WAVEfmt ";
        le(16, 4);
        le(1, 2);
        le(1, 2);
        le(rate, 4);
        le(rate * 2, 4);
        le(2, 2);
        le(16, 2);
        out << "data";
        le(payload, 4);
        out << std::string(payload, '\0');
    }
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(prepareSongRound(id, DifficultMode::normal, error)) << error;
    app().scenes().load("Game");
    bool told = false;
    ASSERT_TRUE(runUntil(
        [&] {
            for (auto* t : engine::findObjectsOfType<engine::ui::Text>())
                told = told || t->text == MusicPlayer::kDownloadFallbackToast;
            return GameController::THIS && GameController::THIS->isPlaying();
        },
        30));
    GameController* gc = GameController::THIS.get();
    EXPECT_TRUE(log.contains("600.5 s, longer than the limit of 600 s"));
    EXPECT_TRUE(log.contains("playing the packaged one"));
    EXPECT_TRUE(told) << "a toast says the downloaded song did not play";
    EXPECT_GT(gc->musicController->musicPlayer->GetLength(), 30.f) << "the packaged track plays";
}

}  // namespace
