// The menus as a player sees them, at fixed instants on the generated art, checked by layout
// rectangles and pixels (no golden pictures): every button big enough to touch, apart from its
// neighbours, inside its panel and on screen above the banner; every text inside its box, cut
// with "…" when it must be; the caption over the street on its plate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/Screenshot.h"
#include "engine/gfx/Image.h"
#include "engine/io/Prefs.h"
#include "engine/text/Unicode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "framework/popup/CommonPopupWindow.h"
#include "framework/popup/MessagePopupWindows.h"
#include "framework/popup/PopupWindowManager.h"
#include "framework/scene/SceneControllerBase.h"
#include "framework/toast/ToastManager.h"
#include "menus/modes/WeekPopupWindow.h"
#include "menus/modes/WeekSelect.h"
#include "state/LevelController.h"
#include "state/catalogue/Song.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

using engine::GameObject;
using engine::Rect;

constexpr float kScreenW = 1080, kScreenH = 1920;
constexpr float kBanner = 162;  // the bottom banner advertisement
constexpr float kTarget = 120, kGap = 24;

Rect rectOf(const GameObject* go) { return static_cast<const engine::RectTransform*>(go->transform())->worldRect(); }
bool inside(const Rect& in, const Rect& out, float slack = 0.5f) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.width <= out.x + out.width + slack &&
           in.y + in.height <= out.y + out.height + slack;
}
// The space between two rectangles (0 when they touch or overlap).
float gapBetween(const Rect& a, const Rect& b) {
    const float dx = std::max({0.f, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const float dy = std::max({0.f, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return std::max(dx, dy);
}

class MenuScreens : public RoundSceneTest {
protected:
    void TearDown() override {
        SceneControllerBase::sceneHistory().clear();
        RoundSceneTest::TearDown();
    }
    void openModeScreen() {
        app().scenes().load("ModeSelect");
        ASSERT_TRUE(runUntil([&] { return app().scenes().activeSceneName() == "ModeSelect" && find("BtnStoryMode"); }, 5));
        runFor(1.0);
    }
    // BALLAD_SHOT_DIR keeps the pictures for a look.
    engine::Image shot(const std::string& name) {
        const char* keep = std::getenv("BALLAD_SHOT_DIR");
        const std::string file = (keep ? std::string(keep) : dataDir().str()) + "/" + name + ".png";
        EXPECT_TRUE(engine::Screenshot::save(file));
        auto image = engine::loadPng(file);
        return image ? *image : engine::Image{};
    }

    // The buttons a finger can reach under `root` (a full-screen mask behind a popup is not one).
    static std::vector<GameObject*> buttonsUnder(GameObject* root) {
        std::vector<GameObject*> out;
        for (auto* b : root->getComponentsInChildren<engine::ui::Button>(false)) {
            const Rect r = rectOf(b->gameObject());
            if (r.width >= kScreenW - 1 && r.height >= kScreenH - 1) continue;
            out.push_back(b->gameObject());
        }
        return out;
    }

    // Touch targets, their spacing, their frame and the screen above the banner.
    static void checkButtons(const std::vector<GameObject*>& buttons, const Rect& frame) {
        const Rect screen{0, kBanner, kScreenW, kScreenH - kBanner};
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Rect r = rectOf(buttons[i]);
            const std::string name = buttons[i]->name();
            EXPECT_GE(r.width, kTarget) << name << " is too narrow to touch";
            EXPECT_GE(r.height, kTarget) << name << " is too low to touch";
            EXPECT_TRUE(inside(r, frame)) << name << " leaves its panel";
            EXPECT_TRUE(inside(r, screen)) << name << " leaves the screen or sits under the banner";
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                if (buttons[j]->transform()->isChildOf(buttons[i]->transform()) ||
                    buttons[i]->transform()->isChildOf(buttons[j]->transform()))
                    continue;
                EXPECT_GE(gapBetween(r, rectOf(buttons[j])), kGap) << name << " crowds " << buttons[j]->name();
            }
        }
    }

    // Every shown text inside its box, in whole code points.
    static void checkTexts(GameObject* root) {
        for (auto* t : root->getComponentsInChildren<engine::ui::Text>(false)) {
            if (t->text.empty()) continue;
            EXPECT_TRUE(textfit::fits(*t)) << t->gameObject()->name() << ": " << t->text;
            EXPECT_TRUE(engine::unicode::isValidUtf8(t->text)) << t->gameObject()->name();
        }
    }

    // Pictures keep their art's proportions: a stretched button or logo looks broken.
    static void checkProportions(GameObject* root) {
        for (auto* image : root->getComponentsInChildren<engine::ui::Image>(false)) {
            if (!image->sprite) continue;
            const Rect r = rectOf(image->gameObject());
            if (r.width >= kScreenW - 1 && r.height >= kScreenH - 1) continue;  // a backdrop
            const engine::Vector2 art = image->sprite->size();
            const float ratio = (r.width / r.height) / (art.x / art.y);
            EXPECT_NEAR(ratio, 1.f, 0.03f) << image->gameObject()->name() << " is stretched";
        }
    }

    static int distinctColours(const engine::Image& img, int x0, int y0, int x1, int y1) {
        std::set<uint32_t> seen;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const uint8_t* p = &img.rgba[static_cast<size_t>(4 * (y * img.width + x))];
                seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        return static_cast<int>(seen.size());
    }
};

// The title: its play button big, on screen and above the banner, its pictures unstretched.
TEST_F(MenuScreens, TheTitleFits) {
    app().scenes().load("Main");
    ASSERT_TRUE(runUntil([&] { return find("PlayButton") != nullptr; }, 5));
    runFor(1.0);
    GameObject* canvas = find("HomeCanvas");
    ASSERT_NE(canvas, nullptr);
    checkButtons({find("PlayButton")}, {0, 0, kScreenW, kScreenH});
    checkProportions(canvas);
    const engine::Image picture = shot("menuMain");
    EXPECT_GT(distinctColours(picture, 0, 0, picture.width, picture.height), 40);
}

TEST_F(MenuScreens, TheModeScreenFitsAndItsCaptionReads) {
    openModeScreen();
    GameObject* canvas = find("ModeSelectCanvas");
    ASSERT_NE(canvas, nullptr);
    const auto buttons = buttonsUnder(canvas);
    EXPECT_EQ(buttons.size(), 7u) << "the two cards, the picker's arrows, the promotional row's three";
    checkButtons(buttons, {0, 0, kScreenW, kScreenH});
    checkTexts(canvas);
    checkProportions(canvas);

    // The difficulty sits between the arrows, clear of both.
    GameObject* badge = find("Mode_normal");
    ASSERT_NE(badge, nullptr);
    for (const char* arrow : {"BtnPrevMode", "BtnNextMode"})
        EXPECT_GE(gapBetween(rectOf(badge), rectOf(find(arrow))), kGap) << arrow;

    // The caption's plate is drawn and darker than the road marks behind it.
    GameObject* plate = find("LabelPlate");
    ASSERT_NE(plate, nullptr);
    const engine::Image picture = shot("menuModeSelect");
    ASSERT_GT(picture.width, 0);
    const Rect p = rectOf(plate);
    const float s = picture.width / kScreenW;
    const int x0 = static_cast<int>(p.x * s), x1 = static_cast<int>((p.x + p.width) * s);
    const int y0 = static_cast<int>((kScreenH - p.y - p.height) * s), y1 = static_cast<int>((kScreenH - p.y) * s);
    int bright = 0, dark = 0;
    for (int y = y0 + 4; y < y1 - 4; ++y)
        for (int x = x0 + 20; x < x1 - 20; ++x) {
            const engine::Color c = picture.pixel(x, y);
            const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            bright += l > 0.8f;
            dark += l < 0.2f;
        }
    EXPECT_GT(bright, 100) << "the caption's letters are drawn";
    EXPECT_GT(dark, 4 * bright) << "the plate lies behind them";
}

// The "more games" panel, once its close button has come: everything inside its frame.
TEST_F(MenuScreens, ThePromotionalPanelFitsItsFrame) {
    openModeScreen();
    find("BtnMoreGames")->getComponent<engine::ui::Button>()->onClick();
    ASSERT_TRUE(runUntil([&] { return find("BtnClosePromo") != nullptr; }, 10));
    runFor(0.5);
    GameObject* panel = find("PromoPanel");
    ASSERT_NE(panel, nullptr);
    GameObject* window = find("Window", panel);
    ASSERT_NE(window, nullptr);
    const Rect frame = rectOf(window);
    EXPECT_TRUE(inside(frame, {0, kBanner, kScreenW, kScreenH - kBanner}));
    const auto buttons = buttonsUnder(window);
    EXPECT_EQ(buttons.size(), 2u);
    checkButtons(buttons, frame);
    checkTexts(window);
    checkProportions(window);
    // The close button covers neither the title nor the picture.
    const Rect close = rectOf(find("BtnClosePromo"));
    for (const char* part : {"Title", "Picture"})
        EXPECT_GT(gapBetween(close, rectOf(find(part, window))), 0.f) << part;
    shot("menuPromoPanel");
}

// The song list's head (top bar, tabs, search, sort toggles): targets, spacing, labels.
TEST_F(MenuScreens, TheSongListHeadFits) {
    openModeScreen();
    find("BtnFreePlay")->getComponent<engine::ui::Button>()->onClick();
    ASSERT_TRUE(runUntil([&] { return app().scenes().activeSceneName() == "LevelSelect" && find("BtnTab0"); }, 10));
    runFor(1.0);
    std::vector<GameObject*> head;
    for (auto* b : engine::findObjectsOfType<engine::ui::Button>()) {
        const Rect r = rectOf(b->gameObject());
        if (r.y >= kScreenH - 640 && r.width < kScreenW - 1) head.push_back(b->gameObject());
    }
    EXPECT_GE(head.size(), 7u) << "back, music, sound and the four tabs";
    checkButtons(head, {0, 0, kScreenW, kScreenH});
    for (GameObject* b : head) {
        SCOPED_TRACE(b->name());
        checkTexts(b);
        for (auto* t : b->getComponentsInChildren<engine::ui::Text>(false))
            EXPECT_TRUE(inside(rectOf(t->gameObject()), rectOf(b))) << "its label leaves the button";
    }
    shot("menuLevelSelect");
}

// A toast over the mode screen rises inside the screen and clear of the banner.
TEST_F(MenuScreens, AToastStaysOnScreenAboveTheBanner) {
    openModeScreen();
    ToastManager* toasts = ToastManager::Instance();
    ASSERT_NE(toasts, nullptr);
    toasts->showToast("No ads! Please try again later!");
    const Rect screen{0, kBanner, kScreenW, kScreenH - kBanner};
    for (double at : {0.1, 1.2, 2.4}) {
        SCOPED_TRACE(at);
        runFor(at == 0.1 ? 0.1 : 1.1);
        GameObject* toast = find("Toast");
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(inside(rectOf(toast), screen));
        checkTexts(toast);
    }
}

// Every week, open and locked: the panel's buttons in its frame, its texts in their boxes.
TEST_F(MenuScreens, EveryWeekPanelFitsOpenAndLocked) {
    openModeScreen();
    LevelController* run = LevelController::ins.get();
    ASSERT_NE(run, nullptr);
    run->currentWeek = 0;
    GameObject* story = find("BtnStoryMode");
    ASSERT_NE(story, nullptr);
    story->getComponent<engine::ui::Button>()->onClick();
    runFor(0.7);
    auto* panel = engine::findObjectOfType<WeekPopupWindow>(true);
    ASSERT_TRUE(panel && panel->IsOpen);
    WeekSelect* week = panel->weekSelect.get();
    ASSERT_NE(week, nullptr);
    GameObject* window = find("Window", panel->gameObject());
    ASSERT_NE(window, nullptr);
    const Rect frame = rectOf(window);
    for (int unlocked : {run->GetMaxWeek(), 0}) {
        engine::Prefs::current().setInt(LevelController::kWeekUnlockKey, unlocked);
        for (int w = 0; w <= run->GetMaxWeek(); ++w) {
            SCOPED_TRACE("week " + std::to_string(w) + (unlocked < w ? ", locked" : ", open"));
            run->currentWeek = w;
            ASSERT_TRUE(week->refreshWeek());
            step();
            EXPECT_EQ(find("LockWeek") != nullptr, unlocked < w);
            checkButtons(buttonsUnder(window), frame);
            checkTexts(window);
            checkProportions(window);
            // The title stays one line on its ribbon.
            engine::ui::Text* title = week->currentWeek.get();
            EXPECT_LE(title->preferredWidth(), title->rectTransform()->rect().width) << title->text;
        }
    }
    const engine::Image locked = shot("menuWeekLocked");
    EXPECT_GT(distinctColours(locked, 40, 120, 500, 800), 30);
}

// A name longer than the ribbon is set smaller, then shortened with "…" in whole code points.
TEST_F(MenuScreens, AWeekTitleTooLongForItsRibbonIsShortened) {
    openModeScreen();
    find("BtnStoryMode")->getComponent<engine::ui::Button>()->onClick();
    runFor(0.7);
    WeekSelect* week = engine::findObjectOfType<WeekPopupWindow>(true)->weekSelect.get();
    ASSERT_NE(week, nullptr);
    Song* first = LevelController::ins->GetWeekSong(0).front();
    const std::string kept = first->singer;
    first->singer = "Dàn Hợp Xướng Thiếu Nhi Thành Phố Hồ Chí Minh Và Các Bạn";
    ASSERT_TRUE(week->refreshWeek());
    engine::ui::Text* title = week->currentWeek.get();
    EXPECT_LE(title->preferredWidth(), title->rectTransform()->rect().width);
    EXPECT_NE(title->text.find("…"), std::string::npos) << title->text;
    EXPECT_TRUE(engine::unicode::isValidUtf8(title->text));
    first->singer = "Gió";
    ASSERT_TRUE(week->refreshWeek());
    EXPECT_EQ(title->text, "GIÓ") << "a short name is whole again";
    EXPECT_FLOAT_EQ(title->fontSize, 44.f) << "and at its full size";
    first->singer = kept;
}

// The message popups with the longest words a caller could pass: all inside their frames.
TEST_F(MenuScreens, PopupsKeepLongWordsAndTheirButtonsInTheirFrames) {
    openModeScreen();
    auto* popups = engine::findObjectOfType<PopupWindowManager>();
    ASSERT_NE(popups, nullptr);
    const std::string title = "Thông báo quan trọng về bài hát mới của tuần này";
    std::string body;
    for (int i = 0; i < 12; ++i) body += "Bài hát mới đã sẵn sàng, hãy vào hát cùng các ca sĩ nhé! ";

    struct Case {
        const char* name;
        std::function<BasePopupWindow*()> show;
    };
    const Case cases[] = {
        {"CommonPopupWindow",
         [&]() -> BasePopupWindow* {
             auto* p = popups->Get<CommonPopupWindow>();
             if (p) p->Show(title, body, [] {}, [] {}, nullptr, [] {});
             return p;
         }},
        {"YesNoPopupWindow",
         [&]() -> BasePopupWindow* {
             auto* p = popups->Get<YesNoPopupWindow>();
             if (p) p->Show(title, body, [] {}, [] {});
             return p;
         }},
        {"SimpleMessagePopupWindow",
         [&]() -> BasePopupWindow* {
             auto* p = popups->Get<SimpleMessagePopupWindow>();
             if (p) p->Show(title, body);
             return p;
         }},
        {"ImageMessagePopupWindow",
         [&]() -> BasePopupWindow* {
             auto* p = popups->Get<ImageMessagePopupWindow>();
             if (p) p->Show(title, body, "", true);
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasePopupWindow* popup = c.show();
        ASSERT_NE(popup, nullptr);
        runFor(0.7);
        GameObject* window = find("Window", popup->gameObject());
        ASSERT_NE(window, nullptr);
        const Rect frame = rectOf(window);
        EXPECT_TRUE(inside(frame, {0, kBanner, kScreenW, kScreenH - kBanner}));
        checkButtons(buttonsUnder(window), frame);
        checkTexts(window);
        checkProportions(window);
        GameObject* message = find("Message", window);
        ASSERT_NE(message, nullptr);
        const std::string shown = message->getComponent<engine::ui::Text>()->text;
        EXPECT_NE(shown.find("…"), std::string::npos) << "a message too long is shortened, not cut off";
        // Nothing drawn on the title: the badge of a new picture stays off it.
        if (GameObject* badge = find("NewIcon", window)) {
            EXPECT_GT(gapBetween(rectOf(badge), rectOf(find("Title", window))), 0.f);
        }
        shot(std::string("menu") + c.name);
        popup->Hide(false);
        runFor(0.5);
    }
}

}  // namespace
