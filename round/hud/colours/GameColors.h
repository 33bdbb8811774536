#pragma once
#include <optional>
#include <vector>

#include "engine/core/Engine.h"

// The box colours picked by a count (a combo, a number of boxes).
class GameColors : public engine::Component {
public:
    static engine::Ref<GameColors> ins;

    std::vector<engine::Color> boxColors;

    // The count's colour; none (with a log line) when the table is too short for it.
    std::optional<engine::Color> getBoxColor(int count) const;

    // The slot a count falls in, 0..13; shared with the count sounds, which stop at 12.
    static int boxCountIndex(int count);

protected:
    void start() override;
};
