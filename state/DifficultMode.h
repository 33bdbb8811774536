#pragma once

// Stored and compared as integers.
enum class DifficultMode : int { easy = 0, normal = 1, hard = 2 };
