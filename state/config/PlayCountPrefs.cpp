#include "state/config/PlayCountPrefs.h"

#include <climits>

#include "engine/io/Prefs.h"

int PlayCountPrefs::GetPlayGameCount() { return engine::Prefs::current().getInt(kPlayGameKey, 0); }

void PlayCountPrefs::SetPlayGameCount(int value) {
    auto& prefs = engine::Prefs::current();
    prefs.setInt(kPlayGameKey, value);
    prefs.save();
}

int PlayCountPrefs::GetPlaySongCount() { return engine::Prefs::current().getInt(kPlaySongKey, 0); }

void PlayCountPrefs::SetPlaySongCount(int value) {
    auto& prefs = engine::Prefs::current();
    prefs.setInt(kPlaySongKey, value);
    prefs.save();
}

void PlayCountPrefs::IncreasePlaySongCount() {
    int count = GetPlaySongCount();
    // Only grows; a counter at the top stays there rather than wrapping negative.
    SetPlaySongCount(count == INT_MAX ? count : count + 1);
}
