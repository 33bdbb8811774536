#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/io/Prefs.h"
#include "framework/sound/AudioManager2.h"
#include "framework/sound/ButtonController.h"
#include "framework/sound/ButtonSound.h"
#include "framework/sound/PlayOnEnable.h"
#include "menus/panels/GameResult.h"
#include "round/hud/GameSounds.h"
#include "scenes/round/GameScene.h"
#include "state/GameStatic.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

// The whole game headless with the mixer's output kept: what a player hears, sample for sample.
class HeardGame : public RoundSceneTest {
protected:
    HeardGame() { audioConfig.capture = true; }

    const std::vector<float>& mix() { return app().service<engine::HeadlessAudioDevice>()->captured(); }
    // Loudest sample over the last `seconds` mixed.
    float loudest(double seconds) {
        const auto& out = mix();
        const size_t n = std::min(out.size(), static_cast<size_t>(seconds * engine::Mixer::kSampleRate * 2));
        float peak = 0.f;
        for (size_t i = out.size() - n; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
        return peak;
    }
    void load(const std::string& scene) {
        app().scenes().load(scene);
        ASSERT_TRUE(runUntil([&] { return app().scenes().activeSceneName() == scene; }, 5)) << scene;
    }
    void loadRound() {
        std::string why;
        ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::normal, why)) << why;
        load("Game");
    }
    void settings(bool music, bool sound) {
        engine::Prefs::current().setInt("music", music ? 1 : 0);
        engine::Prefs::current().setInt("sound", sound ? 1 : 0);
    }
    // Whether the mix from sample `before` on holds the clip at the effects volume, sample for
    // sample from where each starts, over its first tenth of a second (or all of a shorter one).
    bool heardFrom(size_t before, const std::string& clipName) {
        auto clip = AudioManager2::Instance()->CachedClip(AudioChannel::SFX, clipName);
        if (!clip) {
            ADD_FAILURE() << "no clip " << clipName;
            return false;
        }
        const auto& out = mix();
        // Both from their first sound: the clip may open on silence.
        size_t at = before;
        while (at < out.size() && out[at] == 0.f) ++at;
        at -= at % 2;
        const size_t samples = static_cast<size_t>(clip->samples()) * 2;
        size_t from = 0;
        while (from < samples && clip->data()[from] == 0) ++from;
        from -= from % 2;
        const float gain = AudioManager2::Instance()->sfxVolume() / 32768.f;
        const size_t n = std::min<size_t>(samples - from, engine::Mixer::kSampleRate / 10 * 2);
        if (n == 0 || at + n > out.size()) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::fabs(out[at + i] - clip->data()[from + i] * gain) > 1e-4f) {
                ADD_FAILURE() << clipName << " sample " << i << ": heard " << out[at + i] << ", clip "
                              << clip->data()[from + i] * gain;
                return false;
            }
        return true;
    }
    // Taps the button and answers whether its clip is what the mix holds from the tap on.
    bool tapSounds(const std::string& button, const std::string& clipName) {
        const size_t before = mix().size();
        if (!tap(button)) return false;
        runFor(0.2);
        return heardFrom(before, clipName);
    }
};

// The song list's music button silences the menu theme at once, in every later scene and the
// round's song; the round's effects (the count-in) still sound. A second press brings it back.
TEST_F(HeardGame, MusicSettingSilencesTheThemeAndTheRoundFromThenOn) {
    load("LevelSelect");
    runFor(2);
    EXPECT_GT(loudest(0.5), 0.02f) << "the menu theme";
    ASSERT_TRUE(tap("BtnMusic"));
    runFor(1.5);  // the button's own click and melody note fade out
    EXPECT_EQ(loudest(0.5), 0.f);
    EXPECT_FALSE(GameStatic::isMusicEnale());

    for (const char* scene : {"LevelSelect", "ModeSelect"}) {
        load(scene);
        runFor(2);
        EXPECT_EQ(loudest(1.5), 0.f) << scene;
    }
    loadRound();
    runFor(3);
    EXPECT_GT(loudest(3), 0.1f) << "the count-in is an effect";
    runFor(8);
    EXPECT_EQ(loudest(4), 0.f) << "the song";

    load("LevelSelect");
    ASSERT_TRUE(tap("BtnMusic"));
    runFor(2);
    EXPECT_GT(loudest(0.5), 0.02f) << "the theme again";
}

// The sound button silences every effect: the buttons' clicks and the round's; the music plays on.
TEST_F(HeardGame, SoundSettingSilencesButtonsAndTheRoundsEffects) {
    settings(false, true);
    load("LevelSelect");
    runFor(1);
    EXPECT_EQ(loudest(0.5), 0.f);
    ASSERT_TRUE(tap("BtnTab1"));
    EXPECT_GT(loudest(0.05), 0.01f) << "the tab's click";
    runFor(1);
    ASSERT_TRUE(tap("BtnSound"));
    EXPECT_FALSE(GameStatic::isSoundEnale());
    runFor(1);
    ASSERT_TRUE(tap("BtnTab2"));
    runFor(0.5);
    EXPECT_EQ(loudest(1), 0.f) << "a click with sound off";

    loadRound();
    runFor(4);
    EXPECT_EQ(loudest(4), 0.f) << "the count-in with sound off";
    settings(true, false);
    loadRound();
    runFor(9);
    EXPECT_GT(loudest(3), 0.1f) << "the song with music on";
}

// Sound off from an earlier session holds from the first scene on: no click, no count-in.
TEST_F(HeardGame, SoundOffStoredBeforeLaunchHoldsFromTheFirstScene) {
    settings(false, false);
    load("LevelSelect");
    runFor(1);
    ASSERT_TRUE(tap("BtnTab1"));
    runFor(0.5);
    EXPECT_EQ(loudest(1), 0.f) << "a click with sound off";
    loadRound();
    runFor(4);
    EXPECT_EQ(loudest(4), 0.f) << "the count-in with sound off";
}

// Each button plays its role's clip, heard alone in the mix (music off) at the effects volume.
TEST_F(HeardGame, ButtonsSoundTheirRoleAtTheTap) {
    struct Case {
        const char* scene;
        const char* button;
        const char* clip;
    };
    const Case cases[] = {
        {"ModeSelect", "BtnNextMode", "se_bt"},          // the plain click
        {"LevelSelect", "BtnNickname", "se_bt"},
        {"Game", "BtnPause", "se_bt"},
        {"Game", "BtnResume", "se_bt_ok"},              // goes on
        {"LevelSelect", "BtnStore", "se_bt"},
        {"LevelSelect", "BtnStoreClose", "se_bt_cancel"},  // closes
    };
    settings(false, true);
    std::string scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (c.scene != scene) {
            scene = c.scene;
            if (scene == "Game") {
                loadRound();
                runFor(6);  // past the count-in
            } else {
                load(scene);
                runFor(1.5);
            }
        }
        ASSERT_EQ(loudest(0.3), 0.f);
        if (scene == "LevelSelect") {
            // The song list's buttons also step the menu melody: heard, over the click.
            ASSERT_TRUE(tap(c.button));
            EXPECT_GT(loudest(0.03), 0.01f);
        } else {
            EXPECT_TRUE(tapSounds(c.button, c.clip));
        }
        runFor(1);
    }
}

// Every button of the menus and the round carries the click its role asks for; the ones that
// ring "confirmMenu" carry none beside it.
TEST_F(HeardGame, EveryButtonHasItsRolesSound) {
    struct Case {
        const char* scene;
        const char* button;
        const char* sound;  // "" for none
    };
    const Case cases[] = {
        {"Main", "PlayButton", ""},  // rings confirmMenu
        {"Main", "Background", ""},
        {"ModeSelect", "BtnFreePlay", ""},
        {"ModeSelect", "BtnStoryMode", ""},
        {"ModeSelect", "BtnPrevMode", "se_bt"},
        {"ModeSelect", "BtnShare", "se_bt"},
        {"ModeSelect", "BtnClosePromo", "se_bt_cancel"},
        {"ModeSelect", "BtnDownload", "se_bt_ok"},
        {"LevelSelect", "BtnBack", "se_bt_cancel"},
        {"LevelSelect", "BtnMusic", "se_bt"},
        {"LevelSelect", "BtnTab0", "clickText"},
        {"LevelSelect", "ToggleSearchSinger", "clickText"},
        {"LevelSelect", "BtnPlay_tutorial", ""},  // rings confirmMenu
        {"LevelSelect", "BtnUnlockAds_tutorial", "se_bt_ok"},
        {"LevelSelect", "BtnFavourite_tutorial", "se_bt"},
        {"LevelSelect", "BtnResultClose", "se_bt_ok"},
        {"LevelSelect", "BtnRevivalAd", "se_bt_ok"},
        {"LevelSelect", "BtnRevivalSkip", "se_bt_cancel"},
        {"LevelSelect", "BtnNicknameOk", "se_bt_ok"},
        {"LevelSelect", "BtnNicknameClose", "se_bt_cancel"},
        {"LevelSelect", "BtnUnlockPlay", ""},
        {"LevelSelect", "BtnUnlockClose", "se_bt_cancel"},
        {"Game", "BtnPause", "se_bt"},
        {"Game", "BtnResume", "se_bt_ok"},
        {"Game", "BtnExit", "se_bt_cancel"},
        {"Game", "BtnRevive", "se_bt_ok"},
        {"Game", "BtnGiveUp", "se_bt_cancel"},
        {"Game", "BtnGameOverReplay", "se_bt_ok"},
        {"Game", "BtnGameOverHome", "se_bt_cancel"},
    };
    std::string scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        if (c.scene != scene) {
            scene = c.scene;
            if (scene == "Game") loadRound();
            else load(scene);
            runFor(1);
        }
        engine::GameObject* go = nullptr;
        for (auto* t : app().world().findObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->name() == c.button) go = t->gameObject();
        ASSERT_TRUE(go);
        auto* sound = go->getComponent<ButtonSound>();
        const std::string got = sound ? buttonSoundClip(sound->buttonType)
                                : go->getComponent<ButtonController>() ? "clickText"
                                                                        : "";
        EXPECT_EQ(got, c.sound);
    }
}

// The results panel rings as it opens and each star glints as it lands; the revival offer calls
// as it shows; a PERFECT glints in the round. Heard alone, with the music off.
TEST_F(HeardGame, PanelsAndStarsSoundAsTheyShow) {
    settings(false, true);
    load("LevelSelect");
    runFor(1);
    auto* result = engine::findObjectOfType<GameResult>(true);
    ASSERT_TRUE(result);
    size_t before = mix().size();
    result->showRevivalDialog("Bài hát", 1200, 3000, 2, 1.f);
    runFor(0.2);
    EXPECT_TRUE(heardFrom(before, "revivalShow"));
    result->hideRevivalDialog();
    runFor(1.5);
    ASSERT_EQ(loudest(0.3), 0.f);

    before = mix().size();
    result->showGameResult("Bài hát", 1200, 3000, 1, 1.f);
    runFor(0.2);
    EXPECT_TRUE(heardFrom(before, "resultShow"));
    // The star's own chime and its glint land together: the glint is heard over the chime.
    ASSERT_TRUE(runUntil([&] { return result->star1 && result->star1->activeSelf(); }, 3));
    EXPECT_TRUE(result->star1->getComponent<PlayOnEnable>());
    EXPECT_GT(loudest(0.02), 0.01f);

    loadRound();
    auto* bot = addBot(false);
    (void)bot;
    engine::GameObject* perfect = nullptr;
    for (auto* t : app().world().findObjectsOfType<engine::Transform>(true))
        if (t->gameObject()->name() == "gTextPERFECT") perfect = t->gameObject();
    ASSERT_TRUE(perfect);
    ASSERT_TRUE(perfect->getComponent<PlayOnEnable>());
    // The first PERFECT's glint, in a round whose count-in is over and whose song is silent.
    bool shown = false;
    size_t at = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (!perfect->activeSelf()) at = mix().size();
            shown = perfect->activeSelf() && at > 0;
            return shown;
        },
        30));
    runFor(0.2);
    EXPECT_TRUE(heardFrom(at, "sparkle"));
}

// Every scene with music has its sounds object, its music source heard through the music bus.
TEST_F(HeardGame, EverySceneWithMusicHasItsSounds) {
    int previousScene = -1;
    for (const char* scene : {"Main", "ModeSelect", "LevelSelect", "Game", "Boot"}) {
        SCOPED_TRACE(scene);
        if (std::string(scene) == "Game") {
            loadRound();
        } else {
            app().scenes().load(scene);
            step();
            ASSERT_EQ(app().scenes().activeSceneName(), scene);
        }
        GameSounds* sounds = GameSounds::ins.get();
        ASSERT_TRUE(sounds);
        EXPECT_NE(sounds->gameObject()->sceneId(), previousScene) << "the scene's own";
        previousScene = sounds->gameObject()->sceneId();
        ASSERT_TRUE(sounds->audioMusic);
        EXPECT_EQ(sounds->audioMusic->bus(), engine::Mixer::Bus::Music);
        EXPECT_EQ(sounds->audioSound->bus(), engine::Mixer::Bus::Effects);
    }
}

}  // namespace
