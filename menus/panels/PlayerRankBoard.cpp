#include "menus/panels/PlayerRankBoard.h"

#include "engine/text/Unicode.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"

void PlayerRankBoard::setPlayerRankInfo(const std::string& name, int rank, int trophies) {
    // A name from outside, no longer than a nickname may be, on one line beside the trophy: a
    // long name is set smaller, then shortened.
    if (auto* t = rankName.get()) {
        t->text = engine::unicode::clip(name, kMaxNameLength);
        textfit::fitOneLine(*t, kSmallestName);
    }
    if (auto* t = rankNumber.get()) t->text = std::to_string(rank);
    if (auto* t = trophyNumber.get()) t->text = std::to_string(trophies);
}
