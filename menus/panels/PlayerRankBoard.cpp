#include "menus/panels/PlayerRankBoard.h"

#include "engine/ui/Text.h"

void PlayerRankBoard::setPlayerRankInfo(const std::string& name, int rank, int trophies) {
    if (auto* t = rankName.get()) t->text = name;
    if (auto* t = rankNumber.get()) t->text = std::to_string(rank);
    if (auto* t = trophyNumber.get()) t->text = std::to_string(trophies);
}
