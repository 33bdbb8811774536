/*
 * Plays dialogue texts through the dialogue box and checks the typed text, the speaker, the
 * portraits, the voice sounds and whether the box is open. Most typing behaviour sits in a table
 * of scripts, each a list of actions with the state expected after it, run by one parameterised
 * test. The remaining tests cover voice clips, custom portraits, where the text comes from, and
 * the box made by buildDialogBox, including real touches. A tap has two meanings throughout: it
 * completes a line that is still typing, and moves on from one that is finished.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "round/hud/dialogue/DialogBuilder.h"
#include "tests/round/hud/dialogue/dialogue_fixture.h"

using namespace engine;

namespace {

// Only Frames reads the step's frame count; Load and Tap are checked at once, before any frame
// passes.
enum class Act { Load, Tap, Frames };

// One action and what the box shows after it. speaker: "player", "rival", "*" (either, the
// other hidden) or "" (not checked). voices: heard so far, -1 unchecked.
struct Step {
    Act act;
    int frames;
    const char* text;
    const char* speaker;
    bool shown;
    bool typing;
    // Defaults to unchecked so that rows about text or speakers can leave it out. The count runs
    // on from line to line: the first script hears 2 on its first line and stands at 4 after the
    // second.
    int voices = -1;
};

// The name also becomes the test's name, so it must be unique. The file member holds the text
// itself, not a path.
struct Script {
    const char* name;
    const char* file;
    bool random;
    std::vector<Step> steps;
};

// The frame counts fit three frames per character. After 23 frames, 23 / 3 gives 7 characters, "Hi
// ther", and two more frames pass the eighth, due at frame 24. A CR counts as a character, so "Hi
// there" with one still types at frame 25 and ends by 28. Tags cost nothing: "Hi you" inside its
// tags has 6 visible characters and is done after 19 frames. A change of typing speed or frame
// length means working these numbers out again.
const Script kScripts[] = {
    {"taps through three lines", ":player:Hi there\n:rival:Hello\n", false,
     {{Act::Load, 0, "", "player", true, true, 0},
      {Act::Frames, 14, "Hi t", "player", true, true, 2},
      {Act::Tap, 0, "Hi there", "player", true, false, 2},
      {Act::Tap, 0, "", "rival", true, true, 2},
      {Act::Frames, 18, "Hello", "rival", true, false, 4},
      {Act::Tap, 0, "Hello", "", false, false, 4}}},
    {"types at 0.05 s a character with the voice every clip length", ":player:Hi there\n", false,
     {{Act::Load, 0, "", "player", true, true, 0},
      {Act::Frames, 23, "Hi ther", "player", true, true, 3},
      {Act::Frames, 2, "Hi there", "player", true, false, 3},
      {Act::Frames, 30, "Hi there", "player", true, false, 3},
      {Act::Tap, 0, "Hi there", "", false, false, 3}}},
    {"two quick taps complete the line, then start the next", ":rival:Hello\n:player:Hi there\n", false,
     {{Act::Load, 0, "", "rival", true, true},
      {Act::Frames, 3, "H", "rival", true, true},
      {Act::Tap, 0, "Hello", "rival", true, false},
      {Act::Tap, 0, "", "player", true, true},
      {Act::Frames, 30, "Hi there", "player", true, false},
      {Act::Tap, 0, "Hi there", "", false, false}}},
    {"no entry long enough: closed at once, shown again empty", "ab\n\n", false,
     {{Act::Load, 0, "", "", true, false, 0}, {Act::Tap, 0, "", "", false, false, 0}}},
    {"a random line is the only one", ":player:Hi there\n:rival:Hello\n:rival:Again", true,
     {{Act::Load, 0, "", "*", true, true}, {Act::Tap, 0, "", "", false, false}}},
    {"a CR before the LF stays part of the entry", ":player:Hi there\r\n:rival:Hello\r\n", false,
     {{Act::Load, 0, "", "player", true, true},
      {Act::Frames, 25, "Hi there", "player", true, true},
      {Act::Frames, 3, "Hi there\r", "player", true, false},
      {Act::Tap, 0, "", "rival", true, true},
      {Act::Frames, 19, "Hello\r", "rival", true, false},
      {Act::Tap, 0, "Hello\r", "", false, false}}},
    {"characters are code points", "\u1EA5player:Ch\u00E0o b\u1EA1n\n\u1EA1b:\n:rival:Xin ch\u00E0o\n", false,
     {{Act::Load, 0, "", "player", true, true},
      {Act::Frames, 21, "Ch\u00E0o b\u1EA1", "player", true, true},
      {Act::Frames, 4, "Ch\u00E0o b\u1EA1n", "player", true, false},
      {Act::Tap, 0, "", "rival", true, true},
      {Act::Frames, 25, "Xin ch\u00E0o", "rival", true, false}}},
    {"an entry without a colon is skipped", ":player Hi there\n:rival:Hello\n", false,
     {{Act::Load, 0, "", "rival", true, true}, {Act::Frames, 18, "Hello", "rival", true, false}}},
    {"rich-text tags are never cut and take no time", ":player:<b>Hi</b> you\n", false,
     {{Act::Load, 0, "", "player", true, true},
      {Act::Frames, 4, "<b>H", "player", true, true},
      {Act::Frames, 3, "<b>Hi</b>", "player", true, true},
      {Act::Frames, 12, "<b>Hi</b> you", "player", true, false}}},
};

class DialogueScriptTest : public DialogueTest, public ::testing::WithParamInterface<Script> {};

// Performs each step and then compares the whole visible state, so a failure is reported with the
// index of the step that caused it.
TEST_P(DialogueScriptTest, Plays) {
    const Script& script = GetParam();
    writeText("scriptDialogue", script.file);
    CountingDialog* box = makeBox();
    box->isRandomText = script.random;
    ui::PointerEventData tap;
    int taps = 0;
    for (size_t i = 0; i < script.steps.size(); ++i) {
        const Step& s = script.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (s.act) {
            case Act::Load: box->Load("maps/scriptDialogue"); break;
            case Act::Tap:
                box->onPointerClick(tap);
                ++taps;
                break;
            case Act::Frames: step(s.frames); break;
        }
        EXPECT_EQ(visible(box), s.shown);
        EXPECT_EQ(box->isTyping(), s.typing);
        // Text is compared only while the box is open; the text given in rows that expect a closed
        // box is never checked.
        if (s.shown) {
            EXPECT_EQ(shown(box), s.text);
        }
        const std::string speaker = s.speaker;
        // A random line may belong to either speaker, so the check is only that exactly one
        // portrait is on.
        if (speaker == "*") {
            EXPECT_NE(portraitOn(box->myPlayer), portraitOn(box->opPlayer));
        } else if (!speaker.empty()) {
            EXPECT_EQ(box->speaker(), speaker);
            EXPECT_EQ(portraitOn(box->myPlayer), speaker == "player");
            EXPECT_EQ(portraitOn(box->opPlayer), speaker != "player");
        }
        if (s.voices >= 0) {
            EXPECT_EQ(box->voices, s.voices);
        }
        // Every tap must be counted once, including the one that closes the box.
        EXPECT_EQ(box->clicks, taps);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, DialogueScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "taps through three lines" turns into
                             // taps_through_three_lines.
                             std::string n;
                             // The cast matters because std::isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

TEST_F(DialogueTest, VoiceIsTheSpeakersOwnClipOrThePackagedOne) {
    writeText("voiceDialogue", ":player:Hi there\n:rival:Hello\n");
    CountingDialog* box = makeBox();
    // Two channels of 4800 frames, stored interleaved, hence twice as many floats.
    std::vector<float> mine(2 * 4800, 0.1f);
    box->myPlayerSound = AudioClip::fromFloat("mine", mine.data(), 4800);
    box->Load("maps/voiceDialogue");
    step(25);
    ui::PointerEventData tap;
    box->onPointerClick(tap);
    step(20);
    // Three sounds fall in the 25 frames of the first line and two in the 20 of the second. The
    // rival has no clip of its own here and gets the packaged typeText.
    const std::vector<std::string> expected = {"mine", "mine", "mine", "typeText", "typeText"};
    EXPECT_EQ(box->voiceClips, expected);
}

// Only the object's name is lower-cased, not the speaker in the text: "rival" finds the object
// Rival, while "Mentor" is compared with "mentor" and fails. A match also points myPlayer at the
// portrait it found.
TEST_F(DialogueTest, CustomPortraitsMatchTheLowerCasedObjectName) {
    struct Case {
        const char* speaker;
        const char* shownPortrait;  // "" = none shown
        const char* myPlayerAfter;
    };
    const Case cases[] = {
        {"rival", "Rival", "Rival"},
        {"mentor", "mentor", "mentor"},
        {"Mentor", "", "player"},  // capitals match no portrait; myPlayer stays
        {"player", "", "player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speaker);
        writeText("customDialogue", std::string(":") + c.speaker + ":Hello\n");
        CountingDialog* box = makeBox();
        box->isUseCustomCharacter = true;
        GameObject* root = box->gameObject();
        box->listCustomPlayer = {child(root, "Rival"), child(root, "mentor")};
        box->Load("maps/customDialogue");
        // Checks all the portraits, so a second one left on fails as well as the right one left
        // off.
        for (auto& p : box->listCustomPlayer) EXPECT_EQ(p->activeSelf(), p->name() == c.shownPortrait);
        EXPECT_EQ(box->myPlayer->name(), c.myPlayerAfter);
        destroy(root);
        step();
    }
}

// A text id takes precedence over the path, and if the id can't be found the path isn't tried,
// even though that file exists in the fifth row. The fallback text steps in when the path leads
// nowhere.
TEST_F(DialogueTest, SourceIsTheTextIdOrTheFallbackAsset) {
    writeText("byIdDialogue", ":rival:From the id\n");
    writeText("byPathDialogue", ":rival:From the path\n");
    struct Case {
        const char* id;
        const char* path;
        const char* fallback;
        const char* firstLine;  // "" = closed with the error line
    };
    const Case cases[] = {
        {"", "maps/byPathDialogue", nullptr, "From the path"},
        {"byIdDialogue", "maps/byPathDialogue", nullptr, "From the id"},
        {"", "maps/missingDialogue", ":player:Fallback\n", "Fallback"},
        {"", "maps/missingDialogue", nullptr, ""},
        {"missingIdDialogue", "maps/byPathDialogue", nullptr, ""},  // the error names the path given
        {"", "../../etc/passwd", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        CountingDialog* box = makeBox();
        box->dialogTextId = c.id;
        // Assigned only when the row has one, so the other rows see an asset that was never set.
        if (c.fallback) box->dialogTextAsset = c.fallback;
        int finished = 0;
        // The callback reports the end of the dialogue. It must stay silent while a loaded line is
        // on screen, but run once when nothing could be loaded.
        box->Load(c.path, [&] { ++finished; });
        // At three frames a character, 40 frames type 13 characters, exactly the length of "From
        // the path". A longer first line in the table would need more frames.
        step(40);
        if (*c.firstLine) {
            EXPECT_TRUE(visible(box));
            EXPECT_EQ(shown(box), c.firstLine);
            EXPECT_EQ(finished, 0);
        } else {
            EXPECT_FALSE(visible(box));
            EXPECT_TRUE(log.contains(LogLevel::Error, std::string("Error load text assets ") + c.path));
            EXPECT_EQ(finished, 1);  // the caller hears of the failure too
        }
        destroy(box->gameObject());
        step();
    }
}

TEST_F(DialogueTest, BuiltBoxAdvancesOnATapOnItsPanelOnly) {
    // Taps in this test arrive as touches through the input system, unlike the direct
    // onPointerClick calls above, so something has to route them to the panel.
    GameObject::create("EventSystem")->addComponent<ui::EventSystem>();
    writeText("builtDialogue", ":rival:Hello\n:player:Hi there\n");
    GameObject* root = buildDialogBox(nullptr);
    auto* box = root->getComponent<Dialog>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(root->activeSelf());
    ASSERT_TRUE(box->dialogText && box->myPlayer && box->opPlayer);

    box->Load("maps/builtDialogue");
    step(30);
    ASSERT_TRUE(root->activeSelf());
    EXPECT_EQ(shown(box), "Hello");
    EXPECT_TRUE(box->opPlayer->activeSelf());
    EXPECT_FALSE(box->myPlayer->activeSelf());

    GameObject* panel = nullptr;
    // Searched after Load, when the box is active and its panel can be found among the active
    // children.
    for (auto* rt : root->getComponentsInChildren<RectTransform>())
        if (rt->gameObject()->name() == DialogBoxNames::kPanel) panel = rt->gameObject();
    ASSERT_NE(panel, nullptr);
    const Rect r = static_cast<RectTransform*>(panel->transform())->worldRect();
    // Press and release happen in separate frames at the same point, which makes up one tap.
    auto tapAt = [&](Vector2 p) {
        input().touch(0, TouchPhase::Began, p.x, p.y);
        step();
        input().touch(0, TouchPhase::Ended, p.x, p.y);
        step();
    };
    // Above the panel and the portraits: nothing happens.
    tapAt({r.x + r.width / 2, r.y + r.height * 3.5f});
    // That tap landed 2.5 panel heights above the top edge, so the first line must still be up.
    EXPECT_EQ(box->speaker(), "rival");
    tapAt({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_EQ(box->speaker(), "player");
    EXPECT_TRUE(box->myPlayer->activeSelf());
    // "Hi there" needs 24 frames. Without this wait the next tap would only complete the line and
    // the box would stay open.
    step(30);
    tapAt({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_FALSE(root->activeSelf());
}

// The built box reads as a conversation: an opaque panel over the lanes, a tag naming who speaks,
// and a hint to tap that shows only once the line has finished typing.
TEST_F(DialogueTest, BuiltBoxNamesTheSpeakerAndAsksForATapWhenTheLineIsDone) {
    writeText("namedDialogue", ":rival:Hello there friend\n:player:Hi there, how are you\n:rival:Bye now\n");
    GameObject* root = buildDialogBox(nullptr);
    auto* box = root->getComponent<Dialog>();
    ASSERT_TRUE(box->speakerText && box->continueHint);
    // Only the rival gets a display name; the player is left out so that a speaker without one can
    // be checked further down.
    box->speakerNames = {{"rival", "Bé Na"}};
    auto find = [&](const char* name) -> GameObject* {
        // The search also runs before Load, while the box is still hidden, so it has to include
        // inactive objects.
        for (auto* rt : root->getComponentsInChildren<RectTransform>(true))
            if (rt->gameObject()->name() == name) return rt->gameObject();
        return nullptr;
    };
    GameObject* panel = find(DialogBoxNames::kPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getComponent<ui::Image>()->color.a, 1.f) << "the lanes must not show through";

    box->Load("maps/namedDialogue");
    // Two frames are fewer than one character takes, so the line is sure to be still typing.
    step(2);
    EXPECT_EQ(box->speakerText->text, "Bé Na");
    EXPECT_TRUE(box->isTyping());
    EXPECT_FALSE(box->continueHint->activeSelf()) << "no hint while the line types";
    // Enough for 40 characters; the longest of the three lines, "Hi there, how are you", has 21.
    step(120);
    EXPECT_FALSE(box->isTyping());
    EXPECT_TRUE(box->continueHint->activeSelf());
    EXPECT_NE(find(DialogBoxNames::kHint)->getComponent<ui::Text>()->text.find(DialogBoxTexts::kContinue), std::string::npos);

    // The next line: an unknown speaker shows as written, and the hint hides again.
    box->Skip();
    step();
    EXPECT_EQ(box->speakerText->text, "player");
    // A tap while typing completes the line and shows the hint at once.
    box->Skip();
    // No step() in between: the hint must come on within Skip() itself, not a frame later.
    EXPECT_TRUE(box->continueHint->activeSelf());
}

}  // namespace
