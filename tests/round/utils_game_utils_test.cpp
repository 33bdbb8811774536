/*
 * Checks the GameUtils helpers that format durations and numbers and look names up in lists,
 * mostly through tables of input and expected result. They need no app or assets, so plain TESTs
 * do; only the negative durations also have their log messages counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "round/GameUtils.h"

namespace {

TEST(GameUtils, FormatDuration) {
    struct Case {
        int seconds;
        const char* out;
    };
    // Units that are zero are left out, except seconds, which always appear. 90061 is 86400 + 3600
    // + 60 + 1, hence one of each unit, while 3600 gives "1h 0sec" with no minutes.
    const Case cases[] = {
        {0, "0sec"},
        {59, "59sec"},
        {60, "1m 0sec"},
        {3600, "1h 0sec"},
        {3725, "1h 2m 5sec"},
        {86400, "1d 0sec"},
        {90061, "1d 1h 1m 1sec"},
        {86399, "23h 59m 59sec"},
        {2 * 86400 + 59, "2d 59sec"},
        {2147483647, "24855d 3h 14m 7sec"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtils::FormatDuration(c.seconds), c.out) << c.seconds;
}

TEST(GameUtils, NegativeDurationShowsZero) {
    engine::LogCapture log;
    // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int; its sign cannot be flipped without overflow.
    for (int s : {-1, -90061, -2147483647 - 1}) EXPECT_EQ(GameUtils::FormatDuration(s), "0sec") << s;
    EXPECT_EQ(log.count("negative duration"), 3);
}

TEST(GameUtils, FormatNumber) {
    EXPECT_EQ(GameUtils::FormatNumber(1234567), "1,234,567");
    EXPECT_EQ(GameUtils::FormatNumber(0), "0");
    EXPECT_EQ(GameUtils::FormatNumber(999.4), "999");
    EXPECT_EQ(GameUtils::FormatNumber(1234567, " "), "1 234 567");
}

TEST(GameUtils, ContainsIgnoreCase) {
    const std::vector<std::string> ids = {"Tutorial", "gio-som_pho-dem-mua", "ĐƯỜNG"};
    struct Case {
        const char* value;
        bool found;
    };
    // Case is ignored beyond ASCII, so "đường" finds "ĐƯỜNG", but accents and spaces count:
    // "duong" and "tutorial " find nothing.
    const Case cases[] = {
        {"tutorial", true}, {"TUTORIAL", true}, {"GIO-SOM_PHO-DEM-MUA", true},
        {"đường", true},    {"tutorial ", false}, {"", false}, {"duong", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtils::ContainsIgnoreCase(ids, c.value), c.found) << c.value;
    EXPECT_FALSE(GameUtils::ContainsIgnoreCase(std::vector<std::string>{}, "tutorial"));
    EXPECT_FALSE(GameUtils::ContainsIgnoreCase(std::vector<std::string>{}, ""));
}

// HasParameter only needs parameters() whose elements have a name, so this stands in for a real
// animator.
struct FakeAnimator {
    struct Parameter {
        std::string name;
    };
    std::vector<Parameter> params;
    const std::vector<Parameter>& parameters() const { return params; }
};

TEST(GameUtils, HasParameterIsCaseSensitive) {
    FakeAnimator animator{{{"Sing0"}, {"IdleSpeed"}}};
    EXPECT_TRUE(GameUtils::HasParameter("Sing0", &animator));
    EXPECT_TRUE(GameUtils::HasParameter("IdleSpeed", &animator));
    EXPECT_FALSE(GameUtils::HasParameter("sing0", &animator));
    EXPECT_FALSE(GameUtils::HasParameter("Sing", &animator));
    // The cast gives the null pointer a type from which the template can be deduced.
    EXPECT_FALSE(GameUtils::HasParameter("Sing0", static_cast<const FakeAnimator*>(nullptr)));
    const std::vector<std::string> names = {"Idle"};
    EXPECT_TRUE(GameUtils::HasParameter("Idle", names));
    EXPECT_FALSE(GameUtils::HasParameter("IDLE", names));
}

}  // namespace
