/*
 * Checks the components that turn a click or an enable into a sound by listening to the mixed
 * output. Clips are flat, so the peak of the last frame is the clip's level times the effects
 * volume, which is 0.5 unless a test changes it. Tests wait for file clips with settle, which
 * finishes decoding and mixes a frame, and let a clip run out before the next so that levels do
 * not add up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/ParticleBurst.h"
#include "engine/ui/controls/Button.h"
#include "framework/sound/ButtonController.h"
#include "framework/sound/ButtonSound.h"
#include "framework/sound/PlayOnEnable.h"
#include "framework/sound/PlaySoundOnEnable.h"
#include "tests/framework/sound/SoundFixture.h"

using namespace engine;

namespace {

// Far below the gap between the levels compared: clips 0.1 apart still differ by 0.05 at half
// volume.
constexpr float kTol = 0.002f;

// A flat clip of 0.1 s made in memory.
std::shared_ptr<const AudioClip> flatClip(float level) {
    // Two interleaved channels of 4800 frames, which is 0.1 s at 48 kHz; the count passed below is
    // frames, not samples.
    std::vector<float> d(4800 * 2, level);
    return AudioClip::fromFloat("flat", d.data(), 4800);
}

// Replaces the sound itself but keeps the hook on the button, so clicks are counted and nothing is
// heard.
class QuietButtonSound : public ButtonSound {
public:
    int calls = 0;
    void PlayClickSound() override { ++calls; }
};

}  // namespace

TEST_F(SoundTest, ButtonSoundPlaysItsClipOnEveryClick) {
    audio().ChangeSFXVolume(0.8f);
    const ButtonSoundType types[] = {ButtonSoundType::se_bt, ButtonSoundType::se_bt_ok, ButtonSoundType::se_bt_cancel};
    for (ButtonSoundType type : types) {
        SCOPED_TRACE(buttonSoundClip(type));
        GameObject* go = GameObject::create("Button");
        auto* button = go->addComponent<ui::Button>();
        go->addComponent<ButtonSound>()->buttonType = type;
        step();  // start() hooks the click
        // The second click shows that the hook stays in place after the first.
        for (int click = 0; click < 2; ++click) {
            button->press();
            settle();
            EXPECT_NEAR(heard(), levelOf(buttonSoundClip(type)) * 0.8f, kTol);
            // Twice the clip's 0.1 s, so it is over and the next click is heard alone.
            runFor(0.2);
            EXPECT_NEAR(heard(), 0.f, kTol);
        }
    }
}

TEST_F(SoundTest, ButtonControllerPlaysTheTextClick) {
    GameObject* go = GameObject::create("Text button");
    auto* button = go->addComponent<ui::Button>();
    go->addComponent<ButtonController>();
    step();
    button->press();
    settle();
    EXPECT_NEAR(heard(), levelOf("clickText") * 0.5f, kTol);
}

TEST_F(SoundTest, ClickSoundCanBeReplacedAndOutlivesNothing) {
    GameObject* go = GameObject::create("Button");
    auto* button = go->addComponent<ui::Button>();
    auto* quiet = go->addComponent<QuietButtonSound>();
    step();
    button->press();
    settle();
    EXPECT_EQ(quiet->calls, 1);
    EXPECT_NEAR(heard(), 0.f, kTol);

    // Once the sound component is gone, clicks still work and play nothing.
    destroy(quiet);
    step();
    button->press();
    settle();
    EXPECT_NEAR(heard(), 0.f, kTol);
}

TEST_F(SoundTest, SoundComponentsWithoutAButtonLogAndSkip) {
    LogCapture log;
    GameObject::create("Bare")->addComponent<ButtonSound>();
    GameObject::create("Bare")->addComponent<ButtonController>();
    step();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "ButtonSound: no button on Bare"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "ButtonController: no button on Bare"));
}

TEST_F(SoundTest, PlayOnEnablePlaysOnEachEnable) {
    struct Case {
        const char* soundFx;
        float heard;
    };
    // An empty name means no sound, and must not be logged as a clip that was not found.
    const Case cases[] = {{"", 0.f}, {"se_bt_ok", 0.2f * 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundFx);
        LogCapture log;
        GameObject* go = GameObject::create("Popup");
        // Inactive before the component is added, so the first enable comes in the loop, with
        // soundFx already set.
        go->setActive(false);
        go->addComponent<PlayOnEnable>()->soundFx = c.soundFx;
        for (int round = 0; round < 2; ++round) {
            go->setActive(true);
            settle();
            EXPECT_NEAR(heard(), c.heard, kTol);
            runFor(0.2);
            go->setActive(false);
        }
        EXPECT_FALSE(log.contains("Not found"));
    }
}

TEST_F(SoundTest, PlayOnEnablePlaysTheBurstOnItsObjectToo) {
    GameObject* go = GameObject::create("Reward");
    go->setActive(false);
    auto* burst = go->addComponent<ParticleBurst>();
    go->addComponent<PlayOnEnable>()->soundFx = "se_bt_ok";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        go->setActive(true);
        // The burst starts within the enable itself, before any frame has run.
        EXPECT_TRUE(burst->isPlaying());
        settle();
        EXPECT_NEAR(heard(), 0.2f * 0.5f, kTol);
        EXPECT_GT(burst->aliveCount(), 0);
        runFor(0.6);  // the sparks are gone and the clip is over
        EXPECT_FALSE(burst->isPlaying());
        go->setActive(false);
    }
}

TEST_F(SoundTest, PlaySoundOnEnablePlaysItsListEachTime) {
    GameObject* go = GameObject::create("Reward");
    go->setActive(false);
    auto* p = go->addComponent<PlaySoundOnEnable>();
    // The null entry is logged once per enable and skipped, and the clip after it still plays:
    // (0.1 + 0.2) * 0.5 = 0.15.
    p->listAudioClip = {flatClip(0.1f), nullptr, flatClip(0.2f)};
    for (int round = 0; round < 2; ++round) {
        LogCapture log;
        go->setActive(true);
        // A plain frame is enough, as clips made in memory have no decoding to wait for.
        step();
        EXPECT_NEAR(heard(), (0.1f + 0.2f) * 0.5f, kTol);
        EXPECT_EQ(log.count("Not found"), 1);  // the empty entry
        runFor(0.2);
        go->setActive(false);
    }

    // More clips than the pool holds: the later ones take over the oldest sources.
    p->listAudioClip.assign(8, flatClip(0.05f));
    go->setActive(true);
    step();
    EXPECT_EQ(audio().audioSourcesSFX.size(), 6u);
    // Six of the eight clips sound, giving 0.15; all eight together would give 0.2.
    EXPECT_NEAR(heard(), 6 * 0.05f * 0.5f, kTol);
}
