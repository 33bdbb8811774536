/*
 * Base for the song list tests: it opens the "LevelSelect" scene on top of the round fixture and
 * gives short access to its controller, menu, state and preferences. Other helpers read results
 * back from rows, log lines and analytics events. The accessors dereference without a check, so
 * they need the scene to be open.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/graphics/Text.h"
#include "menus/songlist/ListSongController.h"
#include "menus/songlist/MainUI.h"
#include "menus/songlist/SongUI.h"
#include "menus/songlist/SwapCharacterSelect.h"
#include "state/GameStatic.h"
#include "tests/scenes/RoundSceneTest.h"

// The whole game with "LevelSelect" loaded and started; toasts are read from the log.
class SongListTest : public RoundSceneTest {
protected:
    void SetUp() override {
        RoundSceneTest::SetUp();
        openList();
    }
    void openList() {
        app().scenes().load("LevelSelect");
        step(3);
    }
    ListSongController& list() { return *ListSongController::current(); }
    MainUI& menu() { return *engine::findObjectOfType<MainUI>(); }
    GameStatic& state() { return *GameStatic::ins; }
    engine::Prefs& prefs() { return engine::Prefs::current(); }
    // The row view showing data index `i` (brought into view first).
    SongUI* rowAt(int i) {
        // The list recycles its row views, so an index has a row only near the visible part. The
        // step lets the list lay out after the jump; the result is null if there is still no row.
        list().scroller->jumpToIndex(i);
        step();
        engine::GameObject* row = list().scroller->rowAt(i);
        return row ? row->getComponent<SongUI>() : nullptr;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        // rfind with position 0 tests for the prefix alone, and substr(7) then drops its seven
        // characters.
        for (const auto& l : log.lines())
            if (l.text.rfind("toast: ", 0) == 0) out.push_back(l.text.substr(7));
        return out;
    }
    int designEvents(const std::string& id) {
        int n = 0;
        for (const auto& e : analytics().events)
            if (e.kind == "design" && e.text == id) ++n;
        return n;
    }
    static bool active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const Song* s : list().listSongs) out.push_back(s->id);
        return out;
    }

    // A member, so that it captures from before SetUp() and includes toasts logged while the scene
    // opens.
    engine::LogCapture log;
};
