#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "state/catalogue/StringUtils.h"

namespace {

using engine::unicode::encode;

TEST(StringUtilsFold, Table) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Đường", "Duong"},
        {"Bài hát mới", "Bai hat moi"},
        {"ĐƯỜNG PHỐ", "DUONG PHO"},
        {"Mạng làm sao thế nhể, vui lòng thử lại sau!", "Mang lam sao the nhe, vui long thu lai sau!"},
        {"Ngày Mai Trời Lại Sáng", "Ngay Mai Troi Lai Sang"},
        {"ỳỷỹỵý ỲỶỸỴÝ", "yyyyy YYYYY"},
        {"", ""},
        {"Plain text 123 ,.!?-_", "Plain text 123 ,.!?-_"},
        // Letters outside the table stay: French, German, Greek, CJK, emoji.
        {"çñüß Ωλ 日本 🎵", "çñüß Ωλ 日本 🎵"},
        // Only precomposed letters fold: e + combining acute stays as it is.
        {"e\xCC\x81", "e\xCC\x81"},
        // Broken UTF-8 is copied byte for byte, and the letters around it still fold.
        {"\xC3\xA1\xC3\xFF\xE1\xBA", "a\xC3\xFF\xE1\xBA"},
        {"\xE1\xBA\xA1\x80\xC0\xAF", "a\x80\xC0\xAF"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(c.in), c.out) << c.in;
}

// Every one of the 67 letters in both cases, checked against the platform's own case mapping
// and decomposition rather than against a second copy of the table.
TEST(StringUtilsFold, EveryLetterBothCases) {
    const std::string lower =
        "áàảãạâấầẩẫậăắằẳẵặđéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵ";
    const auto cps = engine::unicode::decode(lower);
    ASSERT_EQ(cps.size(), 67u);
    for (char32_t cp : cps) {
        const std::string l = encode(cp);
        const std::string u = encode(engine::unicode::toUpper(cp));
        ASSERT_NE(l, u);
        // The base letter is the first code point of the decomposition (đ has none: d).
        const char32_t base = cp == U'\u0111' ? U'd' : engine::unicode::decode(engine::unicode::nfd(l)).front();
        ASSERT_LT(base, 0x80u) << l;
        const char plain = static_cast<char>(base);
        EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(l), std::string(1, plain)) << l;
        EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(u), std::string(1, static_cast<char>(plain - 'a' + 'A'))) << u;
    }
}

TEST(StringUtilsFold, NoticeTextIsComposed) {
    // A decomposed literal would slip past the fold.
    const std::string notice = StringUtils::NOTICE_ERROR_WRONG;
    EXPECT_EQ(notice, "Mạng làm sao thế nhể, vui lòng thử lại sau!");
    EXPECT_EQ(engine::unicode::nfc(notice), notice);
}

TEST(StringUtilsUnSign3, Table) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"e\xCC\x81", "e"},
        {"Đường phố", "Duong pho"},
        {"ĐƯỜNG", "DUONG"},
        {"", ""},
        {"abc 123", "abc 123"},
        // Marks outside U+0300..U+036F survive (U+1DC4 here).
        {"a\xE1\xB7\x84", "a\xE1\xB7\x84"},
        // Other scripts decompose too: the result stays in form D minus the marks.
        {"ç", "c"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::convertToUnSign3(c.in), c.out) << c.in;
}

TEST(StringUtilsUnSign3, InvalidUtf8IsReturnedUnchanged) {
    const std::string bad = "ab\xFF\xC3";
    engine::LogCapture log;
    EXPECT_EQ(StringUtils::convertToUnSign3(bad), bad);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "not valid UTF-8"));
}

TEST(StringUtilsNumber, Table) {
    struct Case {
        double value;
        const char* out;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {2.6, "3"},
        {2.5, "3"},
        {-2.5, "-3"},
        {-1234, "-1,234"},
        {-0.4, "0"},
        {999999.5, "1,000,000"},
        {9223372036854775807.0 * 4, "36,893,488,147,419,103,232"},
        {-1e20, "-100,000,000,000,000,000,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::getNumberDot(c.value), c.out) << c.value;
}

TEST(StringUtilsNumber, SeparatorAndBadValues) {
    EXPECT_EQ(StringUtils::getNumberDot(1234567, "."), "1.234.567");
    EXPECT_EQ(StringUtils::getNumberDot(1234567, "\u202F"), "1\u202F234\u202F567");
    EXPECT_EQ(StringUtils::getNumberDot(1234, ""), "1234");
    engine::LogCapture log;
    EXPECT_EQ(StringUtils::getNumberDot(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(StringUtils::getNumberDot(-std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(log.count("not a finite number"), 2);
}

// A device locale that the C++ library does not know must not throw or change the output.
TEST(StringUtilsNumber, UnknownProcessLocale) {
    const char* old = std::getenv("LC_ALL");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    std::string out;
    EXPECT_NO_THROW(out = StringUtils::getNumberDot(1234567));
    EXPECT_EQ(out, "1,234,567");
    if (saved) ::setenv("LC_ALL", saved->c_str(), 1);
    else ::unsetenv("LC_ALL");
}

}  // namespace

namespace {

TEST(StringUtilsComponent, WritesEachListedTextsObjectNameAtStart) {
    engine::App app;
    auto label = [](const char* name) {
        auto* t = engine::GameObject::createWith<engine::RectTransform>(name)->addComponent<engine::ui::Text>();
        t->text = "placeholder";
        return t;
    };
    engine::ui::Text* play = label("Chơi ngay");
    engine::ui::Text* other = label("Not listed");
    auto* utils = engine::GameObject::create("Texts")->addComponent<StringUtils>();
    utils->tranlateText = {play, nullptr};  // an unset entry is skipped
    EXPECT_EQ(play->text, "placeholder");  // not before it starts
    app.step();
    EXPECT_EQ(play->text, "Chơi ngay");
    EXPECT_EQ(other->text, "placeholder");
}

}  // namespace
