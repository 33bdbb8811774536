#pragma once

// The round's states; only PLAYING runs the frame loop and the boxes.
enum class GameState : int { PREPARING = 0, PLAYING = 1, PAUSE = 2, GAME_OVER = 3, PRE_GAME_OVER = 4 };
