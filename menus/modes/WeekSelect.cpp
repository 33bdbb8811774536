/*
 * Fills the story week panel from the level controller and moves between weeks. The selected week
 * is not kept here but in the controller's currentWeek, which the start and try buttons of the
 * mode screen read too. Each enabling picks a week first and then draws it; the arrows change the
 * week and redraw through the same refreshWeek.
 */
#include "menus/modes/WeekSelect.h"

#include <algorithm>

#include "engine/io/Prefs.h"
#include "engine/text/Unicode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "menus/HighScore.h"
#include "state/LevelController.h"

void WeekSelect::onEnable() {
    openOnHighestUnlockedWeek();
    refreshWeek();
}

// Searches down from the highest open week to the nearest one with songs. If weeks 0 to 3 are open
// and 3 is empty, it picks 2.
void WeekSelect::openOnHighestUnlockedWeek() {
    LevelController* run = LevelController::ins.get();
    if (!run) return;
    const int u = engine::Prefs::current().getInt(LevelController::kWeekUnlockKey, 0);
    // A negative maximum would give std::clamp an upper bound below its lower one, which is
    // undefined.
    const int last = std::max(run->GetMaxWeek(), 0);
    // A stored number past the last week is cut: 5 stored with a last week of 3 gives 3.
    const int highest = std::clamp(u, 0, last);
    for (int w = highest; w >= 0; --w)
        if (!run->GetWeekSong(w).empty()) return void(run->currentWeek = w);
    // No open week has songs: the first week that has them, shown locked.
    for (int w = highest + 1; w <= last; ++w)
        if (!run->GetWeekSong(w).empty()) return void(run->currentWeek = w);
}

// Returns whether the week was drawn. Without a controller or songs it returns before touching any
// view, and the arrows use that answer to skip empty weeks.
bool WeekSelect::refreshWeek() {
    LevelController* run = LevelController::ins.get();
    if (!run) {
        engine::Log::warning("WeekSelect: no level controller; the panel stays as it is");
        return false;
    }
    const int w = run->currentWeek;
    const std::vector<Song*> songs = run->GetWeekSong(w);
    if (songs.empty()) return false;
    const int u = engine::Prefs::current().getInt(LevelController::kWeekUnlockKey, 0);

    for (size_t k = 0; k < listTracks.size(); ++k) {
        engine::ui::Text* slot = listTracks[k].get();
        if (!slot) continue;
        const bool used = k < songs.size();
        // Slots beyond the number of songs are hidden, so no track of a longer week stays visible.
        slot->gameObject()->setActive(used);
        if (used) {
            slot->text = songs[k]->songName;
            textfit::fit(*slot);
        }
    }
    if (HighScore* score = highScore.get()) score->RefreshInfo(kWeekScorePrefix + std::to_string(w));
    if (engine::ui::Text* number = weekNumber.get()) number->text = kWeekNumberPrefix + std::to_string(w);
    if (engine::ui::Text* title = currentWeek.get()) {
        // The early return on an empty list is what makes front() valid here.
        title->text = engine::unicode::toUpper(songs.front()->singer);
        fitTitle(title);
    }
    // Lock and start button are opposites: with 2 stored, week 3 shows the lock and week 2 the
    // start button.
    if (engine::GameObject* lock = gLockWeek.get()) lock->setActive(u < w);
    if (engine::GameObject* start = gStartGame.get()) start->setActive(u >= w);
    if (engine::GameObject* next = gNextWeek.get()) next->setActive(w < run->GetMaxWeek());
    if (engine::GameObject* prev = gPrevWeek.get()) prev->setActive(w > 0);
    return true;
}

void WeekSelect::fitTitle(engine::ui::Text* title) {
    // One line on the ribbon, down to this share of the set size (below it the name would no
    // longer read as a title), then shortened.
    constexpr float kSmallest = 0.6f;
    title->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    textfit::fit(*title, kSmallest);
}

// Steps on until a week can be drawn: from week 1, with week 2 empty and week 3 filled, one tap
// lands on 3.
void WeekSelect::NextWeek() {
    LevelController* run = LevelController::ins.get();
    if (!run) return;
    while (run->currentWeek < run->GetMaxWeek()) {
        ++run->currentWeek;
        if (refreshWeek()) break;
    }
}

void WeekSelect::PrevWeek() {
    LevelController* run = LevelController::ins.get();
    if (!run) return;
    // Week 0 is the lower end, so the number never goes negative here.
    while (run->currentWeek > 0) {
        --run->currentWeek;
        if (refreshWeek()) break;
    }
}
