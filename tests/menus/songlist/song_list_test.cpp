/*
 * Drives the song list scene through its own objects: the list with its notice row, search and
 * jump, the rows with their videos and second characters, and the menu with its tabs and unlock
 * screen. Tests write the stored state first, then load or reopen the list, then read rows,
 * toasts, analytics events and the active scene. Video results are mostly handed straight to the
 * handlers; two tests go through the real buttons with the advertisement fill forced. Table-driven
 * tests share one scene across their cases, so each case resets what the one before it left. The
 * last test judges screenshots by their pixels.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/backend/headless/Screenshot.h"
#include "engine/gfx/Image.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSettings.h"
#include "engine/text/Unicode.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/widgets/TabHeader.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"
#include "tests/menus/SongListFixture.h"
#include "tests/scenes/ScreenPixels.h"

namespace {

// Catalogue order of the shipped songs these tests lean on.
const std::string kTutorial = "tutorial";
const std::string kSong1 = "gio-som_pho-dem-mua";  // "Phố Đêm Mưa", Gió Sớm
const std::string kSong2 = "gio-som_duong-ve-que";  // "Đường Về Quê", Gió Sớm
const std::string kSong3 = "be-suong_chiec-la-vang";
// The search test leans on this pair: here "Mèo" is in both the name and the singer, while the
// next song matches by its singer alone.
const std::string kMeo1 = "meo-mun_nhay-cung-meo";  // "Nhảy Cùng Mèo", Mèo Mun
const std::string kMeo2 = "meo-mun_bai-hat-moi";    // "Bài Hát Mới", Mèo Mun

}  // namespace

// ---- the notice row ---------------------------------------------------------------------

TEST_F(SongListTest, NoticeRowStandsBeforeTheFirstSongOutOfReach) {
    // The notice is a row of the list itself, so its index counts the songs before it: with only
    // the tutorial in reach it is 1, and with song 1 unlocked as well it is 2.
    struct Case {
        const char* what;
        std::function<void(GameStatic&)> setUp;
        int notice;
    };
    // A song is in reach when it is unlocked, when all three of its videos are watched, or when
    // the song before it has three stars. Three stars on song 1 therefore put tutorial, song 1 and
    // song 2 ahead of the notice, which lands at 3.
    const Case cases[] = {
        {"fresh install: song 1 is the first locked one", [](GameStatic&) {}, 1},
        {"song 1 unlocked", [](GameStatic& gs) { gs.setSongStatus(kSong1, 1); }, 2},
        {"every video of song 1 watched", [](GameStatic& gs) { gs.setNumberAdsOfSong(kSong1, 3); }, 2},
        {"song 1 mastered: neither it nor the next one",
         [](GameStatic&) { GameStatic::saveHighScoreStar(kSong1, 3); }, 3},
        {"the tutorial mastered", [](GameStatic&) { GameStatic::saveHighScoreStar(kTutorial, 3); }, 2},
        {"everything unlocked",
         [](GameStatic& gs) {
             for (const Song& s : *ListSongController::listSongsFromData()) gs.setSongStatus(s.id, 1);
         },
         ListSongController::kNoNotice},
    };
    for (const Case& c : cases) {
        // Wiping the preferences drops the unlocks and stars of the previous case. The built-in
        // tables and the tutorial's unlock are then put back, so that each case differs from a
        // fresh start only by its setUp.
        prefs().deleteAll();
        ListSongController::installBuiltInTables();
        state().setSongStatus(kTutorial, 1);
        c.setUp(state());
        // The notice is placed during a load, so the load has to follow setUp. The second argument
        // is false because this test wants no jump.
        list().loadListSong(ListSongController::ALL_SONGS, false);
        EXPECT_EQ(list().noticeIndex, c.notice) << c.what;
        // kNoNotice stands for the absence of the row and must not be used as an index into
        // listSongs.
        if (c.notice != ListSongController::kNoNotice) {
            EXPECT_EQ(list().listSongs[c.notice]->id, ListSongController::kNoticeId) << c.what;
            EXPECT_EQ(list().GetCellViewSize(c.notice), 120.f) << c.what;
            // The notice has its own, lower height, and the song right after it must be back at
            // the full one; a height taken from the wrong index would shift the rows below.
            EXPECT_EQ(list().GetCellViewSize(c.notice + 1), 400.f) << c.what;
        }
    }
}

// The notice takes a list index but no number: before it a row shows its index plus one, after it
// the index itself, so index 2 shows "2".
TEST_F(SongListTest, NumberingRunsAcrossTheNotice) {
    ASSERT_EQ(list().noticeIndex, 1);
    EXPECT_EQ(rowAt(0)->indexTxt->text, "1");
    EXPECT_EQ(rowAt(2)->indexTxt->text, "2");
    EXPECT_EQ(rowAt(2)->songID, kSong1);
    EXPECT_EQ(rowAt(3)->indexTxt->text, "3");
}

// ---- the search -------------------------------------------------------------------------

TEST_F(SongListTest, SearchFoldsMarksAndCaseAndListsNamesBeforeSingers) {
    // Expected ids are in display order, because the comparison below checks the sequence as well
    // as the content.
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"pho dem", {kSong1}},                 // no marks typed
        {"PHỐ ĐÊM", {kSong1}},                 // marks and capitals
        {"Phố Đêm Mưa", {kSong1}},             // the name as written
        {"gió sớm", {kSong1, kSong2}},         // the singer
        {"meo", {kMeo1, kMeo2}},               // a name first, then the singer's other song, once each
        {".*", {}},                            // plain text, not a pattern
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        list().onToggleSearchBySongName(true);  // a fresh search each time
        // Setting the text without the event leaves searchSong() as the only thing that acts on
        // it.
        list().searchInputField->setTextWithoutNotify(c.text);
        list().searchSong();
        EXPECT_EQ(ids(), c.ids) << c.text;
        const bool none = c.ids.empty();
        // The message and the order button stand in for an empty result and must be hidden again
        // once a later case finds songs.
        EXPECT_EQ(list().informText->gameObject()->activeSelf(), none) << c.text;
        EXPECT_EQ(active(list().buttonOrderSong2), none) << c.text;
        EXPECT_EQ(list().currentTab, ListSongController::ALL_SONGS) << "a search keeps the tab: " << c.text;
    }
}

// A text that contains the previous one is looked for only among the previous hits. That shortcut
// is valid only while it gives the same songs as a search of the whole catalogue, which is what
// the middle of this test compares.
TEST_F(SongListTest, NarrowingSearchesTheLastResultAndFindsWhatAFreshSearchFinds) {
    list().searchInputField->setTextWithoutNotify("m");
    list().searchSong();
    EXPECT_EQ(list().lastSearchText, "m");
    // Taken now, because the next search replaces listSongs.
    const size_t wide = list().listSongs.size();
    list().searchInputField->setTextWithoutNotify("mè");
    list().searchSong();
    const auto narrowed = ids();
    // The remembered text is the folded one: "mè" is kept as "me", which contains "m", so this
    // search narrowed the last result.
    EXPECT_EQ(list().lastSearchText, "me");
    EXPECT_LT(narrowed.size(), wide);
    // The same text from the whole catalogue.
    list().onToggleSearchBySinger(false);
    // Changing a search toggle forgets the last text. The box still holds "mè", so the next search
    // has no earlier result to narrow.
    EXPECT_TRUE(list().lastSearchText.empty());
    list().searchSong();
    EXPECT_EQ(ids(), narrowed);
    // A text that does not contain the last one searches everything again.
    list().searchInputField->setTextWithoutNotify("gio");
    list().searchSong();
    EXPECT_EQ(ids(), (std::vector<std::string>{kSong1, kSong2}));
}

TEST_F(SongListTest, ClearingTheBoxShowsTheTabFromBefore) {
    menu().selectListSong(ListSongController::FAVOURITE_SONGS);
    // Marked after the tab was selected, so the song can appear further down only if clearing the
    // box really loads the favourites again.
    state().setFavoriteSong(kSong2, 1);
    list().searchInputField->setTextWithoutNotify("meo");
    list().searchSong();
    EXPECT_EQ(ids(), (std::vector<std::string>{kMeo1, kMeo2}));
    list().searchInputField->setText("");  // the value-changed event of an emptied box
    EXPECT_EQ(list().currentTab, ListSongController::FAVOURITE_SONGS);
    EXPECT_EQ(ids(), (std::vector<std::string>{kSong2}));
    // Typing alone does not search.
    list().searchInputField->setText("meo");
    // setText() raises the value-changed event, but only an emptied box acts on it; the favourites
    // stay until searchSong() is called.
    EXPECT_EQ(ids(), (std::vector<std::string>{kSong2}));
}

// ---- the jump ---------------------------------------------------------------------------

TEST(SongListJump, TargetIsClampedToTheRows) {
    // The target is two rows above the first locked song, held between 0 and the last row: 5 of 10
    // gives 3, and 30 of 10 gives 9 instead of 28. With no rows the result is -1.
    struct Case {
        int firstLocked, rows, target;
    };
    const Case cases[] = {
        {0, 10, 0}, {1, 10, 0}, {2, 10, 0}, {5, 10, 3},
        {30, 10, 9},  // a catalogue index past a filtered list's end
        {5, 1, 0},    {3, 0, -1},  // an empty list does not jump
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListSongController::jumpTarget(c.firstLocked, c.rows), c.target) << c.firstLocked << "/" << c.rows;
}

TEST_F(SongListTest, JumpGlidesToTheFirstLockedSongAndStaysInsideAFilteredList) {
    for (int i = 1; i <= 10; ++i) state().setSongStatus((*ListSongController::listSongsFromData())[i].id, 1);
    // Fixes the number that the jump starts from: 10 less two rows makes 8, the first visible row
    // expected after the glide.
    ASSERT_EQ(state().getFirstSongLock(), 10);
    list().loadListSong(ListSongController::ALL_SONGS, true);
    // The jump is an animation, so the position is only worth reading after the 2.2 seconds below.
    EXPECT_TRUE(list().scroller->isJumping());
    runFor(2.2);
    EXPECT_FALSE(list().scroller->isJumping());
    EXPECT_EQ(list().scroller->visibleRange().first, 8);

    // Weeks above 1 filtered out: four rows, the target clamps to the last one.
    GameConfig::maxWeekInGame = 1;
    // The week limit takes effect in a newly opened list. The same unlocks still ask for row 8,
    // but only rows 0 to 3 exist.
    openList();
    ASSERT_EQ(list().GetNumberOfCells(), 4);
    list().loadListSong(ListSongController::ALL_SONGS, true);
    runFor(2.2);
    // The end of the range is checked here: in so short a list the last row cannot scroll up to be
    // the first visible one.
    EXPECT_EQ(list().scroller->visibleRange().second, 3);

    // No favourites: nothing to jump to, and nothing breaks.
    list().loadListSong(ListSongController::FAVOURITE_SONGS, true);
    EXPECT_EQ(list().GetNumberOfCells(), 0);
    EXPECT_FALSE(list().scroller->isJumping());
    // With no rows the visible range starts at -1, so code that uses it as an index has to test
    // for that first.
    EXPECT_EQ(list().scroller->visibleRange().first, -1);
}

TEST_F(SongListTest, TheSceneOpensAtTheFirstLockedSong) {
    // The list starts before the menu picks its tab, so its own first load does not undo the jump.
    for (int i = 1; i <= 10; ++i) state().setSongStatus((*ListSongController::listSongsFromData())[i].id, 1);
    // The unlocks must be stored before this call, because nothing below asks for a jump; it has
    // to come from opening the scene.
    openList();
    runFor(2.2);
    EXPECT_EQ(list().scroller->visibleRange().first, 8);
}

TEST_F(SongListTest, NewSongsFlagShowsItsToastOnTheFirstListAndIsSpentOnce) {
    GameStatic::SetRecentAddNewSongsFlag(1);
    openList();
    // The key is removed, not set to zero, once the first list has shown the toast. That is how a
    // later opening knows there is nothing to announce.
    EXPECT_FALSE(prefs().hasKey(ListSongController::kRecentNewSongsKey));
    EXPECT_EQ(toasts(), std::vector<std::string>{ListSongController::kNewSongsToast});
}

// Names and singers of songs the backend announced are cut to what a row shows before they
// become songs of the list.
TEST_F(SongListTest, BackendSongNamesAreCutForTheirRow) {
    // The singer holds a letter of two bytes in UTF-8, so a cut counted in bytes would miss the
    // expected length.
    const std::string longName(100000, 'N'), longSinger = "Ca sĩ " + std::string(5000, 'S');
    GameStatic::SetListAllSongsFromServer({"remote-song"});
    // The song information is stored as JSON text under the id announced in the list above; both
    // are needed before the list opens.
    GameStatic::setSongInfo("remote-song", R"({"song_id":"remote-song","song_name":")" + longName +
                                               R"(","singer_name":")" + longSinger + R"("})");
    openList();
    const std::vector<Song>& songs = list().listSongsFromData2();
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].songName, std::string(ListSongController::kMaxOutsideName, 'N') + "\u2026");
    // The limit counts code points, and the added ellipsis makes one more.
    EXPECT_EQ(engine::unicode::codePointCount(songs[0].singer), ListSongController::kMaxOutsideName + 1);
}

// ---- a row ------------------------------------------------------------------------------

TEST_F(SongListTest, EveryWatchedVideoCountsAndStartsTheSongTheLastOneUnlocks) {
    // The song needs three videos in these cases: the first leaves "x2", the second "x1", and the
    // third unlocks it.
    struct Case {
        int watchedBefore;
        const char* count;  // "" when the row shows unlocked
        bool unlocked;
    };
    const Case cases[] = {{0, "x2", false}, {1, "x1", false}, {2, "", true}};
    for (const Case& c : cases) {
        // Toasts and events are compared exactly below, so those of the previous case must go
        // first.
        log.clear();
        analytics().events.clear();
        // The previous case ended with a song starting, which leaves this set; a start is refused
        // while it is.
        list().isStarting = false;
        state().setSongStatus(kSong1, 0);
        // The status and the count are written before the row is fetched. Both matter, since the
        // case before may have unlocked the song.
        state().setNumberAdsOfSong(kSong1, c.watchedBefore);
        SongUI* row = rowAt(2);
        ASSERT_EQ(row->songID, kSong1);
        // Calls the reward handler directly, with the song's id and the number of videos it needs,
        // so no advertisement runs.
        row->onRewardedAdWatched(kSong1, 3);
        EXPECT_EQ(state().getNumberAdsOfSong(kSong1), c.watchedBefore + 1);
        EXPECT_EQ(state().isSongUnlock(kSong1), c.unlocked) << c.watchedBefore;
        EXPECT_EQ(active(row->playButton), c.unlocked);
        EXPECT_EQ(active(row->unlockButton), !c.unlocked);
        if (!c.unlocked) {
            EXPECT_EQ(row->numAdsRemainText->text, c.count);
        }
        EXPECT_EQ(toasts(), c.unlocked ? std::vector<std::string>{SongUI::kUnlockSuccess} : std::vector<std::string>{});
        // One play granted per video, the play before the video's event.
        EXPECT_EQ(designEvents("FreePlay:PlaySong:" + kSong1), 1);
        EXPECT_EQ(designEvents("FreePlay:WatchAds:" + kSong1), 1);
        // Even a video that does not yet unlock the song starts it once: watching pays for one
        // play.
        EXPECT_TRUE(list().isStarting);
    }
}

TEST_F(SongListTest, AVideoAnsweredAfterTheRowMovedOnCreditsTheSongAskedFor) {
    SongUI* row = rowAt(2);
    ASSERT_EQ(row->songID, kSong1);
    // The handler must use the id it is given and not the row's current song. Otherwise a row
    // refilled while the video ran would credit, and start, the wrong song.
    row->onRewardedAdWatched(kSong3, 3);
    EXPECT_EQ(state().getNumberAdsOfSong(kSong3), 1);
    EXPECT_EQ(state().getNumberAdsOfSong(kSong1), 0);
    EXPECT_EQ(row->songID, kSong1);
    EXPECT_EQ(designEvents("FreePlay:WatchAds:" + kSong3), 1);
    // The started song follows the video too, although the row still shows song 1.
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, kSong3);
}

TEST_F(SongListTest, TwoPlaysGiveOneStartAndTheLoadOutlivesTheRecycledRow) {
    state().setSongStatus(kSong1, 1);
    // Loading again moves the notice below song 1, which brings that song to index 1; before this
    // the notice stood there.
    list().loadListSong(ListSongController::ALL_SONGS, false);
    SongUI* first = rowAt(0);
    first->Play();
    SongUI* second = rowAt(1);
    ASSERT_EQ(second->songID, kSong1);
    // Refused, because the first start is still waiting for its scene. The third call shows that
    // the same row cannot start twice either.
    second->Play();
    first->Play();
    EXPECT_EQ(designEvents("FreePlay:PlaySong:" + kTutorial), 1);
    EXPECT_EQ(designEvents("FreePlay:PlaySong:" + kSong1), 0);
    // Scrolled away: the first row is parked (disabled) while the wait runs.
    list().scroller->jumpToIndex(list().GetNumberOfCells() - 1);
    step();
    // The row that began the start no longer stands for index 0, so the wait for the scene must
    // not depend on that row staying active.
    EXPECT_EQ(list().scroller->rowAt(0), nullptr);
    int gameLoads = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (app().scenes().activeSceneName() == "Game") ++gameLoads;
            return gameLoads > 0;
        },
        3));
    // The refused play of song 1 must not have replaced the song that was chosen first.
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, kTutorial);
    EXPECT_EQ(LevelController::ins->gameMode, GameMode::FreePlay);
}

TEST_F(SongListTest, FavouriteTwiceTogglesBackWithBothToasts) {
    SongUI* row = rowAt(0);
    row->toggleLikeSong();
    EXPECT_TRUE(state().isFavoriteSong(kTutorial));
    EXPECT_TRUE(row->favoriteStar->active);
    row->toggleLikeSong();
    EXPECT_FALSE(state().isFavoriteSong(kTutorial));
    EXPECT_FALSE(row->favoriteStar->active);
    // Both toasts in this order: adding first, then removing.
    EXPECT_EQ(toasts(), (std::vector<std::string>{SongUI::kAddedFavourite, SongUI::kRemovedFavourite}));
}

TEST_F(SongListTest, HighScoreLabelOfARow) {
    struct Case {
        int score;
        const char* text;  // nullptr: hidden
    };
    const Case cases[] = {{0, nullptr}, {999, "Highscore: 999"}, {12345, "Highscore: 12,345"}};
    for (const Case& c : cases) {
        // The score is written straight into the preferences, so the row shows it only after the
        // reload and the step.
        prefs().setInt("high_score_" + kTutorial, c.score);
        list().reload();
        step();
        SongUI* row = rowAt(0);
        engine::GameObject* label = nullptr;
        // The label is searched for by name among the row's direct children, so renaming it or
        // nesting it deeper breaks this lookup.
        for (engine::Transform* t : row->transform()->children())
            if (t->gameObject()->name() == "Highscore") label = t->gameObject();
        ASSERT_NE(label, nullptr);
        // A score of zero hides the whole label object instead of showing a zero.
        EXPECT_EQ(label->activeSelf(), c.text != nullptr) << c.score;
        if (c.text) {
            EXPECT_EQ(label->getComponentInChildren<engine::ui::Text>(true)->text, c.text);
        }
    }
}

TEST_F(SongListTest, ARowRefilledForAnotherSongForgetsTheSecondCharacter) {
    SongUI* row = rowAt(0);
    row->swapCharacterSelect->SelectChar2();  // the tutorial's is free
    ASSERT_TRUE(row->swapCharacterSelect->isSwapCharacter);
    // Refills the same row object, as scrolling does. Index 2 is used because index 1 holds the
    // notice, which is not a song.
    row->SetInfo("1", *list().listSongs[2], 0, 1, false, false, 1);
    EXPECT_FALSE(row->swapCharacterSelect->isSwapCharacter);
}

// The first three cases never reach a video handler, so their outcome column has no effect; only
// the locked song goes through the three handlers.
TEST_F(SongListTest, CharacterSwapById_StoredState_AndVideoOutcome) {
    enum Outcome { Success, Fail, Skip };
    struct Case {
        std::string id;
        int stored;
        Outcome outcome;
        bool selected2;
        bool unlockedAfter;
        const char* toast;  // nullptr: none
    };
    const Case cases[] = {
        // Free or already unlocked: selected at once, no video and no toast.
        {kTutorial, 0, Success, true, true, nullptr},
        {kTutorial, 1, Success, true, true, nullptr},
        {kSong1, 1, Success, true, true, nullptr},
        // Locked: the video decides.
        {kSong1, 0, Success, true, true, nullptr},
        {kSong1, 0, Fail, false, false, SwapCharacterSelect::kNoAdsToast},
        {kSong1, 0, Skip, false, false, SwapCharacterSelect::kSkipToast},
    };
    for (const Case& c : cases) {
        log.clear();
        analytics().events.clear();
        // Stored before Init(), which sets up the lock from it. The write also undoes the unlock
        // made by an earlier case for the same song.
        prefs().setInt(Song::char2Key(c.id), c.stored);
        SwapCharacterSelect* swap = rowAt(0)->swapCharacterSelect.get();
        const Song* song = state().getSongByID(c.id);
        ASSERT_NE(song, nullptr);
        // Binds the widget of row 0 to the case's song, whatever the row itself shows.
        swap->Init(*song);
        // The stored flag alone does not decide: the tutorial's second character is open with 0
        // stored.
        const bool locked = !song->IsChar2Unlocked();
        EXPECT_EQ(swap->gLockChar2->activeSelf(), locked) << c.id;
        if (!locked) {
            swap->SelectChar2();
        } else if (c.outcome == Success) {
            swap->OnChar2AdsRewarded(c.id);
        } else if (c.outcome == Fail) {
            swap->OnChar2AdsFailed();
        } else {
            swap->OnChar2AdsSkipped();
        }
        EXPECT_EQ(swap->isSwapCharacter, c.selected2) << c.id << " " << c.stored << " " << c.outcome;
        EXPECT_EQ(swap->gSelect2->activeSelf(), c.selected2);
        EXPECT_EQ(swap->gLockChar2->activeSelf(), !c.unlockedAfter);
        // The tint follows the lock and not the selection, so an unlocked picture is white.
        EXPECT_EQ(swap->char2Image->color, c.unlockedAfter ? engine::Color::white() : SwapCharacterSelect::kLockedTint);
        EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        if (locked && c.outcome == Success) {
            // Saved at once, and reported.
            EXPECT_EQ(prefs().getInt(Song::char2Key(c.id)), 1);
            EXPECT_EQ(designEvents(std::string(SwapCharacterSelect::kUnlockEvent) + c.id), 1);
        }
    }
}

// A locked second character tapped on its row, with the advertisement networks as they answer:
// a video watched to its end selects and unlocks it, one closed early and none at all leave the
// player's own character with their own toasts, and no answer leaves the loading overlay up.
TEST_F(SongListTest, TheSecondCharactersVideoOutcomesAreToldApartAndEndTheOverlay) {
    enum Outcome { Watched, ClosedEarly, NoVideo };
    struct Case {
        Outcome outcome;
        bool selected2;
        const char* toast;  // nullptr: none
    };
    const Case cases[] = {
        {Watched, true, nullptr},
        {ClosedEarly, false, SwapCharacterSelect::kSkipToast},
        {NoVideo, false, SwapCharacterSelect::kNoAdsToast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Each case needs a new scene, because the networks load their videos early on and the
        // forced fill has to be there first. It is lifted straight after SetUp() so that it does
        // not reach other tests.
        TearDown();
        engine::AdSettings::setFillOverride(c.outcome == NoVideo ? engine::AdFill::NoFill : engine::AdFill::Fill);
        SetUp();
        engine::AdSettings::setFillOverride(std::nullopt);
        runFor(1);  // the networks have loaded what they will
        state().setSongStatus(kSong1, 1);  // its play controls, the swap among them, show
        // The status was changed after the list had opened, so the list drops its remembered
        // values before it fills the rows again.
        list().forgetStoredValues();
        list().reload();
        step();
        log.clear();
        SongUI* row = rowAt(2);
        ASSERT_EQ(row->songID, kSong1);
        SwapCharacterSelect* swap = row->swapCharacterSelect.get();
        ASSERT_TRUE(swap->gLockChar2->activeSelf());
        ASSERT_TRUE(tap("BtnChar2_" + kSong1));
        // Without a video there is no overlay to close, and the answer has already come.
        if (c.outcome != NoVideo) {
            engine::AdOverlay* ad = engine::findObjectOfType<engine::AdOverlay>();
            ASSERT_NE(ad, nullptr);
            if (c.outcome == Watched) runFor(6);  // past the reward's countdown
            // The same call ends both cases; whether the countdown has run out decides between a
            // reward and a skip.
            ad->close();
            runFor(0.5);
        }
        EXPECT_EQ(swap->isSwapCharacter, c.selected2);
        EXPECT_EQ(swap->gSelect2->activeSelf(), c.selected2);
        EXPECT_EQ(swap->gLockChar2->activeSelf(), !c.selected2);
        EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        AlphaLoading* overlay = AlphaLoading::existing();
        // An overlay already marked for removal may still be found for a moment, so that counts as
        // gone.
        EXPECT_TRUE(!overlay || overlay->removalPending()) << "the loading overlay is gone";
    }
}

// With no advertisement anywhere the unlock button says so, counts nothing and starts nothing.
TEST_F(SongListTest, TheUnlockButtonWithNoAdvertisementTellsThePlayerAndStartsNothing) {
    TearDown();
    // Set between TearDown() and SetUp(), so that the rebuilt scene starts with networks that have
    // nothing to offer.
    engine::AdSettings::setFillOverride(engine::AdFill::NoFill);
    SetUp();
    engine::AdSettings::setFillOverride(std::nullopt);
    runFor(1);
    log.clear();
    SongUI* row = rowAt(2);
    ASSERT_EQ(row->songID, kSong1);
    ASSERT_TRUE(active(row->unlockButton));
    ASSERT_TRUE(tap("BtnUnlockAds_" + kSong1));
    runFor(2);
    EXPECT_EQ(toasts(), std::vector<std::string>{SongUI::kNoAds});
    EXPECT_EQ(state().getNumberAdsOfSong(kSong1), 0);
    EXPECT_FALSE(state().isSongUnlock(kSong1));
    // Unlike a watched video, a missing one grants no play, so the scene must not have changed.
    EXPECT_EQ(app().scenes().activeSceneName(), "LevelSelect");
    AlphaLoading* overlay = AlphaLoading::existing();
    EXPECT_TRUE(!overlay || overlay->removalPending());
}

TEST_F(SongListTest, ASecondCharacterVideoCreditsTheSongAskedForAfterTheRowMovedOn) {
    SwapCharacterSelect* swap = rowAt(0)->swapCharacterSelect.get();
    swap->Init(*state().getSongByID(kSong1));
    ASSERT_TRUE(swap->gLockChar2->activeSelf());
    swap->Init(*state().getSongByID(kSong2));  // refilled before the video answered
    // The unlock goes to the id passed in. Song 2, now shown by the widget, must neither be
    // unlocked nor switch its selection.
    swap->OnChar2AdsRewarded(kSong1);
    EXPECT_EQ(prefs().getInt(Song::char2Key(kSong1)), 1);
    EXPECT_EQ(prefs().getInt(Song::char2Key(kSong2)), 0);
    EXPECT_FALSE(swap->isSwapCharacter);
    EXPECT_TRUE(swap->gLockChar2->activeSelf()) << "the row shows the other song, still locked";
}

// ---- the main menu ----------------------------------------------------------------------

TEST_F(SongListTest, TabSequences) {
    EXPECT_EQ(menu().selectedTab, ListSongController::ALL_SONGS);
    EXPECT_TRUE(menu().tabAllSongs->active);
    // Tells whether selecting a tab loads the list. A null entry is planted first: a load replaces
    // it with songs or with nothing, so an empty list counts as loaded, which a tab without songs
    // needs.
    auto loads = [&](int tab) {
        list().listSongs.clear();
        list().listSongs.push_back(nullptr);  // a marker a load replaces
        menu().selectListSong(tab);
        const bool loaded = list().listSongs.empty() || list().listSongs.front() != nullptr;
        // The marker must not stay behind, because later code would take the null entry for a
        // song.
        if (!loaded) list().listSongs.clear();
        return loaded;
    };
    EXPECT_FALSE(loads(ListSongController::ALL_SONGS)) << "the tab shown loads nothing";
    EXPECT_FALSE(loads(ListSongController::SEARCH_SONGS)) << "tab 3 loads nothing";
    // Tab 3 becomes the selected one although it loads nothing. That is why choosing All
    // afterwards is a change of tab and loads again.
    EXPECT_EQ(menu().selectedTab, 3);
    EXPECT_TRUE(loads(ListSongController::ALL_SONGS)) << "after tab 3, All loads again";
    EXPECT_TRUE(loads(ListSongController::FAVOURITE_SONGS));
    EXPECT_TRUE(menu().tabFavoriteSongs->active);
    EXPECT_FALSE(menu().tabAllSongs->active);
    EXPECT_TRUE(loads(ListSongController::YOUTUBE_SONGS));
    EXPECT_TRUE(loads(ListSongController::NEWS_SONGS));
    EXPECT_TRUE(menu().tabNewsSongs->active);
    EXPECT_FALSE(menu().tabYoutubeSongs->active);
    // One toast for the whole sequence, so repeating it on other tabs would fail here.
    EXPECT_EQ(toasts(), std::vector<std::string>{ListSongController::kOnlineToast});
}

TEST_F(SongListTest, UnlockQueueShowsSongsOneAfterAnother) {
    struct Case {
        const char* what;
        std::string current;
        std::vector<std::string> queue;
        std::vector<std::string> shown;  // in order, one per close
    };
    const Case cases[] = {
        {"nothing queued", "", {}, {}},
        {"one queued", "", {kSong1}, {kSong1}},
        {"two queued", "", {kSong1, kSong2}, {kSong1, kSong2}},
        {"a queued id without a song is dropped", "", {"no-such_song", kSong2}, {kSong2}},
        {"a current id without a song is cleared", "no-such_song", {kSong1}, {kSong1}},
    };
    for (const Case& c : cases) {
        // Both fields are assigned in every case: the current id is presented before the queue, so
        // a leftover would change the order.
        menu().unlockSongID = c.current;
        menu().unlockSongList = c.queue;
        menu().checkAndShowUnlockSong();
        for (const std::string& id : c.shown) {
            ASSERT_TRUE(menu().isUnlockScreenShown()) << c.what;
            EXPECT_EQ(menu().unlockSongID, id) << c.what;
            EXPECT_EQ(menu().unlockSongUI->songID, id) << c.what;
            // Closing one screen brings up the next queued song by itself; the next turn of the
            // loop expects it without another call to checkAndShowUnlockSong().
            menu().hideUnlockSongScreen();
        }
        EXPECT_FALSE(menu().isUnlockScreenShown()) << c.what;
        // After the last close neither the id nor the queue may keep anything, including ids that
        // match no song.
        EXPECT_TRUE(menu().unlockSongID.empty()) << c.what;
        EXPECT_TRUE(menu().unlockSongList.empty()) << c.what;
    }
}

TEST_F(SongListTest, PlayingFromTheUnlockScreenStartsTheSongWithoutARound) {
    state().setSongStatus(kSong1, 1);
    menu().unlockSongID = kSong1;
    menu().checkAndShowUnlockSong();
    ASSERT_TRUE(menu().isUnlockScreenShown());
    menu().playUnlockSong();
    // The screen closes at once, while the scene change takes a while and is waited for below.
    EXPECT_FALSE(menu().isUnlockScreenShown());
    ASSERT_TRUE(runUntil([&] { return app().scenes().activeSceneName() == "Game"; }, 5));
    EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, kSong1);
    EXPECT_EQ(designEvents("FreePlay:PlaySong:" + kSong1), 1);
}

TEST_F(SongListTest, BackGoesToTheModeScreen) {
    menu().OnBackButtonClick();
    ASSERT_TRUE(runUntil([&] { return app().scenes().activeSceneName() == "ModeSelect"; }, 3));
}

// ---- what the player sees ---------------------------------------------------------------

namespace {

using screen_pixels::coloursIn;

// Pixels close to the text ink colour (#2b1d2e) in a rectangle.
int inkIn(const engine::Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            if (std::abs(p[0] - 43) + std::abs(p[1] - 29) + std::abs(p[2] - 46) < 60) ++n;
        }
    return n;
}

}  // namespace

TEST_F(SongListTest, ScreensShowPicturesAndText) {
    // SHOT_KEEP is a path prefix, not a full file name: each shot appends its number and ".png",
    // so the pictures can be kept outside the test's data folder.
    const std::string file = std::getenv("SHOT_KEEP") ? std::string(std::getenv("SHOT_KEEP")) : dataDir().str() + "/shot.png";
    int shots = 0;
    // Steps one frame so that the latest changes are drawn, then saves and reads the file back. If
    // reading fails, it reports that and returns an empty picture.
    auto shoot = [&] {
        step();
        const std::string path = file + std::to_string(shots++) + ".png";
        EXPECT_TRUE(engine::Screenshot::save(path));
        auto img = engine::loadPng(path);
        EXPECT_TRUE(img);
        return img ? *img : engine::Image{};
    };
    // The list once the scene's overlay is down: the first row's name in ink on its panel, the
    // tabs and the search box drawn.
    runFor(1.0);
    engine::Image listShot = shoot();
    // The rectangles below are written for a picture 540 pixels wide, so another size must stop
    // the test before any pixel is read.
    ASSERT_EQ(listShot.width, 540);
    EXPECT_GT(coloursIn(listShot, 0, 320, 540, 860), 50u);
    EXPECT_GT(inkIn(listShot, 170, 340, 440, 380), 100) << "the song name";
    EXPECT_GT(coloursIn(listShot, 0, 100, 540, 240), 20u) << "tabs and search box";

    // Search results: the Mèo Mun songs only.
    list().searchInputField->setTextWithoutNotify("meo");
    list().searchSong();
    runFor(0.1);
    engine::Image searchShot = shoot();
    // The same rectangle as for the first row above, so the results must begin at the top of the
    // list.
    EXPECT_GT(inkIn(searchShot, 170, 340, 440, 380), 100) << "the first result's name";
    EXPECT_GT(coloursIn(searchShot, 0, 320, 540, 860), 50u);

    // The unlock screen, after its scale-in.
    menu().unlockSongID = kSong1;
    menu().checkAndShowUnlockSong();
    runFor(0.6);
    engine::Image unlockShot = shoot();
    EXPECT_GT(coloursIn(unlockShot, 90, 140, 450, 820), 50u);
    EXPECT_GT(inkIn(unlockShot, 120, 160, 420, 220), 100) << "the panel's title";
}
