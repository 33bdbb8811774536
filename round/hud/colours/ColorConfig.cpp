/*
 * Writes a GameConfig colour into whichever drawable components share the object. The colour is
 * read once in start, so a later change to GameConfig does not reach an object already painted.
 */
#include "round/hud/colours/ColorConfig.h"

#include <random>

#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "state/config/GameConfig.h"

// A burst takes one colour drawn between the theme's and white (the sparks share it).
void ColorConfig::paintAll(engine::Color color) {
    if (auto* image = getComponent<engine::ui::Image>()) image->color = color;
    if (auto* text = getComponent<engine::ui::Text>()) text->color = color;
    if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->color = color;
    if (auto* burst = getComponent<engine::ParticleBurst>()) {
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        // The draw runs from 0 (the theme colour) to 1 (white); 0.5 lands halfway between them.
        burst->startColor = engine::Color::lerp(color, engine::Color::white(), unit(engine::App::get().random()));
    }
}

void ColorConfig::start() {
    // isMain is true by default, so another flag takes effect only after isMain is cleared. The
    // two button flags paint a single component type each, the others go through paintAll.
    if (isMain) {
        paintAll(GameConfig::mainColor);
    } else if (isButton) {
        if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->color = GameConfig::buttonColor;
    } else if (isButtonUI) {
        if (auto* image = getComponent<engine::ui::Image>()) image->color = GameConfig::accentColor;
    } else if (isBrighter) {
        paintAll(GameConfig::brightColor);
    } else if (isDarker) {
        paintAll(GameConfig::darkColor);
    }
}
