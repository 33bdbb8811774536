/*
 * Builds the song list's popups in code: the ball store, the result and revival screens, the
 * rating prompt and the nickname popup, with two menu buttons and some console commands.
 * buildLevelSelectPanels makes them once and hands them to MainUI and GameStatic, which can then
 * open them. The rating prompt waits below the screen; the other popups are switched off before
 * they get their ShowAnimation. Tap handlers hold a Ref or look their target up when tapped, and
 * do nothing if it is gone. stepMelodyOnClicks covers only buttons that already exist, so it
 * belongs after the building.
 */
#include "scenes/songlist/LevelSelectPanels.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/services/DebugConsole.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/motion/ShowAnimation.h"
#include "framework/sound/AudioManager2.h"
#include "framework/sound/ClickSounds.h"
#include "framework/sound/PlayOnEnable.h"
#include "framework/sound/PlaySoundOnEnable.h"
#include "framework/widgets/ProgressBar.h"
#include "menus/panels/BGMusic.h"
#include "menus/panels/BallInfo.h"
#include "menus/panels/GameResult.h"
#include "menus/panels/PlayerRankBoard.h"
#include "menus/panels/RatePopup.h"
#include "menus/panels/StoreController.h"
#include "menus/panels/UploadListSong.h"
#include "menus/panels/UserUpdateController.h"
#include "menus/songlist/MainUI.h"
#include "round/hud/GameSounds.h"
#include "round/hud/TimeCountDown.h"
#include "round/hud/effects/NumberRunning.h"
#include "round/hud/effects/ShakeRandom.h"
#include "scenes/Scenes.h"
#include "scenes/kit/MenuKit.h"
#include "scenes/songlist/SongListWidgets.h"
#include "state/GameStatic.h"

using namespace engine;
using namespace songlist_widgets;
using namespace panel_palette;

namespace {

// The menu row beside the search toggles (top-down distance, as the scene's own rows).
constexpr float kMenuRowY = -560;
// Used on both sides of the centre: the store button sits at 430 and the nickname button at -430.
constexpr float kMenuButtonX = 430;
// Sets the length of the price list and the number of pictures loaded, "ball_0" to "ball_6".
// Another ball needs a price and a picture too.
constexpr int kBallCount = 7;
// Ball 0 is the free one every player starts with.
const int kBallPrices[kBallCount] = {0, 50, 100, 150, 200, 300, 500};
// Sized by the store's cycle of looks, not by kBallCount: ten colours are listed for seven balls.
const Color kBallColours[StoreController::kLooksCycle] = {
    Color::rgb255(255, 122, 138), Color::rgb255(79, 195, 247),  Color::rgb255(155, 225, 93),
    Color::rgb255(255, 211, 107), Color::rgb255(201, 139, 176), Color::rgb255(127, 159, 209),
    Color::rgb255(255, 160, 90),  Color::rgb255(120, 220, 200), Color::rgb255(246, 211, 122),
    Color::rgb255(236, 201, 220)};
const Color kDim(0.05f, 0.03f, 0.09f, 0.82f);
// Off screen, below the bottom edge: where a slid-out popup waits.
constexpr float kHiddenY = -2400;

std::shared_ptr<Sprite> storeArt(const std::string& name) { return menukit::art("art/store/" + name); }

// With a sprite the tint is white, which leaves the picture's own colours unchanged; without one
// the image becomes a flat block of the fallback colour, so the panel stays usable. The image is
// returned so that callers can switch off its touches.
ui::Image* picture(GameObject* go, const std::string& name, Color fallback) {
    auto* img = go->addComponent<ui::Image>();
    img->sprite = storeArt(name);
    img->color = img->sprite ? Color::white() : fallback;
    return img;
}

// Decorations take no touches, so one laid over a button or a cell does not swallow the tap meant
// for it.
ui::Image* decoration(GameObject* parent, const std::string& objName, const std::string& art, Vector2 size,
                      Vector2 at, Color fallback) {
    ui::Image* img = picture(uiChild(parent, objName, size, at), art, fallback);
    img->raycastTarget = false;
    return img;
}

// The sounds object is looked up at the click instead of being captured, so a click without one is
// simply silent.
void clickSound() {
    if (GameSounds* sounds = GameSounds::ins.get()) sounds->playButtonClick();
}

// A named button on its picture with an optional label.
GameObject* panelButton(GameObject* parent, const std::string& name, const std::string& art, Vector2 size, Vector2 at,
                        const std::string& text, Color textColour, std::function<void()> fn) {
    // The label is 60 narrower and 30 lower than the button and raised by 4: a 420 by 130 button
    // gets a 360 by 100 text box. With an empty text no label is made, as for the store's close
    // button.
    GameObject* b = uiChild(parent, name, size, at);
    picture(b, art, kPlum);
    if (!text.empty()) label(b, "Label", text, kButtonText, {size.x - 60, size.y - 30}, {0, 4}, textColour);
    onTap(b, std::move(fn));
    return b;
}

GameObject* dimScreen(GameObject* root, const std::string& name) {
    GameObject* screen = fullScreen(root, name);
    screen->addComponent<ui::Image>()->color = kDim;  // takes the touches meant for what lies under it
    return screen;
}

// ---- sounds -----------------------------------------------------------------------------

void wireSounds() {
    GameSounds* sounds = GameSounds::ins.get();
    if (!sounds) return;
    // The music component goes on the GameSounds object, not on the song list's root, and is
    // stored in `bgMusic` for others to reach.
    sounds->bgMusic = sounds->gameObject()->addComponent<BGMusic>();
}

// The clip plays each time the object shows (the object is hidden when this is called).
void playSoundOnShow(GameObject* go, const std::string& clipName) {
    auto* sound = go->addComponent<PlaySoundOnEnable>();
    // The slot is made before the clip is requested because the callback writes to index 0. Until
    // the clip arrives, the slot is there but empty.
    sound->listAudioClip.resize(1);
    AudioManager2* audio = AudioManager2::Instance();
    if (!audio) return;
    // Loading may finish after the panel is destroyed; the Ref then reads as null and the clip is
    // dropped.
    Ref<PlaySoundOnEnable> ref = sound;
    audio->LoadClip(AudioChannel::SFX, clipName, "", [ref](AudioManager2::ClipPtr clip) {
        if (PlaySoundOnEnable* s = ref.get()) s->listAudioClip[0] = std::move(clip);
    });
}

// ---- ball store -------------------------------------------------------------------------

BallInfo* makeBallCell(GameObject* parent) {
    GameObject* cell = uiChild(parent, "BallCell", {280, 340}, {0, 0});
    auto* hit = cell->addComponent<ui::Image>();
    // The image is fully transparent but still takes touches. It is the cell's tap surface, since
    // the looks and the ball picture above it have theirs switched off.
    hit->color = Color(0, 0, 0, 0);
    auto* info = cell->addComponent<BallInfo>();
    // The order is the index into BallInfo's `looks`: 0 locked, 1 unselected, 2 selected. The
    // fallback colours below follow it, so the three states can be told apart without pictures.
    const char* looks[3] = {"cell_locked", "cell_unselected", "cell_selected"};
    for (int k = 0; k < 3; ++k) {
        GameObject* look = uiChild(cell, std::string("Look") + std::to_string(k), {280, 340}, {0, 0});
        picture(look, looks[k], k == 0 ? kPlum : k == 1 ? kMuted : kGold)->raycastTarget = false;
        info->looks[static_cast<size_t>(k)] = look;
    }
    info->img = decoration(cell, "Ball", "ball_0", {170, 170}, {0, 66}, Color::white());
    info->selectedText = label(cell, "State", "", 38, {240, 50}, {0, -50}, kInk);
    // The diamond and the number share one parent, kept as `priceObj`, so that the price can be
    // shown or hidden as a whole.
    GameObject* price = uiChild(cell, "Price", {220, 70}, {0, -110});
    decoration(price, "Diamond", "diamond", {60, 60}, {-60, 0}, kSky);
    info->priceText = label(price, "Text", "", 40, {120, 70}, {30, 0}, kCream);
    info->priceObj = price;
    Ref<BallInfo> self = info;
    onTap(cell, [self] {
        if (BallInfo* b = self.get()) b->selectBall();
    });
    return info;
}

// The cells are not made here. The store gets a container, a function that makes one cell, and the
// ball data, and all of these are set before the screen is hidden.
void buildStore(GameObject* root) {
    GameObject* screen = dimScreen(root, "StorePanel");
    auto* store = screen->addComponent<StoreController>();
    decoration(screen, "Panel", "panel_store", {980, 1500}, {0, -40}, kPlum);
    label(screen, "Title", "Cửa hàng bóng", 64, {700, 100}, {0, 610}, kGold);
    GameObject* counter = uiChild(screen, "Diamonds", {360, 110}, {0, 500});
    decoration(counter, "Icon", "diamond", {96, 96}, {-110, 0}, kSky);
    store->diamondText = label(counter, "Text", "0", 56, {220, 100}, {50, 0}, kCream, TextAnchor::MiddleLeft);
    GameObject* grid = uiChild(screen, "Balls", {940, 1140}, {0, -90});
    store->ballContainer = grid;
    Ref<GameObject> gridRef = grid;
    store->ballStorePrefab = [](GameObject* parent) -> BallInfo* {
        // Three to a row, in the order of the balls.
        const int k = static_cast<int>(parent->transform()->children().size());
        // The child count above has to be read before this call, because making the cell adds it
        // to the parent; read afterwards, the first ball would land in the second place.
        BallInfo* cell = makeBallCell(parent);
        // k % 3 is the column and k / 3 the row. Ball 4 is in column 1, row 1, at (0, 0); ball 6,
        // the last of seven, starts row 2 at (-310, -370).
        rectOf(cell->gameObject())->setAnchoredPosition({-310.f + 310.f * (k % 3), 370.f - 370.f * (k / 3)});
        return cell;
    };
    // Pictures and prices are pushed in step, so one index means the same ball in both lists. A
    // missing picture still pushes its null and keeps them level.
    for (int k = 0; k < kBallCount; ++k) {
        store->ballsSprite.push_back(storeArt("ball_" + std::to_string(k)));
        store->ballsPrice.push_back(kBallPrices[k]);
    }
    for (const Color& c : kBallColours) store->ballsColor.push_back(c);
    Ref<StoreController> ref = store;
    panelButton(screen, "BtnStoreClose", "btnClose", {120, 120}, {400, 620}, "", kCream, [ref] {
        if (StoreController* s = ref.get()) s->hideSelectedBallMenu();
    });
    screen->setActive(false);
    // Made hidden, so the pose it grows back to is taken when it first opens.
    screen->addComponent<ShowAnimation>();
}

// ---- results and revival ----------------------------------------------------------------

void starRow(GameObject* parent, const std::string& prefix, float y, float size, std::vector<GameObject*>& stars,
             std::vector<GameObject*>* glows) {
    // Lays out three stars around x 0 with the middle one raised. For size 180 they stand at -207,
    // 0 and 207, and the middle one is lifted by 32.4.
    for (int k = 0; k < 3; ++k) {
        const float x = (k - 1) * size * 1.15f;
        const float lift = k == 1 ? size * 0.18f : 0;
        // Glow, slot and star are created from back to front at the same spot. The unlit slot is
        // not returned to the caller, so hiding a star leaves its empty place visible. Passing
        // null for `glows` leaves the glows out.
        if (glows) {
            GameObject* glow = uiChild(parent, prefix + "Glow" + std::to_string(k), {size * 1.45f, size * 1.45f}, {x, y + lift});
            picture(glow, "glow", kGold)->raycastTarget = false;
            glows->push_back(glow);
        }
        decoration(parent, prefix + "Slot" + std::to_string(k), "star_off", {size, size}, {x, y + lift}, kPlum);
        GameObject* s = uiChild(parent, prefix + "Star" + std::to_string(k), {size, size}, {x, y + lift});
        picture(s, "star_on", kGold)->raycastTarget = false;
        stars.push_back(s);
    }
}

// GameResult sits on a holder that stays active, while the result screen and the revival dialog
// below it are switched on and off separately.
GameResult* buildResults(GameObject* root) {
    GameObject* holder = fullScreen(root, "GameResult");
    auto* result = holder->addComponent<GameResult>();
    Ref<GameResult> ref = result;

    GameObject* screen = dimScreen(holder, "ResultScreen");
    decoration(screen, "Panel", "panel_result", {960, 1320}, {0, 0}, kPlum);
    label(screen, "Title", "Kết quả", 64, {700, 100}, {0, 530}, kGold);
    result->songNameText = label(screen, "SongName", "", 52, {800, 80}, {0, 430}, kCream);
    std::vector<GameObject*> stars, glows;
    starRow(screen, "Result", 220, 180, stars, &glows);
    result->star1 = stars[0];
    result->star2 = stars[1];
    result->star3 = stars[2];
    // Glow k belongs to star k; starRow fills both lists from left to right, so the numbering
    // agrees.
    for (int k = 0; k < 3; ++k) result->effectStar[static_cast<size_t>(k)] = glows[static_cast<size_t>(k)];
    label(screen, "ScoreCaption", "Điểm", 40, {600, 60}, {0, 40}, kCaption);
    result->currentScoreText = label(screen, "Score", "0", 96, {800, 130}, {0, -40}, kCream);
    result->highScoreText = label(screen, "HighScore", "", 44, {800, 70}, {0, -140}, kGold);
    result->speedText = label(screen, "Speed", "", 40, {800, 60}, {0, -215}, kCream, TextAnchor::MiddleCenter, false);
    GameObject* rankLine = uiChild(screen, "Rank", {800, 70}, {0, -295});
    label(rankLine, "Caption", "Xếp hạng:", 40, {300, 70}, {-150, 0}, kCaption, TextAnchor::MiddleRight);
    // The number animation is on the line's own object and writes into the "Value" label, which
    // reads "..." until a rank is given to it.
    auto* runner = rankLine->addComponent<NumberRunning>();
    runner->text = label(rankLine, "Value", "...", 44, {400, 70}, {210, 0}, kCream, TextAnchor::MiddleLeft);
    result->rankTextRunning = runner;
    panelButton(screen, "BtnResultClose", "btnGreen", {420, 130}, {0, -480}, "Tiếp tục", kInk, [ref] {
        if (GameResult* r = ref.get()) r->hideGameResult();
    });
    result->resultScreen = screen;
    screen->setActive(false);
    // This comes after the screen is hidden: added to an active object, the component would be
    // enabled at once, during building.
    playSoundOnShow(screen, "resultShow");
    // Each star glints as it lands (they are hidden until then).
    for (GameObject* s : stars) s->addComponent<PlayOnEnable>()->soundFx = "sparkle";
    screen->addComponent<ShowAnimation>();

    GameObject* dialog = dimScreen(holder, "RevivalDialog");
    decoration(dialog, "Panel", "panel_revival", {920, 1180}, {0, 0}, kPlum);
    label(dialog, "Title", "Hồi sinh", 64, {700, 100}, {0, 460}, kGold);
    label(dialog, "Subtitle", "Xem video để chơi lại bài hát từ đầu", 38, {780, 60}, {0, 380}, kCream,
          TextAnchor::MiddleCenter, false);
    std::vector<GameObject*> dialogStars;
    starRow(dialog, "Dialog", 210, 140, dialogStars, nullptr);
    result->dialogStar1 = dialogStars[0];
    result->dialogStar2 = dialogStars[1];
    result->dialogStar3 = dialogStars[2];
    result->dialogCurrentScoreText = label(dialog, "Score", "", 56, {800, 90}, {0, 40}, kCream);
    result->dialogHighScoreText = label(dialog, "HighScore", "", 42, {800, 70}, {0, -40}, kGold);
    decoration(dialog, "BarTrack", "bar_track", {700, 64}, {0, -150}, kInk);
    // The fill shrinks towards the track's left end as the 20 seconds run out.
    ui::Image* fill = decoration(dialog, "BarFill", "bar_fill", {700, 64}, {-350, -150}, kGold);
    // The track is 700 wide and centred on 0, so its left end is at -350, where the fill is
    // placed. With the pivot on its left edge the full fill covers -350 to 350, and at half width
    // it ends at 0.
    rectOf(fill->gameObject())->setPivot({0, 0.5f});
    result->timeImage = fill;
    auto* timeBar = fill->gameObject()->addComponent<ProgressBar>();
    timeBar->progressBar = rectOf(fill->gameObject());
    // This is the fill's own width, and a full bar has to match the 700 of the track. The minimum
    // of 0 lets the bar empty completely.
    timeBar->progressWidth = 700;
    timeBar->minWidth = 0;
    result->timeBar = timeBar;
    GameObject* seconds = uiChild(dialog, "Seconds", {200, 70}, {0, -230});
    auto* countdown = seconds->addComponent<TimeCountDown>();
    countdown->text = label(seconds, "Text", "20", 48, {200, 70}, {0, 0}, kCream);
    // The suffix brings its own leading space, to stand apart from the number.
    countdown->endTxt = " giây";
    result->timeRemainCountDown = countdown;
    GameObject* ad = panelButton(dialog, "BtnRevivalAd", "btnAd", {640, 140}, {0, -360}, "", kInk, [ref] {
        if (GameResult* r = ref.get()) r->showAdsRewardToRevival();
    });
    // The button is made without a label because this one is off centre. It is 480 wide at x 45,
    // so it runs from -195 to 285 and leaves 125 free at the button's left end but only 35 at its
    // right.
    label(ad, "Label", "Xem video, chơi lại", kButtonText, {480, 110}, {45, 4}, kInk);
    panelButton(dialog, "BtnRevivalSkip", "btnLilac", {420, 130}, {0, -500}, "Bỏ qua", kCream, [ref] {
        if (GameResult* r = ref.get()) {
            // Skipping closes the dialog before the results open, so the two dimmed screens are
            // not asked to show together.
            r->hideRevivalDialog();
            r->showGameResult();
        }
    });
    result->revivalDialog = dialog;
    dialog->setActive(false);
    playSoundOnShow(dialog, "revivalShow");
    dialog->addComponent<ShowAnimation>();
    return result;
}

// ---- rating prompt ----------------------------------------------------------------------

RatePopup* buildRatePrompt(GameObject* root) {
    // Two empty markers give the prompt its resting places. They are children of the root, not of
    // the sliding screen, because they would otherwise move along with it.
    GameObject* showAt = uiChild(root, "RateShowPos", {10, 10}, {0, 0});
    GameObject* hideAt = uiChild(root, "RateHidePos", {10, 10}, {0, kHiddenY});
    // The whole screen slides, dim and all, so the prompt reads as one question at a time.
    GameObject* screen = dimScreen(root, "RatePopup");
    // The prompt starts at the same point as the hide marker. It is out of sight by position and
    // stays active, unlike the other popups.
    rectOf(screen)->setAnchoredPosition({0, kHiddenY});
    GameObject* panel = uiChild(screen, "Panel", {920, 720}, {0, 0});
    decoration(panel, "Frame", "panel_rate", {920, 720}, {0, 0}, kPlum);
    auto* prompt = screen->addComponent<RatePopup>();
    prompt->showPos = rectOf(showAt);
    prompt->hidePos = rectOf(hideAt);
    prompt->status = label(panel, "Status", "", 46, {780, 300}, {0, 80}, kCream);
    // The status text is set later and its length is not known here, so it wraps inside its 780
    // width.
    prompt->status->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
    // Both buttons start with empty labels and get no tap handler here; they are handed to the
    // prompt as btnYes and btnNo. At 380 wide and 205 from the centre, they leave a gap of 30.
    for (int k = 0; k < 2; ++k) {
        GameObject* b = uiChild(panel, k == 0 ? "BtnRateYes" : "BtnRateNo", {380, 130}, {k == 0 ? -205.f : 205.f, -190});
        picture(b, k == 0 ? "btnGreen" : "btnLilac", kGreen);
        label(b, "Label", "", kButtonText, {340, 100}, {0, 4}, k == 0 ? kInk : kCream);
        auto* button = b->addComponent<ui::Button>();
        addClickSound(b);
        (k == 0 ? prompt->btnYes : prompt->btnNo) = button;
    }
    return prompt;
}

// ---- nickname popup and rank board ------------------------------------------------------

int totalStars() {
    // Adds up the best star count of the songs in the catalogue. Without run state or song data
    // the total is 0, so the rank board can still be filled.
    GameStatic* gs = GameStatic::ins.get();
    int total = 0;
    if (gs && gs->songData)
        for (const Song& s : gs->songData->listSong) total += GameStatic::getHighScoreStar(s.id);
    return total;
}

// Returns the controller and gives the rank board back through `board`, since the board is built
// inside this popup but filled by the caller's handlers.
UserUpdateController* buildNickname(GameObject* root, PlayerRankBoard*& board) {
    GameObject* holder = fullScreen(root, "UserUpdateController");
    auto* controller = holder->addComponent<UserUpdateController>();
    Ref<UserUpdateController> ref = controller;

    GameObject* popup = dimScreen(holder, "NicknamePopup");
    decoration(popup, "Panel", "panel_nick", {920, 760}, {0, 60}, kPlum);
    // Inside the panel's dotted border (about 30 in from its edge, 410 above its centre line
    // and 290 below): the buttons sit above the border, not on it.
    label(popup, "Title", "Đặt biệt danh", 60, {700, 90}, {0, 362}, kGold);
    label(popup, "Hint", "Từ 5 đến 20 ký tự", 36, {700, 60}, {0, 285}, kCream, TextAnchor::MiddleCenter, false);
    GameObject* fieldGo = uiChild(popup, "InputNickname", {720, 120}, {0, 192});
    picture(fieldGo, "field", kCream);
    auto* field = fieldGo->addComponent<ui::InputField>();
    // The typed text and the placeholder use the same box and alignment, so typing starts exactly
    // where the hint stood.
    field->textComponent = label(fieldGo, "Text", "", 44, {620, 100}, {0, 0}, kInk, TextAnchor::MiddleLeft, false);
    field->placeholder = label(fieldGo, "Placeholder", "Biệt danh của bạn", 44, {620, 100}, {0, 0}, kHint,
                               TextAnchor::MiddleLeft, false);
    controller->inputText = field;
    // Runs at each change of the text, so the name is fitted while the player types and not only
    // on confirming.
    field->onValueChanged.subscribe([ref](const std::string&) {
        if (UserUpdateController* c = ref.get()) c->fitTypedName();
    });

    // The player's own line of the rank board.
    GameObject* boardGo = uiChild(popup, "PlayerRankBoard", {820, 220}, {0, 15});
    decoration(boardGo, "Panel", "panel_rank", {820, 220}, {0, 0}, kPlum);
    board = boardGo->addComponent<PlayerRankBoard>();
    label(boardGo, "RankCaption", "Hạng", 30, {140, 44}, {-300, 40}, kCaption);
    board->rankNumber = label(boardGo, "Rank", "1", 60, {140, 80}, {-300, -20}, kGold);
    // Clear of the trophy by 40; the count inside the dotted border.
    board->rankName = label(boardGo, "Name", "", 44, {380, 80}, {-20, 0}, kCream, TextAnchor::MiddleLeft);
    decoration(boardGo, "Trophy", "trophy", {80, 80}, {250, 0}, kGold);
    board->trophyNumber = label(boardGo, "Trophies", "0", 48, {90, 80}, {335, 0}, kCream, TextAnchor::MiddleLeft);

    panelButton(popup, "BtnNicknameOk", "btnGreen", {380, 130}, {-205, -185}, "Xác nhận", kInk, [ref] {
        if (UserUpdateController* c = ref.get()) c->UpdateUserName();
    });
    panelButton(popup, "BtnNicknameClose", "btnLilac", {340, 130}, {200, -185}, "Đóng", kCream, [ref] {
        if (UserUpdateController* c = ref.get()) c->Hide();
    });
    // Only the popup is switched off. The controller's own object stays active, so it can be
    // called while the popup is hidden.
    controller->container = popup;
    popup->setActive(false);
    popup->addComponent<ShowAnimation>();
    return controller;
}

// ---- console ----------------------------------------------------------------------------

// Test commands of the free-play scene (the backquote console in the window): diamonds for the
// store, a finished song for the results panel, the rating prompt. Gone with the scene.
class PanelCommands : public Component {
public:
    Ref<MainUI> menu;
    Ref<RatePopup> prompt;

protected:
    void start() override {
        DebugConsole& console = DebugConsole::current();
        console.registerCommand("dm", "Diamonds: dm <n> adds n", [](const std::vector<std::string>& args) {
            int n = 0;
            if (!DebugConsole::intArg(args, 0, n)) return Log::warning("dm needs a whole number");
            const int total = GameStatic::addDiamond(n);
            if (StoreController* store = StoreController::current()) store->updateDiamondNum(total);
        });
        // The field is copied into the command here, so `menu` must be set before start() runs; a
        // later change to it would not reach the command. The same holds for `prompt` below.
        Ref<MainUI> ui = menu;
        console.registerCommand("go", "Game over: go <stars> [score] shows the result of the last song",
                                [ui](const std::vector<std::string>& args) {
                                    int stars = 0, score = 1000;
                                    if (!DebugConsole::intArg(args, 0, stars)) return Log::warning("go needs the stars");
                                    // The result is ignored because the score is optional, with
                                    // 1000 as the starting value; the star count above is
                                    // required.
                                    DebugConsole::intArg(args, 1, score);
                                    GameStatic* gs = GameStatic::ins.get();
                                    MainUI* m = ui.get();
                                    if (!gs || !m) return;
                                    const std::string id = gs->getLastSongID();
                                    const Song* song = gs->getSongByID(id);
                                    // If the last song is not in the catalogue, its id is shown in
                                    // place of the name.
                                    m->showGameOver(song ? song->songName : id, score, stars, id, 10);
                                });
        Ref<RatePopup> rate = prompt;
        console.registerCommand("rp", "Rating prompt: shows its first question", [rate](const std::vector<std::string>&) {
            if (RatePopup* p = rate.get()) {
                // The question is chosen before the popup is shown, so it does not slide in with
                // an old or empty text.
                p->ShowLikeQuestion();
                p->showPopup();
            }
        });
    }
    void onDestroy() override {
        DebugConsole& console = DebugConsole::current();
        // The console is shared and outlives this component, so its commands are taken out by
        // name. A command added in start() needs its name in this list too, or it would remain
        // after the scene.
        for (const char* name : {"dm", "go", "rp"}) console.unregisterCommand(name);
    }
};

}  // namespace

// The menu buttons are created before the panels and get their pictures and handlers at the end.
// Creation order decides what lies on top, so moving the buttons below the panel calls would put
// them over an open popup.
void buildLevelSelectPanels(GameObject* root, MainUI* mainUi) {
    wireSounds();
    GameStatic* gs = GameStatic::ins.get();

    // The two menu buttons beside the search toggles, under every panel.
    GameObject* storeButton = uiChild(root, "BtnStore", {140, 120}, {kMenuButtonX, 0});
    GameObject* nickButton = uiChild(root, "BtnNickname", {140, 120}, {-kMenuButtonX, 0});
    // The y of 0 given at creation is only a start; this sets the row, measured from the top edge.
    anchorTop(storeButton, kMenuRowY);
    anchorTop(nickButton, kMenuRowY);
    // A wiggle now and then says they can be tapped.
    storeButton->addComponent<ShakeRandom>();
    nickButton->addComponent<ShakeRandom>();

    buildStore(root);
    GameResult* result = buildResults(root);
    RatePopup* prompt = buildRatePrompt(root);
    // Filled in by the buildNickname call below through its reference parameter.
    PlayerRankBoard* board = nullptr;
    UserUpdateController* nickname = buildNickname(root, board);
    root->addComponent<UploadListSong>()->allSong = sharedCatalogue();
    mainUi->gameResult = result;
    mainUi->userUpdateController = nickname;
    // The prompt is handed to GameStatic and not to MainUI; without run state it is still built
    // and the console command can show it.
    if (gs) gs->ratePopup = prompt;
    auto* commands = root->addComponent<PanelCommands>();
    commands->menu = mainUi;
    commands->prompt = prompt;


    picture(storeButton, "btnStore", kSky);
    onTap(storeButton, [] {
        if (StoreController* s = StoreController::current()) s->showSelectedBallMenu();
    });
    // The handlers outlast this function, so they keep Refs to the controller and the board, not
    // plain pointers.
    Ref<UserUpdateController> nickRef = nickname;
    Ref<PlayerRankBoard> boardRef = board;
    picture(nickButton, "btnNickname", kRose);
    onTap(nickButton, [nickRef, boardRef] {
        UserUpdateController* c = nickRef.get();
        if (!c) return;
        // An empty player id opens the popup without one. The board line is filled after Show,
        // with "Bạn" as long as no name has been accepted.
        const std::string id = GameStatic::getOneSignalPlayerID();
        if (id.empty()) c->Show();
        else c->Show(id);
        // The board shows only a name that passed the rule.
        if (PlayerRankBoard* b = boardRef.get())
            b->setPlayerRankInfo(c->acceptedName.empty() ? "Bạn" : c->acceptedName, 1, totalStars());
    });
    // Refreshes the board line as soon as a name is accepted, without waiting for the popup to be
    // opened again. The rank passed is 1, as when opening.
    nickname->onNameAccepted = [boardRef](const std::string& name) {
        if (PlayerRankBoard* b = boardRef.get()) b->setPlayerRankInfo(name, 1, totalStars());
    };
}

// The search includes inactive objects, because most of the buttons sit in popups that are still
// hidden. Buttons made later are not covered, and a second call would subscribe the sound twice.
void stepMelodyOnClicks(GameObject* root) {
    // The store's cells, built when it first opens, play the click themselves.
    for (ui::Button* b : root->getComponentsInChildren<ui::Button>(true))
        if (!b->getComponent<BallInfo>()) b->onClick.subscribe(clickSound);
}
