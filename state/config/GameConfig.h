#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

// Game-wide constants. Most tuning values are overwritten by RemoteConfig::LoadNewConfig.
class GameConfig {
public:
    using UnlockTable = std::vector<std::array<int, 2>>;  // rows of (unlock count limit, amount)

    // Links, texts and versions.
    static inline bool isTestMode = false;
    static std::string defaultLastSongId;
    static std::string storeLink;
    static std::string developerPageLink;
    static std::string shareText;
    static inline int songSetupVersion = 16;
    static inline int defaultSongDataVersion = 5;
    static inline int defaultNumberSongClient = 40;
    static inline int maxRevivalCount = 5;
    static inline int networkHintTimeMs = 15000;

    // Unlocking.
    static inline int numAdsToUnlockSong = 3;
    static UnlockTable adsToUnlockTable;
    static UnlockTable starsToUnlockTable;
    static inline int numStarsToUnlockSong = 3;
    static inline int lastSongsUnlockLimit = 2;
    static inline int maxWeekInGame = 100000;

    // Chart defaults.
    static inline int defaultScoreStar1 = 10;
    static inline int defaultScoreStar2 = 20;
    static inline int defaultScoreStar3 = 1000;
    static inline float starFraction1 = 0.25f;
    static inline float starFraction2 = 0.5f;
    static inline float starFraction3 = 1.f;

    // Round tuning.
    static inline int maxHealth = 30;
    static inline int healthIncreaseAmount = 1;
    static inline int healthDecreaseAmount = 2;
    static inline float defaultBoxSpeed = 8.f;
    static inline float defaultBoxSize = 1.6f;
    static inline int maxLongNoteLength = 3;
    static inline float boxTouchOffset = 1.f;
    static inline float linePositionY = -2.9f;
    static inline float maxCameraAspect = 0.6f;
    static inline float delayTimePlayMusic = 0.05f;
    static inline float delayTimeDefault = 0.175f;
    static inline int beatsPerFocusChange = 4;
    static inline float minTimeChangeFocus = 1.f;
    static inline float minDistanceChangeFocus = 1.f;
    static inline float minTimeShowOpponentNote = 0.5f;
    static inline int isOpponentNoteInTutorial = 0;
    static inline int isShowCharacters = 1;

    // Advertising and promotion.
    static inline int minPlayCountForAds = 0;
    static inline int minPlayCountForInterstitial = 2;
    static inline int isBannerInGame = 0;
    static inline int isShowPromoBanners = 1;
    static inline int isUseBackupServer = 0;
    static inline int timeBetweenVideo = 5;
    static inline int timeBetweenVideo2 = 60;
    static inline int maxNumberBackground = 16;
    static inline int playCountForRate = 2;

    // Colours.
    static constexpr engine::Vector3 colorOffset{140 / 255.f, 70 / 255.f, 110 / 255.f};
    static inline engine::Color mainColor = engine::Color::rgb255(160, 221, 255);
    static inline engine::Color disableColor = engine::Color::rgb255(107, 107, 107);
    static inline engine::Color buttonColor = engine::Color::black();
    static inline engine::Color accentColor = engine::Color::rgb255(8, 160, 221);
    // Derived once from the initial main colour; components above 1 are kept.
    static inline engine::Color brightColor{160 / 255.f + colorOffset.x, 221 / 255.f + colorOffset.y,
                                            255 / 255.f + colorOffset.z, 1.f};
    static inline engine::Color darkColor{160 / 255.f - colorOffset.x, 221 / 255.f - colorOffset.y,
                                          255 / 255.f - colorOffset.z, 1.f};

    static constexpr const char* kApplicationId = "com.lumora.balladlane";

    // The build's store host and developer id; the environment variables BALLAD_STORE_HOST and
    // BALLAD_DEVELOPER_ID override them at start-up.
    static std::string storeHost();
    static std::string developerId();

    // Puts every field back to its start-up value (tests, and a fresh remote load).
    static void restoreInitialValues();
};
