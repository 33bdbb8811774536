/*
 * Gathers the string constants for clip paths and stored sound settings; the three folder
 * constants are equal, so a clip's name alone must tell music, effects and voices apart.
 */
#pragma once

// Clip folders and the preference keys of the sound settings.
struct AudioPrefsKeys {
    static constexpr const char* MUSIC_FOLDER = "Audio/";
    static constexpr const char* SFX_FOLDER = "Audio/";
    static constexpr const char* VOICE_FOLDER = "Audio/";
    static constexpr const char* MUSIC_VOLUME_KEY = "MUSIC_VOLUME_KEY";
    static constexpr const char* SFX_VOLUME_KEY = "SFX_VOLUME_KEY";
    static constexpr const char* VOICES_VOLUME_KEY = "VOICES_VOLUME_KEY";
    static constexpr const char* BGM_ISLOOP_KEY = "BGM_ISLOOP_KEY";
    static constexpr const char* ALL_SOUND_KEY = "ALL_SOUND_KEY";
};
