/*
 * Turns the song tables into the rows of a recycling list. loadListSong fills listSongs for one
 * tab, then showList resets the per-row cache, hands the list its callbacks and places the scroll;
 * the list asks back through those callbacks for sizes, templates and contents. Rows are pointers
 * into listSongsAll, listSongsOnline, newsSongs_ or catalogue_, so after refilling one of these a
 * tab must be loaded again. Stored values such as stars and unlocks are read once per row and kept
 * until the cache is reset. The search works on its own copy of the catalogue with prepared
 * lower-case keys.
 */
#include "menus/songlist/ListSongController.h"

#include <algorithm>
#include <random>

#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "engine/text/Unicode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "menus/MenuToast.h"
#include "menus/songlist/SongUI.h"
#include "menus/songlist/SwapCharacterSelect.h"
#include "round/chart/LevelData.h"
#include "state/GameStatic.h"
#include "state/catalogue/BuiltInSongLists.h"
#include "state/catalogue/SongData.h"
#include "state/catalogue/StringUtils.h"
#include "state/config/GameConfig.h"

using namespace engine;

// ---- tables -----------------------------------------------------------------------------

void ListSongController::installBuiltInTables() {
    BuiltInSongLists::install({listSongIds, listSongIdsDefaultUnlock, listNewsSongIds,
                               SwapCharacterSelect::defaultUnlockSongIds});
}

// Built on first use and alive until the process ends, so listSongs can hold its address like that
// of any other song.
const Song& ListSongController::noticeSong() {
    static const Song notice(kNoticeId, "", "", "", false, false, true, true);
    return notice;
}

ListSongController* ListSongController::current() { return findObjectOfType<ListSongController>(); }

std::vector<Song>* ListSongController::listSongsFromData() {
    GameStatic* gs = GameStatic::ins.get();
    return gs && gs->songData ? &gs->songData->listSong : nullptr;
}

// The first match wins. -1 stands both for an unknown id and for a game state without a catalogue.
int ListSongController::GetSongIndex(const std::string& id) {
    const auto* list = listSongsFromData();
    if (!list) return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].id == id) return static_cast<int>(i);
    return -1;
}

// ---- set-up -----------------------------------------------------------------------------

void ListSongController::start() {
    started_ = true;
    // The scene's own catalogue has precedence; the game state's is taken only when that one is
    // unset or empty.
    if (!songData || songData->listSong.empty())
        if (GameStatic* gs = GameStatic::ins.get()) songData = gs->songData;
    if (GameConfig::isTestMode) logShuffledSongIds();
    if (ui::RecyclingList* list = scroller.get()) {
        // The callback keeps a Ref and tests it on each call, so an event that comes when the Ref
        // no longer resolves does nothing.
        Ref<ListSongController> self = this;
        if (ui::ScrollRect* rect = list->scrollRect.get())
            scrollToken_ = rect->onValueChanged.subscribe([self](Vector2 p) {
                if (ListSongController* s = self.get()) s->OnScrollRect(p);
            });
    } else {
        Log::warning("ListSongController: no scroll list; the songs cannot show");
    }
    if (ui::Slider* slider = verticalSlider.get()) {
        Ref<ListSongController> self = this;
        sliderToken_ = slider->onValueChanged.subscribe([self](float v) {
            if (ListSongController* s = self.get()) s->OnVerticalSlide(v);
        });
    }
    // listSongsAll is static and still holds the songs of an earlier scene, so it is emptied
    // before the refill. Clearing the search keys together with the catalogue is what makes
    // prepareSearchKeys build them again.
    listSongsAll.clear();
    catalogue_.clear();
    searchNames_.clear();
    searchSingers_.clear();
    if (songData) {
        // The names are prepared on the shared catalogue first, so both copies made below carry
        // them. catalogue_ takes every song, while listSongsAll takes only the weeks up to
        // maxWeekInGame.
        for (Song& s : songData->listSong) s.UpdateUnicodeNames();
        catalogue_ = songData->listSong;
        for (const Song& s : catalogue_)
            if (s.week <= GameConfig::maxWeekInGame) listSongsAll.push_back(s);
    }
    // Until the main menu picks a tab there is nothing to show; loading now would spend the
    // new-songs flag before the menu can show it, and undo the menu's jump.
    if (currentTab != 0) reloadData();
}

// Keeps the first visible row for reloadData. The floor of 0 means the row computed there is never
// below 1.
void ListSongController::onDisable() {
    if (ui::RecyclingList* list = scroller.get()) savedStartIndex = std::max(0, list->visibleRange().first);
}

void ListSongController::onDestroy() {
    if (ui::RecyclingList* list = scroller.get())
        if (ui::ScrollRect* rect = list->scrollRect.get()) rect->onValueChanged.unsubscribe(scrollToken_);
    if (ui::Slider* slider = verticalSlider.get()) slider->onValueChanged.unsubscribe(sliderToken_);
}

// ---- tabs -------------------------------------------------------------------------------

int ListSongController::indexOfSong(const std::string& id) const {
    // The result is a row number with the notice row counted, so it fits the recycling list and is
    // not an index into listSongsAll.
    for (size_t i = 0; i < listSongs.size(); ++i)
        if (listSongs[i]->id == id) return static_cast<int>(i);
    return -1;
}

// True when song i is locked, still has videos left to watch, and neither it nor the song before
// it has enough stars. With 3 videos needed and 1 watched, 3 - 1 = 2 are left and that part holds.
// Row 0 returns early because the last test reads song i - 1.
bool ListSongController::needsNotice(size_t i) const {
    if (i == 0) return false;
    GameStatic* gs = GameStatic::ins.get();
    if (!gs) return false;
    const Song& s = listSongsAll[i];
    const int starsNeeded = GameConfig::numStarsToUnlockSong;
    return !gs->isSongUnlock(s.id) && GameConfig::numAdsToUnlockSong - gs->getNumberAdsOfSong(s.id) > 0 &&
           GameStatic::getHighScoreStar(s.id) < starsNeeded &&
           GameStatic::getHighScoreStar(listSongsAll[i - 1].id) < starsNeeded;
}

// Expects listSongs empty and noticeIndex at kNoNotice, as loadListSong leaves them. If the third
// song is the first to need the notice, noticeIndex becomes 2 and the rows are song 0, song 1,
// notice, song 2. Setting noticeIndex also stops the test for the remaining songs, so one notice
// at most is added.
void ListSongController::addAllWithNotice() {
    listSongs.reserve(listSongsAll.size() + 1);
    for (size_t i = 0; i < listSongsAll.size(); ++i) {
        if (noticeIndex == kNoNotice && needsNotice(i)) {
            noticeIndex = static_cast<int>(listSongs.size());
            listSongs.push_back(&noticeSong());
        }
        listSongs.push_back(&listSongsAll[i]);
    }
}

void ListSongController::loadListSong(int tab, bool jumpToFirstLocked) {
    ui::InputField* box = searchInputField.get();
    // A search with an empty or missing box becomes a load of currentTab. The search case below
    // never stores itself in currentTab, so emptying the box leads back to the tab shown before,
    // and the case can read `box` without a test.
    if (tab == SEARCH_SONGS && (!box || box->text().empty())) tab = currentTab;
    if (GameObject* g = buttonOrderSong2.get()) g->setActive(false);
    if (ui::Text* t = informText.get()) t->gameObject()->setActive(false);
    listSongs.clear();
    noticeIndex = kNoNotice;
    // Only the all-songs tab sets this; with 0 showList goes to the top whatever jumpToFirstLocked
    // says.
    int l = 0;
    GameStatic* gs = GameStatic::ins.get();
    switch (tab) {
        case FAVOURITE_SONGS:
            currentTab = FAVOURITE_SONGS;
            // A song whose id is already among the rows is skipped, so a repeated id in the table
            // shows once.
            if (gs)
                for (const Song& s : listSongsAll)
                    if (gs->isFavoriteSong(s.id) &&
                        std::none_of(listSongs.begin(), listSongs.end(), [&](const Song* r) { return r->id == s.id; }))
                        listSongs.push_back(&s);
            break;
        case SEARCH_SONGS:
            listSongs = searchSongs(box->text());
            if (listSongs.empty()) {
                if (ui::Text* t = informText.get()) t->gameObject()->setActive(true);
                if (GameObject* g = buttonOrderSong2.get()) g->setActive(true);
            }
            break;
        case YOUTUBE_SONGS:
            MenuToast::show(kOnlineToast);
            currentTab = YOUTUBE_SONGS;
            for (const Song& s : listSongsOnline) listSongs.push_back(&s);
            break;
        case NEWS_SONGS:
            currentTab = NEWS_SONGS;
            // Old rows pointed into this vector; listSongs was emptied above, so none is left when
            // the copies go.
            newsSongs_.clear();
            if (songData)
                for (const std::string& id : newsSongIdsFromServer)
                    if (const Song* s = songData->find(id)) newsSongs_.push_back(*s);
            // Addresses are taken only after all copies are in: push_back may move the vector's
            // storage and would leave earlier pointers dangling.
            for (const Song& s : newsSongs_) listSongs.push_back(&s);
            break;
        case ALL_SONGS:
            currentTab = ALL_SONGS;
            addAllWithNotice();
            if (gs) l = gs->getFirstSongLock();
            break;
        default:
            break;  // nothing to add; the tab shown stays
    }
    showEmptyPageReason(tab);
    showList(jumpToFirstLocked, l);
}

// Takes the tab after loadListSong has resolved it. The line is hidden again whenever there are
// rows, and for tabs without a text of their own.
void ListSongController::showEmptyPageReason(int tab) {
    ui::Text* line = emptyPageText.get();
    if (!line) return;
    const char* why = nullptr;
    if (listSongs.empty()) {
        if (tab == FAVOURITE_SONGS) why = kEmptyFavourites;
        else if (tab == YOUTUBE_SONGS) why = kEmptyOnline;
        else if (tab == NEWS_SONGS) why = kEmptyNews;
    }
    if (why) {
        line->text = why;
        textfit::fitOneLine(*line);
    }
    line->gameObject()->setActive(why != nullptr);
}

// Aims two rows above the first locked one so that some reachable songs stay in sight: l = 7 of 20
// rows gives 5, l = 1 gives 0, and l = 30 of 10 rows gives 9. The test for no rows must come
// first, since std::clamp is undefined when its upper bound is below its lower one.
int ListSongController::jumpTarget(int l, int rows) {
    if (rows <= 0) return -1;
    return std::clamp(std::max(l - 2, 0), 0, rows - 1);
}

void ListSongController::showList(bool jumpToFirstLocked, int firstLocked) {
    // One blank entry per row, made before the list can ask for any: rowInfo indexes this vector
    // without a range check.
    rowInfo_.assign(listSongs.size(), RowInfo{});
    ui::RecyclingList* list = scroller.get();
    if (list) {
        Ref<ListSongController> self = this;
        list->rowSize = [self](int i) { return self ? self->GetCellViewSize(i) : kSongRowSize; };
        list->rowKind = [self](int i) { return self ? self->GetCellKind(i) : 0; };
        // Kind 1 builds the notice row and any other kind a song row. An unset template, or one
        // that returns null, gives the list a null row.
        list->kindFactory = [self](int kind) -> GameObject* {
            ListSongController* s = self.get();
            if (!s) return nullptr;
            const auto& make = kind == 1 ? s->textNoticeSongPrefab : s->songPrefab;
            SongUI* row = make ? make() : nullptr;
            return row ? row->gameObject() : nullptr;
        };
        list->bindRow = [self](GameObject* row, int i) {
            if (ListSongController* s = self.get()) s->GetCellView(row, i);
        };
        // Set after the callbacks, so the list already has the new ones when it learns the row
        // count.
        list->setItemCount(GetNumberOfCells());
        if (RectTransform* content = list->scrollRect ? list->scrollRect->content.get() : nullptr) {
            // Only the depth is replaced; x and y are read first and written back as they were.
            Vector3 p = content->localPosition();
            p.z = kContentDepth;
            content->setLocalPosition(p);
        }
    }
    Prefs& prefs = Prefs::current();
    // Reading a 1 uses the flag up on any tab. Only the all-songs tab then goes to the top, shows
    // the toast and skips the jump further down.
    if (prefs.getInt(kRecentNewSongsKey, 0) == 1) {
        prefs.deleteKey(kRecentNewSongsKey);
        if (currentTab == ALL_SONGS) {
            if (list) list->jumpToIndex(0);
            MenuToast::show(kNewSongsToast);
            return;
        }
    }
    if (!list) return;
    const int target = jumpTarget(firstLocked, GetNumberOfCells());
    if (target < 0) return;  // an empty list has nowhere to go
    // The slow jump needs both a first locked index above 0 and a caller that asked for it; every
    // other load goes straight to the top.
    if (firstLocked > 0 && jumpToFirstLocked) list->jumpToIndex(target, kJumpSeconds, Ease::InOutQuad);
    else list->jumpToIndex(0);
}

void ListSongController::reloadData() {
    // Must be read before loadListSong, because showList deletes the key. Read afterwards it would
    // be 0, and the return to the saved row could undo the jump to the new songs.
    const bool newSongs = Prefs::current().getInt(kRecentNewSongsKey, 0) == 1;
    loadListSong(currentTab, false);
    ui::RecyclingList* list = scroller.get();
    if (newSongs || !list) return;
    // Only back to a row that is already in view (the list keeps that case as it is).
    if (list->visibleRange().second >= savedStartIndex + 1) list->jumpToIndex(savedStartIndex + 1);
}

// Marks the entries stale and redraws nothing: a row on screen keeps its old look until the list
// binds it again. Use reload() to ask for that at once.
void ListSongController::forgetStoredValues() {
    for (RowInfo& info : rowInfo_) info.filled = false;
}

// Keeps the rows of the current tab and drops only their cached values. A change in which songs
// belong to the tab needs loadListSong.
void ListSongController::reload() {
    rowInfo_.assign(listSongs.size(), RowInfo{});
    if (ui::RecyclingList* list = scroller.get()) list->reloadData();
}

// ---- rows -------------------------------------------------------------------------------

float ListSongController::GetCellViewSize(int dataIndex) const {
    return dataIndex == noticeIndex ? kNoticeRowSize : kSongRowSize;
}

// Reads a row's stored values on its first bind and returns the kept copy afterwards, so scrolling
// does not query the game state again. `i` must be a valid row. The reference holds only until
// rowInfo_ is assigned again.
const ListSongController::RowInfo& ListSongController::rowInfo(int i) {
    RowInfo& info = rowInfo_[i];
    if (info.filled) return info;
    info.filled = true;
    GameStatic* gs = GameStatic::ins.get();
    if (!gs) return info;
    const Song& s = *listSongs[i];
    info.stars = GameStatic::getHighScoreStar(s.id);
    info.favourite = gs->isFavoriteSong(s.id);
    // An online song that costs no videos counts as unlocked without any record in the game state.
    info.unlocked = (s.IsOnline && s.costAds == 0) || gs->isSongUnlock(s.id);
    // For songs that are not online the cost depends on how many songs are unlocked in total, so
    // one unlock can change the cost of other rows too; that is why all entries are forgotten
    // together.
    info.adsTotal = s.IsOnline ? s.costAds : gs->getNumberAdsNeedToUnLock(gs->getTotalNumberSongUnlock());
    // With a cost of 3 and 1 video watched, 2 are left. A song flagged as unlocked has none left
    // whatever was watched.
    info.adsLeft = s.unlock ? 0 : info.adsTotal - gs->getNumberAdsOfSong(s.id);
    info.highScore = GameStatic::getHighScore(s.id);
    info.char2Unlocked = s.IsChar2Unlocked();
    return info;
}

// Fills one row for the list. The notice row returns early because its template has no song to
// show. Numbers skip it: with noticeIndex 5, row 4 shows 5 and row 6 shows 6; without a notice the
// index is 9999 and each row shows its own index plus 1.
void ListSongController::GetCellView(GameObject* row, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= GetNumberOfCells() || dataIndex == noticeIndex) return;
    SongUI* ui = row->getComponent<SongUI>();
    if (!ui) {
        Log::warning("ListSongController: row " + std::to_string(dataIndex) + " has no song view");
        return;
    }
    ui->list = this;
    // Numbering runs across the notice row.
    const int number = dataIndex < noticeIndex ? dataIndex + 1 : dataIndex;
    // The member string is reused so that its storage can serve the next row as well. An int takes
    // at most 11 characters, so 16 bytes hold it with the terminator.
    indexText_.clear();
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", number);
    indexText_.append(digits, n > 0 ? static_cast<size_t>(n) : 0);
    const RowInfo& info = rowInfo(dataIndex);
    // Lives on the stack and is passed by address, so it is valid only during the SetInfo call.
    const SongUI::Known known{info.highScore, info.char2Unlocked};
    ui->SetInfo(indexText_, *listSongs[dataIndex], info.stars, info.adsLeft, info.favourite, info.unlocked,
                info.adsTotal, &known);
}

// ---- search -----------------------------------------------------------------------------

void ListSongController::prepareSearchKeys() {
    // Equal sizes are taken to mean that the keys are current. Code that refills catalogue_ must
    // therefore clear the keys as start does, or a new catalogue of the same length would be
    // searched with old names.
    if (searchNames_.size() == catalogue_.size()) return;
    searchNames_.clear();
    searchSingers_.clear();
    searchNames_.reserve(catalogue_.size());
    searchSingers_.reserve(catalogue_.size());
    for (Song& s : catalogue_) {
        // Covers songs that came in without prepared names, which could otherwise not be found by
        // name.
        if (s.songNameUnicode.empty() && !s.songName.empty()) s.UpdateUnicodeNames();
        searchNames_.push_back(unicode::toLower(s.songNameUnicode));
        searchSingers_.push_back(unicode::toLower(s.singerUnicode));
    }
}

// Lists the songs whose name contains the text, followed by those where only the singer does, each
// group in catalogue order.
std::vector<const Song*> ListSongController::searchSongs(const std::string& text) {
    prepareSearchKeys();
    // Plain text: no character of the player's has a meaning of its own.
    const std::string key = unicode::toLower(StringUtils::ConvertStringToUnUnicode(text));
    // A name that contains the longer key also contains the shorter one, so after "me" a search
    // for "meo" can miss nothing by looking only at the last result. An empty last text forces a
    // full search, which is how the toggles reset it.
    const bool narrow = !lastSearchText.empty() && key.find(lastSearchText) != std::string::npos;
    // The position in catalogue_ is also the position in the key lists, so `s` must point into
    // catalogue_ and not into a copy.
    auto keyOf = [&](const Song* s, const std::vector<std::string>& keys) -> const std::string& {
        return keys[static_cast<size_t>(s - catalogue_.data())];
    };
    searchScratch_.clear();
    if (narrow) {
        // The last result, back in catalogue order, so narrowing lists what a fresh search would.
        searchScratch_.assign(listSongsSearched.begin(), listSongsSearched.end());
        std::sort(searchScratch_.begin(), searchScratch_.end());
    } else {
        searchScratch_.reserve(catalogue_.size());
        for (const Song& s : catalogue_) searchScratch_.push_back(&s);
    }
    std::vector<const Song*> result;
    // Remembers the name matches, so a song that matches by both name and singer is listed once.
    std::vector<bool> taken(searchScratch_.size(), false);
    for (size_t k = 0; k < searchScratch_.size(); ++k)
        if (keyOf(searchScratch_[k], searchNames_).find(key) != std::string::npos) {
            result.push_back(searchScratch_[k]);
            taken[k] = true;
        }
    for (size_t k = 0; k < searchScratch_.size(); ++k)
        if (!taken[k] && keyOf(searchScratch_[k], searchSingers_).find(key) != std::string::npos)
            result.push_back(searchScratch_[k]);
    // Kept apart from the returned rows, because a later tab switch empties listSongs while the
    // next search may still narrow this result.
    listSongsSearched = result;
    lastSearchText = key;
    return result;
}

void ListSongController::searchSong() { loadListSong(SEARCH_SONGS, false); }

// loadListSong looks at the search box and not at `text`, so the box itself must already be empty
// for the earlier tab to come back.
void ListSongController::searchSongValueChange(const std::string& text) {
    // Typing does not search; an emptied box shows the tab from before the search.
    if (text.empty()) loadListSong(SEARCH_SONGS, false);
}

// ---- scrolling --------------------------------------------------------------------------

void ListSongController::OnScrollRect(Vector2) {
    ui::Slider* slider = verticalSlider.get();
    ui::RecyclingList* list = scroller.get();
    ui::ScrollRect* rect = list ? list->scrollRect.get() : nullptr;
    if (!slider || !rect || !rect->vertical) return;
    // Set without notifying; a normal set would call OnVerticalSlide, which would write the
    // position back into the scroll view that is just reporting it.
    slider->setValueWithoutNotify(rect->verticalNormalizedPosition());
}

// The other direction of the pair. A scroll event raised by this only reaches the silent slider
// update, so the two do not chase each other.
void ListSongController::OnVerticalSlide(float value) {
    ui::RecyclingList* list = scroller.get();
    if (ui::ScrollRect* rect = list ? list->scrollRect.get() : nullptr) rect->setVerticalNormalizedPosition(value);
}

// ---- lookups and tools ------------------------------------------------------------------

void ListSongController::unlockAllSong() {
    GameStatic* gs = GameStatic::ins.get();
    auto* list = listSongsFromData();
    if (!gs || !list) {
        Log::error("Song Data is null");
        return;
    }
    // Covers the game state's whole catalogue, with no week limit. The load that follows switches
    // to the all-songs tab and resets the row cache, so the new states show.
    for (const Song& s : *list) gs->setSongStatus(s.id, 1);
    loadListSong(ALL_SONGS, true);
}

// The catalogue is searched before the online songs, so it wins when both hold the id. The pointer
// leads into the live table and is valid only while that table is not refilled.
Song* ListSongController::getSongByID(const std::string& id) const {
    if (auto* list = listSongsFromData())
        for (Song& s : *list)
            if (s.id == id) return &s;
    for (Song& s : listSongsOnline)
        if (s.id == id) return &s;
    return nullptr;
}

// Neighbours follow catalogue order and do not wrap: the last song has no next one. An online song
// that is not in the catalogue has no neighbours either, as GetSongIndex does not find it.
Song* ListSongController::getNextSong(const std::string& id) const {
    auto* list = listSongsFromData();
    const int i = GetSongIndex(id);
    if (!list || i < 0 || i + 1 >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[i + 1];
}

Song* ListSongController::getPreviousSong(const std::string& id) const {
    auto* list = listSongsFromData();
    const int i = GetSongIndex(id);
    // One test covers both an unknown id (-1) and the first song (0).
    if (!list || i <= 0) return nullptr;
    return &(*list)[i - 1];
}

int ListSongController::getStarOfNextSong(const std::string& id) const {
    const Song* s = getNextSong(id);
    return s ? GameStatic::getHighScoreStar(s->id) : 0;
}

int ListSongController::getStarOfLastSong(const std::string& id) const {
    const Song* s = getPreviousSong(id);
    return s ? GameStatic::getHighScoreStar(s->id) : 0;
}

// Gives the index just before the first locked song: locked first at 5 returns 4. A result of 0
// can also mean that song 0 or song 1 is the first locked one, that none is locked, or that there
// is no data.
int ListSongController::getFirstSongLock() const {
    auto* list = listSongsFromData();
    GameStatic* gs = GameStatic::ins.get();
    if (!list || !gs) return 0;
    for (size_t j = 0; j < list->size(); ++j)
        if (!gs->isSongUnlock((*list)[j].id)) return j == 0 ? 0 : static_cast<int>(j) - 1;
    return 0;
}

void ListSongController::UpdateNewSongData(SongData& data) {
    // The old songs go first, then one is added per shipped id, with title and singer taken from
    // its chart.
    data.ClearSongs();
    for (std::string_view idView : listSongIds) {
        const std::string id(idView);
        LevelData chart(id, id);
        data.AddSong(chart.songName, id, chart.singer, id);
    }
}

std::vector<Song>& ListSongController::listSongsFromData2() {
    Prefs& prefs = Prefs::current();
    GameStatic* gs = GameStatic::ins.get();
    // The table is rebuilt when the new-songs flag is set or nothing was built yet; otherwise the
    // songs of an earlier call are reused.
    if (prefs.getInt(kRecentNewSongsKey, 0) == 1 || listSongsFromServer.empty()) {
        listSongsFromServer.clear();
        std::vector<std::string> ids;
        if (auto fromServer = GameStatic::GetListAllSongsFromServer(); fromServer && !fromServer->empty())
            ids = *fromServer;
        else
            for (std::string_view id : listSongIds) ids.emplace_back(id);
        // Keeps the order of the ids. A song known to the game state is copied, one known only to
        // the backend is put together from its fields, and an id found in neither is left out.
        for (const std::string& id : ids) {
            if (Song* s = gs ? gs->getSongByID(id) : nullptr) {
                s->UpdateUnicodeNames();
                listSongsFromServer.push_back(*s);
            } else if (auto info = GameStatic::getSongInfo(id)) {
                // Names from the backend, cut to what a song row shows.
                Song song(id, id, unicode::clip(json::getString(*info, "song_name"), kMaxOutsideName),
                          unicode::clip(json::getString(*info, "singer_name"), kMaxOutsideName),
                          gs && gs->isSongUnlock(id), engine::json::getBool(*info, "is_online_song"),
                          engine::json::getBool(*info, "has_song_data"), true);
                listSongsFromServer.push_back(song);
            }
        }
    }
    newsSongIdsFromServer.clear();
    if (auto news = GameStatic::GetListNewSongsFromServer(); news && !news->empty())
        newsSongIdsFromServer = *news;
    else
        for (std::string_view id : listNewsSongIds) newsSongIdsFromServer.emplace_back(id);
    // Replaces the table the all-songs rows point into, so a tab has to be loaded again before
    // those rows are used. Online songs are appended here but are not part of the returned table.
    listSongsAll = listSongsFromServer;
    listSongsAll.insert(listSongsAll.end(), listSongsOnline.begin(), listSongsOnline.end());
    // With the flag gone the next call reuses the table, and showList no longer announces new
    // songs.
    prefs.deleteKey(kRecentNewSongsKey);
    return listSongsFromServer;
}

// Draws ids at random and removes each one drawn, so every id is logged exactly once.
void ListSongController::logShuffledSongIds() const {
    std::vector<std::string_view> left(listSongIds.begin(), listSongIds.end());
    std::mt19937 draw(std::random_device{}());
    std::string line;
    while (!left.empty()) {
        const size_t remaining = left.size();
        const size_t k = std::uniform_int_distribution<size_t>(0, remaining - 1)(draw);
        line += "\"";
        line += left[k];
        line += "\",";
        // Breaks the line by what is left, not by what is drawn: with 22 ids it breaks at 19 and
        // at 9, giving lines of 4, 10 and 8 ids.
        if (remaining % 10 == 9) line += "\n";
        left.erase(left.begin() + static_cast<long>(k));
    }
    Log::info(line);
}
