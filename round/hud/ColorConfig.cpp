/*
 * Tints the graphics found on its own object once, at start, with a GameConfig colour picked by
 * the first flag that is set; with no flag set, nothing is painted.
 */
#include "round/hud/ColorConfig.h"

#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/GameConfig.h"

// The engine has no particle system yet, so only images, texts and sprites take the colour.
void ColorConfig::paintAll(engine::Color color) {
    if (auto* image = getComponent<engine::ui::Image>()) image->color = color;
    if (auto* text = getComponent<engine::ui::Text>()) text->color = color;
    if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->color = color;
}

void ColorConfig::start() {
    if (isMain) {
        paintAll(GameConfig::mainColor);
    } else if (isButton) {
        // Unlike the main, brighter and darker cases, the two button cases paint one kind of
        // graphic each.
        if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->color = GameConfig::buttonColor;
    } else if (isButtonUI) {
        if (auto* image = getComponent<engine::ui::Image>()) image->color = GameConfig::accentColor;
    } else if (isBrighter) {
        paintAll(GameConfig::brightColor);
    } else if (isDarker) {
        paintAll(GameConfig::darkColor);
    }
}
