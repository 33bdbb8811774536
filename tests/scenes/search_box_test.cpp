#include <gtest/gtest.h>

#include <string>

#include "engine/services/AdSettings.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Graphic.h"
#include "menus/songlist/ListSongController.h"
#include "round/GameController.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

// The song list's search box as a player meets it in the window, right after a round: every
// letter typed reaches it (the round's lane letters d, f, j and k included), and while it is
// focused a caret blinks after the text.
class SearchBox : public RoundSceneTest {
protected:
    void TearDown() override {
        engine::AdSettings::setFillOverride(std::nullopt);
        RoundSceneTest::TearDown();
    }
    // One letter as the window delivers it: the key, then its text, then the key's release.
    void typeLetter(char c) {
        const std::string s(1, c);
        input().holdKey(s);
        input().typeText(s);
        step();
        input().releaseKey(s);
        step();
    }
};

TEST_F(SearchBox, TakesEveryLetterAfterARoundAndShowsABlinkingCaret) {
    engine::AdSettings::setFillOverride(engine::AdFill::NoFill);
    std::string error;
    ASSERT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::normal, error)) << error;
    app().scenes().load("Game");
    ASSERT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
    runFor(1);

    app().scenes().load("LevelSelect");
    ASSERT_TRUE(runUntil([&] { return ListSongController::current() && named("InputSearch"); }, 10));
    runFor(1.5);  // the loading overlay has gone
    engine::ui::InputField* field = named("InputSearch")->getComponent<engine::ui::InputField>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(tap("InputSearch"));
    ASSERT_TRUE(field->isFocused());
    ASSERT_NE(field->caret(), nullptr);
    EXPECT_TRUE(field->caret()->gameObject()->activeInHierarchy()) << "a focused box shows its caret";

    for (char c : std::string("duong kjf")) typeLetter(c);
    EXPECT_TRUE(field->isFocused()) << "no lane letter took the focus away";
    EXPECT_EQ(field->text(), "duong kjf");

    // It blinks: hidden for half a second, back the next.
    bool hidden = false, shownAgain = false;
    for (int f = 0; f < 90; ++f) {
        step();
        const bool on = field->caret()->gameObject()->activeInHierarchy();
        if (!on) hidden = true;
        if (hidden && on) shownAgain = true;
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shownAgain);
    const float caretX = static_cast<engine::RectTransform*>(field->caret()->transform())->anchoredPosition().x;
    EXPECT_GT(caretX, 100.f) << "after the text, not at its start";

    field->deactivateInputField();
    EXPECT_FALSE(field->caret()->gameObject()->activeInHierarchy()) << "no caret without focus";
}

}  // namespace
