#pragma once

// Stored and compared as integers.
enum class GameMode : int { FreePlay = 0, StoryMode = 1 };
