#pragma once

// What the game state and the level controller ask of the round controller.
class RoundPort {
public:
    virtual ~RoundPort();
    // Reloads the round scene for the song the level controller points to.
    virtual void ReloadScene();
};
