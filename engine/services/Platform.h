#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Platform services: links, sign-in and leaderboard stand-ins, quit. Links are opened by spawning
// a program with an argument vector (never a shell); the headless backend only records them.
class Platform {
public:
    virtual ~Platform() = default;
    virtual void openUrl(const std::string& url);
    // Local stand-in for the game-services sign-in: answers on a later frame.
    virtual void authenticate(std::function<void(bool)> done);
    virtual void showLeaderboard();
    // Whether showLeaderboard() puts a board on screen here (a desktop has none).
    virtual bool hasLeaderboard() const { return false; }
    virtual void quit();

    bool headless = true;
    std::vector<std::string> openedUrls;  // what openUrl was asked, for tests and logs

    static Platform& current();

private:
    std::vector<int> spawned_;  // opener processes not yet reaped
};

}  // namespace engine
