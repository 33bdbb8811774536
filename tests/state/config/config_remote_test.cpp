/*
 * Follows settings from a fake analytics service through RemoteConfig into the static fields of
 * GameConfig and, as raw text, into the Prefs cache, and checks both ends. Some tests call
 * RemoteConfig directly once the fake is marked ready; others create the component and step the
 * app, which covers the launch order of cached text first and delivered text later. GameConfig and
 * RemoteConfig hold their state in statics, so the fixture resets them before and after each of
 * its tests. The last two tests use no app and check the store links and the environment variables
 * that can change the store settings.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <locale>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/services/Analytics.h"
#include "menus/songlist/ListSongController.h"
#include "state/catalogue/BuiltInSongLists.h"
#include "state/config/GameConfig.h"
#include "state/config/RemoteConfig.h"

using engine::Color;

namespace {

// The values under test are process-wide statics, so a test that left one changed would alter the
// starting point of the next. Resetting on both sides also covers the plain GameConfigTest cases,
// which have no fixture of their own.
class RemoteConfigTest : public ::testing::Test {
protected:
    // The members declared below are already built when this body runs, so both services can be
    // registered here. A test must create its component after this point, because the component
    // finds its services through the app.
    RemoteConfigTest() {
        GameConfig::restoreInitialValues();
        RemoteConfig::instance = nullptr;
        RemoteConfig::editorMode = false;
        app.setService(prefs);
        app.setService<engine::Analytics>(analytics);
    }
    // Objects go first, while the app and both services still exist; the statics are cleared after
    // that, so nothing done during destruction can leave a value behind in them.
    ~RemoteConfigTest() override {
        app.world().destroyAll();
        RemoteConfig::instance = nullptr;
        GameConfig::restoreInitialValues();
    }

    // One service delivery for one key, applied the way the running game applies it.
    void deliver(const std::string& key, const std::string& text) {
        // Entries stay in the fake between calls, so a second deliver() in one test offers the
        // earlier keys again together with the new one.
        analytics->remote[key] = text;
        analytics->ready = true;
        RemoteConfig::LoadNewConfig();
    }

    // The world owns the component, so the returned pointer is good until destroyAll(). Cached
    // settings are applied inside this call, before any frame runs.
    RemoteConfig* createComponent() {
        auto* go = engine::GameObject::create("RemoteConfig");
        return go->addComponent<RemoteConfig>();
    }

    // Declared before the two services, so it is destroyed after the fixture's own pointers to
    // them.
    engine::App app;
    std::shared_ptr<engine::Prefs> prefs = std::make_shared<engine::Prefs>("");
    // Kept under its concrete type so that tests can fill remote and switch readiness themselves.
    // Tests that expect the component to react use setReady(true); tests that call RemoteConfig
    // directly just set the ready field.
    std::shared_ptr<engine::FakeAnalytics> analytics = std::make_shared<engine::FakeAnalytics>();
};

// The built-in main colour, which must still be in place after a colour text that cannot be read.
Color initialMain() { return Color::rgb255(160, 221, 255); }

// One delivered text and its expected effect. A number that parses but is out of range is refused
// with a warning, while text that does not parse leaves the field alone without one.
struct ValueCase {
    const char* key;
    const char* text;
    // Evaluated after the delivery, because it reads the static field at the moment it is called.
    std::function<bool()> holds;
    bool refusedWithWarning;
};

TEST_F(RemoteConfigTest, DeliveredValuesAreParsedAndUnusableOnesRefused) {
    using G = GameConfig;
    // 99999999999 does not fit an int and so counts as unparsable: 30 stays and no warning is
    // expected. The floats nan and inf do parse and are refused by the range check, hence their
    // warnings. Short colours double each digit, so #0f08 is 00 ff 00 88, and #FF00 is ff ff 00
    // 00, a fully transparent yellow. Five digits match no colour form.
    const std::vector<ValueCase> cases = {
        {"MAXHEL", "40", [] { return G::maxHealth == 40; }, false},
        {"MAXHEL", " 41 ", [] { return G::maxHealth == 41; }, false},
        {"NATUSONG", "+5", [] { return G::numAdsToUnlockSong == 5; }, false},
        {"MAXHEL", "0", [] { return G::maxHealth == 30; }, true},
        {"MAXHEL", "-4", [] { return G::maxHealth == 30; }, true},
        {"MAXHEL", "99999999999", [] { return G::maxHealth == 30; }, false},
        {"MAXHEL", "4O", [] { return G::maxHealth == 30; }, false},
        {"MAXHEL", "4.5", [] { return G::maxHealth == 30; }, false},
        {"MAXHLNC", "0", [] { return G::maxLongNoteLength == 3; }, true},
        {"NUMBCFCHAR", "0", [] { return G::beatsPerFocusChange == 4; }, true},
        {"HDCSAM", "-2", [] { return G::healthDecreaseAmount == 2; }, true},
        {"DBSPEED", "9.5", [] { return G::defaultBoxSpeed == 9.5f; }, false},
        {"DBSPEED", "0", [] { return G::defaultBoxSpeed == 8.f; }, true},
        {"DBSPEED", "-1", [] { return G::defaultBoxSpeed == 8.f; }, true},
        {"DBSPEED", "nan", [] { return G::defaultBoxSpeed == 8.f; }, true},
        {"DBSPEED", "inf", [] { return G::defaultBoxSpeed == 8.f; }, true},
        {"DBSIZE", "0", [] { return G::defaultBoxSize == 1.6f; }, true},
        {"OBOXT", "0", [] { return G::boxTouchOffset == 1.f; }, true},
        {"OBOXT", "2.5", [] { return G::boxTouchOffset == 2.5f; }, false},
        {"OBOXT", "2,5", [] { return G::boxTouchOffset == 1.f; }, false},
        {"LINEPOSY", "-3.25", [] { return G::linePositionY == -3.25f; }, false},
        {"DTPMUSIC", "1e-2", [] { return G::delayTimePlayMusic == 0.01f; }, false},
        {"maColor", "#FF0000", [] { return G::mainColor == Color(1, 0, 0, 1); }, false},
        {"disColor", "#0f08", [] { return G::disableColor == Color(0, 1, 0, 0x88 / 255.f); }, false},
        {"buColor", "#10203040",
         [] { return G::buttonColor == Color::rgb255(0x10, 0x20, 0x30, 0x40); }, false},
        {"maColor", "#GG0000", [&] { return G::mainColor == initialMain(); }, false},
        {"maColor", "red", [&] { return G::mainColor == initialMain(); }, false},
        {"maColor", "#FF00", [&] { return G::mainColor == Color(1, 1, 0, 0); }, false},
        {"maColor", "#FF000", [&] { return G::mainColor == initialMain(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
        // Without this reset, the 40 from the first row would still be there when "0" is refused,
        // and the expected 30 would never show.
        GameConfig::restoreInitialValues();
        analytics->remote.clear();
        // A fresh capture for each row: the warning for MAXHEL = "-4" must not be seen by the next
        // MAXHEL row, which expects none.
        engine::LogCapture log;
        deliver(c.key, c.text);
        EXPECT_TRUE(c.holds());
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, std::string("remote ") + c.key), c.refusedWithWarning);
        // This holds for refused texts too: after "0" the field is 30, yet the cache holds "0".
        // The range check therefore has to run again whenever cached text is applied.
        EXPECT_EQ(prefs->getString(c.key), c.text) << "the delivered text is cached as it came";
    }
}

// Swaps the roles of comma and point, with digits grouped in threes. A stream using this facet
// reads "1.000" as the integer 1000, which is the mistake the next test looks for.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(RemoteConfigTest, NumbersReadTheSameUnderACommaDecimalLocale) {
    // Whatever the user's locale says, "2.5" is two and a half and "1.000" is not a thousand.
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null for a locale that is not installed, so the first one available is
    // taken. If none is, the C locale stays as it was and the C++ facet below still exercises the
    // test.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "vi_VN.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    // The new locale takes ownership of the facet, and global() hands back the previous locale for
    // the restore at the end.
    const std::locale oldCpp = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));

    deliver("OBOXT", "2.5");
    deliver("MAXHEL", "1.000");
    // EXPECT rather than ASSERT, because an early return would skip the restore below and leave
    // the odd locale to later tests.
    EXPECT_EQ(GameConfig::boxTouchOffset, 2.5f);
    EXPECT_EQ(GameConfig::maxHealth, 30);

    // Installing a named C++ locale also sets the C locale, so the C locale is put back last.
    std::locale::global(oldCpp);
    std::setlocale(LC_ALL, oldC.c_str());
}

// The good value at the end proves that an accepted DBSPEED is logged under its key, which gives
// meaning to the missing line for "abc".
TEST_F(RemoteConfigTest, UnparsableFloatKeepsFieldWithoutLogLine) {
    engine::LogCapture log;
    deliver("DBSPEED", "abc");
    EXPECT_EQ(GameConfig::defaultBoxSpeed, 8.f);
    EXPECT_FALSE(log.contains("DBSPEED"));
    deliver("DBSPEED", "9");
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "DBSPEED = 9"));
}

TEST_F(RemoteConfigTest, RedMainColourLeavesDerivedVariantsAlone) {
    // Copies taken before the delivery. Bright and dark are settings with keys of their own, so a
    // new main colour must not recompute them.
    const Color bright = GameConfig::brightColor, dark = GameConfig::darkColor;
    EXPECT_FLOAT_EQ(bright.r, 300 / 255.f);  // not clamped
    EXPECT_FLOAT_EQ(dark.g, 151 / 255.f);
    deliver("maColor", "#FF0000");
    EXPECT_EQ(GameConfig::mainColor, Color(1, 0, 0, 1));
    EXPECT_EQ(GameConfig::brightColor, bright);
    EXPECT_EQ(GameConfig::darkColor, dark);
}

TEST_F(RemoteConfigTest, FirstLaunchAppliesDeliveredValuesOnceReadyAndNextRunFromCache) {
    analytics->remote["MAXHEL"] = "40";
    auto* rc = createComponent();
    ASSERT_EQ(RemoteConfig::instance, rc);
    // Several frames pass with the value already waiting in the fake, which shows that readiness,
    // not the presence of a value, triggers the load.
    app.runFrames(3);
    EXPECT_EQ(GameConfig::maxHealth, 30) << "nothing applies before the service is ready";
    EXPECT_FALSE(rc->remoteLoaded);
    EXPECT_EQ(prefs->getString("MAXHEL"), "");

    analytics->setReady(true);
    app.step();
    EXPECT_TRUE(rc->remoteLoaded);
    EXPECT_EQ(GameConfig::maxHealth, 40);
    EXPECT_EQ(prefs->getString("MAXHEL"), "40");

    // The next run of the application: same store, service not ready yet.
    app.world().destroyAll();
    // A new process starts with a null instance and the initial fields. A leftover instance would
    // make the next component treat itself as a duplicate.
    RemoteConfig::instance = nullptr;
    GameConfig::restoreInitialValues();
    analytics->ready = false;
    // With the service emptied and not ready, 40 can come from nowhere but the cache.
    analytics->remote.clear();
    createComponent();
    EXPECT_EQ(GameConfig::maxHealth, 40) << "the cached text applies at creation";
}

// Every key the service delivers lands in its own field, all in one delivery: a key read into
// the wrong field, or not read, leaves its field unlike the text delivered for it. The on/off
// switches take only 0 or 1, so each gets the value unlike its default.
TEST_F(RemoteConfigTest, EachOfTheThirtyThreeKeysReachesItsOwnField) {
    using G = GameConfig;
    struct Case {
        const char* key;
        const char* text;
        std::function<bool()> holds;
    };
    // The integer settings other than switches get differing values, so a swapped pair shows up.
    // The float texts are sums of powers of two, such as 0.0625 = 1/16, so comparing with == is
    // exact.
    const std::vector<Case> cases = {
        {"maColor", "#102030", [] { return G::mainColor == Color::rgb255(0x10, 0x20, 0x30); }},
        {"disColor", "#203040", [] { return G::disableColor == Color::rgb255(0x20, 0x30, 0x40); }},
        {"brColor", "#304050", [] { return G::brightColor == Color::rgb255(0x30, 0x40, 0x50); }},
        {"buColor", "#405060", [] { return G::buttonColor == Color::rgb255(0x40, 0x50, 0x60); }},
        {"daColor", "#506070", [] { return G::darkColor == Color::rgb255(0x50, 0x60, 0x70); }},
        {"NATUSONG", "11", [] { return G::numAdsToUnlockSong == 11; }},
        {"NSTUSONG", "1", [] { return G::numStarsToUnlockSong == 1; }},
        {"NTPGCSADS", "13", [] { return G::minPlayCountForAds == 13; }},
        {"TBTAVIDEO", "14", [] { return G::timeBetweenVideo == 14; }},
        {"TBTAVIDEO2", "15", [] { return G::timeBetweenVideo2 == 15; }},
        {"NTPGCSRATE", "16", [] { return G::playCountForRate == 16; }},
        {"MNBGEN", "17", [] { return G::maxNumberBackground == 17; }},
        {"TPGSCSA", "18", [] { return G::minPlayCountForInterstitial == 18; }},
        {"MAXHEL", "19", [] { return G::maxHealth == 19; }},
        {"MAXHLNC", "20", [] { return G::maxLongNoteLength == 20; }},
        {"HINSAM", "21", [] { return G::healthIncreaseAmount == 21; }},
        {"HDCSAM", "22", [] { return G::healthDecreaseAmount == 22; }},
        {"ISOPNINTU", "1", [] { return G::isOpponentNoteInTutorial == 1; }},
        {"ISSHADSPU", "0", [] { return G::isShowPromoBanners == 0; }},
        {"ISSHOWCHAR", "0", [] { return G::isShowCharacters == 0; }},
        {"ISBINGAME", "1", [] { return G::isBannerInGame == 1; }},
        {"ISUSEBSER", "1", [] { return G::isUseBackupServer == 1; }},
        {"NUMBCFCHAR", "28", [] { return G::beatsPerFocusChange == 28; }},
        {"MAXWSIGAME", "29", [] { return G::maxWeekInGame == 29; }},
        {"DBSPEED", "9.25", [] { return G::defaultBoxSpeed == 9.25f; }},
        {"DBSIZE", "1.75", [] { return G::defaultBoxSize == 1.75f; }},
        {"DTPMUSIC", "0.0625", [] { return G::delayTimePlayMusic == 0.0625f; }},
        {"DTCDEF", "0.125", [] { return G::delayTimeDefault == 0.125f; }},
        {"MINTCF", "1.5", [] { return G::minTimeChangeFocus == 1.5f; }},
        {"MINDCF", "2.5", [] { return G::minDistanceChangeFocus == 2.5f; }},
        {"OBOXT", "3.5", [] { return G::boxTouchOffset == 3.5f; }},
        {"LINEPOSY", "-3.5", [] { return G::linePositionY == -3.5f; }},
        {"MINTSOAMN", "0.75", [] { return G::minTimeShowOpponentNote == 0.75f; }},
    };
    // Catches a dropped row. When a key is added to the game, add its row and raise this count.
    ASSERT_EQ(cases.size(), 33u);
    for (const Case& c : cases) analytics->remote[c.key] = c.text;
    createComponent();
    // The component exists before the service turns ready, so all values arrive through the one
    // step that follows.
    analytics->setReady(true);
    app.step();
    for (const Case& c : cases) {
        EXPECT_TRUE(c.holds()) << c.key << " = \"" << c.text << "\"";
        EXPECT_EQ(prefs->getString(c.key), c.text) << c.key;
    }
}

TEST_F(RemoteConfigTest, EmptyDeliveryClearsTheCacheButKeepsTheValue) {
    // Seeds the cache as an earlier run would have left it.
    prefs->setString("MAXHEL", "40");
    createComponent();
    EXPECT_EQ(GameConfig::maxHealth, 40);
    analytics->setReady(true);  // delivers nothing for MAXHEL
    app.step();
    EXPECT_TRUE(prefs->hasKey("MAXHEL"));
    // The default "x" tells a stored empty text from a missing key, which would give back "x".
    EXPECT_EQ(prefs->getString("MAXHEL", "x"), "");
    EXPECT_EQ(GameConfig::maxHealth, 40);
}

TEST_F(RemoteConfigTest, SecondComponentRemovesItself) {
    auto* first = createComponent();
    auto* go2 = engine::GameObject::create("RemoteConfig2");
    // The Ref turns false once its object is destroyed, whereas go2 would be left dangling. It is
    // the whole game object that goes, not just the second component.
    engine::Ref<engine::GameObject> second(go2);
    go2->addComponent<RemoteConfig>();
    app.step();
    EXPECT_EQ(RemoteConfig::instance, first);
    EXPECT_FALSE(second);
}

TEST_F(RemoteConfigTest, LongKeyIsReportedAndStillUsed) {
    // Thirteen characters, one over the limit. The twelve-character key further down must add no
    // second error, so the count stays at 1, and it yields its default because nothing is
    // delivered for it.
    analytics->remote["ABCDEFGHIJKLM"] = "7";
    analytics->ready = true;
    engine::LogCapture log;
    EXPECT_EQ(RemoteConfig::GetRemoteInt("ABCDEFGHIJKLM", 1), 7);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "ERROR : KEY IS NOT ALLOW THAN 12"));
    EXPECT_EQ(RemoteConfig::GetRemoteInt("ABCDEFGHIJKL", 1), 1);
    EXPECT_EQ(log.count("ERROR : KEY IS NOT ALLOW THAN 12"), 1);
}

TEST_F(RemoteConfigTest, EditorOverrideOnlyInEditorMode) {
    analytics->remote["OBOXT"] = "1.5";
    analytics->ready = true;
    EXPECT_EQ(RemoteConfig::GetRemoteFloat("OBOXT", 1.f), 1.5f);
    RemoteConfig::editorMode = true;
    // In editor mode 2.5 wins over both the delivered 1.5 and the default 1. The switch stays on
    // after this test; the fixture's constructor turns it off for the next one.
    EXPECT_EQ(RemoteConfig::GetRemoteFloat("OBOXT", 1.f), 2.5f);
}

TEST(GameConfigTest, LinksAndBuiltInIds) {
    EXPECT_EQ(GameConfig::defaultLastSongId, ListSongController::listSongIds.at(0));
    EXPECT_EQ(GameConfig::shareText, "Come play this piano game : Perfect");
    const std::string host = GameConfig::storeHost();
    EXPECT_EQ(GameConfig::storeLink, "https://" + host + "/store/apps/details?id=com.lumora.balladlane");
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // id itself open.
    EXPECT_EQ(GameConfig::developerPageLink.rfind("https://" + host + "/store/apps/dev?id=", 0), 0u);
}

TEST(GameConfigTest, StoreSettingsFollowTheEnvironmentWhenUsable) {
    // Read before the variable is set. storeHost() looks at the environment on each call, so the
    // value can change within one process.
    const std::string builtIn = GameConfig::storeHost();
    ::setenv("BALLAD_STORE_HOST", "store.example.test:8443", 1);
    EXPECT_EQ(GameConfig::storeHost(), "store.example.test:8443");
    ::setenv("BALLAD_STORE_HOST", "evil.test/path?x=", 1);
    engine::LogCapture log;
    // A host with a port is accepted, but one carrying a path and a query falls back to the
    // built-in host with a warning that names the variable.
    EXPECT_EQ(GameConfig::storeHost(), builtIn);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "BALLAD_STORE_HOST"));
    ::unsetenv("BALLAD_STORE_HOST");
    ::setenv("BALLAD_DEVELOPER_ID", "Some+Maker", 1);
    EXPECT_EQ(GameConfig::developerId(), "Some+Maker");
    ::unsetenv("BALLAD_DEVELOPER_ID");
}

}  // namespace
