// Shortening counts code points and prefers to cut at a word; fitting itself is checked on the
// real screens (tests/scenes/menu_screens_test.cpp), where the fonts are loaded.
#include <gtest/gtest.h>

#include "engine/text/Unicode.h"
#include "framework/fit/TextFit.h"

TEST(TextFit, ShortenCutsWholeCodePointsAtAWord) {
    const struct {
        const char* words;
        size_t keep;
        const char* shown;
    } cases[] = {
        {"Ngày Mai Trời Lại Sáng", 40, "Ngày Mai Trời Lại Sáng"},  // fits: unchanged
        {"Ngày Mai Trời Lại Sáng", 15, "Ngày Mai Trời…"},          // back to the word
        {"Ngày Mai Trời Lại Sáng", 3, "Ngà…"},                     // no space near: inside the word
        {"Đường   Về Quê", 9, "Đường…"},                            // trailing spaces dropped
        {"ĐIỆP", 2, "ĐI…"},                                         // marks are one code point each
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const std::string out = textfit::shorten(c.words, c.keep);
        EXPECT_EQ(out, c.shown);
        EXPECT_TRUE(engine::unicode::isValidUtf8(out));
    }
}
