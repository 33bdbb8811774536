#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Image.h"
#include "round/hud/RoundHudBuilder.h"

namespace engine {
class Resources;
}

// The round's pictures as the art index "art/round/index.json" lists them. A missing index or
// picture leaves its entry empty; the templates then draw flat boxes.
struct RoundArt {
    using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;
    Sprites icons, iconsOpponent;          // one per lane
    Sprites lines, linesOpponent;          // long body, stretched from its foot
    Sprites lineEnds, lineEndsOpponent;    // the body's end cap
    std::array<Sprites, 4> tapFrames;      // press frames per lane, the rest picture last
    Sprites tapIdle;
    std::shared_ptr<engine::Sprite> tapLine;
    Sprites countDown;                     // "go", 1, 2, 3
    Sprites tutorialPages;
    std::vector<std::string> tutorialCaptions;
    std::vector<engine::Color> laneColors;
    std::shared_ptr<engine::Sprite> pausePanel, replayPanel, gameOverPanel, pauseButton;
    std::shared_ptr<engine::Sprite> resumeFace, exitFace, reviveFace, giveUpFace;

    // Read once per run from the current resources.
    static const RoundArt& current();
    // `tutorialOnly`: the how-to-play pages and captions alone (what the song list shows).
    static RoundArt load(bool tutorialOnly = false);
    // For the HUD builder: count-down, panels and judgement pictures.
    RoundHudArt hudArt() const;
};

// Registers the note box and tap area templates ("BoxSquare", "BoxSquareLong",
// "DefaultTapArea") with the round art. Registering again replaces them.
void registerGameTemplates(engine::Resources& resources);

// Lane centres of the round, world x.
inline constexpr std::array<float, 4> kGameLaneX = {-1.65f, -0.55f, 0.55f, 1.65f};
