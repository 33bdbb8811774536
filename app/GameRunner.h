#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// The whole program behind main(): flags, services, scenes, the loop. Answers the exit code:
// 0 after a clean run or --help, 2 for bad flags (message and usage on `err`), 1 on failure.
int runGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
