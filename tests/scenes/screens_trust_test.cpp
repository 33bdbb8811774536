// Screens a player trusts, through the whole game headless: every text a label can show fits its
// box or ends in "…", content stays above a banner as tall as the settings allow, the round's
// layers keep their order (the curtain over the HUD, missed boxes off the health bar), and every
// tap the game refuses or cannot show an effect for says so on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/BannerArea.h"
#include "ads/promo/BannerAds.h"
#include "ads/share/ShareScript.h"
#include "engine/gfx/Image.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSettings.h"
#include "engine/services/Analytics.h"
#include "engine/services/HouseAd.h"
#include "engine/text/Unicode.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "framework/toast/Toast.h"
#include "framework/toast/ToastManager.h"
#include "framework/widgets/TabHeader.h"
#include "menus/modes/ModeSelectController.h"
#include "menus/panels/BallInfo.h"
#include "menus/panels/GameResult.h"
#include "menus/panels/PlayerRankBoard.h"
#include "menus/panels/UserUpdateController.h"
#include "menus/songlist/ListSongController.h"
#include "menus/songlist/MainUI.h"
#include "menus/songlist/SongUI.h"
#include "menus/songlist/SwapCharacterSelect.h"
#include "round/BoxBase.h"
#include "round/GameController.h"
#include "scenes/round/GameScene.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/catalogue/StringUtils.h"
#include "tests/scenes/RoundSceneTest.h"
#include "tests/scenes/ScreenPixels.h"

namespace {

using engine::GameObject;
using engine::Rect;

constexpr float kScreenW = 1080, kScreenH = 1920;
constexpr float kTallestBanner = static_cast<float>(engine::AdSettings::kMaxBannerHeightRatio);

Rect rectOf(const GameObject* go) { return static_cast<const engine::RectTransform*>(go->transform())->worldRect(); }
bool endsInEllipsis(const std::string& s) { return s.size() >= 3 && s.compare(s.size() - 3, 3, "…") == 0; }

// Fits its box, or was shortened with "…" and then fits.
void expectFitted(engine::ui::Text* t, const std::string& wanted) {
    ASSERT_NE(t, nullptr) << wanted;
    EXPECT_TRUE(textfit::fits(*t)) << t->gameObject()->name() << ": " << t->text;
    EXPECT_TRUE(t->text == wanted || endsInEllipsis(t->text)) << "\"" << wanted << "\" shows as \"" << t->text << "\"";
    EXPECT_TRUE(engine::unicode::isValidUtf8(t->text));
}

class ScreensTrust : public RoundSceneTest {
protected:
    void TearDown() override {
        BannerArea::heightDevideWidth = 0;
        RoundSceneTest::TearDown();
    }
    void openSongList() {
        app().scenes().load("LevelSelect");
        ASSERT_TRUE(runUntil([&] { return find("BtnTab0") && ListSongController::current(); }, 10));
        runFor(1.0);
    }
    void click(const std::string& name) {
        GameObject* go = find(name);
        ASSERT_NE(go, nullptr) << name;
        go->getComponent<engine::ui::Button>()->onClick();
    }
    // The messages of the toasts on screen.
    std::vector<std::string> toastsShown() {
        std::vector<std::string> out;
        for (Toast* t : engine::findObjectsOfType<Toast>())
            if (t->gameObject()->activeInHierarchy()) out.push_back(t->infoText);
        return out;
    }
    bool toastSays(const std::string& text) {
        for (const std::string& s : toastsShown())
            if (s == text) return true;
        return false;
    }
    float bannerTop() const { return kScreenW * BannerArea::heightDevideWidth; }
};

// ---- text that fits -----------------------------------------------------------------------

// Every song's name and singer in a row and on the unlock screen; the rows' own texts.
TEST_F(ScreensTrust, EverySongsNameAndSingerFitTheirRow) {
    openSongList();
    ListSongController* list = ListSongController::current();
    ASSERT_NE(list, nullptr);
    SongUI* row = nullptr;
    for (SongUI* s : engine::findObjectsOfType<SongUI>())
        if (s->songNameTxt && s->gameObject()->name().rfind("SongRow", 0) == 0 && s->gameObject()->activeInHierarchy()) row = s;
    ASSERT_NE(row, nullptr);
    MainUI* menu = engine::findObjectOfType<MainUI>();
    SongUI* unlock = menu ? menu->unlockSongUI.get() : nullptr;
    ASSERT_NE(unlock, nullptr);
    const auto& songs = GameStatic::ins->songData->listSong;
    ASSERT_EQ(songs.size(), 23u);
    GameResult* result = menu->gameResult.get();
    ASSERT_NE(result, nullptr);
    int shortened = 0;
    for (const Song& song : songs) {
        SCOPED_TRACE(song.id);
        for (SongUI* ui : {row, unlock}) {
            ui->updateInfo(song);
            expectFitted(ui->songNameTxt.get(), song.songName);
            expectFitted(ui->singerTxt.get(), song.singer);
            shortened += endsInEllipsis(ui->songNameTxt->text);
        }
        result->showGameResult(song.songName, 123456, 123456, 3, 1.f);
        expectFitted(result->songNameText.get(), song.songName);
        result->hideGameResult();
    }
    // The longest title is whole in a row: smaller, not cut ("Ngày Mai Trời Lại" lost "Sáng").
    EXPECT_EQ(shortened, 0);
    EXPECT_LE(rectOf(row->songNameTxt->gameObject()).xMax(), rectOf(row->favoriteStar->gameObject()).x)
        << "the name's box stays off the heart";
    for (const char* hint : {SongUI::kHintUnlocked, SongUI::kHintLocked})
        for (auto* t : row->guildText->getComponentsInChildren<engine::ui::Text>(false)) {
            t->text = hint;
            EXPECT_TRUE(textfit::fits(*t)) << hint;
        }
}

// A row's pill, portraits and buttons lie on its card's face (the art's 1004 x 346 inside the
// 1020 x 370 picture, its shadow below), for an open row and a locked one.
TEST_F(ScreensTrust, ARowsControlsSitOnItsCard) {
    openSongList();
    int rows = 0;
    for (SongUI* row : engine::findObjectsOfType<SongUI>()) {
        if (!row->gameObject()->activeInHierarchy() || !row->hasSong || !row->mainBackground) continue;
        SCOPED_TRACE(row->songID);
        const Rect card = rectOf(row->mainBackground->gameObject());
        const Rect face{card.x + 8, card.y + 16, card.width - 16, card.height - 24};
        int parts = 0;
        for (auto* b : row->gameObject()->getComponentsInChildren<engine::ui::Button>(false)) {
            const Rect r = rectOf(b->gameObject());
            EXPECT_TRUE(r.x >= face.x && r.xMax() <= face.xMax() && r.y >= face.y && r.yMax() <= face.yMax())
                << b->gameObject()->name() << " hangs over the card's edge";
            ++parts;
        }
        EXPECT_GE(parts, 2);
        ++rows;
    }
    EXPECT_GE(rows, 2) << "an open row and a locked one";
}

// Toasts with every message the game shows, at the tallest banner: whole (three lines at most),
// inside the screen and above the banner.
TEST_F(ScreensTrust, EveryToastIsWholeOnScreenAboveTheTallestBanner) {
    openSongList();
    BannerArea::heightDevideWidth = kTallestBanner;
    step(2);
    const std::string messages[] = {
        UserUpdateController::kRule,
        ListSongController::kOnlineToast,
        ModeSelectController::kSkippedToast,
        ModeSelectController::kNoAdsToast,
        SongUI::kUnlockSuccess,
        SwapCharacterSelect::kSkipToast,
        ListSongController::kNewSongsToast,
        StringUtils::NOTICE_ERROR_WRONG,
        BallInfo::kNotEnoughToast,
        MainUI::kNoLeaderboardToast,
        std::string(ShareScript::kSharedToast) + "outbox/share-0001.png",
        std::string(UserUpdateController::kAcceptedToast) + "Nguyễn Thị Ánh Tuyết",
    };
    const Rect screen{0, bannerTop(), kScreenW, kScreenH - bannerTop()};
    for (const std::string& m : messages) {
        SCOPED_TRACE(m);
        ToastManager::Instance()->showToast(m);
        runFor(0.1);
        Toast* toast = nullptr;
        for (Toast* t : engine::findObjectsOfType<Toast>())
            if (t->gameObject()->activeInHierarchy() && t->infoText == m) toast = t;
        ASSERT_NE(toast, nullptr);
        engine::ui::Text* label = toast->textLabel.get();
        EXPECT_EQ(label->text, m) << "the whole message";
        EXPECT_TRUE(textfit::fits(*label));
        EXPECT_LE(label->layout().lines.size(), 3u);
        for (double t : {0.0, 2.3}) {
            runFor(t);
            const Rect r = rectOf(toast->gameObject());
            EXPECT_GE(r.y, screen.y) << "over the banner";
            EXPECT_LE(r.yMax(), kScreenH);
            EXPECT_TRUE(r.x >= 0 && r.xMax() <= kScreenW);
            // The plate frames the label.
            const Rect l = rectOf(label->gameObject());
            EXPECT_TRUE(l.y >= r.y - 0.5f && l.yMax() <= r.yMax() + 0.5f);
        }
        runFor(0.5);
    }
}

// Nicknames of 5 and 20 letters with Vietnamese marks, in the text box and on the rank board;
// the board shows only a name that passed the rule.
TEST_F(ScreensTrust, NicknamesFitTheBoxAndTheBoardShowsOnlyAnAcceptedName) {
    openSongList();
    auto* nickname = engine::findObjectOfType<UserUpdateController>(true);
    ASSERT_NE(nickname, nullptr);
    const std::string names[] = {"Đường", "Nguyễn Thị Ánh Tuyết", "ĐẶNGTHỊMỸHẠNHQUỲNHƯ", "WWWWWWWWWWWWWWWWWWWW"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(UserUpdateController::isValidLength(name));
        click("BtnNickname");
        step();
        nickname->inputText->setText(name);
        step();
        engine::ui::Text* typed = nickname->inputText->textComponent.get();
        EXPECT_TRUE(textfit::fits(*typed)) << typed->text;
        EXPECT_EQ(typed->text, name) << "whole while typed";
        click("BtnNicknameOk");
        step();
        EXPECT_EQ(find("NicknamePopup"), nullptr) << "a good name closes the popup";
        EXPECT_TRUE(toastSays(UserUpdateController::kAcceptedToast + name));
        click("BtnNickname");
        step();
        auto* board = engine::findObjectOfType<PlayerRankBoard>();
        ASSERT_NE(board, nullptr);
        // Whole, but for twenty of the widest letter, which may end in "…".
        if (name != names[3]) {
            EXPECT_EQ(board->rankName->text, name);
        }
        expectFitted(board->rankName.get(), name);
        GameObject* trophy = find("Trophy", board->gameObject());
        ASSERT_NE(trophy, nullptr);
        const Rect n = rectOf(board->rankName->gameObject());
        EXPECT_LE(n.xMax(), rectOf(trophy).x) << "the name stays off the trophy";
        click("BtnNicknameClose");
        step();
    }
    // A name the rule refuses never reaches the board.
    click("BtnNickname");
    step();
    nickname->inputText->setText("Lan");
    click("BtnNicknameOk");
    step();
    EXPECT_TRUE(toastSays(UserUpdateController::kRule));
    click("BtnNicknameClose");
    click("BtnNickname");
    step();
    EXPECT_EQ(engine::findObjectOfType<PlayerRankBoard>()->rankName->text.substr(0, 10), names[3].substr(0, 10));
    EXPECT_NE(engine::findObjectOfType<PlayerRankBoard>()->rankName->text, "Lan");
}

// ---- layers and layout --------------------------------------------------------------------

// At the tallest banner the song list ends on the banner's top, the mode screen's promotional
// row clears the difficulty picker and the round's score line rides above it.
TEST_F(ScreensTrust, ContentStaysAboveTheTallestBanner) {
    // The settings allow no taller banner than the one checked here.
    EXPECT_DOUBLE_EQ(engine::AdSettings::fromJson(R"({"primary": {"bannerHeightRatio": 0.25}})").bannerHeightRatio, 0.25);
    EXPECT_DOUBLE_EQ(engine::AdSettings::fromJson(R"({"primary": {"bannerHeightRatio": 0.3}})").bannerHeightRatio, 0.15);
    openSongList();
    BannerArea::heightDevideWidth = kTallestBanner;
    step(2);
    GameObject* list = find("SongList");
    ASSERT_NE(list, nullptr);
    EXPECT_NEAR(rectOf(list).y, bannerTop(), 0.5f);

    app().scenes().load("ModeSelect");
    ASSERT_TRUE(runUntil([&] { return find("PromoRow") && find("SelectMode"); }, 10));
    BannerArea::heightDevideWidth = kTallestBanner;
    step(2);
    const Rect row = rectOf(find("PromoRow"));
    EXPECT_GE(row.y, bannerTop() - 0.5f);
    for (GameObject* part : {find("Mode_normal"), find("BtnPrevMode"), find("BtnNextMode")}) {
        ASSERT_NE(part, nullptr);
        EXPECT_GE(rectOf(part).y, row.yMax() + 24.f) << part->name() << " crowds the promotional row";
    }
    click("BtnStoryMode");
    runFor(0.7);
    GameObject* panel = find("WeekPopupWindow");
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(rectOf(find("Window", panel)).y, bannerTop()) << "the week panel";

    std::string error;
    ASSERT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::normal, error)) << error;
    app().scenes().load("Game");
    ASSERT_TRUE(runUntil([&] { return find("textInfo") != nullptr; }, 10));
    BannerArea::heightDevideWidth = kTallestBanner;
    step(2);
    for (const char* name : {"textInfo", "ScorePlate", "HealthBar"}) EXPECT_GE(rectOf(find(name)).y, bannerTop() - 0.5f) << name;
}

// The intro curtain closes over the HUD (pause button, health bar, score line), then opens.
TEST_F(ScreensTrust, TheCurtainCoversTheHud) {
    std::string error;
    ASSERT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::normal, error)) << error;
    app().scenes().load("Game");
    ASSERT_TRUE(runUntil([&] { return find("intro") && find("BtnPause"); }, 10));
    step();
    const auto picture = screen_pixels::shot(dataDir().str(), "curtain");
    ASSERT_TRUE(picture);
    const engine::Color curtain = picture->pixel(6, 480);  // its left edge, mid-height
    const float s = picture->width / kScreenW;
    for (const char* name : {"BtnPause", "HealthBar", "textInfo"}) {
        SCOPED_TRACE(name);
        const Rect r = rectOf(find(name));
        const int x0 = int(r.x * s), x1 = int(r.xMax() * s), y0 = int((kScreenH - r.yMax()) * s),
                  y1 = int((kScreenH - r.y) * s);
        const int area = (x1 - x0) * (y1 - y0);
        // The curtain's cloth, folds and all, covers the HUD part (its colours, not the part's).
        EXPECT_GT(screen_pixels::countNear(*picture, x0, y0, x1, y1, curtain), area / 4);
    }
}

// A missed box fades out before it reaches the health bar and the score line: none is drawn over
// them at any frame of a round nobody plays.
TEST_F(ScreensTrust, MissedBoxesNeverCrossTheHealthBar) {
    std::string error;
    ASSERT_TRUE(prepareSongRound("gio-som_pho-dem-mua", DifficultMode::hard, error)) << error;
    app().scenes().load("Game");
    ASSERT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
    GameController* round = GameController::THIS.get();
    const float bar = rectOf(find("HealthBar")).yMax();
    int checked = 0, faded = 0;
    for (int frame = 0; frame < 60 * 8 && round->isPlaying(); ++frame) {
        step();
        for (BoxBase* box : engine::findObjectsOfType<BoxBase>()) {
            engine::SpriteRenderer* head = box->icon.get();
            if (!box->inUse() || box->isOpponent || !head || !head->gameObject()->activeInHierarchy()) continue;
            const auto corners = head->worldCorners();
            const float low = round->mainCamera->worldToScreenPoint(corners[0]).y;
            ++checked;
            if (low <= bar) {
                ++faded;
                EXPECT_EQ(head->color.a, 0.f) << "a box drawn over the health bar at frame " << frame;
            }
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(faded, 0) << "some box went past the tap line unplayed";
}

// ---- every tap answered -------------------------------------------------------------------

// Taps the game refuses or whose effect this machine cannot show: each says so in a toast.
TEST_F(ScreensTrust, RefusedOrInvisibleTapsSaySo) {
    openSongList();
    struct Case {
        const char* what;
        std::function<void()> tap;
        std::string toast;
        double wait;
    };
    const Case cases[] = {
        {"a ball without the diamonds for it",
         [&] {
             GameStatic::addDiamond(-GameStatic::getNumDiamond());
             click("BtnStore");
             step(2);
             for (BallInfo* b : engine::findObjectsOfType<BallInfo>())
                 if (!GameStatic::isUnlockBall(b->id) && b->price > 0) return b->selectBall();
             ADD_FAILURE() << "no locked ball";
         },
         BallInfo::kNotEnoughToast, 0.1},
        {"the leaderboard", [&] { engine::findObjectOfType<MainUI>()->showLeaderBoard(); }, MainUI::kNoLeaderboardToast, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.tap();
        runFor(c.wait);
        EXPECT_TRUE(toastSays(c.toast));
    }
}

// The mode screen's share button names the file the picture went to; the promotional slot's
// placeholder takes no taps and logs no click.
TEST_F(ScreensTrust, ShareSaysWhereThePictureWentAndThePlaceholderTakesNoTaps) {
    app().scenes().load("ModeSelect");
    ASSERT_TRUE(runUntil([&] { return find("BtnShare") && find("PromoBanner"); }, 10));
    runFor(0.5);
    click("BtnShare");
    runFor(1.0);
    bool told = false;
    for (const std::string& t : toastsShown())
        told = told || (t.rfind(ShareScript::kSharedToast, 0) == 0 && t.find("outbox/share-") != std::string::npos);
    EXPECT_TRUE(told);

    auto* slot = engine::findObjectOfType<BannerAds>();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->url.empty()) << "no backend here";
    EXPECT_FALSE(slot->button->interactable);
    const size_t events = analytics().events.size();
    ASSERT_TRUE(tap("Show"));
    slot->OnClick();
    EXPECT_EQ(analytics().events.size(), events) << "no click logged for a slot without a link";
}

// Empty pages say why in one line; the news tab shows the default news list.
TEST_F(ScreensTrust, EmptyPagesExplainThemselves) {
    openSongList();
    MainUI* menu = engine::findObjectOfType<MainUI>();
    ListSongController* list = ListSongController::current();
    struct Case {
        int tab;
        const char* reason;  // null: the tab has songs
        int rows;
    };
    const Case cases[] = {
        {ListSongController::FAVOURITE_SONGS, ListSongController::kEmptyFavourites, 0},
        {ListSongController::YOUTUBE_SONGS, ListSongController::kEmptyOnline, 0},
        {ListSongController::NEWS_SONGS, nullptr, 6},
        {ListSongController::ALL_SONGS, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        menu->selectListSong(c.tab);
        step();
        GameObject* line = find("EmptyPage");
        EXPECT_EQ(line != nullptr, c.reason != nullptr);
        if (c.reason && line) {
            auto* t = line->getComponent<engine::ui::Text>();
            EXPECT_EQ(t->text, c.reason);
            EXPECT_TRUE(textfit::fits(*t));
            EXPECT_EQ(t->layout().lines.size(), 1u);
        }
        if (c.rows >= 0) {
            EXPECT_EQ(list->GetNumberOfCells(), c.rows);
        }
    }
    // A search that finds nothing says so.
    list->searchInputField->setText("khong co bai nay");
    list->searchSong();
    step();
    EXPECT_NE(find("NoResult"), nullptr);
    EXPECT_EQ(find("EmptyPage"), nullptr) << "one line, not two";
}

// A house ad's "Hát ngay" closes the ad and brings its song's row into view on the song list;
// elsewhere it only closes the ad.
TEST_F(ScreensTrust, AHouseAdsCallToPlayOpensItsSongsRow) {
    openSongList();
    MainUI* menu = engine::findObjectOfType<MainUI>();
    menu->selectListSong(ListSongController::FAVOURITE_SONGS);
    step();
    // The list's own answer, watched for the song it is given.
    ASSERT_TRUE(static_cast<bool>(engine::HouseAd::openSong));
    std::string song;
    auto answer = engine::HouseAd::openSong;
    engine::HouseAd::openSong = [&song, answer](const std::string& id) {
        song = id;
        answer(id);
    };
    engine::AdOverlay* ad = engine::AdOverlay::open({});
    step();
    GameObject* action = find("Action", ad->gameObject());
    ASSERT_NE(action, nullptr);
    action->getComponent<engine::ui::Button>()->onClick();
    EXPECT_TRUE(ad->closed());
    runFor(ListSongController::kJumpSeconds + 0.5);
    ASSERT_FALSE(song.empty()) << "every house ad names its song";
    ListSongController* list = ListSongController::current();
    EXPECT_EQ(list->currentTab, ListSongController::ALL_SONGS) << "the favourites do not hold it";
    const Rect view = rectOf(find("SongList"));
    bool shown = false;
    for (SongUI* row : engine::findObjectsOfType<SongUI>()) {
        if (!row->gameObject()->activeInHierarchy() || !row->hasSong || row->songID != song) continue;
        const Rect r = rectOf(row->gameObject());
        shown = r.y >= view.y - 1 && r.yMax() <= view.yMax() + 1;
    }
    EXPECT_TRUE(shown) << song << "'s row is in view";
    engine::HouseAd::openSong = answer;

    // Without a song list on screen the ad only closes.
    app().scenes().load("ModeSelect");
    ASSERT_TRUE(runUntil([&] { return find("BtnFreePlay") != nullptr; }, 10));
    EXPECT_FALSE(static_cast<bool>(engine::HouseAd::openSong));
    engine::Ref<engine::AdOverlay> other(engine::AdOverlay::open({}));
    step();
    ASSERT_TRUE(other);
    find("Action", other->gameObject())->getComponent<engine::ui::Button>()->onClick();
    EXPECT_TRUE(other->closed());
    step();
    EXPECT_FALSE(other) << "the closed ad goes";
    EXPECT_EQ(app().scenes().activeSceneName(), "ModeSelect");
}

}  // namespace
