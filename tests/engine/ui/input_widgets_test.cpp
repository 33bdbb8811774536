/*
 * Exercises sliders, toggles and text fields the way a user would, with taps, drags and key
 * presses, and compares their values, visuals and events with what is expected. Each test
 * assembles its widget by hand from images and rects, because the controls need their parts
 * assigned: fill and handle for a slider, a check graphic for a toggle, a label or placeholder for
 * a field. Handlers are subscribed or their records cleared after the setup where only the user's
 * own actions should count. Text fields must gain focus through a tap before typed text reaches
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/graphics/Text.h"
#include "input_scene.h"

using namespace engine;
using namespace engine::ui;
using input_test::rt;
using input_test::Scene;

namespace {

// A 1000-wide bar from x 40 to 1040 at y 960, with fill and handle areas over it.
struct Bar {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    // Filled only once a test subscribes a handler; that handler refers to the Bar, which
    // therefore has to outlive the slider's events.
    std::vector<float> changes;
};

Bar makeBar(Scene& s, Canvas* canvas, Slider::Direction dir = Slider::Direction::LeftToRight) {
    auto* bg = s.image(canvas, {540, 960}, {1000, 60}, "Slider");
    Bar b{bg->gameObject()->addComponent<Slider>(), nullptr, nullptr, {}};
    auto* fillArea = s.rect(bg, {0, 0}, {0, 0}, "FillArea");
    // Stretching the area over the whole bar makes the anchors of its child fractions of the bar's
    // width, so an anchor x of 0.25 means screen x 290.
    rt(fillArea)->stretchToParent();
    b.fill = rt(s.image(fillArea->transform(), {0, 0}, {0, 0}, "Fill")->gameObject());
    b.fill->setSizeDelta({0, 0});
    auto* handleArea = s.rect(bg, {0, 0}, {0, 0}, "HandleArea");
    rt(handleArea)->stretchToParent();
    b.handle = rt(s.image(handleArea->transform(), {0, 0}, {40, 80}, "Handle")->gameObject());
    b.slider->fillRect = b.fill;
    b.slider->handleRect = b.handle;
    b.slider->direction = dir;
    // Set last, once the parts and direction are in place, and before any test subscribes, so it
    // never shows up in `changes`.
    b.slider->setValue(0);
    return b;
}

}  // namespace

TEST(InputWidgets, SliderFollowsTheFinger) {
    struct Case {
        const char* what;
        Slider::Direction dir;
        float min, max;
        bool whole;
        float touchX;
        float value;
    };
    // The expected value is (touchX - 40) / 1000 mapped onto the range: 290 gives 0.25, or 0.75
    // from the right, 340 gives 0.3 * 10 = 3, and 540 gives 10 + 0.5 * 10 = 15.
    const Case cases[] = {
        {"quarter", Slider::Direction::LeftToRight, 0, 1, false, 290, 0.25f},
        {"whole numbers round", Slider::Direction::LeftToRight, 0, 10, true, 340, 3.f},
        {"right to left", Slider::Direction::RightToLeft, 0, 1, false, 290, 0.75f},
        {"range", Slider::Direction::LeftToRight, 10, 20, false, 540, 15.f},
    };
    for (const Case& c : cases) {
        Scene s;
        Bar b = makeBar(s, s.canvas(), c.dir);
        b.slider->setRange(c.min, c.max);
        b.slider->setWholeNumbers(c.whole);
        // Subscribed after the range and whole-number setup, so only changes caused by the tap are
        // recorded.
        b.slider->onValueChanged.subscribe([&b](float v) { b.changes.push_back(v); });
        s.tap({c.touchX, 960});
        EXPECT_NEAR(b.slider->value(), c.value, 1e-3) << c.what;
        // A tap is a press and a release at the same point; the press changes the value and the
        // release must not report it again.
        ASSERT_EQ(b.changes.size(), 1u) << c.what;
        float t = b.slider->normalizedValue();
        if (c.dir == Slider::Direction::LeftToRight) {
            EXPECT_NEAR(b.fill->anchorMax().x, t, 1e-4) << c.what;
            EXPECT_NEAR(b.handle->anchorMin().x, t, 1e-4) << c.what;
        } else {
            // Right to left, the fill grows from the right edge, so its left anchor moves: a value
            // of 0.75 puts it at 0.25, right under the finger at x 290.
            EXPECT_NEAR(b.fill->anchorMin().x, 1 - t, 1e-4) << c.what;
        }
    }
}

TEST(InputWidgets, SliderDragAndBadInput) {
    Scene s;
    Bar b = makeBar(s, s.canvas());
    s.drag({40 + 100, 960}, {40 + 600, 960});  // down at 0.1, dragged to 0.6
    EXPECT_NEAR(b.slider->value(), 0.6f, 1e-3);
    // The handle's centre is at x 640 after the first drag, so this press lands on it; x 1500 is
    // well past the bar's end at 1040 and the value stops at the maximum.
    s.drag({40 + 600, 960}, {1500, 960});  // grabbed on the handle, pulled past the end
    EXPECT_EQ(b.slider->value(), 1.f);

    b.slider->setRange(5, 1);  // reversed: swapped
    EXPECT_EQ(b.slider->minValue(), 1);
    EXPECT_EQ(b.slider->maxValue(), 5);
    // The value is already 1, which is also the new minimum, so the check holds whether NaN is
    // ignored or replaced by the minimum.
    b.slider->setValue(std::nanf(""));
    EXPECT_EQ(b.slider->value(), 1);
}

TEST(InputWidgets, ToggleGroupKeepsOneOn) {
    Scene s;
    Canvas* canvas = s.canvas();
    auto* group = canvas->gameObject()->addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        // The centres are at x 200, 500 and 800 and each toggle is 200 wide, so a tap at 500 hits
        // only the second one.
        auto* img = s.image(canvas, {200.f + 300 * i, 960}, {200, 200}, "Toggle" + std::to_string(i));
        auto* t = img->gameObject()->addComponent<Toggle>();
        t->graphic = s.image(img, {100, 100}, {50, 50}, "Check");
        // The index is captured by value because the loop variable is gone when the handler runs;
        // the record reads "1+" for on and "1-" for off.
        t->onValueChanged.subscribe([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t->setIsOn(i == 0);
        t->setGroup(group);
        toggles.push_back(t);
    }
    // Drops whatever the setup reported, leaving only events caused by the taps.
    events.clear();
    s.tap({500, 960});
    // The order matters here: the old toggle reports off before the new one reports on.
    EXPECT_EQ(events, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_EQ(group->activeToggle(), toggles[1]);
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    s.tap({500, 960});  // the last one on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    group->allowSwitchOff = true;
    s.tap({500, 960});
    EXPECT_FALSE(group->anyTogglesOn());
}

TEST(InputWidgets, InputFieldLimitCountsCodePoints) {
    struct Case {
        const char* what;
        int limit;
        std::vector<std::string> typed;
        int backspaces;
        std::string text;
    };
    // A limit of 0 means no limit. "Đường" is five code points but more bytes, so a byte count
    // would cut it short. In the broken-bytes case \xC3 is not followed by a continuation byte, so
    // it alone goes and "(" stays, while \xE1\xBB is a three-byte letter missing its end.
    const Case cases[] = {
        {"Vietnamese letters are whole code points", 5, {"Đường phố"}, 0, "Đường"},
        {"typing at the limit is ignored", 3, {"Chơ", "i"}, 0, "Chơ"},
        {"backspace takes one whole letter", 0, {"Đường"}, 1, "Đườn"},
        {"backspace on empty stays empty", 0, {}, 2, ""},
        {"broken bytes and controls are dropped", 0, {"a\xC3(b\n\x01", "\xE1\xBB"}, 0, "a(b"},
        {"no limit", 0, {"Chơi ", "ngay"}, 0, "Chơi ngay"},
    };
    for (const Case& c : cases) {
        Scene s;
        auto* box = s.image(s.canvas(), {540, 960}, {600, 120}, "Search");
        auto* field = box->gameObject()->addComponent<InputField>();
        auto* label = s.rect(box, {300, 60}, {580, 100}, "Text")->addComponent<Text>();
        // The label covers the middle of the box, where the tap lands; as a raycast target it
        // would be hit in front of the box.
        label->raycastTarget = false;
        field->textComponent = label;
        field->characterLimit = c.limit;
        s.tap({540, 960});
        ASSERT_TRUE(field->isFocused()) << c.what;
        for (auto& t : c.typed) field->typeText(t);
        for (int i = 0; i < c.backspaces; ++i) {
            s.input.pressKey("backspace");
            // One frame for each key press, so every backspace is handled separately.
            s.app.step();
        }
        EXPECT_EQ(field->text(), c.text) << c.what;
        // The label has to follow the stored text, not just the field's own copy.
        EXPECT_EQ(label->text, c.text) << c.what;
    }
}

TEST(InputWidgets, InputFieldEndsEditOnReturnOrATapElsewhere) {
    Scene s;
    Canvas* canvas = s.canvas();
    auto* box = s.image(canvas, {540, 960}, {600, 120}, "Search");
    auto* field = box->gameObject()->addComponent<InputField>();
    auto* hint = s.image(box, {300, 60}, {100, 100}, "Placeholder");
    field->placeholder = hint;
    field->characterLimit = 4;
    field->setText("Đường");  // the limit holds for text set by code too
    EXPECT_EQ(field->text(), "Đườn");
    EXPECT_FALSE(hint->enabled());
    std::vector<std::string> ended;
    field->onEndEdit.subscribe([&ended](const std::string& t) { ended.push_back(t); });

    field->typeText("x");  // not focused: ignored
    s.tap({540, 960});
    field->setText("");
    // Emptying the text brings the placeholder back even while the field has focus.
    EXPECT_TRUE(hint->enabled());
    field->typeText("ơ");
    s.input.pressKey("return");
    s.app.step();
    EXPECT_FALSE(field->isFocused());
    // Focuses the field again without typing, so the tap elsewhere ends a second edit with
    // unchanged text; that is why "ơ" is expected twice.
    s.tap({540, 960});
    s.tap({100, 100});  // nothing there
    s.app.step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ơ", "ơ"}));
}
