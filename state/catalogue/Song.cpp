#include "state/catalogue/Song.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "state/catalogue/BuiltInSongLists.h"
#include "state/catalogue/StringUtils.h"

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }
}  // namespace

Song::Song(std::string id_, std::string fileId_, std::string songName_, std::string singer_, bool unlock_,
           bool isOnline_, bool hasSongData_, bool hasVocal_)
    : songName(std::move(songName_)),
      singer(std::move(singer_)),
      id(std::move(id_)),
      fileId(std::move(fileId_)),
      hasVocal(hasVocal_),
      unlock(unlock_),
      IsOnline(isOnline_),
      hasSongData(hasSongData_) {
    UpdateUnicodeNames();
}

std::string Song::GetLevelFileName() const { return fileId.empty() ? id : fileId; }

std::string Song::GetInstFileId() const { return hasVocal ? GetLevelFileName() + "_Inst" : GetLevelFileName(); }

std::string Song::GetVoicesFileId() const {
    return hasVocal ? GetLevelFileName() + "_Voices" : GetLevelFileName();
}

float Song::GetSpeedMultiple(DifficultMode mode) const {
    switch (mode) {
        case DifficultMode::hard: return speedMultipleHard;
        case DifficultMode::normal: return speedMultiple;
        case DifficultMode::easy: return speedMultipleEasy;
    }
    // An out-of-range value read from storage: play at normal speed.
    engine::Log::warning("Unknown difficulty " + std::to_string(static_cast<int>(mode)) + ", using normal speed");
    return speedMultiple;
}

std::string Song::char2Key(const std::string& songId) { return "IsUnlockChar2" + songId; }

bool Song::IsChar2Unlocked() const {
    if (engine::Prefs::current().getInt(char2Key(id), 0) > 0) return true;
    const auto ids = BuiltInSongLists::installed().defaultUnlockSongIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Saved at once: an abrupt end right after the rewarded video must not lose the unlock.
void Song::UnlockChar2() const {
    engine::Prefs::current().setInt(char2Key(id), 1);
    engine::Prefs::current().save();
}

void Song::UpdateUnicodeNames() {
    singerUnicode = StringUtils::ConvertStringToUnUnicode(singer);
    songNameUnicode = StringUtils::ConvertStringToUnUnicode(songName);
}

void Song::LogInfo() const {
    engine::Log::info("id :: " + id + " - fileID :: " + fileId + " - songName :: " + songName +
                      " - singer :: " + singer + " - unlock :: " + boolText(unlock) +
                      " - isOnline :: " + boolText(IsOnline) + " - hasSongData :: " + boolText(hasSongData));
}
