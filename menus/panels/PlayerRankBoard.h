#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

// One player's line of the rank board: rank, name and trophies.
class PlayerRankBoard : public engine::Component {
public:
    // A 20-letter name of wide letters fits at this share of the name's size.
    static constexpr float kSmallestName = 0.5f;

    engine::Ref<engine::ui::Text> rankNumber, rankName, trophyNumber;
    // The longest nickname the nickname popup lets through.
    static constexpr size_t kMaxNameLength = 20;

    void setVisible(bool on) { gameObject()->setActive(on); }
    void setPlayerRankInfo(const std::string& name, int rank, int trophies);
};
