/*
 * Fills a score label and hides it for scores of 0 or less; start and RefreshInfo both end in
 * ShowScore, which also remembers the key.
 */
#include "menus/HighScore.h"

#include "engine/ui/graphics/Text.h"
#include "state/GameStatic.h"
#include "state/catalogue/StringUtils.h"

void HighScore::start() { RefreshInfo(id); }

void HighScore::RefreshInfo(const std::string& key) { ShowScore(key, GameStatic::getHighScore(key)); }

void HighScore::ShowScore(const std::string& key, int score) {
    id = key;
    if (auto* text = gameObject()->getComponentInChildren<engine::ui::Text>(true)) {
        // Written in place: a row refilled while scrolling keeps the text's buffer.
        text->text.assign(kPrefix);
        text->text.append(StringUtils::getNumberDot(score));
    } else {
        engine::Log::warning("HighScore: \"" + gameObject()->name() + "\" has no text to show " + id);
    }
    // This runs even when no text was found, so a positive score still turns the object on.
    gameObject()->setActive(score > 0);
}
