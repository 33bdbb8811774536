/*
 * Tests the UTF-8 helpers: decoding, encoding, case mapping, normal forms and prefixes, with
 * Vietnamese words as the main data because their letters carry stacked marks. The functions share
 * one rule for bad input: it is never dropped or rejected with an exception. Decoding shows a bad
 * byte as U+FFFD, while functions that return text leave the original bytes in place.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"

using namespace engine;
namespace u = engine::unicode;

namespace {

// NFD splits a letter from its marks, and the marks are then dropped: à becomes a plus U+0300 and
// ends as a. Đ has no decomposition, so "Đường" becomes "Đuong" with its first letter intact.
std::string stripMarks(const std::string& s) {
    std::vector<char32_t> kept;
    for (char32_t cp : u::decode(u::nfd(s)))
        if (!u::isCombiningDiacritical(cp)) kept.push_back(cp);
    return u::encode(kept);
}

struct Word {
    const char* text;
    // Counts the composed form, where a letter with its marks is a single code point; the space
    // counts too.
    size_t codePoints;
    const char* lower;
    const char* upper;
    const char* bare;  // without combining marks after NFD
};

const Word kWords[] = {
    {"Đường", 5, "đường", "ĐƯỜNG", "Đuong"},
    {"Ánh Nắng", 8, "ánh nắng", "ÁNH NẮNG", "Anh Nang"},
    {"Ngày Mai", 8, "ngày mai", "NGÀY MAI", "Ngay Mai"},
};

}  // namespace

TEST(Unicode, VietnameseWords) {
    for (const auto& w : kWords) {
        SCOPED_TRACE(w.text);
        EXPECT_TRUE(u::isValidUtf8(w.text));
        EXPECT_EQ(u::codePointCount(w.text), w.codePoints);
        EXPECT_EQ(u::encode(u::decode(w.text)), w.text);
        EXPECT_EQ(u::toLower(w.text), w.lower);
        EXPECT_EQ(u::toUpper(w.text), w.upper);
        EXPECT_TRUE(u::equalsIgnoreCase(w.lower, w.upper));
        // Holds because each word has at least one letter that NFD splits. Without that, the round
        // trip below would prove nothing.
        EXPECT_NE(u::nfd(w.text), w.text);
        EXPECT_EQ(u::nfc(u::nfd(w.text)), w.text);
        EXPECT_EQ(stripMarks(w.text), w.bare);
    }
    // Ignoring case does not mean ignoring marks: à and a stay different letters.
    EXPECT_FALSE(u::equalsIgnoreCase("Ngày Mai", "Ngay Mai"));
}

TEST(Unicode, NfdKeepsMarksOutsideTheBasicBlock) {
    // U+1DC4 is a combining mark, but not in U+0300..U+036F.
    std::string s = "a" + u::encode(0x1DC4);
    // The mark survives because stripMarks filters by block, not by the general property of being
    // a combining mark.
    EXPECT_EQ(stripMarks(s), s);
    EXPECT_TRUE(u::isCombiningDiacritical(0x0300));
    EXPECT_TRUE(u::isCombiningDiacritical(0x036F));
    EXPECT_FALSE(u::isCombiningDiacritical(0x0370));
    EXPECT_FALSE(u::isCombiningDiacritical(0x02FF));
}

TEST(Unicode, PrefixCountsCodePoints) {
    EXPECT_EQ(u::prefix("Đường", 2), "Đư");
    EXPECT_EQ(u::prefix("Đường", 0), "");
    EXPECT_EQ(u::prefix("Đường", 99), "Đường");
    // A bad byte counts as one code point and is copied unchanged. The literal is split because b
    // is a hex digit and would join the escape.
    EXPECT_EQ(u::prefix("a\xff" "b", 2), "a\xff");
}

TEST(Unicode, InvalidUtf8NeverCrashes) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t codePoints;
    };
    // Each bad byte decodes to its own U+FFFD, so the counts are A plus the number of bytes after
    // it: the three-byte surrogate gives 4, not 2.
    const Case cases[] = {
        {"stray byte", "A\xff", 2},
        {"truncated", "A\xc3", 2},
        {"overlong slash", "A\xc0\xaf", 3},
        {"surrogate", "A\xed\xa0\x80", 4},
        {"beyond U+10FFFF", "A\xf4\x90\x80\x80", 5},
        {"lone continuation", "A\x80", 2},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(u::isValidUtf8(c.bytes));
        auto cps = u::decode(c.bytes);
        ASSERT_EQ(cps.size(), c.codePoints);
        EXPECT_EQ(cps[0], U'A');
        EXPECT_EQ(cps[1], 0xFFFDu);
        EXPECT_EQ(u::codePointCount(c.bytes), c.codePoints);
        // Normalising returns invalid input byte for byte, so no text is lost and no U+FFFD is
        // written into it.
        EXPECT_EQ(u::nfd(c.bytes), c.bytes);
        EXPECT_EQ(u::nfc(c.bytes), c.bytes);
        // Good letters are still mapped, bad bytes stay as they were.
        std::string lower = u::toLower(c.bytes);
        EXPECT_EQ(lower[0], 'a');
        EXPECT_EQ(lower.substr(1), c.bytes.substr(1));
        EXPECT_TRUE(u::equalsIgnoreCase(c.bytes, lower));
    }
    EXPECT_TRUE(log.contains(LogLevel::Warning, "not valid UTF-8"));
}

TEST(Unicode, EncodeAndCaseOfSingleCodePoints) {
    EXPECT_EQ(u::encode(U'\U0001F3B5'), "\xf0\x9f\x8e\xb5");
    EXPECT_EQ(u::decode("\xf0\x9f\x8e\xb5"), std::vector<char32_t>{0x1F3B5});
    // A surrogate or a value above U+10FFFF has no valid UTF-8 form, so the bytes of U+FFFD are
    // written instead. Case mapping, by contrast, hands such a value back as it came.
    EXPECT_EQ(u::encode(char32_t(0xD800)), "\xef\xbf\xbd");
    EXPECT_EQ(u::encode(char32_t(0x110000)), "\xef\xbf\xbd");
    EXPECT_EQ(u::toLower(char32_t(0x110000)), char32_t(0x110000));
    EXPECT_EQ(u::toLower(U'Đ'), U'đ');
    EXPECT_EQ(u::toUpper(U'ư'), U'Ư');
    EXPECT_EQ(u::toUpper(U'1'), U'1');
    // Simple folding: the long s and the Kelvin sign fold; sharp s does not become "ss".
    EXPECT_TRUE(u::equalsIgnoreCase("\xc5\xbf", "S"));
    EXPECT_TRUE(u::equalsIgnoreCase("\xe2\x84\xaa", "k"));
    EXPECT_FALSE(u::equalsIgnoreCase("Straße", "STRASSE"));
    EXPECT_EQ(u::nfd(""), "");
}
