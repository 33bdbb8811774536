#pragma once
#include <string>

#include "state/DifficultMode.h"

// One catalogue entry. Every per-song preference key ends in `id`.
class Song {
public:
    std::string songName;
    std::string singer;
    std::string id;
    std::string fileId;  // empty: `id` names the chart and audio files
    float speedMultipleEasy = 1.f;
    float speedMultiple = 1.f;
    float speedMultipleHard = 1.f;
    bool hasVocal = true;
    int week = 1;
    std::string myCharacterIcon;  // sprite path; empty when none
    std::string opCharacterIcon;
    bool isDataSwap = false;
    bool unlock = false;
    bool IsOnline = false;
    bool hasSongData = true;
    int costAds = 0;
    std::string songNameUnicode;
    std::string singerUnicode;

    Song() = default;
    Song(std::string id, std::string fileId, std::string songName, std::string singer, bool unlock,
         bool isOnline, bool hasSongData, bool hasVocal);

    std::string GetLevelFileName() const;
    std::string GetInstFileId() const;
    std::string GetVoicesFileId() const;
    float GetSpeedMultiple(DifficultMode mode) const;

    bool IsChar2Unlocked() const;
    void UnlockChar2() const;

    void UpdateUnicodeNames();
    void LogInfo() const;

    // "IsUnlockChar2" + id, no separator.
    static std::string char2Key(const std::string& id);
};
