/*
 * Overrides the tunable fields of GameConfig with values from remote configuration. A value
 * travels as text from GetRemoteString, through a strict parser, to an apply helper that checks
 * its range before assigning. LoadNewConfig runs in awake, where cached text from an earlier run
 * can serve, and again from update once the remote values are ready. At each step the field's
 * current value is the default, so a missing, malformed or refused value leaves it unchanged.
 */
#include "state/RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "engine/io/Prefs.h"
#include "engine/services/Analytics.h"
#include "state/GameConfig.h"

namespace {

// The result is a view into the argument's characters, so the original string must outlive it.
std::string_view trimmed(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes "-" but not "+".
std::string_view withoutPlus(std::string_view s) {
    // "+5" becomes "5", but "+-5" and "++5" keep their plus so that from_chars rejects them
    // instead of reading a doubled sign.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Without a precision, to_chars writes the shortest text that reads back as the same float, which
// fits easily in 32 characters.
std::string show(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

using IntCheck = std::function<bool(int)>;
using FloatCheck = std::function<bool(float)>;

// Remote values that reach a division or a clamp bound downstream must stay in range; an unusable
// one is refused with a warning and the field keeps what it had.
void applyInt(const char* key, int& field, const IntCheck& usable = nullptr) {
    int v = RemoteConfig::GetRemoteInt(key, field);
    // Also the quiet exit for a missing or unparsable value, since the field itself was passed as
    // the default.
    if (v == field) return;
    if (usable && !usable(v)) {
        engine::Log::warning(std::string("remote ") + key + " = " + std::to_string(v) + " is out of range; keeping " +
                             std::to_string(field));
        return;
    }
    field = v;
}

void applyFloat(const char* key, float& field, const FloatCheck& usable = nullptr) {
    float v = RemoteConfig::GetRemoteFloat(key, field);
    if (v == field) return;
    // from_chars accepts "inf" and "nan", so these are refused for every field, including those
    // without a range check. NaN gets past the equality test above because it equals nothing.
    if (!std::isfinite(v) || (usable && !usable(v))) {
        engine::Log::warning(std::string("remote ") + key + " = " + show(v) + " is out of range; keeping " +
                             show(field));
        return;
    }
    field = v;
}

void applyColor(const char* key, engine::Color& field) { field = RemoteConfig::GetRemoteColor(key, field); }

bool atLeast0(int v) { return v >= 0; }
bool atLeast1(int v) { return v >= 1; }
bool positive(float v) { return v > 0.f; }
bool notNegative(float v) { return v >= 0.f; }

}  // namespace

// The whole text must be a decimal number: " +12 " gives 12, while "12px" and "0x10" fail because
// characters remain. On failure out is untouched.
bool RemoteConfig::parseInt(const std::string& text, int& out) {
    std::string_view s = withoutPlus(trimmed(text));
    if (s.empty()) return false;
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;  // overflow included
    out = v;
    return true;
}

// Exponents such as "1e3" are accepted. The decimal mark is a point whatever the locale, so "0,5"
// fails at the comma.
bool RemoteConfig::parseFloat(const std::string& text, float& out) {
    std::string_view s = withoutPlus(trimmed(text));
    if (s.empty()) return false;
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

bool RemoteConfig::parseColor(const std::string& text, engine::Color& out) {
    std::string_view s = trimmed(text);
    if (s.empty() || s.front() != '#') return false;
    s.remove_prefix(1);
    const size_t n = s.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    // Three or four digits mean one per component, six or eight mean two, so n / width is 3 or 4
    // and comp is not overrun.
    const size_t width = (n <= 4) ? 1 : 2;
    // Alpha starts at 1, so colours without an alpha part come out opaque.
    float comp[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < n / width; ++i) {
        int v = 0;
        for (size_t j = 0; j < width; ++j) {
            int d = hexDigit(s[i * width + j]);
            if (d < 0) return false;
            // For "#8040FF" the first pair gives 8 * 16 + 0 = 128, stored as 128 / 255, about 0.5.
            v = v * 16 + d;
        }
        if (width == 1) v = v * 17;  // "#F00" is "#FF0000"
        comp[i] = v / 255.f;
    }
    // Written once every digit has been accepted, so a bad digit leaves out unchanged.
    out = engine::Color(comp[0], comp[1], comp[2], comp[3]);
    return true;
}

std::string RemoteConfig::GetRemoteString(const std::string& key) {
    // An overlong key is reported, but the lookup still goes ahead.
    if (key.size() > 12) engine::Log::error("ERROR : KEY IS NOT ALLOW THAN 12");
    if (editorMode) {
        // Stops at the shorter list, so a key without a value is ignored. A key not found here
        // falls through to the normal lookup.
        for (size_t i = 0; i < editorKeys.size() && i < editorValues.size(); ++i)
            if (editorKeys[i] == key) return editorValues[i];
    }
    auto& prefs = engine::Prefs::current();
    std::string cached = prefs.getString(key, "");
    auto& analytics = engine::Analytics::current();
    // Until the remote values arrive, the text stored by an earlier lookup is used.
    if (!analytics.isRemoteConfigsReady()) return cached;
    std::string value = analytics.getRemoteConfigsValueAsString(key, "");
    // An empty answer is stored too, so a key withdrawn remotely also loses its cached value. An
    // empty text does not parse, so a field already set from the old cache keeps that value for
    // the rest of the run.
    prefs.setString(key, value);
    return value;
}

int RemoteConfig::GetRemoteInt(const std::string& key, int def) {
    int v = def;
    return parseInt(GetRemoteString(key), v) ? v : def;
}

float RemoteConfig::GetRemoteFloat(const std::string& key, float def) {
    float v = def;
    if (!parseFloat(GetRemoteString(key), v)) return def;
    engine::Log::info(key + " = " + show(v));
    return v;
}

engine::Color RemoteConfig::GetRemoteColor(const std::string& key, engine::Color def) {
    engine::Color c = def;
    return parseColor(GetRemoteString(key), c) ? c : def;
}

// Can be run repeatedly, because each field falls back to its present value and not to a built-in
// one.
void RemoteConfig::LoadNewConfig() {
    using G = GameConfig;
    applyColor("maColor", G::mainColor);
    applyColor("disColor", G::disableColor);
    applyColor("brColor", G::brightColor);
    applyColor("buColor", G::buttonColor);
    applyColor("daColor", G::darkColor);

    applyInt("NATUSONG", G::numAdsToUnlockSong, atLeast0);
    applyInt("NSTUSONG", G::numStarsToUnlockSong, atLeast0);
    applyInt("NTPGCSADS", G::minPlayCountForAds, atLeast0);
    applyInt("TBTAVIDEO", G::timeBetweenVideo, atLeast0);
    applyInt("TBTAVIDEO2", G::timeBetweenVideo2, atLeast0);
    applyInt("NTPGCSRATE", G::playCountForRate, atLeast0);
    applyInt("MNBGEN", G::maxNumberBackground, atLeast0);
    applyInt("TPGSCSA", G::minPlayCountForInterstitial, atLeast0);
    applyInt("MAXHEL", G::maxHealth, atLeast1);           // the health bar divides by it
    applyInt("MAXHLNC", G::maxLongNoteLength, atLeast1);  // upper clamp bound of a length of at least 1
    applyInt("HINSAM", G::healthIncreaseAmount, atLeast0);
    applyInt("HDCSAM", G::healthDecreaseAmount, atLeast0);
    // This and the next four accept any integer, as no range check is passed.
    applyInt("ISOPNINTU", G::isOpponentNoteInTutorial);
    applyInt("ISSHADSPU", G::isShowPromoBanners);
    applyInt("ISSHOWCHAR", G::isShowCharacters);
    applyInt("ISBINGAME", G::isBannerInGame);
    applyInt("ISUSEBSER", G::isUseBackupServer);
    applyInt("NUMBCFCHAR", G::beatsPerFocusChange, atLeast1);
    // LevelController uses this as the last playable week; 0 is accepted and stops NextSong from
    // returning story songs of week 1 or later.
    applyInt("MAXWSIGAME", G::maxWeekInGame, atLeast0);

    applyFloat("DBSPEED", G::defaultBoxSpeed, positive);  // speeds and touch zones divide by it
    applyFloat("DBSIZE", G::defaultBoxSize, positive);
    // The delays have no lower bound, so negative values pass as long as they are finite.
    applyFloat("DTPMUSIC", G::delayTimePlayMusic);
    applyFloat("DTCDEF", G::delayTimeDefault);
    applyFloat("MINTCF", G::minTimeChangeFocus, notNegative);
    applyFloat("MINDCF", G::minDistanceChangeFocus, notNegative);
    applyFloat("OBOXT", G::boxTouchOffset, positive);
    applyFloat("LINEPOSY", G::linePositionY);
    applyFloat("MINTSOAMN", G::minTimeShowOpponentNote);
}

void RemoteConfig::awake() {
    // A duplicate leaves before loading, so it neither replaces the instance nor applies the
    // configuration again.
    if (instance && instance != this) {
        engine::destroy(gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(gameObject());
    LoadNewConfig();
}

void RemoteConfig::update() {
    // Limits the second load to a single time, and to the instance that won in awake.
    if (remoteLoaded || instance != this) return;
    if (!engine::Analytics::current().isRemoteConfigsReady()) return;
    // Until this is set, each update polls for readiness again, so a late answer is still picked
    // up.
    remoteLoaded = true;
    LoadNewConfig();
}

void RemoteConfig::onDestroy() {
    // A destroyed duplicate must leave the surviving instance registered.
    if (instance == this) instance = nullptr;
}
