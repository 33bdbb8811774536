/*
 * Follows the timed input script from its text to its effect in the game. Parsing turns lines into
 * events or refuses them with a line number; a ScriptedInput component then plays a parsed script
 * while the test steps the app. The frame tests compare when an event falls due with when the
 * input shows it, and the tap tests use a small canvas whose button can be missing or covered.
 * Other tests run the whole program and judge its exit code and error text, and the last one plays
 * a script against a round's music.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <sstream>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/InputScript.h"
#include "app/ScriptedInput.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "tests/support/GameTest.h"

namespace {

using Kind = InputScript::Kind;

TEST(InputScriptParse, GoodLines) {
    // Besides the event kinds, the text mixes in what has to be tolerated: a comment, a blank
    // line, a Windows line end, spaces around and between the words, and two events at the same
    // time.
    std::string error;
    auto s = InputScript::parse("# warm-up\n\n0 down 1 540 300\n0.5 move 1 560.5 310\r\n  0.5   up 1 560 310  \n"
                                "2 key P\n3 music\n",
                                error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->events.size(), 5u);
    struct Want { double t; Kind k; int finger; float x, y; const char* key; };
    const Want want[] = {{0, Kind::Down, 1, 540, 300, ""},
                         {0.5, Kind::Move, 1, 560.5f, 310, ""},
                         {0.5, Kind::Up, 1, 560, 310, ""},
                         {2, Kind::Key, 0, 0, 0, "p"},
                         {3, Kind::Music, 0, 0, 0, ""}};
    for (size_t i = 0; i < 5; ++i) {
        const auto& e = s->events[i];
        EXPECT_EQ(e.time, want[i].t) << i;
        EXPECT_EQ(e.kind, want[i].k) << i;
        EXPECT_EQ(e.key, want[i].key) << i;
        // Key and music events carry no finger or position, so those fields are not compared.
        if (e.kind == Kind::Key || e.kind == Kind::Music) continue;
        EXPECT_EQ(e.finger, want[i].finger) << i;
        EXPECT_EQ(e.x, want[i].x) << i;
        EXPECT_EQ(e.y, want[i].y) << i;
    }
}

TEST(InputScriptParse, BadLinesAreRefusedWithTheirLine) {
    // The second field is the start of the expected message; the wording after it is free.
    struct Case { const char* text; const char* says; };
    // Numbers must be finite and fill their whole word, so 2x, inf and the overflowing 1e999 are
    // refused. A finger is a whole number, with -1 and 100 both out of range. In the last case the
    // blank line and the comment still count, which makes the bad line number 3.
    const Case cases[] = {
        {"x down 1 2 3", "line 1: the time"},
        {"-1 down 1 2 3", "line 1: the time"},
        {"nan down 1 2 3", "line 1: the time"},
        {"1 down 1 2 3\n0.5 up 1 2 3", "line 2: the time goes back"},
        {"1", "line 1: missing the event"},
        {"1 jump 1 2 3", "line 1: unknown event 'jump'"},
        {"1 tap", "line 1: a tap line"},
        {"1 tap BtnA BtnB", "line 1: a tap line"},
        {"1 down 1 2", "line 1: a touch line"},
        {"1 down 1 2 3 4", "line 1: a touch line"},
        {"1 down -1 2 3", "line 1: the finger"},
        {"1 down 100 2 3", "line 1: the finger"},
        {"1 down 1.5 2 3", "line 1: the finger"},
        {"1 down 1 2x 3", "line 1: x and y"},
        {"1 down 1 2 inf", "line 1: x and y"},
        {"1 key", "line 1: a key line"},
        {"1 key a b", "line 1: a key line"},
        {"1 music now", "line 1: a music line"},
        {"\n# c\n1 up 1 1e999 0", "line 3: x and y"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        // Searching backwards from position 0 can match nowhere but at the very start, so this is
        // a prefix test.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(InputScriptParse, TapLinesKeepTheNameAsWritten) {
    std::string error;
    auto s = InputScript::parse("0 tap BtnPause\n0.5 down 1 10 10\n2   tap   BtnGameOverHome \n", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->events.size(), 3u);
    EXPECT_EQ(s->events[0].kind, Kind::Tap);
    // Unlike a key, a tap's name keeps its capitals, because it has to match the name of an object
    // on the screen.
    EXPECT_EQ(s->events[0].name, "BtnPause");
    EXPECT_EQ(s->events[2].kind, Kind::Tap);
    EXPECT_EQ(s->events[2].name, "BtnGameOverHome");
    EXPECT_EQ(s->events[2].time, 2);
}

TEST(InputScriptParse, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(PlayToolFlags, ParsedAndABadScriptExitsWithTwo) {
    std::string error;
    auto cl = CommandLine::parse({"--autoplay", "--script", "s.txt"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->autoplay);
    EXPECT_EQ(cl->scriptFile, "s.txt");
    // The switch refuses a value, and --script on its own lacks its file name.
    EXPECT_FALSE(CommandLine::parse({"--autoplay=1"}, error));
    EXPECT_FALSE(CommandLine::parse({"--script"}, error));

    testing_support::TempDir dir;
    const std::string script = (dir.path() / "bad.txt").string();
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // runGame reads it.
    std::ofstream(script) << "0 down 1 10 10\n0.5 jump 1 10 10\n";
    std::ostringstream out, err;
    EXPECT_EQ(runGame({"--headless", "--data-dir", (dir.path() / "data").string(), "--script", script, "--seconds", "0.1"}, out, err),
              2);
    EXPECT_NE(err.str().find("line 2: unknown event 'jump'"), std::string::npos) << err.str();
}

class ScriptedInputRun : public GameTest {};

TEST_F(ScriptedInputRun, EventsArriveInTheFrameAfterTheirTime) {
    std::string error;
    // The key shares its time with the press to show that both arrive in one frame.
    auto script = InputScript::parse("0.105 down 3 100 200\n0.105 key d\n0.205 move 3 120 220\n0.305 up 3 120 220\n", error);
    ASSERT_TRUE(script) << error;
    auto* go = engine::GameObject::create("script");
    auto* player = go->addComponent<ScriptedInput>();
    player->script = *script;

    struct Seen { int frame; engine::TouchPhase phase; float x; bool keyD; std::optional<double> time; };
    std::vector<Seen> seen;
    // For the press, the move and the lift: the first frame whose clock has reached the event's
    // time, or -1 until then.
    double firstDue[3] = {-1, -1, -1};
    for (int frame = 0; frame < 40; ++frame) {
        step();
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        // Event 1 is the key, so it is skipped: i = 0, 1, 2 looks at events 0, 2 and 3, which fall
        // due at 0.105, 0.205 and 0.305.
        for (int i = 0; i < 3; ++i)
            if (firstDue[i] < 0 && now >= script->events[i == 0 ? 0 : i + 1].time) firstDue[i] = frame;
        // Frames in which the finger just rests are left out, so three changes of phase should
        // remain.
        const engine::Touches& f = input().frame();
        if (const engine::Touch* t = f.find(3); t && t->phase != engine::TouchPhase::Stationary)
            seen.push_back({frame, t->phase, t->position.x, f.keyDown("d"), t->time});
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(player->done());
    const engine::TouchPhase phases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                         engine::TouchPhase::Ended};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].phase, phases[i]) << i;
        EXPECT_EQ(seen[i].frame, firstDue[i] + 1) << i;  // pushed in the frame its time came, seen in the next
    }
    // Each touch carries its scripted instant, not its frame's.
    EXPECT_EQ(seen[0].time, std::optional<double>(0.105));
    EXPECT_EQ(seen[1].time, std::optional<double>(0.205));
    EXPECT_EQ(seen[2].time, std::optional<double>(0.305));
    EXPECT_EQ(seen[0].x, 100);
    EXPECT_EQ(seen[1].x, 120);
    EXPECT_TRUE(seen[0].keyD);  // the key of the same time, in the same frame
}

// A screen with one button that shows late and sits under an overlay for a while.
class ScriptedTapRun : public GameTest {
protected:
    engine::GameObject* button = nullptr;
    engine::GameObject* overlay = nullptr;
    int clicks = 0;
    int clickFrame = -1;
    // The test's loop counter. It is a member so that the click handler can copy it into
    // clickFrame.
    int frame = 0;

    // The base SetUp comes first because it prepares the app that takes the Screen service. The
    // button and the overlay both start inactive, so a test decides when each appears. The overlay
    // is the later child and stretches over the whole canvas, which puts it in front of the
    // button.
    void SetUp() override {
        GameTest::SetUp();
        app().setService(std::make_shared<engine::Screen>());
        engine::GameObject::create("EventSystem")->addComponent<engine::ui::EventSystem>();
        auto* root = engine::GameObject::createWith<engine::RectTransform>("Canvas");
        root->addComponent<engine::ui::CanvasScaler>();
        root->addComponent<engine::ui::Canvas>();
        button = child(root, "BtnLater", {300, 150}, {200, -400});
        button->addComponent<engine::ui::Image>();
        button->addComponent<engine::ui::Button>()->onClick.subscribe([this] {
            ++clicks;
            clickFrame = frame;
        });
        button->setActive(false);
        overlay = child(root, "Overlay", {0, 0}, {0, 0});
        static_cast<engine::RectTransform*>(overlay->transform())->stretchToParent();
        overlay->addComponent<engine::ui::Image>();
        overlay->setActive(false);
    }
    static engine::GameObject* child(engine::GameObject* parent, const char* name, engine::Vector2 size,
                                     engine::Vector2 pos) {
        auto* go = engine::GameObject::createWith<engine::RectTransform>(name);
        go->transform()->setParent(parent->transform(), false);
        // The cast holds because createWith has just made the object with a RectTransform.
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return go;
    }
    // Attaches a player to a new object, which owns it; the returned pointer is for reading its
    // state. The text has to be a valid script.
    ScriptedInput* play(const std::string& text) {
        std::string error;
        auto script = InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        auto* player = engine::GameObject::create("script")->addComponent<ScriptedInput>();
        player->script = *script;
        return player;
    }
};

// The tap waits for the button to show and for the overlay in front of it to go, presses and
// releases at its centre, and only then lets the next line run.
TEST_F(ScriptedTapRun, WaitsForTheNamedObjectThenTheNextLinesFollow) {
    // The first two lines are both due at 0, yet the key must wait until the tap is done. By then
    // 0.1 has passed as well, so the second tap is late but still keeps its place after the key.
    ScriptedInput* player = play("0 tap BtnLater\n0 key d\n0.1 tap BtnLater\n");
    int keyFrame = -1;
    double overlayGone = -1;
    for (frame = 0; frame < 240; ++frame) {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        // From 0.5 to 1.0 seconds the button exists but is covered. A tap that merely looked for
        // the name would go through in that time, and the key would then come before overlayGone.
        if (now >= 0.5 && !button->activeSelf()) {
            button->setActive(true);
            overlay->setActive(true);
        }
        if (now >= 1.0 && overlay->activeSelf()) {
            overlay->setActive(false);
            overlayGone = frame;
        }
        // The changes above are made before the step, so this frame already runs with them.
        step();
        if (keyFrame < 0 && input().frame().keyDown("d")) keyFrame = frame;
    }
    EXPECT_TRUE(player->done());
    EXPECT_FALSE(player->failed());
    EXPECT_EQ(clicks, 2);
    ASSERT_GE(overlayGone, 0);
    EXPECT_GT(keyFrame, overlayGone) << "the key waited for the tap";
    // Every click overwrites clickFrame, so after two clicks it holds the frame of the second.
    EXPECT_GT(clickFrame, keyFrame) << "the second tap came after the key";
}

// Nothing of that name takes touches in 30 s: the script fails, names it and stops the run.
TEST_F(ScriptedTapRun, NothingToTapFailsAfterThirtySeconds) {
    ScriptedInput* player = play("0.5 tap BtnLater\n0.5 key d\n");  // the button never shows
    engine::LogCapture log;
    // The wait begins when the line falls due at 0.5, so it runs out at about 30.5. At 30.0 the
    // script is still waiting; one second later it has failed.
    runFor(30.0);
    EXPECT_FALSE(player->failed());
    EXPECT_FALSE(app().quitRequested());
    runFor(1.0);
    EXPECT_TRUE(player->failed());
    EXPECT_EQ(player->failedName(), "BtnLater");
    EXPECT_TRUE(app().quitRequested());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "\"BtnLater\""));
    // The key has the same time as the failed tap, but a failure ends the script instead of moving
    // on to the next line.
    EXPECT_EQ(player->delivered(), 0u) << "the key after it never came";
}

TEST(ScriptedTapProgram, ATapThatFindsNothingExitsWithTwo) {
    testing_support::TempDir dir;
    const std::string script = (dir.path() / "tap.txt").string();
    std::ofstream(script) << "0 tap BtnNowhere\n";
    std::ostringstream out, err;
    // The run of 40 seconds is longer than the 30 second wait, so the failed tap ends the program
    // and not the time limit.
    EXPECT_EQ(runGame({"--headless", "--data-dir", (dir.path() / "data").string(), "--script", script, "--seconds",
                       "40"},
                      out, err),
              2);
    EXPECT_NE(err.str().find("BtnNowhere"), std::string::npos) << err.str();
}

}  // namespace

#include "tests/round/round_rig.h"

namespace {

using namespace round_test;

// After a music line the times are the song's: a touch waits for the round's music and is
// stamped at the instant its song time came, and the round's report names each box's judgement.
TEST_F(RoundTest, AScriptAfterAMusicLineFollowsTheSong) {
    // The box is due at 3.0, while the script presses at 1.0 and lifts at 1.1 of song time. That
    // is far too early to hit it, hence the one miss and the score of 0 in the report.
    build({row(3.0, 1)});
    music->songLength = 6;
    std::string error;
    auto script = InputScript::parse("0 music\n1.0 down 4 0 0\n1.1 up 4 0 0\n", error);
    ASSERT_TRUE(script) << error;
    auto* player = engine::GameObject::create("script")->addComponent<ScriptedInput>();
    player->script = *script;
    engine::LogCapture log;
    step(30);
    EXPECT_EQ(player->delivered(), 0u) << "nothing before the music";
    startPlaying();
    std::optional<double> songAtPress;
    // The song's position now, less the age of the touch, gives the position at the press: 1.01
    // with a touch 0.01 old gives 1.0. A touch without a time falls back to 1e9, which lands far
    // from 1.0 and fails the check below.
    ASSERT_TRUE(runUntil([&] {
        if (const engine::Touch* t = engine::Touches::current().find(4); t && t->phase == engine::TouchPhase::Began)
            songAtPress = gc->timePlayed - gc->timeMoving - (engine::Input::current().now() - t->time.value_or(1e9));
        return songAtPress.has_value();
    }, 5));
    EXPECT_NEAR(*songAtPress, 1.0, 1e-6);
    // The first scene request marks the end of the round, and by then its report must be in the
    // log.
    ASSERT_TRUE(runUntil([&] { return !fake->scenes.empty(); }, 10));
    EXPECT_EQ(log.count("script: song=song-a score=0 misses=1 judged=X"), 1) << "one missed box, reported once";
}

}  // namespace
