#include "menus/panels/PlayerRankBoard.h"

#include "engine/ui/Text.h"
#include "framework/TextFit.h"

void PlayerRankBoard::setPlayerRankInfo(const std::string& name, int rank, int trophies) {
    if (auto* t = rankName.get()) {
        // One line beside the trophy: a long name is set smaller, then shortened.
        t->text = name;
        textfit::fitOneLine(*t, kSmallestName);
    }
    if (auto* t = rankNumber.get()) t->text = std::to_string(rank);
    if (auto* t = trophyNumber.get()) t->text = std::to_string(trophies);
}
