#pragma once
#include <string>

struct CommandLine;

// Puts the bot (--autoplay) and the scripted input (--script) on a persistent object before the
// first scene loads. False, with `error` set, for a script that cannot be read or has a bad line.
bool installPlayTools(const CommandLine& cl, std::string& error);
