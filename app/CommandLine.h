#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game binary's flags.
struct CommandLine {
    // An hour is far beyond any round; a larger value would keep a headless run going for hours.
    static constexpr double kMaxSeconds = 3600;
    bool headless = false;
    bool help = false;
    std::string dataDir;           // empty: the default data folder
    double seconds = 10;           // seconds to run (headless: virtual; window: real)
    bool secondsGiven = false;     // the window runs until closed unless --seconds is given
    uint64_t seed = 1;
    std::string scene = "Boot";
    std::string remoteConfigFile;  // empty: <data>/remote-config.json
    std::string screenshotFile;    // non-empty: run headless, then write one frame as PNG
    std::string audioOutFile;      // non-empty: run headless, writing the mixed sound as WAV
    std::string ads;               // "fill", "nofill" or "fail"; empty: <data>/ads.json decides
    std::string backendUrl;        // non-empty: the backend client's base address
    std::string song;              // non-empty: play this song in free play, starting in "Game"
    std::string difficulty = "normal";  // easy, normal or hard
    bool sceneGiven = false;
    // Test tools.
    bool autoplay = false;         // a bot plays the rounds (and, without --song, the menus too)
    std::string road = "free";     // the bot's way from the mode screen: free or story
    std::string scriptFile;        // non-empty: timed touches and keys replayed from this file
    // A phone's unsafe edges: LEFT, TOP, RIGHT, BOTTOM in pixels of the 1080x1920 game screen.
    static constexpr int kScreenWidth = 1080, kScreenHeight = 1920;
    std::optional<std::array<int, 4>> safeArea;

    // Parses argv without the program name. None, with `error` set, for an unknown flag, a
    // missing value or a value that is not valid. Numbers are read the same in every locale.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
