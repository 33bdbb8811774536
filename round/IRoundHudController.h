#pragma once

#include <optional>

class Song;

// What the round's HUD asks of the round controller; its buttons reach the round through it, so
// the HUD stands without the controller (tests, tools). The calls carry the controller's own
// names, so the controller implements them as they are.
class IRoundHudController {
public:
    virtual ~IRoundHudController() = default;

    // The round's own score (the run's earlier songs are not in it), misses and accuracy (a
    // percentage with at most two decimals).
    virtual int getScore() const = 0;
    virtual int getMissCount() const = 0;
    virtual float GetAccuracy() const = 0;
    // What the score line shows beside the round's own score once the round has stored its
    // result: the run's score before this round, and this round's song (the run has counted the
    // round and moved on to the next song by then). None: ask the run.
    virtual std::optional<int> runScoreBeforeRound() const { return std::nullopt; }
    virtual const Song* roundSong() const { return nullptr; }

    // The controller decides whether a pause or resume is allowed in its state; the HUD asks
    // isPaused() afterwards to know whether to show its pause screen.
    virtual void PauseGame() = 0;
    virtual void ResumeGame() = 0;
    virtual bool isPaused() const = 0;
    virtual void GoToHome() = 0;
    // Ends the round after a refused or failed revival.
    virtual void gameOver() = 0;
    // Starts the round again (after a rewarded revival).
    virtual void ReloadScene() = 0;
    // Asks for the rewarded video itself and answers it once (success: the score kept in the
    // run and the song again; anything else: the round ends).
    virtual void RequestRevival() = 0;
};
