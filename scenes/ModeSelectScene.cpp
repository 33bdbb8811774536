#include "scenes/ModeSelectScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/motion/ShowAnimation.h"
#include "framework/popup/PopupWindowManager.h"
#include "framework/sound/ClickSounds.h"
#include "menus/HighScore.h"
#include "menus/HomeSceneController.h"
#include "menus/modes/ModeSelectController.h"
#include "menus/modes/SelectMode.h"
#include "menus/modes/WeekPopupWindow.h"
#include "menus/modes/WeekSelect.h"
#include "scenes/Scenes.h"
#include "scenes/kit/MenuKit.h"
#include "scenes/kit/PromoWidgets.h"
#include "state/GameStatic.h"

using namespace engine;
using namespace menukit;

namespace {

constexpr int kTrackSlots = 4;  // the longest week has four songs
constexpr Vector2 kPanelSize{960, 1360};
const char* const kDifficultyNames[3] = {"Dễ", "Thường", "Khó"};
const char* const kDifficultyArt[3] = {"easy", "normal", "hard"};

template <class T>
std::function<void()> call(Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.get()) (t->*method)();
    };
}

// The difficulty picker: arrows either side of the current difficulty's badge.
SelectMode* buildPicker(GameObject* parent, float y) {
    GameObject* root = child(parent, "SelectMode", {900, 200}, {0, y});
    auto* picker = root->addComponent<SelectMode>();
    Ref<SelectMode> ref(picker);
    // The caption sits on a plate of its own: the street's road marks run behind it.
    ui::Image* plate = picture(root, "LabelPlate", "art/menus/modeSelect/caption", {320, 80}, {0, 130},
                               Color(kInk.r, kInk.g, kInk.b, 0.8f));
    text(plate->gameObject(), "Label", "Độ khó", 44, {300, 60}, {0, 0}, kCream);
    for (int i = 0; i < 3; ++i) {
        ui::Image* badge = picture(root, std::string("Mode_") + kDifficultyArt[i],
                                   std::string("art/menus/modeSelect/mode_") + kDifficultyArt[i], {460, 150}, {0, 0},
                                   kGold);
        if (!badge->sprite) text(badge->gameObject(), "Text", kDifficultyNames[i], 56, {460, 150}, {0, 0}, kInk);
        picker->listDifficultMode.push_back(badge->gameObject());
    }
    button(root, "BtnPrevMode", "art/menus/common/arrowLeft", {150, 150}, {-340, 0}, "<",
           call(ref, &SelectMode::PreviousMode));
    button(root, "BtnNextMode", "art/menus/common/arrowRight", {150, 150}, {340, 0}, ">",
           call(ref, &SelectMode::NextMode));
    return picker;
}

GameObject* buildWeekPanel(Ref<ModeSelectController> controller) {
    GameObject* root = GameObject::createWith<RectTransform>("WeekPopupWindow");
    rectOf(root)->stretchToParent();
    auto* popup = root->addComponent<WeekPopupWindow>();
    Ref<WeekPopupWindow> popupRef(popup);

    GameObject* maskGo = fullScreen(root, "Mask");
    auto* mask = maskGo->addComponent<ui::Image>();
    mask->color = Color(0, 0, 0, 0);
    maskGo->addComponent<ui::Button>()->onClick.subscribe([popupRef] {
        if (popupRef) popupRef->Hide(false);
    });
    addClickSound(maskGo);
    popup->windowBackImage = mask;

    // Its bottom edge 280 up: clear of a banner a quarter of the width tall.
    GameObject* window = child(root, "Window", kPanelSize, {0, 0});
    auto* back = window->addComponent<ui::Image>();
    back->sprite = art("art/menus/week/panel");
    back->color = back->sprite ? Color::white() : kPanel;
    popup->windowTransform = window->transform();
    window->addComponent<ShowAnimation>();

    auto* week = root->addComponent<WeekSelect>();
    popup->weekSelect = week;
    Ref<WeekSelect> weekRef(week);
    week->currentWeek = text(window, "WeekTitle", "", 44, {520, 84}, {0, kPanelSize.y / 2 - 50}, kInk);
    // The week's number, on the back button's row, clear of it.
    week->weekNumber = text(window, "WeekNumber", "", 44, {400, 84}, {0, kPanelSize.y / 2 - 150}, kGold);

    for (int k = 0; k < kTrackSlots; ++k) {
        // The slot is its text; the frame (an outline with a disc, open in the middle) rides on
        // it, so both show and hide with the song.
        ui::Text* name = text(window, "Track" + std::to_string(k), "", 42, {640, 110}, {40, 380 - k * 125.f}, kCream);
        picture(name->gameObject(), "Frame", "art/menus/week/track", {800, 110}, {-40, 0}, Color(0, 0, 0, 0));
        week->listTracks.push_back(name);
    }

    GameObject* scoreGo = child(window, "Highscore", {520, 70}, {0, -170});
    text(scoreGo, "Text", "", 42, {520, 70}, {0, 0}, kGold);
    week->highScore = scoreGo->addComponent<HighScore>();

    week->gPrevWeek = button(window, "BtnPrevWeek", "art/menus/common/arrowLeft", {150, 150},
                             {-360, -170}, "<", call(weekRef, &WeekSelect::PrevWeek))
                          ->gameObject();
    week->gNextWeek = button(window, "BtnNextWeek", "art/menus/common/arrowRight", {150, 150},
                             {360, -170}, ">", call(weekRef, &WeekSelect::NextWeek))
                          ->gameObject();
    week->gStartGame = button(window, "BtnStartWeek", "art/menus/week/btnStart", {560, 170}, {0, -420}, "Bắt đầu",
                              call(controller, &ModeSelectController::OnClickStartStoryMode))
                           ->gameObject();

    ui::Image* lock = picture(window, "LockWeek", "art/menus/week/lock", {820, 330}, {0, -430},
                              Color(0, 0, 0, 0.45f));
    if (!lock->sprite) text(lock->gameObject(), "Text", "Tuần này chưa mở khoá", 44, {760, 80}, {0, 110}, kCream);
    button(lock->gameObject(), "BtnTryWeek", "art/menus/week/btnTry", {520, 150}, {0, -82}, "Chơi thử",
           call(controller, &ModeSelectController::OnClickTryWeekWithAds));
    week->gLockWeek = lock->gameObject();

    button(window, "BtnBack", "art/menus/common/back", {130, 130}, {-kPanelSize.x / 2 + 90, kPanelSize.y / 2 - 150}, "<",
           [popupRef] {
               if (popupRef) popupRef->Hide(false);
           });
    return root;
}

void buildModeSelect() {
    ensureRunState();
    // The scene's game state holds its references (the promotional panel). Switched off, it never
    // starts, so a visit here counts no launch: the player comes back to this screen many times a
    // launch. Created, it runs the unlock pass as any game state does (once per catalogue version).
    GameObject::create("GameStatic")->addComponent<GameStatic>(sharedCatalogue())->setEnabled(false);
    addGameSounds();
    MenuScene scene = buildMenuScene("ModeSelectCanvas");
    GameObject* root = scene.canvas;

    ui::Image* bg = picture(root, "Background", "art/title/background", {0, 0}, {0, 0}, kBackdrop);
    rectOf(bg->gameObject())->stretchToParent();
    bg->raycastTarget = true;  // taps between buttons land on nothing
    floatingNotes(root);

    auto* controller = root->addComponent<ModeSelectController>();
    Ref<ModeSelectController> ref(controller);

    ui::Image* logo = picture(root, "Logo", "art/title/logo", {720, 390}, {0, 650}, Color(0, 0, 0, 0));
    if (!logo->sprite) text(logo->gameObject(), "Title", "Ballad Lane", 110, {720, 390}, {0, 0});

    button(root, "BtnFreePlay", "art/menus/modeSelect/btnFreePlay", {840, 260}, {0, 250}, "Chơi tự do",
           call(ref, &ModeSelectController::OnClickFreePlay));
    button(root, "BtnStoryMode", "art/menus/modeSelect/btnStory", {840, 260}, {0, -60}, "Cốt truyện",
           call(ref, &ModeSelectController::OnClickStoryMode));
    // Clear of the promotional row at the tallest banner the settings allow (a quarter of the width).
    controller->selectMode = buildPicker(root, -400);
    PromoWidgets::build(root);

    PopupWindowManager* popups = scene.popups;
    popups->popupWindowTemplateList.push_back({"WeekPopupWindow", [ref] { return buildWeekPanel(ref); }});
    Ref<PopupWindowManager> popupsRef(popups);
    controller->showWeekPanel = [popupsRef, ref] {
        PopupWindowManager* m = popupsRef.get();
        WeekPopupWindow* panel = m ? m->Get<WeekPopupWindow>() : nullptr;
        if (!panel) return;
        if (ModeSelectController* c = ref.get()) c->weekSelect = panel->weekSelect;
        panel->Show();
    };
}

void buildHome() {
    ensureRunState();
    addGameSounds();
    GameObject::create("Home")->addComponent<HomeSceneController>();
}

}  // namespace

void registerModeSelectScene(App& app) { app.scenes().registerScene("ModeSelect", buildModeSelect); }

void registerHomeScene(App& app) { app.scenes().registerScene("Home", buildHome); }
