/*
 * Pins the byte format that holds a tagged list of strings. A list must survive encodeStrings
 * followed by decodeStrings with the same tag, the layout is fixed to the byte, and a damaged or
 * mismatched record must decode to nullopt instead of a partial list.
 */
#include <gtest/gtest.h>

#include "engine/io/Serial.h"

using namespace engine;

TEST(Serial, RoundTrip) {
    // The binary entry passes its length because the embedded zero would end a plain literal
    // early. The 70000-character entry does not fit a 16-bit length.
    const std::vector<std::vector<std::string>> lists = {
        {},
        {""},
        {"a", "", "Bài hát ♪"},
        {std::string("bin\0\xff\x01", 6), std::string(70000, 'x')},
    };
    for (const auto& items : lists) {
        auto bytes = serial::encodeStrings("SongList", items);
        EXPECT_EQ(serial::decodeStrings("SongList", bytes), items);
    }
}

TEST(Serial, LayoutIsLittleEndianWithMagicVersionTagCount) {
    auto bytes = serial::encodeStrings("T", {"ab"});
    // Magic 4, version 2, tag length 2, tag 1, count 4, entry length 4 and text 2 make 19 bytes.
    // "ab" is a literal of its own because \x00ab would read as one hex escape.
    EXPECT_EQ(bytes, std::string("BLDT\x01\x00\x01\x00T\x01\x00\x00\x00\x02\x00\x00\x00" "ab", 19));
}

TEST(Serial, BrokenInputReadsAsNone) {
    const std::string good = serial::encodeStrings("T", {"ab", "c"});
    // Every cut of a good record is broken.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(serial::decodeStrings("T", good.substr(0, n)), std::nullopt) << "cut at " << n;

    // Overwrites bytes in place, so the record keeps its size. With the one-letter tag, the
    // version is at 4, the tag length at 6, the count at 9 and the first entry length at 13.
    auto patched = [&](size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
        std::string tag;
    } cases[] = {
        {"trailing byte", good + "x", "T"},
        {"wrong tag", good, "U"},
        {"tag is a prefix", good, "TT"},
        {"wrong magic", patched(0, "BLDX"), "T"},
        {"version 2", patched(4, std::string("\x02\x00", 2)), "T"},
        {"version 0", patched(4, std::string("\x00\x00", 2)), "T"},
        {"tag length past end", patched(6, std::string("\xff\xff", 2)), "T"},
        {"huge count", patched(9, std::string("\xff\xff\xff\xff", 4)), "T"},
        {"count one more", patched(9, std::string("\x03\x00\x00\x00", 4)), "T"},
        {"count one less", patched(9, std::string("\x01\x00\x00\x00", 4)), "T"},
        {"entry length past end", patched(13, std::string("\xff\xff\xff\x7f", 4)), "T"},
        {"empty", "", "T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serial::decodeStrings(c.tag, c.bytes), std::nullopt) << c.what;
    EXPECT_TRUE(serial::decodeStrings("T", good).has_value());
}
