#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

// The "Highscore: " label of a song or of a story week ("week-" + n). Hidden while the score is
// 0. A label without a text logs and is left alone.
class HighScore : public engine::Component {
public:
    std::string id;

    void RefreshInfo(const std::string& songId);

protected:
    void start() override;
};
