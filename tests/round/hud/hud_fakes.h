/*
 * Stands in for the round in HUD tests: it returns preset figures, counts requests and keeps a
 * small playing/paused state.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "round/IRoundHudController.h"

// A round controller that records what the HUD asked of it. It pauses only while playing.
class FakeRound : public engine::Component, public IRoundHudController {
public:
    int score = 0, misses = 0;
    float accuracy = 100.f;
    bool playing = true, paused = false;
    int pauses = 0, resumes = 0, homes = 0, overs = 0, reloads = 0, revivals = 0;

    int getScore() const override { return score; }
    int getMissCount() const override { return misses; }
    float GetAccuracy() const override { return accuracy; }
    void PauseGame() override {
        // Counted before the check, so a refused pause is still recorded.
        ++pauses;
        // The comma puts both assignments under the if, so the flags switch together.
        if (playing) paused = true, playing = false;
    }
    void ResumeGame() override {
        ++resumes;
        // Resuming a round that was not paused changes only the counter.
        if (paused) paused = false, playing = true;
    }
    bool isPaused() const override { return paused; }
    void GoToHome() override { ++homes; }
    void gameOver() override { ++overs; }
    void ReloadScene() override { ++reloads; }
    void RequestRevival() override { ++revivals; }
};
