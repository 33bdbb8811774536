/*
 * Gives the main menu and the game screen fixed integer values.
 */
#pragma once

enum class GameScreen : int { MAIN_MENU_SCREEN = 0, GAME_SCREEN = 1 };
