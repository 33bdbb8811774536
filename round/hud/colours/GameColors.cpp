/*
 * Maps a count to a slot through fixed ranges and looks that slot up in boxColors, with the
 * started component reachable through ins.
 */
#include "round/hud/colours/GameColors.h"

#include <string>

engine::Ref<GameColors> GameColors::ins;

// Counts 1 to 5 have a slot each, then the ranges widen: 3 gives 2, 12 gives 6, 69 gives 11. Zero
// and negative counts fall through to 5, so the index is never negative.
int GameColors::boxCountIndex(int count) {
    if (count >= 1 && count <= 5) return count - 1;
    if (count <= 9) return 5;  // 6..9, and nothing counted yet
    if (count < 15) return 6;
    if (count < 20) return 7;
    if (count < 30) return 8;
    if (count < 40) return 9;
    if (count < 50) return 10;
    if (count < 70) return 11;
    if (count < 100) return 12;
    return 13;
}

std::optional<engine::Color> GameColors::getBoxColor(int count) const {
    const int index = boxCountIndex(count);
    if (index >= static_cast<int>(boxColors.size())) {
        engine::Log::warning("GameColors.getBoxColor: count " + std::to_string(count) + " needs colour " +
                             std::to_string(index) + " of " + std::to_string(boxColors.size()));
        return std::nullopt;
    }
    return boxColors[static_cast<size_t>(index)];
}

void GameColors::start() { ins = this; }
