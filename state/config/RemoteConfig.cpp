#include "state/config/RemoteConfig.h"

#include <charconv>

#include "engine/io/Prefs.h"
#include "engine/services/Analytics.h"
#include "state/config/GameConfig.h"

namespace {

std::string_view trimmed(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes "-" but not "+".
std::string_view withoutPlus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <typename T>
std::string show(T v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Every remote value has a sane range around its built-in default: past it a value overflows the
// health bar's arithmetic, stalls the notes or puts the tap line off screen. One outside is
// refused with a warning and the field keeps what it had.
template <typename T>
void applyInRange(const char* key, T& field, T lo, T hi, T got) {
    if (got == field) return;
    if (!(got >= lo && got <= hi)) {  // NaN fails both
        engine::Log::warning(std::string("remote ") + key + " = " + show(got) + " is out of range [" + show(lo) +
                             ", " + show(hi) + "]; keeping " + show(field));
        return;
    }
    field = got;
}

template <typename T>
struct Range {
    const char* key;
    T* field;
    T lo, hi;
};

void applyInt(const char* key, int& field, int lo, int hi) {
    applyInRange(key, field, lo, hi, RemoteConfig::GetRemoteInt(key, field));
}

void applyFloat(const char* key, float& field, float lo, float hi) {
    applyInRange(key, field, lo, hi, RemoteConfig::GetRemoteFloat(key, field));
}

void applyColor(const char* key, engine::Color& field) { field = RemoteConfig::GetRemoteColor(key, field); }

}  // namespace

bool RemoteConfig::parseInt(const std::string& text, int& out) {
    std::string_view s = withoutPlus(trimmed(text));
    if (s.empty()) return false;
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;  // overflow included
    out = v;
    return true;
}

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
    const size_t width = (n <= 4) ? 1 : 2;
    float comp[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < n / width; ++i) {
        int v = 0;
        for (size_t j = 0; j < width; ++j) {
            int d = hexDigit(s[i * width + j]);
            if (d < 0) return false;
            v = v * 16 + d;
        }
        if (width == 1) v = v * 17;  // "#F00" is "#FF0000"
        comp[i] = v / 255.f;
    }
    out = engine::Color(comp[0], comp[1], comp[2], comp[3]);
    return true;
}

std::string RemoteConfig::GetRemoteString(const std::string& key) {
    if (key.size() > 12) engine::Log::error("ERROR : KEY IS NOT ALLOW THAN 12");
    if (editorMode) {
        for (size_t i = 0; i < editorKeys.size() && i < editorValues.size(); ++i)
            if (editorKeys[i] == key) return editorValues[i];
    }
    auto& prefs = engine::Prefs::current();
    std::string cached = prefs.getString(key, "");
    auto& analytics = engine::Analytics::current();
    if (!analytics.isRemoteConfigsReady()) return cached;
    std::string value = analytics.getRemoteConfigsValueAsString(key, "");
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

void RemoteConfig::LoadNewConfig() {
    using G = GameConfig;
    applyColor("maColor", G::mainColor);
    applyColor("disColor", G::disableColor);
    applyColor("brColor", G::brightColor);
    applyColor("buColor", G::buttonColor);
    applyColor("daColor", G::darkColor);

    // Counts and seconds: a few orders of magnitude past their defaults.
    const Range<int> ints[] = {
        {"NATUSONG", &G::numAdsToUnlockSong, 0, 100},
        {"NSTUSONG", &G::numStarsToUnlockSong, 0, 3},  // a round gives at most three stars
        {"NTPGCSADS", &G::minPlayCountForAds, 0, 10000},
        {"TBTAVIDEO", &G::timeBetweenVideo, 0, 3600},
        {"TBTAVIDEO2", &G::timeBetweenVideo2, 0, 3600},
        {"NTPGCSRATE", &G::playCountForRate, 0, 10000},
        {"MNBGEN", &G::maxNumberBackground, 0, 1000},
        {"TPGSCSA", &G::minPlayCountForInterstitial, 0, 10000},
        {"MAXHEL", &G::maxHealth, 1, 1000},  // the health bar divides by it and multiplies it
        {"MAXHLNC", &G::maxLongNoteLength, 1, 100},
        {"HINSAM", &G::healthIncreaseAmount, 0, 1000},
        {"HDCSAM", &G::healthDecreaseAmount, 0, 1000},
        {"ISOPNINTU", &G::isOpponentNoteInTutorial, 0, 1},
        {"ISSHADSPU", &G::isShowPromoBanners, 0, 1},
        {"ISSHOWCHAR", &G::isShowCharacters, 0, 1},
        {"ISBINGAME", &G::isBannerInGame, 0, 1},
        {"ISUSEBSER", &G::isUseBackupServer, 0, 1},
        {"NUMBCFCHAR", &G::beatsPerFocusChange, 1, 64},
        {"MAXWSIGAME", &G::maxWeekInGame, 0, 1000000},
    };
    for (const auto& r : ints) applyInt(r.key, *r.field, r.lo, r.hi);

    // Lengths in world units and seconds: a note must still cross the screen within a song, and the
    // tap line stays on it (the camera shows about 5.7 units either side of the middle).
    const Range<float> floats[] = {
        {"DBSPEED", &G::defaultBoxSpeed, 1.f, 64.f},
        {"DBSIZE", &G::defaultBoxSize, 0.1f, 8.f},
        {"DTPMUSIC", &G::delayTimePlayMusic, -1.f, 1.f},
        {"DTCDEF", &G::delayTimeDefault, -1.f, 1.f},
        {"MINTCF", &G::minTimeChangeFocus, 0.f, 60.f},
        {"MINDCF", &G::minDistanceChangeFocus, 0.f, 20.f},
        {"OBOXT", &G::boxTouchOffset, 0.05f, 5.f},
        {"LINEPOSY", &G::linePositionY, -5.f, 5.f},
        {"MINTSOAMN", &G::minTimeShowOpponentNote, 0.f, 60.f},
    };
    for (const auto& r : floats) applyFloat(r.key, *r.field, r.lo, r.hi);
}

void RemoteConfig::awake() {
    if (instance && instance != this) {
        engine::destroy(gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(gameObject());
    LoadNewConfig();
}

void RemoteConfig::update() {
    if (remoteLoaded || instance != this) return;
    if (!engine::Analytics::current().isRemoteConfigsReady()) return;
    remoteLoaded = true;
    LoadNewConfig();
}

void RemoteConfig::onDestroy() {
    if (instance == this) instance = nullptr;
}
