/*
 * Checks the promo banner slots, the promo panel and the strip that makes room for a banner, with
 * a loopback HTTP server standing in for the backend. A test queues a reply, builds its slots
 * under one canvas, and runs frames until the banner list shared by the slots is filled; pictures
 * then arrive by further requests. The list, the request flag, the server address and the banner
 * ratio are static and outlive a test, so the fixture puts them back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "ads/BannerArea.h"
#include "ads/promo/AdsModule.h"
#include "ads/promo/BannerAds.h"
#include "engine/gfx/Image.h"
#include "engine/io/Prefs.h"
#include "engine/services/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "state/backend/BackendSettings.h"
#include "state/backend/GSRestAPI.h"
#include "state/config/GameConfig.h"
#include "tests/support/GameTest.h"
#include "tests/support/JpegBytes.h"
#include "tests/support/LoopbackBackend.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Encodes an 8 by 4 picture in one colour. The buffer is sized to 8 * 4 * 4 = 128 bytes, four per
// pixel, before setPixel writes into it.
std::string solidPng(Color c) {
    Image pic;
    pic.width = 8;
    pic.height = 4;
    pic.rgba.resize(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) pic.setPixel(x, y, c);
    return encodePng(pic).value();
}

// The cast is unchecked, so pass only objects made with createWith<RectTransform>.
RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// Borrowed pointers to the parts of one slot. The objects belong to the scene, so a Slot must not
// be used after its scene is gone.
struct Slot {
    BannerAds* ads;
    GameObject* shown;
    ui::Image* image;
    ui::Text* text;
};

class PromoTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameConfig::restoreInitialValues();
        BannerAds::resetRun();
        // Set before any slot exists, so the first request already goes to the loopback server.
        BackendSettings::setBaseUrlOverride(server.base());
        server.servePicture("green.png", solidPng(Color(0, 1, 0)));
        server.servePicture("blue.jpg", testing_support::jpegBytes(8, 4, 0, 0, 255));
        // The scene is loaded and stepped in first, so that the request object and the canvas are
        // created inside S and are not swept away by the load.
        app().scenes().registerScene("S", [] {});
        app().scenes().load("S");
        step();
        GameObject::create("GSRestAPI")->addComponent<GSRestAPI>();
        canvas = GameObject::createWith<RectTransform>("Canvas");
        canvas->addComponent<ui::Canvas>();
    }
    void TearDown() override {
        BannerAds::resetRun();
        BackendSettings::setBaseUrlOverride("");
        GameConfig::restoreInitialValues();
        // The ratio is static; left set, it would shift the layout of a later test that has a
        // BannerArea.
        BannerArea::heightDevideWidth = 0;
        GameTest::TearDown();
    }

    // Builds a slot whose picture and caption both hang under "Show", so hiding that one object
    // hides all the content while the slot itself stays active. The fields are filled in after
    // addComponent, which works because the component first uses them on a later frame; set them
    // before stepping.
    Slot slot(const std::string& id) {
        GameObject* go = GameObject::createWith<RectTransform>("Slot " + id);
        go->transform()->setParent(canvas->transform(), false);
        GameObject* shown = GameObject::createWith<RectTransform>("Show");
        shown->transform()->setParent(go->transform(), false);
        auto* image = shown->addComponent<ui::Image>();
        GameObject* caption = GameObject::createWith<RectTransform>("Text");
        caption->transform()->setParent(shown->transform(), false);
        auto* text = caption->addComponent<ui::Text>();
        auto* ads = go->addComponent<BannerAds>();
        ads->id = id;
        ads->gShow = shown;
        ads->image = image;
        ads->text = text;
        return {ads, shown, image, text};
    }
    // Pastes the values into the JSON without escaping, so they must hold no quotes or
    // backslashes. The default game id is the one the slots send, and an entry with another id
    // does not match.
    std::string entry(const std::string& adsId, const std::string& url, const std::string& imageUrl,
                      const std::string& text, const std::string& gameId = "com.lumora.balladlane.Android") {
        return R"({"gameId":")" + gameId + R"(","adsId":")" + adsId + R"(","url":")" + url + R"(","imageUrl":")" +
               imageUrl + R"(","text":")" + text + R"("})";
    }
    // Joins the entries with commas into one list object and queues it as the 200 reply to
    // get_banner_ads. Call it before the frames that send the request.
    void replyWith(const std::vector<std::string>& entries) {
        std::string list;
        for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
        server.answer("get_banner_ads", {200, R"({"list":[)" + list + "]}"});
    }
    // True once a reply has filled the shared list, even if no entry in it fits a slot. Pictures
    // may still be on their way, so tests wait for a sprite separately.
    bool settled() { return BannerAds::bannerDataList.has_value(); }

    LoopbackBackend server;
    GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(PromoTest, TwoSlotsShareOneRequest) {
    const std::string pic = server.base() + "/img/green.png";
    // The entries come in the opposite order to the slots, so a slot that took its entry by
    // position instead of by adsId would show the wrong text.
    replyWith({entry("b2", "https://example.org/two", pic, "Hai"), entry("b1", "https://example.org/one", "", "Một")});
    Slot one = slot("b1");
    Slot two = slot("b2");
    ASSERT_TRUE(pumpUntil(app(), [&] { return settled(); }));
    ASSERT_TRUE(pumpUntil(app(), [&] { return two.image->sprite != nullptr; }));
    auto seen = server.seen();
    ASSERT_GE(seen.size(), 1u);
    // The slot created first sends the request, and its id is the one in the body. The second slot
    // finds a request already made and waits for the same list.
    EXPECT_EQ(seen[0].body, R"({"get_banner_ads":true,"gameId":"com.lumora.balladlane.Android","adsId":"b1"})");
    int posts = 0;
    // Counts only POSTs, because the picture download also shows up among the seen requests.
    for (const auto& s : seen) posts += s.method == "POST";
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(one.text->text, "Một");
    EXPECT_EQ(two.text->text, "Hai");
    EXPECT_EQ(two.ads->url, "https://example.org/two");
    EXPECT_EQ(two.image->sprite->image->pixel(0, 0).g, 1.f);
    // The downloaded picture is kept on disk under the slot's id, without an extension.
    EXPECT_TRUE(fs::exists(dataDir().path() / "data" / "b2"));

    two.ads->OnClick();
    EXPECT_EQ(Platform::current().openedUrls, std::vector<std::string>{"https://example.org/two"});
    ASSERT_FALSE(analytics().events.empty());
    EXPECT_EQ(analytics().events.back().text, "BannerAds:Click-b2");
}

// A banner picture the backend serves as JPEG shows like a PNG one.
TEST_F(PromoTest, AJpegBannerPictureShows) {
    replyWith({entry("b1", "https://example.org/one", server.base() + "/img/blue.jpg", "Một")});
    Slot one = slot("b1");
    ASSERT_TRUE(pumpUntil(app(), [&] { return settled(); }));
    ASSERT_TRUE(pumpUntil(app(), [&] { return one.image->sprite != nullptr; })) << "the JPEG decodes";
    EXPECT_EQ(one.image->sprite->image->width, 8);
    // JPEG is lossy, so the blue is compared with a margin and not with exactly 1 as for the PNG.
    EXPECT_GT(one.image->sprite->image->pixel(0, 0).b, 0.9f);
    EXPECT_TRUE(one.shown->activeSelf());
}

TEST_F(PromoTest, NoMatchHidesTheSlotAndTheFlagOffSendsNothing) {
    // The adsId matches but the game id does not; both are needed for a match.
    replyWith({entry("b1", "https://example.org", "", "x", "com.other.game.Android")});
    Slot one = slot("b1");
    ASSERT_TRUE(pumpUntil(app(), [&] { return settled(); }));
    step(2);
    EXPECT_FALSE(one.shown->activeSelf());

    // Clears the list and the request flag left by the first half; otherwise the new slot would
    // sit out the fetch for that reason and the flag would not be tested.
    BannerAds::resetRun();
    GameConfig::isShowPromoBanners = 0;  // remote "ISSHADSPU"
    size_t before = server.count();
    Slot off = slot("b3");
    // A marker text: if the slot evaluated a list or cleared its content, this would change.
    off.text->text = "scene text";
    runFor(0.5);
    EXPECT_EQ(server.count(), before);
    EXPECT_FALSE(BannerAds::isRequested);
    EXPECT_TRUE(off.shown->activeSelf());
    EXPECT_EQ(off.text->text, "scene text");
}

// A slot left out of the fetch still evaluates the list once another slot's fetch fills it: it
// never set its game id, so nothing matches and its content hides, even with an entry of its id.
TEST_F(PromoTest, ASlotThatDoesNotLoadHidesOnceAnotherSlotsListArrives) {
    replyWith({entry("b1", "https://example.org/one", "", "Một"), entry("b2", "https://example.org/two", "", "Hai")});
    Slot quiet = slot("b2");
    // Set before the first frame, so the slot has had no chance to send. The three steps then show
    // that it stays visible while there is no list.
    quiet.ads->isLoadFromServer = false;
    step(3);
    EXPECT_TRUE(quiet.shown->activeSelf()) << "nothing arrived yet";
    Slot fetching = slot("b1");
    ASSERT_TRUE(pumpUntil(app(), [&] { return settled(); }));
    step(2);
    EXPECT_TRUE(fetching.shown->activeSelf());
    EXPECT_FALSE(quiet.shown->activeSelf());
    EXPECT_EQ(quiet.text->text, "");
}

// The panel's close button waits 2 s while the panel stands in the scene, but shows at once when
// its object is inactive (no timer would ever run there).
TEST_F(PromoTest, ThePanelsCloseButtonShowsAtOnceWhenThePanelIsInactive) {
    for (bool panelActive : {true, false}) {
        SCOPED_TRACE(panelActive);
        GameObject* panel = GameObject::createWith<RectTransform>("AdsModule");
        panel->transform()->setParent(canvas->transform(), false);
        auto* module = panel->addComponent<AdsModule>();
        GameObject* close = GameObject::createWith<RectTransform>("Close");
        close->transform()->setParent(panel->transform(), false);
        module->gButtonClose = close;
        auto pic = std::make_shared<Image>();
        pic->width = pic->height = 1;
        pic->rgba = {0, 0, 0, 255};
        module->listLocalAds = {Sprite::fromImage(pic)};
        module->listLocalUrl = {"https://a.test/0"};
        // Lets the component start while the panel is still active, before the panel may be
        // switched off.
        step();
        panel->setActive(panelActive);
        module->show();
        // activeSelf reads the button's own flag, not that of its parents, so it can be true under
        // an inactive panel.
        EXPECT_EQ(close->activeSelf(), !panelActive);
        runFor(2.1);
        EXPECT_TRUE(close->activeSelf());
    }
}

// The reply holds a script URL, file URLs and an id with a parent folder step. None of these may
// be opened, read as a picture or turned into a file path.
TEST_F(PromoTest, AHostileReplyOpensAndWritesNothing) {
    replyWith({entry("b1", "javascript:alert(1)", "file:///etc/hostname", "x"),
               entry("../b2", "file:///etc/passwd", server.base() + "/img/green.png", "y")});
    Slot one = slot("b1");
    Slot two = slot("../b2");
    ASSERT_TRUE(pumpUntil(app(), [&] { return settled(); }));
    runFor(0.5);
    one.ads->OnClick();
    two.ads->OnClick();
    EXPECT_TRUE(Platform::current().openedUrls.empty());
    EXPECT_FALSE(fs::exists(dataDir().path() / "data" / "b1"));
    // From the data folder, "../b2" would resolve to this path one level up, so this is where a
    // file written under the raw id would land.
    EXPECT_FALSE(fs::exists(dataDir().path() / "b2"));
    EXPECT_EQ(one.image->sprite, nullptr);
}

TEST_F(PromoTest, TheAreaFollowsTheBannerRatio) {
    rectOf(canvas)->setSizeDelta({720, 1280});
    GameObject* strip = GameObject::createWith<RectTransform>("BannerArea");
    strip->transform()->setParent(canvas->transform(), false);
    // The strip's own 8 units above the bottom are taken off its height in the cases below.
    rectOf(strip)->setAnchoredPosition({0, 8});
    GameObject* lifted = GameObject::createWith<RectTransform>("Content");
    lifted->transform()->setParent(canvas->transform(), false);
    rectOf(lifted)->stretchToParent();
    auto* area = strip->addComponent<BannerArea>();
    area->listReposition = {rectOf(lifted)};
    struct Case {
        float ratio, bottom, height;
    };
    // The bottom inset is the ratio times the canvas width, and the strip is that minus its y of
    // 8. For 0.15 this gives 0.15 * 720 = 108 and 108 - 8 = 100. A ratio of 0 means no banner: the
    // content goes back to the bottom and the height becomes -8.
    for (Case c : {Case{0.15f, 108, 100}, Case{0.f, 0, -8}, Case{0.1f, 72, 64}}) {
        BannerArea::heightDevideWidth = c.ratio;
        step();
        EXPECT_FLOAT_EQ(rectOf(lifted)->offsetMin().y, c.bottom) << c.ratio;
        EXPECT_FLOAT_EQ(rectOf(strip)->sizeDelta().y, c.height) << c.ratio;
    }
}

TEST_F(PromoTest, ThePanelCyclesLocalPicturesAndLoadsARemoteOne) {
    GameObject* panel = GameObject::createWith<RectTransform>("AdsModule");
    panel->transform()->setParent(canvas->transform(), false);
    auto* module = panel->addComponent<AdsModule>();
    GameObject* container = GameObject::createWith<RectTransform>("Container");
    container->transform()->setParent(panel->transform(), false);
    GameObject* close = GameObject::createWith<RectTransform>("Close");
    close->transform()->setParent(container->transform(), false);
    module->container = container;
    module->gButtonClose = close;
    module->imgAds = container->addComponent<ui::Image>();
    module->nameAds = GameObject::create("Name")->addComponent<ui::Text>();
    module->desAds = GameObject::create("Des")->addComponent<ui::Text>();
    std::vector<std::shared_ptr<Sprite>> pics;
    for (int i = 0; i < 3; ++i) {
        auto img = std::make_shared<Image>();
        img->width = img->height = 1;
        img->rgba = {uint8_t(i), 0, 0, 255};
        pics.push_back(Sprite::fromImage(img));
    }
    module->listLocalAds = pics;
    module->listLocalUrl = {"https://a.test/0", "https://a.test/1", "https://a.test/2"};
    // show() adds one to the stored count and takes it modulo the number of pictures: 2 becomes 3,
    // and 3 % 3 picks picture 0 and its URL.
    Prefs::current().setInt("AdModule_indexLocalAds", 2);
    // Hidden beforehand, so the check after show() proves that show() turned it on.
    container->setActive(false);

    module->show();
    EXPECT_EQ(Prefs::current().getInt("AdModule_indexLocalAds", 0), 3);
    EXPECT_EQ(module->imgAds->sprite, pics[0]);
    EXPECT_EQ(module->url, "https://a.test/0");
    EXPECT_TRUE(container->activeSelf());
    EXPECT_FALSE(close->activeSelf());  // shown after 2 s
    // 1.9 s and then 0.2 s bracket the 2 s wait from both sides.
    runFor(1.9);
    EXPECT_FALSE(close->activeSelf());
    runFor(0.2);
    EXPECT_TRUE(close->activeSelf());

    module->onClickDownload();
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(Platform::current().openedUrls, std::vector<std::string>{"https://a.test/0"});

    LogCapture logs;
    Json empty = Json::array();
    EXPECT_FALSE(module->loadAds(&empty));
    EXPECT_TRUE(logs.contains("List ads size 0"));
    EXPECT_FALSE(module->loadAds(nullptr));  // the not-clicked list is always empty

    // The image_id becomes part of a file name, so one with folder steps makes loadAds refuse the
    // entry.
    Json hostile = Json::parse(R"([{"id":1,"image_id":"../../evil","img_url":"http://x.test/a.png"}])");
    EXPECT_FALSE(module->loadAds(&hostile));
    EXPECT_FALSE(fs::exists(dataDir().path() / "evil.png"));

    // A null url is accepted here; the entry still loads, with its name and picture.
    Json remote = Json::parse(R"([{"id":7,"url":null,"img_url":")" + server.base() +
                              R"(/img/green.png","image_id":"promo_7","name":"Trò mới","description":"Chơi thử"}])");
    EXPECT_TRUE(module->loadAds(&remote));
    EXPECT_EQ(module->ads_id, 7);
    EXPECT_EQ(module->nameAds->text, "Trò mới");
    // loadAds returns true before the picture has arrived. The container, hidden by the download
    // click above, comes back only when the picture is there and show() runs.
    ASSERT_TRUE(pumpUntil(app(), [&] { return container->activeSelf(); }));
    EXPECT_TRUE(fs::exists(dataDir().path() / "data" / "promo_7.png"));
    EXPECT_EQ(module->imgAds->sprite, pics[1]);  // show() puts the next local picture over it
    EXPECT_EQ(module->url, "https://a.test/1");

    module->cacheAds(remote);
    EXPECT_EQ(AdsModule::getListAds(), remote);

    // The stored count wraps at the top of int instead of overflowing.
    struct Case { int stored, next; size_t picture; };
    // INT_MAX - 1 steps to 2147483647, which leaves 1 modulo 3. INT_MAX itself goes to 0. A
    // negative count still gives a valid index: -5 becomes -4, whose remainder of -1 is brought up
    // to 2.
    const Case cases[] = {{INT_MAX - 1, INT_MAX, 1}, {INT_MAX, 0, 0}, {-5, -4, 2}};
    for (const Case& c : cases) {
        Prefs::current().setInt("AdModule_indexLocalAds", c.stored);
        module->show();
        EXPECT_EQ(Prefs::current().getInt("AdModule_indexLocalAds", 0), c.next) << c.stored;
        EXPECT_EQ(module->imgAds->sprite, pics[c.picture]) << c.stored;
    }
}
