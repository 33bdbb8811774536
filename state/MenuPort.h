#pragma once
#include <string>

// What the game state asks of the main menu. The menu implements it; every call is inert by
// default so a partial menu (or a stand-in) needs to override only what it has.
class MenuPort {
public:
    virtual ~MenuPort();
    virtual void setUnlockSongID(const std::string& id);
    virtual void checkAndShowUnlockSong();
    // Reloads the song list's current tab.
    virtual void reloadSongList();
};
