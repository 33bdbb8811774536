#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/io/Json.h"
#include "engine/services/AdSettings.h"
#include "engine/services/Analytics.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

// {"k0":"v","k1":"v",...}: every key a new one, the shape that costs the ordered type n².
std::string manyKeys(size_t n, const std::string& extra = "") {
    std::string out = "{" + extra;
    for (size_t i = 0; i < n; ++i) {
        if (i || !extra.empty()) out += ',';
        out += "\"k" + std::to_string(i) + "\":\"v\"";
    }
    return out + "}";
}

}  // namespace

// Documents read only for their values parse in n log n whatever their key count, up to a cap;
// the ordered type keeps a lower cap of its own. A document over its cap is refused with a line.
TEST(JsonKeys, KeyCountsAreCappedAndOutsideDocumentsParseFast) {
    struct Case {
        const char* name;
        size_t keys;
        bool ordered;
        bool parses;
    };
    const Case cases[] = {
        {"doc at the cap", json::kMaxKeys, false, true},
        {"doc over the cap", json::kMaxKeys + 1, false, false},
        {"ordered at its cap", json::kMaxOrderedKeys, true, true},
        {"ordered over its cap", json::kMaxOrderedKeys + 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = manyKeys(c.keys);
        LogCapture log;
        const bool parsed = c.ordered ? json::parse(text, "keys").has_value() : json::parseDoc(text, "keys").has_value();
        EXPECT_EQ(parsed, c.parses);
        EXPECT_EQ(log.contains("more than"), !c.parses);
    }
    // Keys in nested objects count too.
    std::string nested = "[" + manyKeys(json::kMaxKeys / 2) + "," + manyKeys(json::kMaxKeys / 2 + 1) + "]";
    EXPECT_FALSE(json::parseDoc(nested, "nested"));
}

// The two outside settings files: the remote configuration (capped at 4 MiB) and the ads settings
// (1 MiB). Many keys under the size cap start the game at once; over the key cap they are refused
// with a line and the defaults stand.
TEST(JsonKeys, RemoteConfigurationAndAdsSettingsWithManyKeys) {
    struct Case {
        const char* name;
        size_t keys;
        bool used;
    };
    const Case cases[] = {
        {"a few", 3, true},
        {"ninety thousand", 90000, true},
        {"over the cap", json::kMaxKeys + 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string remote = dir.str() + "/remote-config.json";
        std::ofstream(remote) << manyKeys(c.keys, "\"TBTAVIDEO\":\"7\"");
        App app;
        LogCapture log;
        FileAnalytics a(dir.str() + "/events.jsonl", remote);
        a.initialize();
        app.runFrames(2);
        EXPECT_EQ(a.isRemoteConfigsReady(), c.used);
        EXPECT_EQ(a.getRemoteConfigsValueAsString("TBTAVIDEO", "none"), c.used ? "7" : "none");
        EXPECT_EQ(log.contains("more than"), !c.used);

        AdSettings s = AdSettings::fromJson(manyKeys(c.keys, "\"countdown\":9"), "ads.json");
        EXPECT_EQ(s.countdown, c.used ? 9.0 : AdSettings{}.countdown);
    }
}
