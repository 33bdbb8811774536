#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class GameUI;
class TextScoreBonusEffect;
class TouchEffect;
class Tutorial;

// Pictures of the round's screen; a missing one is drawn as a flat panel or a label.
struct RoundHudArt {
    // The count-down pictures, element k shown at step k + 1 (so "go" first, then 1, 2, 3).
    std::array<std::shared_ptr<engine::Sprite>, 4> countDown;
    std::shared_ptr<engine::Sprite> pauseButton;
    std::shared_ptr<engine::Sprite> pausePanel;
    std::shared_ptr<engine::Sprite> replayPanel;
    std::shared_ptr<engine::Sprite> gameOverPanel;
    // The panels' button faces (no words of their own): go on, leave, revive, give up.
    std::shared_ptr<engine::Sprite> resumeFace, exitFace, reviveFace, giveUpFace;
    // PERFECT, GOOD, COOL, BAD.
    std::array<std::shared_ptr<engine::Sprite>, 4> judgement;
};

// The packaged pictures, those that exist.
RoundHudArt loadRoundHudArt();

// The objects of a built HUD, for the scene and for tests.
struct RoundHud {
    // Where the HUD's content hangs: the canvas's "SafeArea".
    engine::GameObject* root = nullptr;
    GameUI* gameUI = nullptr;
    engine::ui::Text* scoreLine = nullptr;
    engine::GameObject* pauseScreen = nullptr;
    engine::ui::Button* pauseButton = nullptr;
    engine::ui::Button* resumeButton = nullptr;
    engine::ui::Button* exitButton = nullptr;
    engine::ui::Button* reviveButton = nullptr;
    engine::ui::Button* giveUpButton = nullptr;
    // Shown by the round's final game over: home, or the same song again.
    engine::GameObject* gameOverScreen = nullptr;
    engine::ui::Button* gameOverHomeButton = nullptr;
    engine::ui::Button* gameOverReplayButton = nullptr;
    // For a stage that brings no judgement widget of its own.
    TextScoreBonusEffect* judgement = nullptr;
};

// The screens' texts (the panel art draws the same titles and subtitles) and button labels.
namespace RoundHudTexts {
inline constexpr const char* kPauseTitle = "Tạm dừng";
inline constexpr const char* kPauseSub = "Nghỉ một chút rồi hát tiếp nhé";
inline constexpr const char* kResume = "Chơi tiếp";
inline constexpr const char* kExit = "Về trang chủ";
// A revival starts the song again from its beginning; the screen says so.
inline constexpr const char* kReplayTitle = "Hồi sinh?";
inline constexpr const char* kReplaySub = "Xem quảng cáo, bài bắt đầu lại";
inline constexpr const char* kRevive = "Hát lại từ đầu";
inline constexpr const char* kGiveUp = "Chịu thua";
inline constexpr const char* kGameOverTitle = "Hết máu rồi!";
inline constexpr const char* kGameOverSub = "Thử lại lần nữa nhé";
inline constexpr const char* kReplaySong = "Chơi lại";
}  // namespace RoundHudTexts

// Object names of the HUD's buttons, for scripts and tests.
namespace RoundHudNames {
inline constexpr const char* kPause = "BtnPause";
inline constexpr const char* kResume = "BtnResume";
inline constexpr const char* kExit = "BtnExit";
inline constexpr const char* kRevive = "BtnRevive";
inline constexpr const char* kGiveUp = "BtnGiveUp";
inline constexpr const char* kGameOverHome = "BtnGameOverHome";
inline constexpr const char* kGameOverReplay = "BtnGameOverReplay";
}  // namespace RoundHudNames

// The round's screen canvas with its GameUI, score line, count-down, pause, replay and game-over
// screens, wired to the GameUI's handlers. The screens start hidden.
engine::GameObject* buildRoundHud(RoundHud* parts = nullptr, const RoundHudArt* art = nullptr);

// The pooled burst shown on a PERFECT hit: a ParticleBurst with a TouchEffect over the lane
// colours (the defaults when none are given).
engine::GameObject* buildTouchEffect(const std::vector<engine::Color>& laneColors = {});
std::vector<engine::Color> defaultLaneColors();

// A tutorial panel over `parent` (a canvas object) with its pages and a "next" button.
Tutorial* buildTutorial(engine::GameObject* parent, const std::vector<std::shared_ptr<engine::Sprite>>& pages,
                        const std::vector<std::string>& captions);
