/*
 * Exercises the small hud widgets frame by frame: countdown, running number, sprite animation,
 * tutorial pages and touch burst. A test builds the component on a fresh object, sets its public
 * fields, advances the engine with step() or runFor(), and compares what the target text, image or
 * sprite shows. Callbacks are counted, because finishing twice is as wrong as not finishing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "round/hud/TimeCountDown.h"
#include "round/hud/Tutorial.h"
#include "round/hud/effects/ImageAnimate.h"
#include "round/hud/effects/NumberRunning.h"
#include "round/hud/effects/TouchEffect.h"
#include "tests/support/GameTest.h"

namespace {

using engine::GameObject;
using engine::Sprite;

// Makes a 2 by 2 opaque white sprite, four bytes a pixel. The pictures are alike, so the id in the
// name is what tells one frame from another.
std::shared_ptr<Sprite> square(int id) {
    auto picture = std::make_shared<engine::Image>();
    picture->width = picture->height = 2;
    picture->rgba.assign(2 * 2 * 4, 255);
    auto s = Sprite::fromImage(picture);
    s->name = std::to_string(id);
    return s;
}

std::vector<std::shared_ptr<Sprite>> squares(int n) {
    std::vector<std::shared_ptr<Sprite>> v;
    for (int i = 0; i < n; ++i) v.push_back(square(i));
    return v;
}

engine::ui::Text* newText() {
    return GameObject::createWith<engine::RectTransform>("text")->addComponent<engine::ui::Text>();
}

class HudWidgets : public GameTest {};

TEST_F(HudWidgets, TimeCountDownCountsWholeSecondsThenFinishesOnce) {
    auto* cd = GameObject::create("cd")->addComponent<TimeCountDown>();
    cd->text = newText();
    std::vector<int> seconds;
    std::vector<std::string> texts;
    int finished = 0;
    // A finish with false adds 100, so a total of exactly 1 proves a single call that reported
    // true.
    cd->StartRun(3, [&](bool ok) { finished += ok ? 1 : 100; }, [&](int s) {
        seconds.push_back(s);
        // The second ticks must all come before the finish is reported.
        EXPECT_EQ(finished, 0);
    });
    EXPECT_EQ(cd->text->text, "3");
    for (int frame = 0; frame < 60 * 6; ++frame) {
        step();
        texts.push_back(cd->text->text);
    }
    // This has to stop the test on failure, since the next line reads up to begin() + 3.
    ASSERT_GE(seconds.size(), 3u);
    EXPECT_EQ((std::vector<int>(seconds.begin(), seconds.begin() + 3)), (std::vector<int>{2, 1, 0}));
    // Only -1 may follow, when the time hit exactly zero at an update.
    for (size_t i = 3; i < seconds.size(); ++i) EXPECT_EQ(seconds[i], -1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cd->isRunning);
    // A tiny negative remainder rounded to a whole number would print as -0 in floating-point
    // formatting.
    for (const auto& t : texts) EXPECT_NE(t, "-0");
}

TEST_F(HudWidgets, TimeCountDownRunsWhileTheGameIsPausedAndMayRestartFromItsEnd) {
    auto* cd = GameObject::create("cd")->addComponent<TimeCountDown>();
    cd->prefixTxt = "Còn ";
    cd->endTxt = "s";
    cd->text = newText();
    engine::Time::setTimeScale(0.f);
    int runs = 0;
    // The callback restarts the countdown that is just finishing, so the end of the first run must
    // not undo the state of the second. It captures itself by reference and therefore has to
    // outlive both runs.
    std::function<void(bool)> again = [&](bool) {
        if (++runs < 2) cd->StartRun(1, again, nullptr);
    };
    cd->StartRun(1, again, nullptr);
    runFor(5.0);
    // The time scale is global to the engine, so it is put back before the checks.
    engine::Time::setTimeScale(1.f);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(cd->isRunning);
    // rfind with position 0 looks at the start alone, which makes this a test for the prefix.
    EXPECT_EQ(cd->text->text.rfind("Còn ", 0), 0u);
}

TEST_F(HudWidgets, NumberRunningTable) {
    struct Case {
        double from, to;
        float duration;
        int framesToEnd;  // frames after the start until the end shows
        const char* endText;
    };
    // In the last row the step would be 3e11 / 60 = 5e9, above the largest int, 2147483647.
    // Clamped to that value, the run takes 3e11 / 2147483647, about 139.7, hence 140 frames.
    const Case cases[] = {
        {0, 10, 1.f, 10, "10"},   // step 10/60 truncates to 0, so 1 per frame
        {10, 0, 1.f, 10, "0"},    // and -1 going down
        {5, 5, 1.f, 1, "5"},      // reported at once, shown next frame
        {0, 10, 0.f, 0, "10"},    // no time: straight to the end
        {0, 3e11, 1.f, 140, "300000000000"},  // a step beyond int is clamped, not undefined
    };
    for (const auto& c : cases) {
        auto* nr = GameObject::create("nr")->addComponent<NumberRunning>();
        nr->text = newText();
        int calls = 0;
        nr->startRun(c.from, c.to, c.duration, [&] { ++calls; });
        // With nothing to count, the end is reported from inside startRun, before a frame has
        // passed.
        if (c.from == c.to) {
            EXPECT_EQ(calls, 1);
        }
        int frames = 0;
        // The cap keeps a run that does not end from hanging the test.
        while (nr->isRunning && frames < 10000) {
            step();
            ++frames;
        }
        // The extra frames let the end text appear and would expose a second call of the callback.
        step(3);
        EXPECT_LE(frames, c.framesToEnd) << c.from << "->" << c.to;
        // Longer runs may end one frame early but no sooner, so 10 accepts 9 or 10; the short ones
        // have no lower bound.
        EXPECT_GE(frames, c.framesToEnd > 2 ? c.framesToEnd - 1 : 0) << c.from << "->" << c.to;
        EXPECT_EQ(calls, 1) << c.from << "->" << c.to;
        EXPECT_EQ(nr->text->text, c.endText) << c.from << "->" << c.to;
    }
}

TEST_F(HudWidgets, NumberRunningDotFormatAndAffixes) {
    auto* nr = GameObject::create("nr")->addComponent<NumberRunning>();
    nr->text = newText();
    nr->isDotFormat = true;
    nr->setPrefix("#");
    nr->setSuffic(" điểm");
    nr->startRun(1234567, 1234567, 1.f, nullptr);
    step(2);
    EXPECT_EQ(nr->text->text, "#1,234,567 điểm");
}

TEST_F(HudWidgets, ImageAnimatePlaysOnceOrLoops) {
    auto* go = GameObject::create("anim");
    auto* sr = go->addComponent<engine::SpriteRenderer>();
    auto* anim = go->addComponent<ImageAnimate>();
    anim->spriteList = squares(3);
    anim->timeChange = 0.05f;
    anim->isLoop = false;
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        step();
        std::string name = sr->sprite ? sr->sprite->name : "-";
        // Recording changes alone reduces the 40 steps to the order of the pictures, with "-"
        // standing for no sprite yet.
        if (seen.empty() || seen.back() != name) seen.push_back(name);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "0", "1", "2"}));
    EXPECT_FALSE(anim->isPlaying);

    anim->isLoop = true;
    anim->Play();
    step(60);
    EXPECT_TRUE(anim->isPlaying);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_EQ(sr->sprite->name, "2");
}

// Here the animation paints a ui Image, where the test above used a SpriteRenderer. Wrapping an
// index by an empty list would divide by zero, so that case has to be handled apart.
TEST_F(HudWidgets, ImageAnimateWithNoFramesIsHarmless) {
    auto* go = GameObject::createWith<engine::RectTransform>("anim");
    auto* img = go->addComponent<engine::ui::Image>();
    auto* anim = go->addComponent<ImageAnimate>();
    step(2);
    anim->ShowFrame(5);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_EQ(img->sprite, nullptr);
    anim->spriteList = squares(2);
    // The remainder keeps its sign in C++: -3 % 2 is -1, and adding the 2 frames gives index 1.
    anim->ShowFrame(-3);  // wraps like any other index
    EXPECT_EQ(img->sprite->name, "1");
}

TEST_F(HudWidgets, TutorialTurnsItsPagesThenClosesAndStartsOver) {
    auto* go = GameObject::createWith<engine::RectTransform>("tutorial");
    auto* t = go->addComponent<Tutorial>();
    auto* img = GameObject::createWith<engine::RectTransform>("page")->addComponent<engine::ui::Image>();
    t->sprites = squares(4);
    t->descriptions = {"a", "b", "c"};  // one caption short
    t->currentImage = img;
    t->currentDescription = newText();
    step();
    // The highest page index, not the number of pages: four sprites give 3.
    EXPECT_EQ(t->maxStep, 3);
    std::vector<std::string> pages{img->sprite->name};
    for (int i = 0; i < 3; ++i) {
        t->nextStep();
        pages.push_back(img->sprite->name);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"0", "1", "2", "3"}));
    // Page 3 has no caption of its own, and the text reads the last one there is.
    EXPECT_EQ(t->currentDescription->text, "c");
    EXPECT_TRUE(go->activeSelf());
    t->nextStep();  // the fourth closes it
    EXPECT_FALSE(go->activeSelf());
    // Closing also rewinds to the first page and repaints it, so show() opens at the beginning.
    EXPECT_EQ(t->currentStep, 0);
    EXPECT_EQ(img->sprite->name, "0");
    t->show();
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(HudWidgets, TutorialWithoutPagesJustCloses) {
    auto* go = GameObject::createWith<engine::RectTransform>("tutorial");
    auto* t = go->addComponent<Tutorial>();
    step();
    t->nextStep();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(t->currentStep, 0);
}

TEST_F(HudWidgets, TouchEffectColoursOnlyKnownLanes) {
    auto* go = GameObject::create("burst");
    auto* burst = go->addComponent<engine::ParticleBurst>();
    auto* effect = go->addComponent<TouchEffect>();
    // Two colours make lanes 0 and 1 valid. Lane 2 is the first past the end, and the refused
    // lanes must leave the green of lane 1 in place.
    effect->colorLane = {{1, 0, 0}, {0, 1, 0}};
    effect->SetColorId(1);
    EXPECT_FLOAT_EQ(burst->startColor.g, 1.f);
    for (int lane : {2, 7, -1}) {
        effect->SetColorId(lane);
        EXPECT_FLOAT_EQ(burst->startColor.g, 1.f);
        EXPECT_FLOAT_EQ(burst->startColor.r, 0.f);
    }
    burst->Play();
    EXPECT_EQ(burst->aliveCount(), burst->count);
    // One second is longer than the particles live, so the burst has ended by itself.
    runFor(1.0);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(burst->aliveCount(), 0);
}

}  // namespace
