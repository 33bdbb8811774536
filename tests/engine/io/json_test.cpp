/*
 * Feeds text and values through the JSON helpers and checks that bad data ends in an empty
 * optional, a replacement character or the caller's default. Parse results are asserted before
 * they are dereferenced. The reader test parses one object holding a value of each kind and asks
 * for its members as the right and the wrong type.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/Json.h"

using namespace engine;

TEST(Json, BadInputReadsAsNoneWithAWarning) {
    // The entry with a null byte needs its length of 7, or the text would stop after the colon and
    // test a different error.
    const std::string cases[] = {
        "", "   ", "{", "[1,2", "{\"a\":}", "nul", "\xff\xfe", "{\"a\":1}}", "1 2", "{'a':1}",
        "\"unterminated", "[1,]", std::string("{\"a\":\0}", 7),
        std::string(100000, '['),
        // Well formed but deep enough to overflow the stack when printed or copied.
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        LogCapture log;
        EXPECT_EQ(json::parse(text, "test body"), std::nullopt);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "test body"));
    }
    LogCapture quiet;
    // Without a name for the source, the same failure returns none but logs nothing.
    EXPECT_EQ(json::parse("{"), std::nullopt);
    EXPECT_TRUE(quiet.lines().empty());
}

TEST(Json, LenientParseKeepsOrderAndAllowsComments) {
    auto v = json::parse("\xEF\xBB\xBF{ // note\n \"z\": 1, /* c */ \"a\": [1.5, \"x\"], \"m\": {\"k\": true} }");
    ASSERT_TRUE(v);
    EXPECT_EQ(json::dump(*v), R"({"z":1,"a":[1.5,"x"],"m":{"k":true}})");
    // 200 levels must still parse while the 100000 above are refused, so a depth limit has to lie
    // between the two.
    auto nested = json::parse(std::string(200, '[') + std::string(200, ']'));
    EXPECT_TRUE(nested.has_value());
}

TEST(Json, DumpReplacesBadUtf8InsteadOfThrowing) {
    // 0xff can never occur in UTF-8, and 0xc3 opens a two-byte sequence that is cut off here. Each
    // becomes its own U+FFFD (EF BF BD), while the valid Vietnamese text passes unchanged.
    Json v = {{"name", std::string("Lan\xff\xc3")}, {"ok", "Sơn Tùng"}};
    std::string out;
    EXPECT_NO_THROW(out = json::dump(v));
    EXPECT_EQ(out, "{\"name\":\"Lan\xEF\xBF\xBD\xEF\xBF\xBD\",\"ok\":\"Sơn Tùng\"}");
    EXPECT_NO_THROW(json::dumpPretty(v));
    EXPECT_EQ(json::dump(Json(1.5)), "1.5");
}

TEST(Json, ReadersAnswerTheDefaultForMissingOrOtherTypes) {
    auto v = json::parse(R"({"s":"txt","i":42,"neg":-3,"f":3.0,"half":3.5,"big":3000000000,
        "huge":1e300,"u64":18446744073709551615,"b":true,"n":null,"arr":[1],"obj":{"x":1}})");
    ASSERT_TRUE(v);
    const Json& o = *v;
    struct IntCase {
        const char* key;
        int asInt;
        long long asInt64;
    };
    // The default -1 is not a stored value, so it always means a refusal. 3.0 is whole and reads
    // as 3, but 3.5 is not rounded. 3000000000 exceeds the int maximum of 2147483647 yet fits 64
    // bits; 18446744073709551615 exceeds the signed 64-bit maximum too.
    const IntCase ints[] = {
        {"i", 42, 42},   {"neg", -3, -3},  {"f", 3, 3},    {"half", -1, -1}, {"big", -1, 3000000000LL},
        {"huge", -1, -1}, {"u64", -1, -1}, {"s", -1, -1},  {"b", -1, -1},    {"n", -1, -1},
        {"missing", -1, -1},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(json::getInt(o, c.key, -1), c.asInt);
        EXPECT_EQ(json::getInt64(o, c.key, -1), c.asInt64);
    }
    EXPECT_EQ(json::getString(o, "s"), "txt");
    EXPECT_EQ(json::getString(o, "i", "d"), "d");
    EXPECT_EQ(json::getNumber(o, "half"), 3.5);
    EXPECT_EQ(json::getNumber(o, "i"), 42.0);
    EXPECT_EQ(json::getNumber(o, "s", 7), 7);
    EXPECT_TRUE(json::getBool(o, "b"));
    EXPECT_TRUE(json::getBool(o, "i", true));
    EXPECT_FALSE(json::getBool(o, "missing"));
    ASSERT_NE(json::get(o, "obj"), nullptr);
    EXPECT_EQ(json::getInt(*json::get(o, "obj"), "x"), 1);
    EXPECT_EQ(json::get(o, "nope"), nullptr);
    // A lookup by key in an array answers null.
    EXPECT_EQ(json::get(o["arr"], "x"), nullptr);
    EXPECT_EQ(json::getString(Json("str"), "s", "d"), "d");
}
