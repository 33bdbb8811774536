#include "menus/HighScore.h"

#include "engine/ui/Text.h"
#include "state/GameStatic.h"
#include "state/StringUtils.h"

void HighScore::start() { RefreshInfo(id); }

void HighScore::RefreshInfo(const std::string& songId) {
    id = songId;
    auto* text = gameObject()->getComponentInChildren<engine::ui::Text>(true);
    if (!text) {
        engine::Log::warning("HighScore '" + gameObject()->name() + "': no text to show the score in");
        return;
    }
    const int score = GameStatic::getHighScore(id);
    // Written in place: a row refilled while scrolling keeps the text's buffer.
    text->text.assign("Highscore: ");
    text->text.append(StringUtils::getNumberDot(score));
    gameObject()->setActive(score > 0);
}
