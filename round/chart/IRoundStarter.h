#pragma once

// What the music controller needs from the round controller: the start once the audio is ready
// and the box speed that sizes bonus rows.
class IRoundStarter {
public:
    virtual ~IRoundStarter() = default;
    // 1: the audio is ready; 2: start regardless of the audio.
    virtual void startGame(int mode) = 0;
    virtual float currentBoxSpeed() const = 0;
};
