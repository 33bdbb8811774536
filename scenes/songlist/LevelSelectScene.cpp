#include "scenes/songlist/LevelSelectScene.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "framework/motion/ScaleInOut.h"
#include "framework/motion/ShowAnimation.h"
#include "framework/sound/ClickSounds.h"
#include "framework/toast/ToastHolder.h"
#include "framework/widgets/TabHeader.h"
#include "menus/HighScore.h"
#include "menus/MenuToast.h"
#include "menus/songlist/ListSongController.h"
#include "menus/songlist/MainUI.h"
#include "menus/songlist/SongDiscAvatar.h"
#include "menus/songlist/SongUI.h"
#include "menus/songlist/SwapCharacterSelect.h"
#include "round/hud/GameSounds.h"
#include "round/hud/RoundHudBuilder.h"
#include "round/hud/Tutorial.h"
#include "scenes/Scenes.h"
#include "scenes/kit/MenuKit.h"
#include "scenes/round/GameTemplates.h"
#include "scenes/songlist/LevelSelectPanels.h"
#include "scenes/songlist/MorePopup.h"
#include "scenes/songlist/SongListWidgets.h"
#include "state/GameStatic.h"
#include "state/catalogue/SongData.h"

using namespace engine;
using namespace songlist_widgets;

namespace {

// Reference-screen layout (1080x1920), top-down distances from the top edge.
constexpr float kTopBarY = -110;
// Rows of 120-high buttons with at least 24 between them (the search button sat 20 above the
// store's).
constexpr float kTabsY = -262;
constexpr float kSearchY = -412;
constexpr float kTogglesY = -560;
constexpr float kListTop = 640;
constexpr int kDiscPictures = 12;

const Color kLockedRow = Color::rgb255(196, 182, 204);
const Color kUnlockedRow = Color::white();

const char* const kTabLabels[4] = {"Tất cả", "Yêu thích", "Trực tuyến", "Mới"};
constexpr float kTabLabelWidth = 152;
constexpr float kTabLabelX = 21;  // 65..217 of the 240-wide tab
const int kTabIds[4] = {ListSongController::ALL_SONGS, ListSongController::FAVOURITE_SONGS,
                        ListSongController::YOUTUBE_SONGS, ListSongController::NEWS_SONGS};

// A short label on one line: smaller when it must be, never wrapped.
void oneLine(ui::Text* t) {
    t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    textfit::fit(*t, 0.7f);
}

// The singer part of a song id ("singer-part_title-part"), the disc's key.
std::string singerPart(const std::string& id) {
    const size_t cut = id.find('_');
    return cut == std::string::npos ? id : id.substr(0, cut);
}

void buildDiscTable(GameObject* root) {
    auto* discs = root->addComponent<SongDiscAvatar>();
    std::vector<std::string> fragments;
    if (auto catalogue = sharedCatalogue())
        for (const Song& s : catalogue->listSong) {
            std::string part = singerPart(s.id);
            if (std::find(fragments.begin(), fragments.end(), part) == fragments.end()) fragments.push_back(part);
        }
    for (size_t k = 0; k < fragments.size(); ++k) {
        auto picture = art("disc_" + std::to_string(k % kDiscPictures));
        if (!picture) break;
        discs->listId.push_back(fragments[k]);
        discs->listAvatar.push_back(picture);
    }
}

// One song row; its buttons are renamed after the song on every fill, so scripts reach them.
SongUI* makeSongRow(GameObject* parent) {
    GameObject* row = uiChild(parent, "SongRow", {1080, ListSongController::kSongRowSize}, {0, 0});
    auto* songUi = row->addComponent<SongUI>();
    Ref<SongUI> self = songUi;

    GameObject* panel = uiChild(row, "Background", {1020, 370}, {0, 0});
    auto* bg = image(panel, "row", Color::rgb255(255, 243, 214));
    bg->raycastTarget = false;
    songUi->mainBackground = bg;
    songUi->backgroundColor = {kLockedRow, kUnlockedRow};

    GameObject* disc = uiChild(row, "Disc", {210, 210}, {-380, 40});
    auto* discImage = image(disc, "disc_0", Color::rgb255(226, 131, 106));
    discImage->raycastTarget = false;
    songUi->avatar = discImage;

    // Everything sits on the card's face (1004 x 346) with 24 to spare: the face spans -502..502
    // across and -169..177 up the row.
    GameObject* number = uiChild(row, "Number", {90, 90}, {-440, 120});
    image(number, "star_off", Color::rgb255(90, 47, 94))->raycastTarget = false;
    songUi->indexTxt = label(number, "Text", "1", 36, {90, 90}, {0, 0}, kCream);

    // From beside the disc to 24 short of the heart.
    songUi->songNameTxt = label(row, "Name", "", 50, {526, 70}, {63, 130}, kInk, TextAnchor::MiddleLeft);
    songUi->singerTxt = label(row, "Singer", "", 36, {526, 50}, {63, 80}, kPlum, TextAnchor::MiddleLeft, false);

    for (int k = 0; k < 3; ++k) {
        GameObject* star = uiChild(row, "Star" + std::to_string(k), {50, 50}, {-180 + 60.f * k, 35});
        image(star, "star_on", kGold)->raycastTarget = false;
        songUi->Stars.push_back(star);
    }
    GameObject* high = uiChild(row, "Highscore", {380, 50}, {180, 35});
    high->addComponent<HighScore>();
    label(high, "Text", "", 32, {380, 50}, {0, 0}, kPlum, TextAnchor::MiddleRight, false);

    // The favourite heart: one button, two looks.
    GameObject* heart = uiChild(row, "BtnFavourite", {120, 120}, {410, 105});
    auto* heartHit = heart->addComponent<ui::Image>();
    heartHit->color = Color(0, 0, 0, 0);
    auto* fav = heart->addComponent<TabHeader>();
    GameObject* on = uiChild(heart, "On", {120, 120}, {0, 0});
    image(on, "heart_on", kRose)->raycastTarget = false;
    GameObject* off = uiChild(heart, "Off", {120, 120}, {0, 0});
    image(off, "heart_off", kMuted)->raycastTarget = false;
    fav->objActive = on;
    fav->objInActive = off;
    fav->setActive(false);
    songUi->favoriteStar = fav;
    onTap(heart, [self] {
        if (SongUI* s = self.get()) s->toggleLikeSong();
    });

    GameObject* hint = uiChild(row, "Hint", {500, 44}, {10, -8});
    label(hint, "Text", SongUI::kHintUnlocked, 30, {500, 44}, {0, 0}, kPlum, TextAnchor::MiddleLeft, false);
    songUi->guildText = hint;

    // Playable: difficulty picker, the two characters, play.
    // The play controls: the difficulty picker and the character choice, shown only unlocked.
    GameObject* controls = uiChild(row, "PlayControls", {610, 120}, {0, -85});
    GameObject* picker = uiChild(controls, "SelectMode", {320, 120}, {-145, 0});
    buildRowPicker(picker, songUi);
    songUi->gSelectMode = controls;

    GameObject* swapGo = uiChild(controls, "CharacterSwap", {264, 120}, {173, 0});
    auto* swap = swapGo->addComponent<SwapCharacterSelect>();
    Ref<SwapCharacterSelect> swapRef = swap;
    for (int k = 1; k <= 2; ++k) {
        GameObject* button = uiChild(swapGo, "BtnChar" + std::to_string(k), {120, 120}, {k == 1 ? -72.f : 72.f, 0});
        auto* portrait = image(button, "portrait_" + std::to_string(k), k == 1 ? kSky : kRose);
        GameObject* mark = uiChild(button, "Selected", {120, 120}, {0, 0});
        image(mark, "mark", kGold)->raycastTarget = false;
        if (k == 1) {
            swap->char1Image = portrait;
            swap->gSelect1 = mark;
            onTap(button, [swapRef] {
                if (SwapCharacterSelect* s = swapRef.get()) s->SelectChar1();
            });
        } else {
            swap->char2Image = portrait;
            swap->gSelect2 = mark;
            GameObject* lock = uiChild(button, "Lock", {64, 64}, {34, -34});
            image(lock, "lock", kGold)->raycastTarget = false;
            swap->gLockChar2 = lock;
            onTap(button, [swapRef] {
                if (SwapCharacterSelect* s = swapRef.get()) s->SelectChar2();
            });
        }
    }
    songUi->swapCharacterSelect = swap;

    GameObject* play = uiChild(row, "BtnPlay", {144, 120}, {406, -85});
    image(play, "btnPlay", kGreen);
    onTap(play, [self] {
        if (SongUI* s = self.get()) s->Play();
    });
    songUi->playButton = play;

    // Locked: the lock over the disc and the rewarded-video button with its count.
    GameObject* lock = uiChild(row, "Lock", {120, 120}, {-380, 40});
    image(lock, "lock", kGold)->raycastTarget = false;
    songUi->iconLock = lock;
    GameObject* ads = uiChild(row, "BtnUnlockAds", {420, 120}, {-10, -85});
    image(ads, "btnAds", kGold);
    label(ads, "Label", "Mở khoá", 38, {200, 90}, {10, 4}, kInk, TextAnchor::MiddleLeft);
    songUi->numAdsRemainText = label(ads, "Count", "x3", 40, {90, 90}, {150, 4}, kInk);
    onTap(ads, [self] {
        if (SongUI* s = self.get()) s->viewAdsToUnlock();
    });
    songUi->unlockButton = ads;
    ads->addComponent<ScaleInOut>();
    // Scripts reach one row's buttons by the song's id ("BtnPlay_tutorial").
    for (GameObject* b : {play, ads, heart, picker, findDescendant(swapGo, "BtnChar1"), findDescendant(swapGo, "BtnChar2")})
        songUi->scriptNames.push_back({b, b->name() + "_"});
    return songUi;
}

SongUI* makeNoticeRow(GameObject* parent) {
    GameObject* row = uiChild(parent, "NoticeRow", {1080, ListSongController::kNoticeRowSize}, {0, 0});
    auto* songUi = row->addComponent<SongUI>();
    GameObject* banner = uiChild(row, "Banner", {1020, 110}, {0, 0});
    image(banner, "notice", kGold)->raycastTarget = false;
    label(banner, "Text", "Mở các bài sau: 3 sao hoặc xem quảng cáo", 32, {840, 100}, {0, 0}, kInk);
    return songUi;
}

void buildUnlockScreen(GameObject* root, MainUI* mainUi, ListSongController* list) {
    GameObject* screen = fullScreen(root, "UnlockSongScreen");
    auto* dim = screen->addComponent<ui::Image>();
    dim->color = Color(0.05f, 0.03f, 0.09f, 0.8f);
    GameObject* panel = uiChild(screen, "Panel", {900, 1100}, {0, 40});
    image(panel, "unlockScreen", kPlum)->raycastTarget = false;

    GameObject* view = uiChild(panel, "SongView", {900, 700}, {0, 40});
    auto* songUi = view->addComponent<SongUI>();
    songUi->list = list;
    GameObject* disc = uiChild(view, "Disc", {380, 380}, {0, 90});
    songUi->avatar = image(disc, "disc_0", kRose);
    songUi->avatar->raycastTarget = false;
    songUi->songNameTxt = label(view, "Name", "", 60, {800, 90}, {0, -170}, kCream);
    songUi->singerTxt = label(view, "Singer", "", 40, {800, 60}, {0, -240}, kGold, TextAnchor::MiddleCenter, false);

    Ref<MainUI> ui = mainUi;
    GameObject* play = uiChild(panel, "BtnUnlockPlay", {360, 120}, {0, -360});
    image(play, "btnUnlockPlay", kGreen);
    label(play, "Label", "Chơi ngay", 44, {260, 100}, {40, 4}, kInk);
    onTap(play, [ui] {
        if (MainUI* m = ui.get()) m->playUnlockSong();
    });
    GameObject* close = uiChild(panel, "BtnUnlockClose", {360, 120}, {0, -500});
    image(close, "btnUnlockClose", kPlum);
    label(close, "Label", "Để sau", 44, {300, 100}, {0, 4}, kCream);
    onTap(close, [ui] {
        if (MainUI* m = ui.get()) m->hideUnlockSongScreen();
    });
    mainUi->unlockSongUI = songUi;
    mainUi->unlockSongScreen = screen;
    screen->setActive(false);
    panel->addComponent<ShowAnimation>();
}

// The strip naming the song that is starting and its high score, shown while it loads.
void buildBottomInfo(GameObject* root, MainUI* mainUi) {
    GameObject* bar = uiChild(root, "BottomInfo", {1000, 170}, {0, -560});
    image(bar, "notice", kPlum)->raycastTarget = false;
    mainUi->nameSongBottom = label(bar, "SongName", "", 48, {940, 70}, {0, 32}, kCream);
    mainUi->highScoreBottom = label(bar, "HighScore", "", 38, {940, 56}, {0, -40}, kGold);
    mainUi->bottomInfo = bar;
    bar->setActive(false);
}

void buildLevelSelect() {
    // Opened straight from the command line, the scene still has the run state.
    ensureRunState();
    // The game state of the menu scene, over the run's catalogue.
    auto* state = GameObject::create("GameStatic")->addComponent<GameStatic>(sharedCatalogue());
    addGameSounds();

    // The canvas with the scene controller (Escape closes a popup) and the popup layer.
    menukit::MenuScene scene = menukit::buildMenuScene("LevelSelectCanvas");
    GameObject* root = scene.canvas;
    if (ToastHolder* toasts = ToastHolder::Instance()) state->toastPool = toasts->gameObject();
    preloadArt();
    buildDiscTable(root);
    GameObject* bg = fullScreen(root, "Background");
    image(bg, "background", kNight)->raycastTarget = false;

    // The list first: it must start before the main menu picks its tab (the menu's jump to the
    // first locked song would otherwise be undone by the list's own first load).
    GameObject* listArea = uiChild(root, "SongList", {0, 0}, {0, 0});
    RectTransform* area = rectOf(listArea);
    area->setAnchors({0, 0}, {1, 1});
    area->setOffsetMax({0, -kListTop});
    auto* list = listArea->addComponent<ListSongController>();
    listArea->addComponent<ui::RectMask2D>();
    auto* scrollHit = listArea->addComponent<ui::Image>();
    scrollHit->color = Color(0, 0, 0, 0);
    auto* scroll = listArea->addComponent<ui::ScrollRect>();
    scroll->horizontal = false;
    scroll->viewport = area;
    GameObject* content = uiChild(listArea, "Content", {0, 0}, {0, 0});
    scroll->content = rectOf(content);
    auto* recycling = listArea->addComponent<ui::RecyclingList>();
    recycling->scrollRect = scroll;
    recycling->rowHeight = ListSongController::kSongRowSize;
    list->scroller = recycling;
    Ref<ListSongController> listRef = list;
    Ref<GameObject> contentRef = content;
    list->songPrefab = [contentRef, listRef]() -> SongUI* {
        GameObject* parent = contentRef.get();
        if (!parent) return nullptr;
        SongUI* row = makeSongRow(parent);
        row->list = listRef;
        return row;
    };
    list->textNoticeSongPrefab = [contentRef]() -> SongUI* {
        GameObject* parent = contentRef.get();
        return parent ? makeNoticeRow(parent) : nullptr;
    };
    list->songPrefabLock = list->songPrefab;

    // Empty search: the message and the request button.
    GameObject* empty = uiChild(root, "NoResult", {900, 120}, {0, 300});
    list->informText = label(empty, "Text", "Không tìm thấy bài hát nào", 44, {900, 120}, {0, 0}, kCream);
    GameObject* order = uiChild(root, "BtnOrderSong", {440, 120}, {0, 150});
    image(order, "btnOrder", kGold);
    label(order, "Label", "Yêu cầu bài hát", 40, {400, 100}, {0, 4}, kInk);
    onTap(order, [] { MenuToast::show("Đã ghi nhận yêu cầu của bạn!"); });
    list->buttonOrderSong2 = order;
    // The list shows and hides the message itself; its holder stays on (it hid the message).
    list->informText->gameObject()->setActive(false);
    order->setActive(false);
    // An empty tab says why, on the list's first row.
    list->emptyPageText = label(listArea, "EmptyPage", "", 40, {960, 120}, {0, 0}, kCream);
    rectOf(list->emptyPageText->gameObject())->setAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rectOf(list->emptyPageText->gameObject())->setAnchoredPosition({0, -100});
    list->emptyPageText->gameObject()->setActive(false);

    GameObject* ui = GameObject::createWith<RectTransform>("MainUI");
    rectOf(ui)->setParent(root->transform(), false);
    auto* mainUi = ui->addComponent<MainUI>();
    mainUi->listSongController = list;
    Ref<MainUI> uiRef = mainUi;

    // Top bar: back, title, music and sound.
    GameObject* back = uiChild(root, "BtnBack", {140, 120}, {-430, 0});
    anchorTop(back, kTopBarY);
    image(back, "btnBack", kPlum);
    onTap(back, [uiRef] {
        if (MainUI* m = uiRef.get()) m->OnBackButtonClick();
    });
    GameObject* music = uiChild(root, "BtnMusic", {300, 120}, {-30, 0});
    anchorTop(music, kTopBarY);
    image(music, "btnMusic", kPlum);
    // The label keeps 12 clear of its icon and 24 inside the pill's edge.
    mainUi->musicSettingText = label(music, "Label", GameStatic::isMusicEnale() ? MainUI::kMusicOn : MainUI::kMusicOff,
                                     28, {174, 90}, {33, 4}, kCream);
    oneLine(mainUi->musicSettingText.get());
    onTap(music, [uiRef] {
        if (MainUI* m = uiRef.get()) m->toggleMusicSetting();
    });
    GameObject* sound = uiChild(root, "BtnSound", {300, 120}, {354, 0});
    anchorTop(sound, kTopBarY);
    image(sound, "btnSound", kPlum);
    mainUi->soundSettingText = label(sound, "Label", GameStatic::isSoundEnale() ? MainUI::kSoundOn : MainUI::kSoundOff,
                                     28, {174, 90}, {33, 4}, kCream);
    oneLine(mainUi->soundSettingText.get());
    onTap(sound, [uiRef] {
        if (MainUI* m = uiRef.get()) m->toggleSoundSetting();
    });

    // Links, leaderboard, how-to-play and quit, behind one button.
    more_popup::build(root, kTopBarY, scene.popups, mainUi);

    // The four tabs.
    Ref<TabHeader>* slots[4] = {&mainUi->tabAllSongs, &mainUi->tabFavoriteSongs, &mainUi->tabYoutubeSongs,
                                &mainUi->tabNewsSongs};
    for (int k = 0; k < 4; ++k) {
        GameObject* tab = uiChild(root, "BtnTab" + std::to_string(k), {240, 120}, {-396 + 264.f * k, 0});
        anchorTop(tab, kTabsY);
        auto* hit = tab->addComponent<ui::Image>();
        hit->color = Color(0, 0, 0, 0);
        auto* header = tab->addComponent<TabHeader>();
        GameObject* on = uiChild(tab, "On", {240, 120}, {0, 0});
        image(on, "tab_" + std::to_string(k) + "_on", kGold)->raycastTarget = false;
        // Between the icon (to 58 across the tab) and the tab's inner edge (222), bold or not.
        oneLine(label(on, "Text", kTabLabels[k], 32, {kTabLabelWidth, 100}, {kTabLabelX, -4}, kInk));
        GameObject* off = uiChild(tab, "Off", {240, 120}, {0, 0});
        image(off, "tab_" + std::to_string(k) + "_off", kPlum)->raycastTarget = false;
        oneLine(label(off, "Text", kTabLabels[k], 32, {kTabLabelWidth, 100}, {kTabLabelX, -4}, kCream));
        header->objActive = on;
        header->objInActive = off;
        header->setActive(false);
        *slots[k] = header;
        const int tabId = kTabIds[k];
        onTap(tab, [uiRef, tabId] {
            if (MainUI* m = uiRef.get()) m->selectListSong(tabId);
        });
    }

    // The search box, its button and the two search toggles.
    GameObject* searchGo = uiChild(root, "InputSearch", {760, 120}, {-80, 0});
    anchorTop(searchGo, kSearchY);
    image(searchGo, "search", kCream);
    auto* field = searchGo->addComponent<ui::InputField>();
    field->characterLimit = 40;
    field->textComponent = label(searchGo, "Text", "", 40, {600, 100}, {50, 0}, kInk, TextAnchor::MiddleLeft, false);
    auto* placeholder = label(searchGo, "Placeholder", "Tìm bài hát, ca sĩ…", 40, {600, 100}, {50, 0}, kMuted,
                              TextAnchor::MiddleLeft, false);
    field->placeholder = placeholder;
    list->searchInputField = field;
    field->onValueChanged.subscribe([listRef](const std::string& text) {
        if (ListSongController* l = listRef.get()) l->searchSongValueChange(text);
    });
    field->onEndEdit.subscribe([listRef](const std::string&) {
        if (ListSongController* l = listRef.get()) l->searchSong();
    });
    GameObject* searchButton = uiChild(root, "BtnSearch", {140, 120}, {400, 0});
    anchorTop(searchButton, kSearchY);
    image(searchButton, "btnSearch", kSky);
    onTap(searchButton, [listRef] {
        if (ListSongController* l = listRef.get()) l->searchSong();
    });
    const char* toggleNames[2] = {"ToggleSearchSong", "ToggleSearchSinger"};
    const char* toggleLabels[2] = {"Theo tên bài", "Theo ca sĩ"};
    for (int k = 0; k < 2; ++k) {
        GameObject* t = uiChild(root, toggleNames[k], {300, 120}, {k == 0 ? -170.f : 170.f, 0});
        anchorTop(t, kTogglesY);
        image(t, "btnToggleOff", kMuted);
        GameObject* onLook = uiChild(t, "On", {300, 120}, {0, 0});
        auto* onImage = image(onLook, "btnToggleOn", kGold);
        onImage->raycastTarget = false;
        label(t, "Label", toggleLabels[k], 32, {280, 100}, {0, 4}, kInk);
        auto* toggle = t->addComponent<ui::Toggle>();
        toggle->graphic = onImage;
        toggle->setIsOnWithoutNotify(true);
        addClickSound(t);
        if (k == 0) {
            list->toggleSearchSong = toggle;
            toggle->onValueChanged.subscribe([listRef](bool on) {
                if (ListSongController* l = listRef.get()) l->onToggleSearchBySongName(on);
            });
        } else {
            list->toggleSearchSinger = toggle;
            toggle->onValueChanged.subscribe([listRef](bool on) {
                if (ListSongController* l = listRef.get()) l->onToggleSearchBySinger(on);
            });
        }
    }

    // The store, results, rating prompt and nickname popup, under the unlock screen.
    buildLevelSelectPanels(root, mainUi);
    buildUnlockScreen(root, mainUi, list);
    buildBottomInfo(root, mainUi);
    // The how-to-play pages, over the whole screen and hidden until "BtnTutorial" shows them.
    // Only its pages: the rest of the round's art waits for a round.
    const RoundArt roundArt = RoundArt::load(true);
    Tutorial* tutorial = buildTutorial(root, roundArt.tutorialPages, roundArt.tutorialCaptions);
    tutorial->gameObject()->setActive(false);
    state->tutorial = tutorial;
    stepMelodyOnClicks(root);
    // The list ends on the banner's top edge, whatever its height; the how-to-play pages
    // centre on what is left above it.
    menukit::liftAboveBanner(root, {area, rectOf(tutorial->gameObject())});
}

}  // namespace

void registerLevelSelectScene(App& app) { app.scenes().registerScene("LevelSelect", buildLevelSelect); }
