#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game binary's flags.
struct CommandLine {
    bool headless = false;
    bool help = false;
    std::string dataDir;           // empty: the default data folder
    double seconds = 10;           // virtual seconds to run
    uint64_t seed = 1;
    std::string scene = "Boot";
    std::string remoteConfigFile;  // empty: <data>/remote-config.json

    // Parses argv without the program name. None, with `error` set, for an unknown flag, a
    // missing value or a value that is not valid. Numbers are read the same in every locale.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
