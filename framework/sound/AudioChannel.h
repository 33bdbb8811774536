#pragma once

// Which pool and volume a clip plays on.
enum class AudioChannel { Background = 0, Voice = 1, SFX = 2 };
