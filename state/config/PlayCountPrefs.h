#pragma once

// The launch counter and the song-play counter in the preferences store. Every setter saves at
// once so a count survives an abrupt end of the application.
class PlayCountPrefs {
public:
    static constexpr const char* kPlayGameKey = "number_time_play_game";
    static constexpr const char* kPlaySongKey = "number_time_play_song";

    static int GetPlayGameCount();
    static void SetPlayGameCount(int value);
    static int GetPlaySongCount();
    static void SetPlaySongCount(int value);
    static void IncreasePlaySongCount();
};
