#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}
class HighScore;

// The story-week panel: the week's number, its tracks, its singer as the title, its high score,
// and either the start button or the lock panel. The week shown is the level controller's, so
// the start plays what the panel shows; the next and previous buttons skip weeks without songs.
// Whenever it is shown the panel opens on the highest week the player may start (the stored
// unlock, within the game's weeks, down to one with songs) and refreshes itself.
class WeekSelect : public engine::Component {
public:
    static constexpr const char* kWeekScorePrefix = "week-";
    static constexpr const char* kWeekNumberPrefix = "Tuần ";

    engine::Ref<HighScore> highScore;
    std::vector<engine::Ref<engine::ui::Text>> listTracks;
    engine::Ref<engine::ui::Text> currentWeek;
    engine::Ref<engine::ui::Text> weekNumber;  // "Tuần 3"; may be absent
    engine::Ref<engine::GameObject> gNextWeek;
    engine::Ref<engine::GameObject> gPrevWeek;
    engine::Ref<engine::GameObject> gLockWeek;
    engine::Ref<engine::GameObject> gStartGame;

    void NextWeek();
    void PrevWeek();
    // Moves the level controller to the highest unlocked week that has songs.
    void openOnHighestUnlockedWeek();
    // False, leaving the screen as it was, when the current week has no songs.
    bool refreshWeek();

protected:
    void onEnable() override;

private:
    // A long singer's name is set smaller first, and shortened with "…" only past that.
    void fitTitle(engine::ui::Text* title);
};
