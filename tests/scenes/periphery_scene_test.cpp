#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>

#include "ads/promo/AdsModule.h"
#include "ads/promo/BannerAds.h"
#include "engine/backend/headless/Screenshot.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/Image.h"
#include "engine/io/Files.h"
#include "engine/services/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/input/BackKeyManager.h"
#include "scenes/kit/PromoWidgets.h"
#include "state/GameStatic.h"
#include "state/backend/BackendSettings.h"
#include "state/config/PlayCountPrefs.h"
#include "tests/scenes/RoundSceneTest.h"
#include "tests/scenes/ScreenPixels.h"
#include "tests/support/LoopbackBackend.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const Color kMagenta(1, 0, 1);

std::string solidPng(Color c) {
    Image pic;
    pic.width = 56;
    pic.height = 15;
    pic.rgba.resize(static_cast<size_t>(pic.width) * pic.height * 4);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) pic.setPixel(x, y, c);
    return encodePng(pic).value();
}

Vector2 centreOf(GameObject* go) {
    auto c = static_cast<RectTransform*>(go->transform())->worldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The whole game with the backend client pointed at a loopback server before it is made.
class PeripheryScene : public RoundSceneTest {
protected:
    PeripheryScene() {
        BackendSettings::setBaseUrlOverride(server.base());
        BannerAds::resetRun();
    }
    ~PeripheryScene() override {
        BackendSettings::setBaseUrlOverride("");
        BannerAds::resetRun();
    }
    void tap(Vector2 at) {
        input().touch(7, TouchPhase::Began, at.x, at.y);
        step();
        input().touch(7, TouchPhase::Ended, at.x, at.y);
        step(2);
    }

    // The mode screen's share button tapped, and the share given time to finish.
    bool shareFromTheMenu() {
        app().scenes().load("ModeSelect");
        runFor(1.0);
        GameObject* share = named("BtnShare");
        if (!share) return false;
        tap(centreOf(share));
        runFor(1.5);
        return true;
    }

    LoopbackBackend server;
};

}  // namespace

TEST_F(PeripheryScene, TheMenuShowsTheBackendsBannerAndLogsItsClick) {
    server.servePicture("promo.png", solidPng(kMagenta));
    server.answer("get_banner_ads",
                  {200, R"({"list":[{"gameId":"com.lumora.balladlane.Android","adsId":")" +
                            std::string(PromoWidgets::kSlotId) + R"(","url":"https://example.org/promo","imageUrl":")" +
                            server.base() + R"(/img/promo.png","text":"Khuyến mãi"}]})"});
    app().scenes().load("ModeSelect");
    step(2);
    auto* slot = findObjectOfType<BannerAds>();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(pumpUntil(app(), [&] { return slot->image && slot->image->sprite &&
                                              slot->image->sprite->image->width == 56; }));
    runFor(0.5);  // the overlay of the scene change is gone

    GameObject* shown = named("Show");
    ASSERT_NE(shown, nullptr);
    Vector2 at = centreOf(shown);
    auto frame = Screenshot::capture();
    ASSERT_TRUE(frame);
    // Above the caption, inside the slot.
    Color px = frame->pixel(static_cast<int>(at.x / 2), static_cast<int>((1920 - at.y - 30) / 2));
    EXPECT_GT(px.r, 0.9f);
    EXPECT_LT(px.g, 0.1f);
    EXPECT_GT(px.b, 0.9f);

    tap(at);
    bool clicked = false;
    for (const auto& e : analytics().events) clicked |= e.text == "BannerAds:Click-menu_banner";
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Platform::current().openedUrls, std::vector<std::string>{"https://example.org/promo"});
}

TEST_F(PeripheryScene, AShareFromTheMenuLeavesThePictureAndTheTextInTheOutbox) {
    ASSERT_TRUE(shareFromTheMenu());
    const fs::path outbox = dataDir().path() / "data" / "outbox";
    auto picture = loadPng((outbox / "share-0001.png").string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, Screenshot::kWidth);
    EXPECT_EQ(files::readText((outbox / "share-0001.txt").string()).value_or(""),
              "Come play this piano game : Perfect");
    EXPECT_TRUE(fs::exists(dataDir().path() / "data" / "KeyCascade.png"));
}

// The menu's share writes the very picture the headless screenshot draws of the frame it took,
// through the capture the headless backend puts on the App.
TEST_F(PeripheryScene, TheSharedPictureIsTheScreenshotOfItsFrame) {
    ASSERT_NE(dynamic_cast<ScreenshotCapture*>(app().service<FrameCapture>()), nullptr);
    // The backend's capture, keeping what it gave beside the screenshot of the same moment.
    struct Recorder : FrameCapture {
        ScreenshotCapture backend;
        std::vector<Image> given, drawn;
        std::optional<Image> capture() override {
            std::optional<Image> frame = backend.capture();
            std::optional<Image> shot = Screenshot::capture();
            if (frame && shot) {
                given.push_back(*frame);
                drawn.push_back(*shot);
            }
            return frame;
        }
        Vector2 size() const override { return backend.size(); }
    };
    auto recorder = std::make_shared<Recorder>();
    app().setService<FrameCapture>(recorder);
    ASSERT_TRUE(shareFromTheMenu());
    ASSERT_EQ(recorder->given.size(), 1u);
    EXPECT_EQ(screen_pixels::differingPixels(recorder->given[0], recorder->drawn[0]), 0);
    auto picture = loadPng((dataDir().path() / "data" / "outbox" / "share-0001.png").string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, Screenshot::kWidth);
    EXPECT_EQ(picture->height, Screenshot::kHeight);
    EXPECT_EQ(screen_pixels::differingPixels(*picture, recorder->given[0]), 0);
}

TEST_F(PeripheryScene, ThePromotionalPanelOpensFromTheMenu) {
    app().scenes().load("ModeSelect");
    runFor(1.0);
    GameObject* more = named("BtnMoreGames");
    ASSERT_NE(more, nullptr);
    tap(centreOf(more));
    GameObject* panel = named("PromoPanel");
    ASSERT_NE(panel, nullptr);
    auto* picture = named("Picture")->getComponent<ui::Image>();
    ASSERT_NE(picture->sprite, nullptr);  // a local picture generated with the build
    runFor(2.2);
    GameObject* close = named("BtnClosePromo");
    ASSERT_NE(close, nullptr);
    tap(centreOf(close));
    EXPECT_EQ(named("PromoPanel"), nullptr);
}

// The mode screen's game state points at the panel the player opens there, and visiting the
// screen counts no launch: only the title and the game states that start (song list, round) do.
TEST_F(PeripheryScene, TheModeScreensGameStateHoldsThePanelAndCountsNoLaunch) {
    PlayCountPrefs::SetPlayGameCount(5);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        app().scenes().load("ModeSelect");
        runFor(1.0);
        GameStatic* state = GameStatic::ins.get();
        ASSERT_NE(state, nullptr);
        auto* panel = dynamic_cast<AdsModule*>(state->adsPopup.get());
        ASSERT_NE(panel, nullptr) << "the game state's promotional panel";
        ASSERT_TRUE(panel->container);
        EXPECT_FALSE(panel->container->activeSelf());
        tap(centreOf(named("BtnMoreGames")));
        EXPECT_TRUE(panel->container->activeInHierarchy()) << "the button opens the panel the state holds";
        EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), 5 + visit) << "the mode screen counts no launch";

        app().scenes().load("LevelSelect");
        runFor(1.0);
        EXPECT_EQ(PlayCountPrefs::GetPlayGameCount(), 6 + visit) << "the song list's game state still counts";
    }
}

TEST_F(PeripheryScene, TheBackKeyActsInTheRunningGame) {
    app().scenes().load("ModeSelect");
    runFor(0.5);
    BackKeyManager* keys = BackKeyManager::Instance();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->IsBackKeyEnabledByFunction());
    int runs = 0;
    keys->PushBackKey([&] { ++runs; });
    input().pressKey("escape");
    step(3);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(keys->HasBackKey());
}

namespace {

// A valid PNG of w x h one-bit grey pixels, a few kilobytes for any size, built by hand so the
// test never holds the pixels.
std::string hugeGreyPng(uint32_t w, uint32_t h) {
    auto be = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const char* type, const std::string& data) {
        std::string body = std::string(type, 4) + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        return be(static_cast<uint32_t>(data.size())) + body + be(static_cast<uint32_t>(crc));
    };
    const std::string ihdr = be(w) + be(h) + std::string{1, 0, 0, 0, 0};  // depth 1, grey
    const size_t rowBytes = 1 + (w + 7) / 8;
    z_stream z{};
    deflateInit(&z, 9);
    std::string row(rowBytes, '\0'), idat;
    char buf[65536];
    for (uint32_t y = 0; y <= h; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = y < h ? static_cast<uInt>(rowBytes) : 0;
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            idat.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

std::string bannerList(const std::string& imageUrl, const std::string& caption) {
    return R"({"list":[{"gameId":"com.lumora.balladlane.Android","adsId":")" + std::string(PromoWidgets::kSlotId) +
           R"(","url":"https://example.org/promo","imageUrl":")" + imageUrl + R"(","text":")" + caption + R"("}]})";
}

}  // namespace

// Outside text is cut to what its label shows before it reaches it, however long the backend
// makes it; the frame with it still draws.
TEST_F(PeripheryScene, ABackendCaptionOfAMillionLettersIsCutForItsLabel) {
    server.servePicture("promo.png", solidPng(kMagenta));
    const std::string word(1000000, 'W');
    server.answer("get_banner_ads", {200, bannerList(server.base() + "/img/promo.png", word + " and more")});
    app().scenes().load("ModeSelect");
    step(2);
    auto* slot = findObjectOfType<BannerAds>();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(pumpUntil(app(), [&] { return slot->text && !slot->text->text.empty(); }));
    // Cut at the source, then fitted to the slot's line: a run of the word's letters and "…".
    const std::string& shown = slot->text->text;
    ASSERT_GE(shown.size(), 4u);
    EXPECT_LE(shown.size(), BannerAds::kMaxCaption + 3) << "no longer than the cut";
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
    EXPECT_EQ(shown.find_first_not_of('W'), shown.size() - 3);
    EXPECT_TRUE(Screenshot::capture());
}

// A picture too large for any slot is refused by its header, before it is decoded: the slot
// keeps no picture and nothing is stored.
TEST_F(PeripheryScene, ABackendPictureOf8192ASideIsRefusedBeforeItIsDecoded) {
    server.servePicture("huge.png", hugeGreyPng(8192, 8192));
    server.answer("get_banner_ads", {200, bannerList(server.base() + "/img/huge.png", "Khuyến mãi")});
    LogCapture log;
    app().scenes().load("ModeSelect");
    step(2);
    auto* slot = findObjectOfType<BannerAds>();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(pumpUntil(app(), [&] { return log.contains("refusing a 8192x8192 picture"); }));
    runFor(0.5);
    ASSERT_TRUE(slot->image);
    EXPECT_TRUE(!slot->image->sprite || !slot->image->sprite->image || slot->image->sprite->image->width < 8192);
    EXPECT_FALSE(fs::exists(dataDir().path() / "data" / PromoWidgets::kSlotId));
}

// An outbox that is a link out of the data folder is refused: the share writes nothing there.
TEST_F(PeripheryScene, AShareIntoAnOutboxLinkedOutOfTheDataFolderWritesNothing) {
    const fs::path outside = dataDir().path() / "elsewhere";
    fs::create_directories(outside);
    fs::create_directories(dataDir().path() / "data");
    fs::create_symlink(outside, dataDir().path() / "data" / "outbox");
    LogCapture log;
    ASSERT_TRUE(shareFromTheMenu());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "share: the outbox is not a folder inside the data folder"));
    EXPECT_TRUE(fs::is_empty(outside));
}
