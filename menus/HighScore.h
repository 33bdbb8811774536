#pragma once
#include <string>

#include "engine/core/Engine.h"

// The "Highscore: " label of a song (its id) or a story week ("week-" + n). The first text on its
// object or under it shows the score grouped in thousands; the label is hidden while the score
// is 0. It refreshes itself with `id` when it starts.
class HighScore : public engine::Component {
public:
    static constexpr const char* kPrefix = "Highscore: ";
    std::string id;

    void RefreshInfo(const std::string& id);
    // The same with the score already read (a list that keeps its rows' values).
    void ShowScore(const std::string& id, int score);

protected:
    void start() override;
};
