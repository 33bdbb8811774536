#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "state/catalogue/Song.h"

namespace engine::ui {
class RecyclingList;
class Slider;
class InputField;
class Toggle;
class Text;
}  // namespace engine::ui
class SongData;
class SongUI;

// The free-play song list of "LevelSelect": which songs a tab shows, one notice row in front of
// the first song the player cannot reach yet, the search, the jump to where the player stands,
// and the rows of the recycling list.
// The tables that outlive the scene hold Song values, never pointers into a scene's catalogue;
// the rows point into those tables (or into copies this list owns), so a tab switch or a
// keystroke copies no song. The search folds Vietnamese marks and case, treats the text as
// plain text, and searches only the last result when the new text contains the last one. Jumps
// are clamped to the rows; an empty list does not jump. "Starting" is one flag for the whole
// list, so two Play taps give one start.
class ListSongController : public engine::Component {
public:
    static constexpr int ALL_SONGS = 1;
    static constexpr int FAVOURITE_SONGS = 2;
    static constexpr int SEARCH_SONGS = 3;
    static constexpr int YOUTUBE_SONGS = 4;
    static constexpr int NEWS_SONGS = 5;
    // Code points kept of a song name or singer from the backend: what a song row shows.
    static constexpr size_t kMaxOutsideName = 60;

    // The songs that ship with the game: lower-case "singer-part_title-part"; the first one is
    // also the default last song.
    static constexpr std::array<std::string_view, 22> listSongIds = {
        "gio-som_pho-dem-mua",
        "gio-som_duong-ve-que",
        "be-suong_chiec-la-vang",
        "be-suong_anh-trang-bo-song",
        "meo-mun_nhay-cung-meo",
        "meo-mun_bai-hat-moi",
        "den-long_hoi-pho-co",
        "den-long_dem-ram-thang-tam",
        "co-ut_con-do-nho",
        "co-ut_mua-bong-may",
        "chu-bay_xe-dap-chieu",
        "chu-bay_ly-ca-phe-sua",
        "song-bien_bai-cat-trang",
        "song-bien_hai-dang",
        "hoa-sen_ao-lang",
        "hoa-sen_canh-dong-lua",
        "may-trang_dinh-nui-xa",
        "may-trang_cau-vong",
        "ban-nhac-duong-pho_nhip-pho",
        "ban-nhac-duong-pho_den-xanh-den-do",
        "tre-non_loi-ru-cua-me",
        "tre-non_ngay-mai-troi-lai-sang",
    };
    static constexpr std::array<std::string_view, 1> listSongIdsDefaultUnlock = {"tutorial"};
    static constexpr std::array<std::string_view, 6> listNewsSongIds = {
        "may-trang_dinh-nui-xa",
        "may-trang_cau-vong",
        "ban-nhac-duong-pho_nhip-pho",
        "ban-nhac-duong-pho_den-xanh-den-do",
        "tre-non_loi-ru-cua-me",
        "tre-non_ngay-mai-troi-lai-sang",
    };
    // Lets the game state read the tables above (it cannot see the menus). Idempotent.
    static void installBuiltInTables();

    // Tables kept for the life of the process.
    // The news tab's ids start as the default news list, as the builder below leaves them when
    // the server gives none: the builder is never read, and the tab was always empty.
    static inline std::vector<std::string> newsSongIdsFromServer{listNewsSongIds.begin(), listNewsSongIds.end()};
    static inline std::vector<Song> listSongsAll;
    static inline std::vector<Song> listSongsOnline;
    static inline std::vector<Song> listSongsFromServer;

    static constexpr const char* kNoticeId = "text_notice";
    static constexpr int kNoNotice = 9999;
    static constexpr float kNoticeRowSize = 120;
    static constexpr float kSongRowSize = 400;
    static constexpr float kContentDepth = 220;
    static constexpr float kJumpSeconds = 2;
    static constexpr const char* kRecentNewSongsKey = "recent_add_new_songs";
    static constexpr const char* kOnlineToast = "Cần mạng để chơi bài hát trong khu vực này !!!";
    static constexpr const char* kNewSongsToast = "New songs update!!!";

    // References set by the scene.
    engine::Ref<engine::ui::RecyclingList> scroller;
    std::function<SongUI*()> songPrefab;
    std::function<SongUI*()> songPrefabLock;  // never used by the list
    std::function<SongUI*()> textNoticeSongPrefab;
    engine::Ref<engine::ui::Slider> verticalSlider;
    engine::Ref<engine::ui::InputField> searchInputField;
    engine::Ref<engine::ui::Toggle> toggleSearchSong, toggleSearchSinger;
    engine::Ref<engine::ui::Text> informText;
    engine::Ref<engine::GameObject> buttonOrderSong, buttonOrderSong2;
    // One line saying why a tab shows no song (the search has informText).
    engine::Ref<engine::ui::Text> emptyPageText;
    static constexpr const char* kEmptyFavourites = "Chưa có bài yêu thích: chạm trái tim của một bài để thêm";
    static constexpr const char* kEmptyOnline = "Chưa có bài hát trực tuyến nào trên máy này";
    static constexpr const char* kEmptyNews = "Chưa có bài hát mới";

    int noticeIndex = kNoNotice;
    // The rows in order (the notice row among them).
    std::vector<const Song*> listSongs;
    std::vector<const Song*> listSongsSearched;
    std::shared_ptr<SongData> songData;
    int currentTab = 0;
    std::string lastSearchText;
    int savedStartIndex = 0;
    // One start at a time for every row of the scene.
    bool isStarting = false;

    // The list of the running scene, if any.
    static ListSongController* current();

    // Data source of the recycling list.
    int GetNumberOfCells() const { return static_cast<int>(listSongs.size()); }
    // The row of the song with that id; -1 when the tab shown does not hold it.
    int indexOfSong(const std::string& id) const;
    float GetCellViewSize(int dataIndex) const;
    void GetCellView(engine::GameObject* row, int dataIndex);
    // Which template a row comes from: 1 for the notice row, 0 for songs.
    int GetCellKind(int dataIndex) const { return dataIndex == noticeIndex ? 1 : 0; }

    void loadListSong(int tab, bool jumpToFirstLocked);
    void reloadData();
    void reload();
    // The rows' stored values (unlock, videos, favourite, scores) are read again on their next
    // fill; call after changing one of them.
    void forgetStoredValues();
    void searchSong();
    void searchSongValueChange(const std::string& text);
    void onToggleSearchBySinger(bool) { lastSearchText.clear(); }
    void onToggleSearchBySongName(bool) { lastSearchText.clear(); }
    void OnScrollRect(engine::Vector2 position);
    void OnVerticalSlide(float value);
    void unlockAllSong();

    // The search itself (accent-free, lower-case, plain substring).
    std::vector<const Song*> searchSongs(const std::string& text);
    // The row the jump goes to for a first-locked index `l` over `rows` rows; -1: no jump.
    static int jumpTarget(int l, int rows);

    // Lookups over the game state's catalogue.
    static std::vector<Song>* listSongsFromData();
    static int GetSongIndex(const std::string& id);
    Song* getSongByID(const std::string& id) const;
    Song* getNextSong(const std::string& id) const;
    Song* getPreviousSong(const std::string& id) const;
    int getStarOfNextSong(const std::string& id) const;
    int getStarOfLastSong(const std::string& id) const;
    int getFirstSongLock() const;
    // Content tools that the game itself never calls.
    static void UpdateNewSongData(SongData& data);
    static std::vector<Song>& listSongsFromData2();
    void logShuffledSongIds() const;

protected:
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct RowInfo {
        bool filled = false;
        bool favourite = false, unlocked = false;
        int stars = 0, adsLeft = 0, adsTotal = 0;
        int highScore = 0;
        bool char2Unlocked = false;
    };
    void addAllWithNotice();
    bool needsNotice(size_t i) const;
    const RowInfo& rowInfo(int dataIndex);
    void showList(bool jumpToFirstLocked, int firstLocked);
    void showEmptyPageReason(int tab);
    void prepareSearchKeys();

    static const Song& noticeSong();

    std::vector<RowInfo> rowInfo_;
    // The catalogue as searched, with its lower-case accent-free names and singers.
    std::vector<Song> catalogue_;
    std::vector<std::string> searchNames_, searchSingers_;
    std::vector<Song> newsSongs_;
    std::vector<const Song*> searchScratch_;
    std::string indexText_;
    int scrollToken_ = 0, sliderToken_ = 0;
    bool started_ = false;
};
