/*
 * Checks which sound and colour a count or star picks, how the sound setting silences effects, and
 * how ColorConfig paints. To learn which clip played, the packaged clips are swapped for ones of
 * constant, distinct loudness and a frame is pulled from the mixer by hand. A separate fixture
 * keeps the packaged clips and checks that they are all there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/io/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/sound/AudioManager2.h"
#include "round/hud/GameSounds.h"
#include "round/hud/colours/ColorConfig.h"
#include "round/hud/colours/GameColors.h"
#include "scenes/Scenes.h"
#include "state/config/GameConfig.h"
#include "tests/support/GameTest.h"

using engine::AudioSource;
using engine::Color;
using engine::GameObject;

namespace {

// Wide enough apart to survive rounding, yet small enough for 16-bit samples: the thirteenth clip
// sits at 13000, below the limit of 32767.
constexpr int kLevelStep = 1000;

// Clip i holds the constant level (i + 1) * kLevelStep, so one mixed frame tells which clip sounded.
GameSounds::Clip levelClip(int i) {
    std::vector<int16_t> d(2 * 64, static_cast<int16_t>((i + 1) * kLevelStep));
    return std::make_shared<engine::AudioClip>("level" + std::to_string(i), std::move(d));
}

std::vector<GameSounds::Clip> levelClips(int n) {
    std::vector<GameSounds::Clip> clips;
    for (int i = 0; i < n; ++i) clips.push_back(levelClip(i));
    return clips;
}

class SoundsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // GameConfig holds static values that outlive a test, so they are reset before as well as
        // after.
        GameConfig::restoreInitialValues();
    }
    void TearDown() override {
        GameConfig::restoreInitialValues();
        GameTest::TearDown();
    }

    // The scenes' started sound component, its packaged clips replaced by `starClips` result
    // stars and `countClips` count sounds of known levels.
    GameSounds* makeSounds(int starClips = 3, int countClips = 13) {
        GameSounds* s = addGameSounds();
        while (AudioManager2::Instance()->PendingLoads() > 0) step();
        // The lists are replaced once no load is pending, so that a packaged clip cannot finish
        // loading after the test clips are in.
        s->starResult = levelClips(starClips);
        s->boxTrigger = levelClips(countClips);
        step();
        return s;
    }

    // Which clip the effect source is sounding now (-1: silent), then silence it.
    int heard(GameSounds* s) {
        float out[2] = {0, 0};
        engine::Mixer::current()->mix(out, 1);
        // The frame is already in out, so stopping here does not affect the reading; it keeps this
        // clip from adding to the level of the next one.
        s->audioSound->stop();
        // Undoes the sample scaling. Clip 4 has level 5000, mixed as 5000 / 32768, which comes
        // back as 5 and returns 4; silence gives 0 and returns -1.
        const int level = static_cast<int>(std::lround(out[0] * 32768.f / kLevelStep));
        return level - 1;
    }
};

// count -> slot of the colour table and slot of the count sounds.
TEST_F(SoundsTest, CountsPickColourAndSoundFromOneTable) {
    struct Row {
        int count;
        int colour;
        int sound;
    };
    // Counts 1 to 5 have their own slots, count - 1. Slot 5 serves 6 to 9 and also zero and below.
    // From 10 on, the slots cover ranges whose two edges are listed, and from 100 the colour moves
    // on to slot 13 while the sound stays at 12, the last of the thirteen.
    const std::vector<Row> rows = {
        {INT_MIN, 5, 5}, {-3, 5, 5},  {0, 5, 5},   {1, 0, 0},   {5, 4, 4},    {6, 5, 5},    {7, 5, 5},
        {9, 5, 5},       {10, 6, 6},  {14, 6, 6},  {15, 7, 7},  {19, 7, 7},   {20, 8, 8},   {29, 8, 8},
        {30, 9, 9},      {39, 9, 9},  {40, 10, 10}, {49, 10, 10}, {50, 11, 11}, {69, 11, 11}, {70, 12, 12},
        {99, 12, 12},    {100, 13, 12}, {150, 13, 12}, {INT_MAX, 13, 12},
    };
    auto* colors = GameObject::create("colors")->addComponent<GameColors>();
    // Sixteenths are exact in a float and stay below 1, so the fourteen colours are distinct and
    // can be compared for equality.
    for (int i = 0; i < 14; ++i) colors->boxColors.push_back(Color(i / 16.f, 0, 0));
    GameSounds* sounds = makeSounds();
    EXPECT_EQ(GameColors::ins.get(), colors);
    EXPECT_EQ(GameSounds::ins.get(), sounds);

    for (const Row& r : rows) {
        auto colour = colors->getBoxColor(r.count);
        // The optional is dereferenced next, so an empty one has to end the test here.
        ASSERT_TRUE(colour.has_value()) << r.count;
        EXPECT_EQ(*colour, colors->boxColors[static_cast<size_t>(r.colour)]) << r.count;
        sounds->playBoxTriggerSound(r.count);
        EXPECT_EQ(heard(sounds), r.sound) << r.count;
    }
}

// An index past a short table, or a star count outside 1..3, logs and sounds or colours nothing.
TEST_F(SoundsTest, OutsideTheTablesNothingPlaysOrPaints) {
    engine::LogCapture log;
    auto* colors = GameObject::create("colors")->addComponent<GameColors>();
    // Thirteen colours end at slot 12: count 99 still finds its colour, but 100 asks for slot 13.
    colors->boxColors.assign(13, Color::white());
    // Five count sounds end at slot 4, so count 5 plays the last of them and count 10, slot 6,
    // falls outside.
    GameSounds* sounds = makeSounds(3, 5);

    EXPECT_FALSE(colors->getBoxColor(100).has_value());
    EXPECT_TRUE(colors->getBoxColor(99).has_value());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "getBoxColor"));

    struct Row {
        int star;
        int heard;
    };
    // Star n plays slot n - 1. INT_MIN has to be refused before the subtraction, which would
    // overflow.
    for (Row r : std::vector<Row>{{0, -1}, {-1, -1}, {1, 0}, {3, 2}, {4, -1}, {INT_MIN, -1}}) {
        sounds->playStarResult(r.star);
        EXPECT_EQ(heard(sounds), r.heard) << "star " << r.star;
    }
    sounds->playBoxTriggerSound(5);
    EXPECT_EQ(heard(sounds), 4);
    sounds->playBoxTriggerSound(10);
    EXPECT_EQ(heard(sounds), -1);
    // A slot inside the list may still hold no clip; it must stay silent, not be played as null.
    sounds->boxTrigger[0] = nullptr;
    sounds->playBoxTriggerSound(1);
    EXPECT_EQ(heard(sounds), -1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "playStarResult"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "playBoxTriggerSound"));
}

TEST_F(SoundsTest, SoundOffAtStartPlaysSilently) {
    // Written before the component is made, because the setting is picked up when it starts.
    engine::Prefs::current().setInt("sound", 0);
    GameSounds* sounds = makeSounds();
    EXPECT_EQ(sounds->audioSound->volume(), 0.f);
    EXPECT_EQ(sounds->audioMusic->volume(), 1.f);
    EXPECT_EQ(sounds->audioMusic->bus(), engine::Mixer::Bus::Music);
    EXPECT_EQ(engine::Mixer::current()->busVolume(engine::Mixer::Bus::Effects), 0.f);
    EXPECT_EQ(engine::Mixer::current()->busVolume(engine::Mixer::Bus::Music), 1.f);
    sounds->playStarResult(2);
    // Starting from 1 shows that the mixer overwrites the buffer with silence and does not merely
    // leave it alone.
    float out[2] = {1, 1};
    engine::Mixer::current()->mix(out, 1);
    EXPECT_EQ(out[0], 0.f);
    // The one-shot was there all along: turning sound on makes its rest heard.
    sounds->setSound(true);
    // Two stars play slot 1. Just one of the clip's frames was mixed above, so enough of it is
    // left to hear.
    EXPECT_EQ(heard(sounds), 1);
}

class PackagedSoundsTest : public SoundsTest {
protected:
    // The fixture's constructor runs before SetUp, so the asset folder is in place by the time
    // anything is set up.
    PackagedSoundsTest() { services.assetsDir = BALLAD_BUILD_DIR "/assets"; }
};

// The scenes' sounds object plays the packaged clips: all thirteen count sounds, three stars and
// the five single clips are there once it is made.
TEST_F(PackagedSoundsTest, TheScenesSoundsHaveEveryClip) {
    GameSounds* s = addGameSounds();
    while (AudioManager2::Instance()->PendingLoads() > 0) step();
    ASSERT_EQ(s->boxTrigger.size(), 13u);
    for (size_t i = 0; i < s->boxTrigger.size(); ++i) EXPECT_TRUE(s->boxTrigger[i]) << "count sound " << i + 1;
    ASSERT_EQ(s->starResult.size(), 3u);
    for (size_t i = 0; i < s->starResult.size(); ++i) EXPECT_TRUE(s->starResult[i]) << "star " << i + 1;
    for (const auto& clip : {s->buttonClick, s->gameMusic, s->addBallMusic, s->gameOver, s->newSong}) EXPECT_TRUE(clip);
    // Effects and music need separate sources, or silencing one would silence the other.
    EXPECT_NE(s->audioSound.get(), s->audioMusic.get());
}

TEST_F(SoundsTest, ButtonClickStepsTheMenuMelody) {
    struct Melody : IMenuMelody {
        int notes = 0;
        void playNextNote() override { ++notes; }
    };
    auto melody = std::make_shared<Melody>();
    GameSounds* sounds = makeSounds();
    // This click comes before a melody is attached, so it does not count towards the two notes
    // expected below.
    sounds->playButtonClick();  // no melody yet: nothing
    sounds->bgMusic = std::shared_ptr<IMenuMelody>(melody);
    sounds->playButtonClick();
    sounds->playButtonClick();
    EXPECT_EQ(melody->notes, 2);
}

// flags (main, button, buttonUI, brighter, darker) -> colour of image, text and sprite.
TEST_F(SoundsTest, ColorConfigPaintsWithTheFirstFlagSet) {
    // A colour put on all three targets beforehand, so that a part the config must leave alone can
    // be recognised.
    const Color untouched = Color(0.25f, 0.25f, 0.25f);
    struct Row {
        bool main, button, buttonUI, brighter, darker;
        Color image, text, sprite;
    };
    const Color m = GameConfig::mainColor, b = GameConfig::buttonColor, a = GameConfig::accentColor;
    const Color br = GameConfig::brightColor, d = GameConfig::darkColor, u = untouched;
    // The order of precedence is main, button, buttonUI, brighter, darker. Button paints the
    // sprite alone and buttonUI the image alone; the other three paint image, text and sprite. The
    // second row sets both button flags, and the image stays untouched because button wins.
    const std::vector<Row> rows = {
        {true, false, false, false, true, m, m, m},      {false, true, true, false, false, u, u, b},
        {false, false, true, true, false, a, u, u},      {false, false, false, true, true, br, br, br},
        {false, false, false, false, true, d, d, d},     {false, false, false, false, false, u, u, u},
    };
    int i = 0;
    for (const Row& r : rows) {
        auto* go = GameObject::createWith<engine::RectTransform>("painted");
        auto* image = go->addComponent<engine::ui::Image>();
        auto* text = go->addComponent<engine::ui::Text>();
        auto* sprite = go->addComponent<engine::SpriteRenderer>();
        image->color = text->color = sprite->color = untouched;
        auto* config = go->addComponent<ColorConfig>();
        config->isMain = r.main;
        config->isButton = r.button;
        config->isButtonUI = r.buttonUI;
        config->isBrighter = r.brighter;
        config->isDarker = r.darker;
        // The flags are all set before this step, after which the painted colours are read.
        step();
        EXPECT_EQ(image->color, r.image) << "row " << i;
        EXPECT_EQ(text->color, r.text) << "row " << i;
        EXPECT_EQ(sprite->color, r.sprite) << "row " << i;
        ++i;
    }
}

}  // namespace
