// Every singer of the catalogue on stage, in the conversation, on the song list's rows and on the
// week panel, through the whole game on the generated assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/Screenshot.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "framework/scene/SceneControllerBase.h"
#include "menus/modes/WeekPopupWindow.h"
#include "menus/modes/WeekSelect.h"
#include "menus/songlist/ListSongController.h"
#include "menus/songlist/SongUI.h"
#include "menus/songlist/SwapCharacterSelect.h"
#include "round/GameController.h"
#include "round/hud/HealthBar.h"
#include "round/hud/dialogue/Dialog.h"
#include "round/hud/dialogue/DialogBuilder.h"
#include "round/stage/Character.h"
#include "round/stage/MapData.h"
#include "state/LevelController.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

using engine::GameObject;

// The roster the game reads: catalogue singer -> character name, character -> shown name.
struct Roster {
    // The first map's key is the text a Song carries in its singer field; its value is the name
    // used in art paths ("art/" + name + "/icon"). The second map is keyed by that same name, so
    // going from a singer to the shown name takes both lookups.
    std::map<std::string, std::string> characterOfSinger, shownName;
};

// A missing roster file reads as "{}" and leaves both maps empty. The stage test then stops at its
// count() check, while the other tests get an exception from at().
Roster readRoster() {
    Roster r;
    auto text = engine::Resources::current().loadText("art/roster", {".json"});
    const auto doc = nlohmann::json::parse(text ? *text : std::string("{}"), nullptr, false);
    for (const auto& c : doc.value("characters", nlohmann::json::array())) {
        const std::string name = c.value("name", std::string()), shown = c.value("displayName", std::string());
        // An entry without a "singer" is filed under its display name: name "a", displayName "B"
        // gives characterOfSinger["B"] = "a". With a repeated singer the later entry wins, since
        // the assignment overwrites.
        r.characterOfSinger[c.value("singer", shown)] = name;
        r.shownName[name] = shown;
    }
    return r;
}

// A null image or one without a sprite gives an empty string, so a missing picture shows up as an
// ordinary mismatch in EXPECT_EQ instead of a null dereference.
std::string spriteName(const engine::ui::Image* image) {
    return image && image->sprite ? image->sprite->name : std::string();
}

class SingersOnStage : public RoundSceneTest {
protected:
    void TearDown() override {
        // The history is reached through a static call and so outlives a single test; it is
        // emptied here so that the next test doesn't start with this one's scenes in it.
        SceneControllerBase::sceneHistory().clear();
        RoundSceneTest::TearDown();
    }
    std::string active() { return app().scenes().activeSceneName(); }
    GameController* loadRound() {
        app().scenes().load("Game");
        // THIS may still point at the previous round just after load(). Without these frames the
        // wait below could be satisfied at once by the old controller and its mapData.
        step(2);  // the last round's scene is gone
        // EXPECT rather than ASSERT, because gtest's fatal checks need a function returning void.
        // On a timeout the result may therefore be null, and callers have to check it.
        EXPECT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->mapData; }, 10));
        return GameController::THIS.get();
    }
    // BALLAD_SHOT_DIR keeps the pictures for a look.
    void shot(const std::string& name) {
        // With the variable unset the picture goes to the test's data directory, so saving is
        // exercised either way.
        const char* keep = std::getenv("BALLAD_SHOT_DIR");
        EXPECT_TRUE(engine::Screenshot::save((keep ? std::string(keep) : dataDir().str()) + "/" + name + ".png"));
    }
};

// One song of every singer: the opponent on its stage is that singer's character, the health
// bar shows that character's face, and the score line names the singer.
TEST_F(SingersOnStage, EverySongsStageHasItsOwnSingerAsTheOpponent) {
    const Roster roster = readRoster();
    std::map<std::string, std::string> songOfSinger;
    {
        // This round is prepared only to have LevelController and its song catalogue in place; its
        // stage is not loaded.
        std::string error;
        ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::normal, error)) << error;
        // emplace ignores a key it already holds, so a singer with several songs is represented by
        // the first one in the catalogue.
        for (const Song& s : LevelController::ins->songData->listSong) songOfSinger.emplace(s.singer, s.id);
    }
    // Guards against a short or empty catalogue, with which the loop below would pass having
    // checked little or nothing.
    ASSERT_GE(songOfSinger.size(), 12u);
    std::set<std::string> opponents;
    for (const auto& [singer, id] : songOfSinger) {
        SCOPED_TRACE(id);
        // Checked before at(), which would throw for an unknown singer and lose the singer's name
        // from the failure message.
        ASSERT_TRUE(roster.characterOfSinger.count(singer)) << singer;
        const std::string own = roster.characterOfSinger.at(singer);
        std::string error;
        ASSERT_TRUE(prepareSongRound(id, DifficultMode::normal, error)) << error;
        // Good for this pass only: the next pass loads the scene again and replaces the round.
        GameController* round = loadRound();
        ASSERT_TRUE(round && round->mapData->opPlayer && round->mapData->myPlayer);
        const Character* op = round->mapData->opPlayer.get();
        ASSERT_TRUE(op->animator && op->animator->controller());
        EXPECT_EQ(op->animator->controller()->name(), own);
        EXPECT_EQ(round->mapData->myPlayer->animator->controller()->name(), "hero");
        ASSERT_TRUE(op->icon);
        EXPECT_EQ(op->icon->name, "art/" + own + "/icon");
        auto* health = engine::findObjectOfType<HealthBar>();
        ASSERT_NE(health, nullptr);
        step(2);
        EXPECT_EQ(spriteName(health->opIcon.get()), "art/" + own + "/icon") << "the health bar's face";
        opponents.insert(own);
    }
    // Two singers mapped to one character would shrink the set: 12 singers with one shared
    // character leave 11 opponents.
    EXPECT_EQ(opponents.size(), songOfSinger.size()) << "every singer stands there in person";
}

// A story week that opens with a conversation: the box names the singer on their lines and the
// player on theirs, beside the portraits of the two on stage.
TEST_F(SingersOnStage, TheStoryConversationNamesTheSingerOnStage) {
    const Roster roster = readRoster();
    struct Case {
        const char* song;
        int week;
    } cases[] = {{"be-suong_anh-trang-bo-song", 2}, {"ban-nhac-duong-pho_nhip-pho", 7}, {"hoa-sen_canh-dong-lua", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        std::string error;
        ASSERT_TRUE(prepareSongRound(c.song, DifficultMode::normal, error)) << error;
        LevelController* run = LevelController::ins.get();
        // The unlocked week and the current week are both set before StartGame, which is given an
        // empty song id and so has only the week to go by.
        engine::Prefs::current().setInt(LevelController::kWeekUnlockKey, c.week);
        run->currentWeek = c.week;
        run->StartGame(GameMode::StoryMode, "", false);
        // Ties the table above to the catalogue: the song in a case has to be the one its week
        // starts with.
        ASSERT_EQ(run->GetCurrentSong()->id, c.song);
        const std::string singer = run->GetCurrentSong()->singer;
        const std::string own = roster.characterOfSinger.at(singer);
        ASSERT_NE(loadRound(), nullptr);
        auto* box = engine::findObjectOfType<Dialog>();
        // A box that was not found fails here as a timeout, since the condition tests the pointer
        // first.
        ASSERT_TRUE(runUntil([&] { return box && box->gameObject()->activeInHierarchy(); }, 5)) << "the box opens";
        GameObject* opPortrait = box->opPlayer.get();
        ASSERT_NE(opPortrait, nullptr);
        // The face is taken by position, as the portrait's first child, so putting another child
        // before it breaks this lookup.
        const auto* opFace = opPortrait->transform()->children().front()->gameObject()->getComponent<engine::ui::Image>();
        EXPECT_EQ(spriteName(opFace), "art/" + own + "/icon") << "the singer's own face in the box";
        std::set<std::string> named;
        // The bound of 12 ends the loop even if the box stays open. A pass reads the speaker
        // first, then clicks twice: once to complete the line, once to move on.
        for (int line = 0; line < 12 && box->gameObject()->activeSelf(); ++line) {
            step(2);
            named.insert(box->speakerText->text);
            EXPECT_TRUE(textfit::fits(*box->speakerText)) << box->speakerText->text << " leaves its tag";
            // Compares two booleans, so it fails both when the portrait is missing on the singer's
            // line and when it stays up on the player's.
            EXPECT_EQ(box->speakerText->text == singer, opPortrait->activeSelf()) << box->speakerText->text;
            engine::ui::PointerEventData tap;
            box->onPointerClick(tap);  // the whole line
            step();
            if (line == 0) shot("dialogue_" + own);
            box->onPointerClick(tap);  // the next one
        }
        // Set equality asks for both speakers at least once and for no third name, an empty one
        // included.
        EXPECT_EQ(named, (std::set<std::string>{singer, roster.shownName.at("hero")}));
        EXPECT_EQ(roster.shownName.at(own), singer);
    }
}

// The song list's rows show each song's own two singers: the player and the song's singer.
TEST_F(SingersOnStage, SongRowsShowTheSongsTwoSingers) {
    const Roster roster = readRoster();
    PlayCountPrefs::SetPlayGameCount(3);
    {
        std::string error;
        ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::normal, error)) << error;
    }
    // Done before the scene loads, so the list is built with the songs already unlocked.
    for (const Song& s : LevelController::ins->songData->listSong)
        engine::Prefs::current().setInt("unlock_song_" + s.id, 1);
    app().scenes().load("LevelSelect");
    ASSERT_TRUE(runUntil([&] { return active() == "LevelSelect" && ListSongController::current(); }, 10));
    runFor(2.5);  // the list's own jump has ended
    ListSongController* list = ListSongController::current();
    engine::ui::RecyclingList* rows = list->scroller.get();
    ASSERT_NE(rows, nullptr);
    std::set<std::string> seen;
    for (int i = 0; i < static_cast<int>(list->listSongs.size()); ++i) {
        // The notice takes up an index in the same list without being a song, so it is passed over
        // before the entry is dereferenced.
        if (i == list->noticeIndex) continue;
        const Song& song = *list->listSongs[i];
        SCOPED_TRACE(song.id);
        // Rows exist only around the scrolled position, so the jump and the frames after it must
        // come before rowAt(). The row pointer is fetched anew for each index, as rows are
        // recycled.
        rows->jumpToIndex(i);
        step(2);
        GameObject* row = rows->rowAt(i);
        ASSERT_NE(row, nullptr);
        auto* ui = row->getComponentInChildren<SongUI>();
        ASSERT_TRUE(ui && ui->swapCharacterSelect);
        const SwapCharacterSelect* swap = ui->swapCharacterSelect.get();
        EXPECT_EQ(spriteName(swap->char1Image.get()), "art/hero/portrait");
        EXPECT_EQ(spriteName(swap->char2Image.get()), "art/" + roster.characterOfSinger.at(song.singer) + "/portrait");
        seen.insert(spriteName(swap->char2Image.get()));
        if (song.id == "co-ut_con-do-nho") shot("songRows");
    }
    // Counts distinct portraits, so rows sharing one picture can't reach the floor of 12.
    EXPECT_GE(seen.size(), 12u) << "every singer's own face";
}

// The mode screen's story button opens the week panel on the highest unlocked week, with its
// number on the panel, inside the window.
TEST_F(SingersOnStage, TheWeekPanelOpensOnTheHighestUnlockedWeekWithItsNumber) {
    // Stored before the scene loads. The 5 also sets up the end of the test, where week 6 is the
    // first locked one.
    engine::Prefs::current().setInt(LevelController::kWeekUnlockKey, 5);
    app().scenes().load("ModeSelect");
    ASSERT_TRUE(runUntil([&] { return active() == "ModeSelect" && named("BtnStoryMode"); }, 5));
    runFor(1.0);
    LevelController::ins->currentWeek = 1;  // the week of a free-play song played before
    ASSERT_TRUE(tap("BtnStoryMode"));
    runFor(0.7);
    // Since currentWeek was just set to 1, a 5 here can only have come from opening the panel.
    EXPECT_EQ(LevelController::ins->currentWeek, 5);
    GameObject* number = named("WeekNumber");
    ASSERT_NE(number, nullptr);
    auto* text = number->getComponent<engine::ui::Text>();
    EXPECT_EQ(text->text, "Tuần 5");
    GameObject* window = named("Window");
    ASSERT_NE(window, nullptr);
    const auto rectOf = [](GameObject* g) { return static_cast<engine::RectTransform*>(g->transform())->worldRect(); };
    const engine::Rect in = rectOf(number), frame = rectOf(window), back = rectOf(named("BtnBack"));
    // Edges may coincide: a number ending exactly at the frame's border still counts as inside.
    EXPECT_TRUE(in.x >= frame.x && in.x + in.width <= frame.x + frame.width && in.y >= frame.y &&
                in.y + in.height <= frame.y + frame.height);
    // Two rectangles overlap only when all four comparisons hold. With the number at x 100 to 300
    // and the button at 300 to 400, 300 < 300 is false, so touching edges count as clear.
    EXPECT_FALSE(in.x < back.x + back.width && back.x < in.x + in.width && in.y < back.y + back.height &&
                 back.y < in.y + in.height)
        << "clear of the back button";
    // Measures the text against its own box, which the check on the window's frame doesn't cover.
    EXPECT_LE(text->preferredWidth(), text->rectTransform()->rect().width);
    EXPECT_EQ(named("WeekTitle")->getComponent<engine::ui::Text>()->text, "SÓNG BIỂN");
    EXPECT_TRUE(named("BtnStartWeek")) << "an unlocked week starts";
    shot("weekPanel");
    // One step past the unlocked week: the same Text object changes from 5 to 6, and the lock
    // appears.
    ASSERT_TRUE(tap("BtnNextWeek"));
    EXPECT_EQ(text->text, "Tuần 6");
    EXPECT_TRUE(named("LockWeek"));
}

}  // namespace
