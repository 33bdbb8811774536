#pragma once
#include <string>

#include "state/DifficultMode.h"

namespace engine {
class App;
}

// Registers the round scene "Game": camera, stage, lanes and tap line, note boxes, HUD with the
// health bar, the story dialogue, the music and the round controller for the level
// controller's current song.
void registerGameScene(engine::App& app);

// Sets the run up to play one song in free play at a difficulty (the level controller is made
// when there is none yet). False, with `error` set, for a song the catalogue does not have.
bool prepareSongRound(const std::string& songId, DifficultMode difficulty, std::string& error);

// "easy", "normal" or "hard"; anything else reads as normal.
inline DifficultMode difficultyFromName(const std::string& name) {
    if (name == "easy") return DifficultMode::easy;
    if (name == "hard") return DifficultMode::hard;
    return DifficultMode::normal;
}
