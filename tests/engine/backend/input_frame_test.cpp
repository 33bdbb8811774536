#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/EventTranslator.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"

using namespace engine;

namespace {

// One frame's touches as "id:phase@x,y" for compact comparison.
std::string touchesText(const Touches& f) {
    static const char* names[] = {"B", "M", "S", "E", "C"};
    std::string out;
    for (auto& t : f.touches) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.fingerId) + names[static_cast<int>(t.phase)] + "@" +
               std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
    }
    return out;
}

RawEvent ev(RawEvent::Type type, std::string key = {}, std::string text = {}) {
    RawEvent e;
    e.type = type;
    e.key = std::move(key);
    e.text = std::move(text);
    return e;
}

std::string keysText(const Touches& f) {
    std::string out;
    for (auto& k : f.keysDown) out += "+" + k;
    for (auto& k : f.keysHeld) out += "=" + k;
    for (auto& k : f.keysUp) out += "-" + k;
    return out;
}

}  // namespace

TEST(LaneKeys, PressAtTheRegisteredLaneOnAFixedHeight) {
    App app;
    HeadlessBackend backend(app);
    auto& in = backend.input();
    Input& lanes = Input::current();
    ASSERT_EQ(&lanes, &in.input());
    const float xs[] = {135, 405, 675, 945};
    for (int i = 0; i < 3; ++i) lanes.setLaneX(i, xs[i]);  // lane 3 left unregistered
    lanes.setLaneY(250);

    in.pressKey("D");    // down this frame, up the next
    in.holdKey("j");
    in.pressKey("k");    // no lane: a key only
    backend.step();
    const Touches& f = Touches::current();
    EXPECT_EQ(touchesText(f), "100B@135,250 102B@675,250");
    EXPECT_EQ(keysText(f), "+d+j+k=d=j=k");
    backend.step();
    EXPECT_EQ(touchesText(f), "100E@135,250 102S@675,250");
    EXPECT_EQ(keysText(f), "=j-d-k");
    in.holdKey("j");  // auto-repeat of a held key changes nothing
    backend.step();
    EXPECT_EQ(touchesText(f), "102S@675,250");
    EXPECT_EQ(keysText(f), "=j");

    // A lane moved while its key is held releases where it was pressed.
    lanes.setLaneX(2, 10);
    in.releaseKey("j");
    backend.step();
    EXPECT_EQ(touchesText(f), "102E@675,250");
    backend.step();
    EXPECT_EQ(touchesText(f), "");

    lanes.clearLanes();
    in.pressKey("f");
    backend.step();
    EXPECT_EQ(touchesText(f), "");
    EXPECT_TRUE(f.keyDown("f"));
}

TEST(LaneKeys, BadLaneNumbersAreRefusedAndIdleInputHasNoApp) {
    App app;
    HeadlessBackend backend(app);
    Input& in = Input::current();
    in.setLaneX(-1, 5);
    in.setLaneX(Input::kLaneCount, 5);
    in.setLaneX(0, std::numeric_limits<float>::quiet_NaN());
    for (int i = 0; i < Input::kLaneCount; ++i) EXPECT_FALSE(in.laneX(i)) << i;
    EXPECT_FALSE(in.laneX(99));
}

TEST(InputFrame, MovesMergeTextCollectsAndNonFinitePositionsDrop) {
    App app;
    HeadlessBackend backend(app);
    auto& in = backend.input();
    in.touch(0, TouchPhase::Began, 10, 10);
    for (int i = 1; i <= 5; ++i) in.touch(0, TouchPhase::Moved, 10.f + i, 20);  // one fast drag
    in.touch(0, TouchPhase::Ended, 40, 40);
    in.touch(3, TouchPhase::Began, std::numeric_limits<float>::infinity(), 0);
    in.typeText("Đư");
    in.typeText("ờng");
    backend.step();
    const Touches& f = Touches::current();
    EXPECT_EQ(touchesText(f), "0B@10,10");
    EXPECT_EQ(f.textInput, "Đường");
    backend.step();
    EXPECT_EQ(touchesText(f), "0M@15,20");  // the last of the merged moves, one frame later
    EXPECT_EQ(f.textInput, "");
    backend.step();
    EXPECT_EQ(touchesText(f), "0E@40,40");
    EXPECT_EQ(in.pending(), 0u);
}

namespace {

struct TranslatorRig {
    App app;
    HeadlessBackend backend{app};
    std::vector<std::string> ran;
    // Window pixels of a 540x960 output to 1080x1920 units, y up.
    EventTranslator tr{backend.input().input(), [](Vector2 p) { return Vector2(p.x * 2, 1920 - p.y * 2); },
                       [this](const std::string& line) {
                           ran.push_back(line);
                           return true;
                       }};

    RawEvent mouse(RawEvent::Type t, float x, float y, int button = 1) {
        RawEvent e;
        e.type = t;
        e.pixel = {x, y};
        e.button = button;
        return e;
    }
    RawEvent key(RawEvent::Type t, std::string name, bool repeat = false) {
        RawEvent e;
        e.type = t;
        e.key = std::move(name);
        e.repeat = repeat;
        return e;
    }
    RawEvent text(std::string s) {
        RawEvent e;
        e.type = RawEvent::Type::Text;
        e.text = std::move(s);
        return e;
    }
    const Touches& step() {
        backend.step();
        return Touches::current();
    }
};

}  // namespace

TEST(EventTranslator, HeldMouseIsOneTouchBeganStationaryEnded) {
    using T = RawEvent::Type;
    TranslatorRig rig;
    struct Frame {
        std::vector<RawEvent> events;
        const char* touches;
    };
    const Frame frames[] = {
        {{rig.mouse(T::MouseMotion, 5, 5)}, ""},  // hovering is not a touch
        {{rig.mouse(T::MouseDown, 100, 480)}, "0B@200,960"},
        {{}, "0S@200,960"},
        {{rig.mouse(T::MouseDown, 100, 480, 3)}, "0S@200,960"},  // right button ignored
        {{rig.mouse(T::MouseMotion, 110, 470), rig.mouse(T::MouseMotion, 120, 460)}, "0M@240,1000"},
        {{rig.mouse(T::MouseUp, 120, 460)}, "0E@240,1000"},
        {{rig.mouse(T::MouseUp, 120, 460)}, ""},
        {{rig.mouse(T::MouseDown, 1, 1), rig.mouse(T::MouseUp, 2, 2)}, "0B@2,1918"},  // a quick click
        {{}, "0E@4,1916"},
    };
    int n = 0;
    for (auto& fr : frames) {
        SCOPED_TRACE(n++);
        for (auto& e : fr.events) rig.tr.handle(e);
        EXPECT_EQ(touchesText(rig.step()), fr.touches);
    }
}

TEST(EventTranslator, KeysBackKeyTextAndFocusLoss) {
    using T = RawEvent::Type;
    TranslatorRig rig;
    rig.tr.handle(rig.key(T::KeyDown, "escape"));
    rig.tr.handle(rig.key(T::KeyDown, "d"));
    rig.tr.handle(rig.key(T::KeyDown, "d", true));
    rig.tr.handle(rig.mouse(T::MouseDown, 10, 10));
    rig.tr.handle(rig.text("ă"));
    const Touches& f = rig.step();
    EXPECT_TRUE(f.keyDown("escape"));
    EXPECT_EQ(f.textInput, "ă");

    rig.tr.handle(ev(RawEvent::Type::FocusLost));
    rig.step();
    EXPECT_EQ(touchesText(f), "0C@20,1900");
    EXPECT_EQ(keysText(f), "-escape-d");
    EXPECT_FALSE(rig.tr.quitRequested());
    rig.tr.handle(ev(RawEvent::Type::Quit));
    EXPECT_TRUE(rig.tr.quitRequested());
}

TEST(EventTranslator, BackquoteConsoleTakesTheKeyboardAndRunsOnEnter) {
    using T = RawEvent::Type;
    TranslatorRig rig;
    rig.tr.handle(rig.key(T::KeyDown, "backquote"));
    rig.tr.handle(rig.text("`"));  // the same key press as text
    EXPECT_TRUE(rig.tr.consoleOpen());
    for (const char* s : {"c", "l", " ", "3", "ư"}) rig.tr.handle(rig.text(s));
    rig.tr.handle(rig.key(T::KeyDown, "d"));  // typed into the line, not pressed in the game
    rig.tr.handle(rig.text("x"));
    rig.tr.handle(rig.key(T::KeyDown, "backspace"));
    rig.tr.handle(rig.key(T::KeyDown, "backspace"));  // removes the two-byte "ư" whole
    EXPECT_EQ(rig.tr.consoleLine(), "cl 3");
    const Touches& f = rig.step();
    EXPECT_EQ(keysText(f), "");
    EXPECT_EQ(f.textInput, "");

    rig.tr.handle(rig.key(T::KeyDown, "return"));
    EXPECT_FALSE(rig.tr.consoleOpen());
    EXPECT_EQ(rig.ran, std::vector<std::string>{"cl 3"});

    // Escape closes without running; afterwards keys reach the game again.
    rig.tr.handle(rig.key(T::KeyDown, "backquote"));
    rig.tr.handle(rig.text("nope"));
    rig.tr.handle(rig.key(T::KeyDown, "escape"));
    rig.tr.handle(rig.key(T::KeyDown, "return"));
    rig.tr.handle(rig.text("`"));  // a real backquote typed later is text
    rig.step();
    EXPECT_EQ(rig.ran.size(), 1u);
    EXPECT_FALSE(f.keyDown("escape"));
    EXPECT_TRUE(f.keyDown("return"));
    EXPECT_EQ(f.textInput, "`");
}

TEST(EventTranslator, AFailingConsoleCommandIsLoggedNotThrown) {
    App app;
    HeadlessBackend backend(app);
    EventTranslator tr(backend.input().input(), {}, [](const std::string&) -> bool { throw std::runtime_error("boom"); });
    LogCapture log;
    tr.handle(ev(RawEvent::Type::KeyDown, "backquote"));
    tr.handle(ev(RawEvent::Type::Text, {}, "x"));
    EXPECT_NO_THROW(tr.handle(ev(RawEvent::Type::KeyDown, "return")));
    EXPECT_TRUE(log.contains("boom"));
}

namespace {

// Each frame's touches as "id:phase@time", "-" for a touch without a time.
std::string timesText(const Touches& f) {
    static const char* names[] = {"B", "M", "S", "E", "C"};
    std::string out;
    for (auto& t : f.touches) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.fingerId) + names[static_cast<int>(t.phase)] + "@" +
               (t.time ? std::to_string(static_cast<int>(std::lround(*t.time * 1000))) : std::string("-"));
    }
    return out;
}

}  // namespace

// A press and a release keep the time the backend saw them at, through the mouse and the lane
// keys alike; a held finger is held now, and an event without a time stays without one.
TEST(EventTimes, PressesAndReleasesKeepTheirTimeHeldFingersHaveNone) {
    using T = RawEvent::Type;
    TranslatorRig rig;
    Input& in = rig.backend.input().input();
    in.setLaneX(1, 405);
    auto at = [](RawEvent e, double seconds) {
        e.time = seconds;
        return e;
    };
    struct Frame {
        std::vector<RawEvent> events;
        const char* touches;
    };
    const Frame frames[] = {
        {{at(rig.mouse(T::MouseDown, 100, 480), 0.0123)}, "0B@12"},
        {{}, "0S@-"},                                                  // held: judged at its frame
        {{at(rig.mouse(T::MouseMotion, 110, 470), 0.03)}, "0M@-"},     // moves carry no time
        {{at(rig.mouse(T::MouseUp, 110, 470), 0.0456)}, "0E@46"},
        {{at(rig.key(T::KeyDown, "f"), 0.0601), at(rig.key(T::KeyUp, "f"), 0.0652)}, "101B@60"},
        {{}, "101E@65"},
        {{rig.mouse(T::MouseDown, 1, 1)}, "0B@-"},                     // no time given
    };
    int n = 0;
    for (auto& fr : frames) {
        SCOPED_TRACE(n++);
        for (auto& e : fr.events) rig.tr.handle(e);
        EXPECT_EQ(timesText(rig.step()), fr.touches);
    }
    // The clock the times are on: the App's own unless the backend sets a finer one.
    EXPECT_DOUBLE_EQ(in.now(), rig.app.time().realtimeSinceStartup);
    in.setClock([] { return 42.0; });
    EXPECT_DOUBLE_EQ(in.now(), 42.0);
}

// The wheel is no touch: its notches of a frame add up, with the pointer where it stands, and
// the next frame starts from none.
TEST(EventTranslator, TheWheelAddsUpInItsFrameAndTouchesNothing) {
    TranslatorRig rig;
    RawEvent wheel = rig.mouse(RawEvent::Type::Wheel, 100, 200);
    wheel.wheel = {0, -1};
    rig.tr.handle(wheel);
    rig.tr.handle(wheel);
    const Touches& f = rig.step();
    EXPECT_EQ(f.touchCount(), 0);
    EXPECT_EQ(f.scrollDelta, Vector2(0, -2));
    EXPECT_EQ(f.scrollPosition, Vector2(200, 1520));
    EXPECT_EQ(rig.step().scrollDelta, Vector2(0, 0));
}
