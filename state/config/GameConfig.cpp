#include "state/config/GameConfig.h"

#include <cstdlib>
#include <tuple>

#include "engine/core/Log.h"

#ifndef BALLAD_STORE_HOST
#define BALLAD_STORE_HOST "play.google.com"
#endif
#ifndef BALLAD_DEVELOPER_ID
#define BALLAD_DEVELOPER_ID "Lumora+Studio"
#endif

namespace {

// Host names and ids end up inside a URL: letters, digits and a few safe marks only.
bool isSafeUrlPart(const std::string& s, const char* extra) {
    if (s.empty() || s.size() > 200) return false;
    for (unsigned char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        for (const char* e = extra; !ok && *e; ++e) ok = (c == static_cast<unsigned char>(*e));
        if (!ok) return false;
    }
    return true;
}

std::string setting(const char* envName, const char* builtIn, const char* extra) {
    const char* env = std::getenv(envName);
    if (!env || !*env) return builtIn;
    std::string value = env;
    if (!isSafeUrlPart(value, extra)) {
        engine::Log::warning(std::string(envName) + " is not usable in a link; keeping the built-in value");
        return builtIn;
    }
    return value;
}

}  // namespace

std::string GameConfig::storeHost() { return setting("BALLAD_STORE_HOST", BALLAD_STORE_HOST, ".-:"); }
std::string GameConfig::developerId() { return setting("BALLAD_DEVELOPER_ID", BALLAD_DEVELOPER_ID, ".-_+%"); }

// The first id of the song list's built-in table (ListSongController::listSongIds), written out:
// that table lives in the menus, above this layer, and in another file
// whose statics may not be built yet when these are.
std::string GameConfig::defaultLastSongId = "gio-som_pho-dem-mua";
std::string GameConfig::storeLink =
    "https://" + GameConfig::storeHost() + "/store/apps/details?id=" + GameConfig::kApplicationId;
std::string GameConfig::developerPageLink =
    "https://" + GameConfig::storeHost() + "/store/apps/dev?id=" + GameConfig::developerId();
std::string GameConfig::shareText = std::string("Come play this piano game : ") + "Perfect";
GameConfig::UnlockTable GameConfig::adsToUnlockTable = {{1, 1}, {1, 2}, {99999, 3}};
GameConfig::UnlockTable GameConfig::starsToUnlockTable = {{1, 1}, {99999, 3}};

namespace {

auto allFields() {
    using G = GameConfig;
    return std::tie(G::isTestMode, G::defaultLastSongId, G::storeLink, G::developerPageLink, G::shareText,
                    G::songSetupVersion, G::defaultSongDataVersion, G::defaultNumberSongClient,
                    G::maxRevivalCount, G::networkHintTimeMs, G::numAdsToUnlockSong, G::adsToUnlockTable,
                    G::starsToUnlockTable, G::numStarsToUnlockSong, G::lastSongsUnlockLimit, G::maxWeekInGame,
                    G::defaultScoreStar1, G::defaultScoreStar2, G::defaultScoreStar3, G::starFraction1,
                    G::starFraction2, G::starFraction3, G::maxHealth, G::healthIncreaseAmount,
                    G::healthDecreaseAmount, G::defaultBoxSpeed, G::defaultBoxSize, G::maxLongNoteLength,
                    G::boxTouchOffset, G::linePositionY, G::maxCameraAspect, G::delayTimePlayMusic,
                    G::delayTimeDefault, G::beatsPerFocusChange, G::minTimeChangeFocus, G::minDistanceChangeFocus,
                    G::minTimeShowOpponentNote, G::isOpponentNoteInTutorial, G::isShowCharacters,
                    G::minPlayCountForAds, G::minPlayCountForInterstitial, G::isBannerInGame,
                    G::isShowPromoBanners, G::isUseBackupServer, G::timeBetweenVideo, G::timeBetweenVideo2,
                    G::maxNumberBackground, G::playCountForRate, G::mainColor, G::disableColor, G::buttonColor,
                    G::accentColor, G::brightColor, G::darkColor);
}

// Copies taken after every field above has its start-up value (same file, later definition).
const auto initialValues = std::apply([](auto&... f) { return std::make_tuple(f...); }, allFields());

}  // namespace

void GameConfig::restoreInitialValues() { allFields() = initialValues; }
