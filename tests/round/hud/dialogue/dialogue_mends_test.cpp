/*
 * Covers edge cases of the dialogue box: voice clips that are empty or absent, the finish
 * callback, a malformed entry and destruction in mid-line. Each test writes a small text, loads it
 * into a counting box and steps frames by hand. Boxes made in a loop are destroyed before the next
 * case so that none carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TweenHelpers.h"
#include "tests/round/hud/dialogue/dialogue_fixture.h"

using namespace engine;

namespace {

class DialogueWithoutVoiceTest : public DialogueTest {
protected:
    // Set in the constructor because the test framework runs it before SetUp, which decides there
    // whether to write the clip.
    DialogueWithoutVoiceTest() { withTypeText = false; }
};

// Types ":player:Hi there" (0.4 s) and answers the voices heard; the box must have finished.
int typeOneLine(CountingDialog* box, const std::function<void(int)>& step) {
    box->Load("maps/lineDialogue");
    step(30);
    EXPECT_EQ(box->dialogText->text, "Hi there");
    EXPECT_FALSE(box->isTyping());
    EXPECT_FALSE(isTweening(box->dialogText.get()));
    return box->voices;
}

TEST_F(DialogueTest, AnEmptyVoiceClipTypesSilently) {
    writeText("lineDialogue", ":player:Hi there\n");
    struct Case {
        const char* name;
        int64_t frames;  // of the player's own clip; -1: none, the packaged one plays
        int voices;
    };
    // 4800 frames match the packaged clip's 0.1 s at 48000 Hz, so both rows expect the same three
    // voices.
    const Case cases[] = {{"packaged clip", -1, 3}, {"own clip of 0.1 s", 4800, 3}, {"own clip of no length", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingDialog* box = makeBox();
        if (c.frames >= 0) {
            // Two samples per frame; the extra two keep the buffer non-empty, and data() usable,
            // when frames is 0.
            std::vector<float> data(static_cast<size_t>(2 * c.frames + 2), 0.1f);
            box->myPlayerSound = AudioClip::fromFloat("own", data.data(), c.frames);
        }
        // step belongs to the fixture, so the free helper receives it as a callable.
        EXPECT_EQ(typeOneLine(box, [this](int n) { step(n); }), c.voices);
        destroy(box->gameObject());
        step();
    }
}

TEST_F(DialogueWithoutVoiceTest, AMissingPackagedVoiceTypesSilently) {
    writeText("lineDialogue", ":player:Hi there\n");
    CountingDialog* box = makeBox();
    EXPECT_EQ(typeOneLine(box, [this](int n) { step(n); }), 0);
}

TEST_F(DialogueTest, OnFinishedFiresOnce) {
    struct Case {
        const char* name;
        const char* file;
        int taps;  // before the box is destroyed
        int callsBeforeDestroy;
    };
    // In the second row, one tap completes the line, the next closes the box and the third reaches
    // a closed box, which must not call back again. In the last row, destruction itself makes the
    // call.
    const Case cases[] = {
        {"closed twice by an empty text", "ab\n\n", 1, 1},
        {"tapped to the end", ":player:Hi there\n", 3, 1},
        {"destroyed while open", ":player:Hi there\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("onceDialogue", c.file);
        CountingDialog* box = makeBox();
        int calls = 0;
        // The callback holds calls by reference and may run during destruction, so the box must be
        // gone before this loop body ends.
        box->Load("maps/onceDialogue", [&] { ++calls; });
        ui::PointerEventData tap;
        for (int i = 0; i < c.taps; ++i) box->onPointerClick(tap);
        step(5);
        EXPECT_EQ(calls, c.callsBeforeDestroy);
        destroy(box->gameObject());
        step();
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(DialogueTest, AnEntryWithoutAColonIsSkippedWithAWarning) {
    // Once the leading colon is dropped, the first entry has none left to end the speaker's name,
    // so the box opens on entry 1, counted from zero.
    writeText("colonDialogue", ":player Hi there\n:rival:Hello\n");
    LogCapture log;
    CountingDialog* box = makeBox();
    box->Load("maps/colonDialogue");
    EXPECT_EQ(box->speaker(), "rival");
    EXPECT_EQ(box->lineIndex, 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no colon"));
}

TEST_F(DialogueTest, DestroyedWhileTypingStopsItsVoice) {
    writeText("lineDialogue", ":player:Hi there\n");
    CountingDialog* box = makeBox();
    box->Load("maps/lineDialogue");
    // Eight frames stop partway through the 0.4 s line, which the assertion confirms before the
    // box is destroyed.
    step(8);
    ASSERT_TRUE(box->isTyping());
    destroy(box->gameObject());
    step();
    // Neither the typing nor the voice loop outlives the box.
    EXPECT_EQ(Tweens::current()->activeCount(), 0);
}

}  // namespace
