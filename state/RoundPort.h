#pragma once
#include <string>

#include "state/catalogue/Song.h"

// What the game state, the level controller and the main menu ask of the round controller.
class RoundPort {
public:
    virtual ~RoundPort();
    // Reloads the round scene for the song the level controller points to.
    virtual void ReloadScene();
    // A round in the menu's own scene: set the song up in place, or go on with the stored one.
    virtual void initGame(const Song& song, const std::string& text, bool flag);
    virtual void loadOldGame();
};
