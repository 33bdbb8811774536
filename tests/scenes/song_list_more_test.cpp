// The song list's "more" panel in the whole game: each of its buttons leads where it says (the
// link opener, the leaderboard, the how-to-play pages, quit), Escape and its own buttons close
// it, and it is drawn with its texts. Also what a player sees of the loading overlays on the way
// into a menu scene, and the pictures of the panels built hidden decoded only when they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/Screenshot.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/loading/SceneLoading.h"
#include "framework/scene/SceneControllerBase.h"
#include "menus/songlist/MainUI.h"
#include "menus/songlist/ListSongController.h"
#include "menus/songlist/MorePopupWindow.h"
#include "menus/songlist/SongDiscAvatar.h"
#include "menus/songlist/SongUI.h"
#include "round/hud/Tutorial.h"
#include "scenes/songlist/MorePopup.h"
#include "scenes/songlist/SongListWidgets.h"
#include "state/GameStatic.h"
#include "state/config/GameConfig.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/scenes/RoundSceneTest.h"
#include "tests/scenes/ScreenPixels.h"

namespace {

using engine::GameObject;
using screen_pixels::countNear;
using screen_pixels::distinctColours;
using engine::Rect;

class SongListMore : public RoundSceneTest {
protected:
    void TearDown() override {
        SceneControllerBase::sceneHistory().clear();
        GameStatic::IsConnectedGooglePlayService = false;
        RoundSceneTest::TearDown();
    }
    static Rect rectOf(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform())->worldRect(); }
    std::string active() { return app().scenes().activeSceneName(); }
    void openSongList() {
        app().scenes().load("LevelSelect");
        ASSERT_TRUE(runUntil([&] { return active() == "LevelSelect" && named(more_popup::kOpenButton); }, 10));
        runFor(1.0);  // the overlay is down
    }
    MorePopupWindow* panel() { return engine::findObjectOfType<MorePopupWindow>(true); }
    void openPanel() {
        ASSERT_TRUE(tap(more_popup::kOpenButton));
        runFor(0.6);  // slid in
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(panel()->IsOpen);
    }
    // Opens the panel and taps one of its buttons; the panel closes on the way.
    void choose(const std::string& item) {
        openPanel();
        ASSERT_TRUE(tap(item)) << item;
        step();
        EXPECT_FALSE(panel()->IsOpen) << item << " leaves the panel closed";
    }
    std::optional<engine::Image> shot(const std::string& name) { return screen_pixels::shot(dataDir().str(), name); }
};

TEST_F(SongListMore, LinksOpenTheirPagesAndTheLeaderboardConnectsFirst) {
    openSongList();
    engine::Platform& platform = engine::Platform::current();
    const struct {
        const char* button;
        std::string url;
    } links[] = {{"BtnRateStore", MainUI::kSupportPage},
                 {"BtnSupport", MainUI::kSupportPage},
                 {"BtnDevSite", GameConfig::developerPageLink}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.button);
        const size_t before = platform.openedUrls.size();
        choose(link.button);
        ASSERT_EQ(platform.openedUrls.size(), before + 1);
        EXPECT_EQ(platform.openedUrls.back(), link.url);
        EXPECT_EQ(active(), "LevelSelect");
    }

    // Not signed in: the first tap asks to connect, the next one (signed in by then) shows it.
    GameStatic::IsConnectedGooglePlayService = false;
    {
        engine::LogCapture log;
        choose("BtnLeaderboard");
        runFor(0.5);
        EXPECT_TRUE(log.contains("Unable connect to google play service, will connect again"));
        EXPECT_FALSE(log.contains("Show LeaderBoard"));
    }
    ASSERT_TRUE(GameStatic::IsConnectedGooglePlayService);
    engine::LogCapture log;
    choose("BtnLeaderboard");
    EXPECT_TRUE(log.contains("Show LeaderBoard"));
    EXPECT_TRUE(log.contains("Platform: leaderboard"));
}

TEST_F(SongListMore, TutorialPagesShowStepAndClose) {
    openSongList();
    GameStatic* state = GameStatic::ins.get();
    ASSERT_NE(state, nullptr);
    auto* tutorial = dynamic_cast<Tutorial*>(state->tutorial.get());
    ASSERT_NE(tutorial, nullptr) << "the song list's game state holds the how-to-play pages";
    EXPECT_FALSE(tutorial->gameObject()->activeSelf()) << "hidden until asked for";
    engine::Prefs::current().setInt("tutorial", 0);

    choose("BtnTutorial");
    step();
    EXPECT_TRUE(tutorial->gameObject()->activeInHierarchy());
    EXPECT_TRUE(GameStatic::isTutorial());
    const int pages = static_cast<int>(tutorial->sprites.size());
    ASSERT_GE(pages, 2) << "the round art's pages";
    EXPECT_EQ(tutorial->maxStep, pages - 1);
    auto* caption = tutorial->currentDescription.get();
    ASSERT_NE(caption, nullptr);
    std::vector<std::string> seen{caption->text};
    for (int page = 1; page < pages; ++page) {
        ASSERT_TRUE(tap("NextButton")) << "page " << page;
        EXPECT_EQ(tutorial->currentStep, page);
        EXPECT_EQ(tutorial->currentImage->sprite, tutorial->sprites[page]);
        seen.push_back(caption->text);
    }
    EXPECT_NE(seen.front(), seen.back()) << "each page has its own caption";
    ASSERT_TRUE(tap("NextButton"));
    EXPECT_FALSE(tutorial->gameObject()->activeSelf()) << "past the last page it closes";
    EXPECT_EQ(tutorial->currentStep, 0);

    // It opens again at its first page, and the list takes taps again after it.
    choose("BtnTutorial");
    step();
    EXPECT_TRUE(tutorial->gameObject()->activeSelf());
    EXPECT_EQ(tutorial->currentStep, 0);
    for (int page = 0; page < pages; ++page) ASSERT_TRUE(tap("NextButton"));
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    openPanel();
}

// The tutorial song is not in the built-in table, but its chart and tracks come with the game:
// asking to play it from the list is ready at once instead of waiting out the bound.
TEST_F(SongListMore, PackagedTutorialSongIsReadyAtOnce) {
    openSongList();
    GameStatic* state = GameStatic::ins.get();
    ASSERT_NE(state, nullptr);
    Song* song = state->getSongByID("tutorial");
    ASSERT_NE(song, nullptr);
    int ready = 0;
    engine::LogCapture log;
    state->PlaySong(*song, [&] { ++ready; });
    runFor(0.5);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(log.contains("isSongDataReady :: True -- isSongAudioReady :: True"));
}

TEST_F(SongListMore, QuitEndsTheRun) {
    openSongList();
    EXPECT_FALSE(app().quitRequested());
    choose("BtnQuit");
    EXPECT_TRUE(app().quitRequested());
}

TEST_F(SongListMore, EscapeTheCloseButtonAndATapBesideClose) {
    openSongList();
    openPanel();
    input().pressKey("escape");
    step(2);
    EXPECT_FALSE(panel()->IsOpen);
    EXPECT_EQ(active(), "LevelSelect") << "Escape only closes the panel";

    openPanel();
    ASSERT_TRUE(tap(more_popup::kCloseButton));
    EXPECT_FALSE(panel()->IsOpen);

    openPanel();
    input().touch(0, engine::TouchPhase::Began, 540, 1880);  // above the banner, beside the panel
    step();
    input().touch(0, engine::TouchPhase::Ended, 540, 1880);
    step();
    EXPECT_FALSE(panel()->IsOpen);

    // A tap on the panel itself, between buttons, keeps it open.
    openPanel();
    const Rect window = rectOf(named("Window"));
    input().touch(0, engine::TouchPhase::Began, window.center().x - 400, window.center().y);
    step();
    input().touch(0, engine::TouchPhase::Ended, window.center().x - 400, window.center().y);
    step();
    EXPECT_TRUE(panel()->IsOpen);
}

TEST_F(SongListMore, PanelScreenshotAndButtonSizes) {
    openSongList();
    // The header button: a full touch target, on screen, clear of its neighbours.
    GameObject* more = named(more_popup::kOpenButton);
    ASSERT_NE(more, nullptr);
    const Rect moreRect = rectOf(more);
    EXPECT_GE(moreRect.width, 120.f);
    EXPECT_GE(moreRect.height, 120.f);
    for (const char* neighbour : {"BtnBack", "BtnMusic", "BtnSound", "BtnTab0", "BtnTab1"}) {
        SCOPED_TRACE(neighbour);
        GameObject* n = named(neighbour);
        ASSERT_NE(n, nullptr);
        const Rect r = rectOf(n);
        const float gapX = std::max(r.xMin() - moreRect.xMax(), moreRect.xMin() - r.xMax());
        const float gapY = std::max(r.yMin() - moreRect.yMax(), moreRect.yMin() - r.yMax());
        EXPECT_GE(std::max(gapX, gapY), 24.f);
    }

    openPanel();
    std::vector<Rect> rects;
    std::vector<std::string> names;
    for (const auto& item : more_popup::kItems) names.push_back(item.name);
    names.push_back(more_popup::kCloseButton);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameObject* b = named(name);
        ASSERT_NE(b, nullptr);
        const Rect r = rectOf(b);
        EXPECT_GE(r.width, 120.f);
        EXPECT_GE(r.height, 120.f);
        EXPECT_GE(r.xMin(), 0.f);
        EXPECT_LE(r.xMax(), 1080.f);
        EXPECT_GE(r.yMin(), 162.f) << "clear of the bottom banner";
        EXPECT_LE(r.yMax(), 1920.f);
        for (const Rect& other : rects) {
            const float gapY = std::max(other.yMin() - r.yMax(), r.yMin() - other.yMax());
            EXPECT_GE(gapY, 24.f);
        }
        rects.push_back(r);
        // Each label fits its button on one line.
        auto* label = b->transform()->find("Label");
        ASSERT_NE(label, nullptr);
        auto* text = label->gameObject()->getComponent<engine::ui::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->text.empty());
        EXPECT_LE(text->preferredWidth(), text->rectTransform()->rect().width) << text->text;
    }

    auto picture = shot("morePanel");
    ASSERT_TRUE(picture);
    EXPECT_GT(distinctColours(*picture, 0, 0, picture->width, picture->height), 40) << "not one colour";
    // The labels, cream on the plum buttons: the first button's band of the 540x960 picture.
    const Rect first = rectOf(named(more_popup::kItems[0].name));
    const float s = picture->width / 1080.f;
    const int x0 = static_cast<int>(first.xMin() * s), x1 = static_cast<int>(first.xMax() * s);
    const int y0 = picture->height - static_cast<int>(first.yMax() * s);
    const int y1 = picture->height - static_cast<int>(first.yMin() * s);
    EXPECT_GT(countNear(*picture, x0, y0, x1, y1, songlist_widgets::kCream), 150) << "label drawn";
    // The title in ink on the gold ribbon above the buttons.
    EXPECT_GT(countNear(*picture, x0, y0 - 80, x1, y0 - 10, songlist_widgets::kInk), 100) << "title drawn";
}

// On the way from the mode screen into the song list, every overlay a player sees carries the
// loading art; the scene controller's own overlay, made when the scene starts with nothing to
// load, never comes up.
TEST_F(SongListMore, MenuOverlaysShowTheirArtNeverABareNumber) {
    PlayCountPrefs::SetPlayGameCount(3);
    app().scenes().load("ModeSelect");
    ASSERT_TRUE(runUntil([&] { return active() == "ModeSelect" && named("BtnFreePlay"); }, 10));
    EXPECT_FALSE(SceneLoading::Instance()->shown()) << "nothing loads, nothing shows";
    runFor(1.0);
    ASSERT_TRUE(tap("BtnFreePlay"));
    int framesWithOverlay = 0;
    bool inList = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        step();
        SceneLoading* scene = SceneLoading::Instance();
        ASSERT_FALSE(scene->shown()) << "frame " << frame;
        if (AlphaLoading* a = AlphaLoading::existing(); a && a->bg && a->bg->color.a > 0.f) {
            ++framesWithOverlay;
            ASSERT_TRUE(a->bg->sprite) << "frame " << frame << ": the backdrop carries the boot art";
        }
        if (!inList && active() == "LevelSelect") {
            inList = true;
            frame = 60 * 12 - 90;  // a last second and a half there
        }
    }
    EXPECT_TRUE(inList);
    EXPECT_GT(framesWithOverlay, 0);
    EXPECT_EQ(AlphaLoading::existing(), nullptr);

    // When a scene change does show it, it is the loading art, not a number over black.
    SceneLoading* overlay = SceneLoading::Instance();
    overlay->StartLoading();
    step(30);
    ASSERT_TRUE(overlay->shown());
    auto* bg = overlay->bg ? overlay->bg->getComponent<engine::ui::Image>() : nullptr;
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->sprite) << "the boot picture";
    GameObject* line = songlist_widgets::findDescendant(overlay->gameObject(), "LoadingLine");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->getComponent<engine::ui::Text>()->text.empty());
    GameObject* logo = songlist_widgets::findDescendant(overlay->gameObject(), "Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->getComponent<engine::ui::Image>()->sprite);
    auto picture = shot("sceneLoading");
    ASSERT_TRUE(picture);
    EXPECT_GT(distinctColours(*picture, 0, 0, picture->width, picture->height), 40);
    overlay->EndLoading();
    runFor(0.3);
    EXPECT_FALSE(overlay->shown());
}

// As in the window: the pictures decoded, and every one handed over as a texture recorded.
class SongListHiddenPanels : public SongListMore {
protected:
    std::vector<std::string> uploaded;  // the files handed over

    SongListHiddenPanels() { appConfig.headless = false; }
    void SetUp() override {
        SongListMore::SetUp();
        auto uploads = std::make_shared<engine::TextureUploads>();
        uploads->upload = [this](const std::shared_ptr<const engine::Image>& image) { uploaded.push_back(image->file); };
        app().setService(uploads);
    }
    bool wasUploaded(const std::string& file) const {
        return std::find(uploaded.begin(), uploaded.end(), file) != uploaded.end();
    }
    // Share of the picture's opaque pixels found in the shot where the object stands.
    static double shownShare(const engine::Image& shot, const engine::Image& picture, GameObject* at) {
        const Rect r = rectOf(at);
        const float s = static_cast<float>(shot.width) / 1080.f;
        int opaque = 0, same = 0;
        for (int py = 0; py < picture.height; py += 2)
            for (int px = 0; px < picture.width; px += 2) {
                const engine::Color c = picture.pixel(px, py);
                if (c.a < 1.f) continue;
                ++opaque;
                const int x = static_cast<int>((r.xMin() + r.width * (px + 0.5f) / picture.width) * s);
                const int y = shot.height - static_cast<int>((r.yMax() - r.height * (py + 0.5f) / picture.height) * s);
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const engine::Color p = shot.pixel(x, y);
                if (std::abs(p.r - c.r) < 0.04f && std::abs(p.g - c.g) < 0.04f && std::abs(p.b - c.b) < 0.04f) ++same;
            }
        return opaque ? static_cast<double>(same) / opaque : 0.0;
    }
};

// The panels built hidden decode their pictures when first drawn, not with the song list's
// preload; opened, each shows its picture as before.
TEST_F(SongListHiddenPanels, PicturesDecodedWhenFirstShown) {
    openSongList();
    engine::Prefs::current().setInt("tutorial", 0);
    auto* background = named("Background")->getComponent<engine::ui::Image>();
    ASSERT_TRUE(background->sprite);
    EXPECT_TRUE(background->sprite->image->hasPixels()) << "a picture shown from the start is preloaded";
    EXPECT_TRUE(wasUploaded(background->sprite->image->file));

    struct Case {
        const char* name;
        std::vector<std::string> art;  // the panel's own pictures
        std::function<void()> open;
        std::function<GameObject*()> drawn;  // the object drawing the first of them
        std::function<void()> close;
    };
    MainUI* menu = engine::findObjectOfType<MainUI>(true);
    ASSERT_NE(menu, nullptr);
    auto* tutorial = dynamic_cast<Tutorial*>(GameStatic::ins->tutorial.get());
    ASSERT_NE(tutorial, nullptr);
    const Case cases[] = {
        {"the unlock screen",
         {"art/songlist/unlockScreen", "art/songlist/btnUnlockPlay", "art/songlist/btnUnlockClose"},
         [&] {
             menu->setUnlockSongID("tutorial");
             menu->checkAndShowUnlockSong();
         },
         [&] { return menu->unlockSongScreen->transform()->find("Panel")->gameObject(); },
         [&] { menu->hideUnlockSongScreen(); }},
        {"the more panel",
         {"art/songlist/morePanel", "art/songlist/btnMoreItem", "art/songlist/btnMoreQuit"},
         [&] { openPanel(); },
         [&] { return find("Window", panel()->gameObject()); },
         [&] { panel()->Hide(false); }},
        {"the how-to-play pages",
         {"art/round/tutorial/page_0", "art/round/tutorial/page_1", "art/round/tutorial/page_2",
          "art/round/tutorial/page_3"},
         [&] { choose("BtnTutorial"); },
         [&] { return tutorial->currentImage->gameObject(); },
         [&] { tutorial->gameObject()->setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> files;
        for (const std::string& path : c.art) {
            auto file = engine::Resources::current().find(path, {".png"});
            ASSERT_TRUE(file) << path;
            EXPECT_FALSE(wasUploaded(*file)) << path << " not decoded while hidden";
            files.push_back(*file);
        }
        c.open();
        runFor(1.0);  // shown, its animation done
        GameObject* drawn = c.drawn();
        ASSERT_NE(drawn, nullptr);
        auto* image = drawn->getComponent<engine::ui::Image>();
        ASSERT_TRUE(image && image->sprite);
        EXPECT_EQ(image->sprite->image->file, files.front());
        EXPECT_FALSE(image->sprite->image->hasPixels()) << "decoded by the draw itself";
        auto screen = shot(std::string("hidden_") + c.art.front().substr(c.art.front().rfind('/') + 1));
        ASSERT_TRUE(screen);
        auto picture = engine::loadPng(files.front());
        ASSERT_TRUE(picture);
        EXPECT_GT(shownShare(*screen, *picture, drawn), 0.4) << "its picture drawn where it stands";
        c.close();
        runFor(1.0);
    }
}

// What the song list shows only in some state (a tab not chosen, the heart of a liked song, the
// disc of a row not scrolled to) and the loading overlay built hidden: neither handed over nor
// decoded while hidden; shown, drawn from the file in the very frame that first shows it.
TEST_F(SongListHiddenPanels, PicturesOfAStateDecodedInTheFrameThatShowsThem) {
    openSongList();
    ListSongController* list = ListSongController::current();
    ASSERT_TRUE(list && list->scroller && SongDiscAvatar::ins);
    const auto rowOf = [list](const std::string& id) -> GameObject* {
        const int index = list->indexOfSong(id);
        return index < 0 ? nullptr : list->scroller->rowAt(index);
    };
    const std::string firstId = list->listSongs.front()->id;
    const std::string lastId = list->listSongs.back()->id;
    ASSERT_EQ(rowOf(lastId), nullptr) << "the last row is not built before it is scrolled to";
    struct Case {
        const char* name;
        std::function<std::shared_ptr<engine::Sprite>()> hidden;  // the picture, while hidden
        std::function<void()> show;
        std::function<GameObject*()> drawn;  // the object drawing it
        std::function<void()> close;
    };
    const auto spriteOf = [&](GameObject* go) -> std::shared_ptr<engine::Sprite> {
        auto* image = go ? go->getComponent<engine::ui::Image>() : nullptr;
        return image ? image->sprite : nullptr;
    };
    const auto under = [](GameObject* root, const char* name) { return songlist_widgets::findDescendant(root, name); };
    const auto heartOn = [&] { return under(rowOf(firstId), "On"); };
    const Case cases[] = {
        {"a tab not chosen", [&] { return spriteOf(under(named("BtnTab1"), "On")); },
         [&] { ASSERT_TRUE(tap("BtnTab1")); }, [&] { return under(named("BtnTab1"), "On"); },
         [&] { ASSERT_TRUE(tap("BtnTab0")); }},
        {"the heart of a liked song", [&] { return spriteOf(heartOn()); },
         [&] { ASSERT_TRUE(tap("BtnFavourite_" + firstId)); }, heartOn,
         [&] { ASSERT_TRUE(tap("BtnFavourite_" + firstId)); }},
        {"the disc of a row not scrolled to", [&] { return SongDiscAvatar::ins->getAvatar(lastId); },
         [&] {
             list->scroller->jumpToIndex(static_cast<int>(list->listSongs.size()) - 1);
             list->scroller->refresh();
         },
         [&] { return under(rowOf(lastId), "Disc"); }, [&] { list->scroller->jumpToIndex(0); }},
        {"the loading overlay", [&] { return spriteOf(SceneLoading::Instance()->bg.get()); },
         [&] {
             SceneLoading::Instance()->StartLoading();
             runFor(0.5);
         },
         [&] { return SceneLoading::Instance()->bg.get(); }, [&] { SceneLoading::Instance()->EndLoading(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = c.hidden();
        ASSERT_TRUE(sprite && sprite->image);
        const std::string file = sprite->image->file;
        EXPECT_FALSE(wasUploaded(file)) << file << " not handed over while hidden";
        EXPECT_FALSE(sprite->image->hasPixels()) << file << " not decoded while hidden";
        c.show();
        // Nothing drawn since: the shot is the first frame that shows it.
        GameObject* drawn = c.drawn();
        ASSERT_NE(drawn, nullptr);
        ASSERT_TRUE(drawn->activeInHierarchy());
        EXPECT_EQ(spriteOf(drawn), sprite);
        auto screen = shot(std::string("state_") + c.name);
        ASSERT_TRUE(screen);
        EXPECT_FALSE(sprite->image->hasPixels()) << "decoded by the draw itself";
        auto picture = engine::loadPng(file);
        ASSERT_TRUE(picture);
        EXPECT_GT(shownShare(*screen, *picture, drawn), 0.4) << "its picture drawn where it stands";
        c.close();
        runFor(1.0);
    }
}

}  // namespace
