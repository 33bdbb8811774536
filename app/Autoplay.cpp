#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Camera.h"
#include "engine/io/Prefs.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/graphics/Graphic.h"
#include "framework/loading/AlphaLoading.h"
#include "menus/modes/WeekPopupWindow.h"
#include "menus/songlist/ListSongController.h"
#include "menus/songlist/MainUI.h"
#include "round/BoxBase.h"
#include "round/GameController.h"
#include "round/hud/RoundHudBuilder.h"
#include "round/hud/dialogue/Dialog.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"

namespace {
constexpr float kScreenW = 1080, kScreenH = 1920;
constexpr int kMenuFinger = 9;

engine::Vector2 centreOf(engine::RectTransform* rect) {
    // World units under a root canvas are screen units.
    const auto c = rect->worldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

engine::GameObject* findActive(const std::string& name) { return engine::App::get().world().find(name); }

// An overlay on the screen swallows taps until it is gone, fading out included.
bool loadingShown() { return AlphaLoading::existing() != nullptr; }

// ---- the roads' menu steps ----

bool titleStep(Autoplay& bot) {
    // The title enters on a tap anywhere.
    return bot.tapNamed("Background");
}

bool freePlayStep(Autoplay& bot) { return bot.tapNamed("BtnFreePlay"); }

// Story: open the week panel, walk to the highest week the player may start, start it.
bool storyStep(Autoplay& bot) {
    auto* panel = engine::findObjectOfType<WeekPopupWindow>();
    if (!panel || !panel->IsOpen) return bot.tapNamed("BtnStoryMode");
    if (panel->sliding()) return false;
    LevelController* run = LevelController::ins.get();
    if (!run) return false;
    const int unlocked = engine::Prefs::current().getInt(LevelController::kWeekUnlockKey, 0);
    const int target = std::min(unlocked, run->GetMaxWeek());
    if (run->currentWeek < target && Autoplay::onScreen("BtnNextWeek")) return bot.tapNamed("BtnNextWeek");
    if (run->currentWeek > target && Autoplay::onScreen("BtnPrevWeek")) return bot.tapNamed("BtnPrevWeek");
    return bot.tapNamed("BtnStartWeek");
}

// Free play: the unlocked song after the one played last (the first one on the way in), brought
// into view, then its row's play button.
bool songListStep(Autoplay& bot) {
    if (MainUI* ui = engine::findObjectOfType<MainUI>(); ui && ui->isUnlockScreenShown())
        return bot.tapNamed("BtnUnlockClose");
    ListSongController* list = ListSongController::current();
    GameStatic* state = GameStatic::ins.get();
    engine::ui::RecyclingList* rows = list ? list->scroller.get() : nullptr;
    if (!list || !state || !rows || rows->isJumping()) return false;
    const std::string last = bot.chosenSong;
    int lastRow = -1, first = -1, next = -1;
    for (int i = 0; i < static_cast<int>(list->listSongs.size()); ++i) {
        const Song& s = *list->listSongs[i];
        if (s.id == last) lastRow = i;
        if (i == list->noticeIndex || !state->isSongUnlock(s.id)) continue;
        if (first < 0) first = i;
        if (lastRow >= 0 && i > lastRow && next < 0) next = i;
    }
    const int target = next >= 0 ? next : first;
    if (target < 0) return false;
    const std::string button = "BtnPlay_" + list->listSongs[target]->id;
    bot.chosenSong = list->listSongs[target]->id;
    if (!Autoplay::onScreen(button)) {
        // Scrolling is not the bot's test: the list is moved to the row at once.
        rows->jumpToIndex(target);
        return true;
    }
    return bot.tapNamed(button);
}

}  // namespace

std::optional<Autoplay::Road> Autoplay::roadFromName(const std::string& name) {
    if (name == "free") return Road::Free;
    if (name == "story") return Road::Story;
    return std::nullopt;
}

std::map<std::string, Autoplay::SceneStep> Autoplay::stepsFor(Road road) {
    std::map<std::string, SceneStep> steps{{"Main", titleStep}};
    if (road == Road::Story) {
        steps["ModeSelect"] = storyStep;
    } else {
        steps["ModeSelect"] = freePlayStep;
        steps["LevelSelect"] = songListStep;
    }
    // "Home" needs no step: it goes on to the mode screen by itself.
    return steps;
}

bool Autoplay::onScreen(const std::string& name) { return findActive(name) != nullptr; }

bool Autoplay::tapNamed(const std::string& name) {
    engine::GameObject* go = findActive(name);
    auto* rect = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    if (!rect) return false;
    engine::Log::info("autoplay: tap " + name);
    tapScreen(centreOf(rect));
    return true;
}

void Autoplay::start() {
    if (sceneSteps.empty()) sceneSteps = stepsFor(road);
}

const char* Autoplay::difficultyName(int mode) {
    switch (mode) {
        case 0: return "easy";
        case 2: return "hard";
        default: return "normal";
    }
}

std::string Autoplay::formatLine(const Report& r) {
    return "autoplay: song=" + r.song + " difficulty=" + r.difficulty + " boxes=" + std::to_string(r.boxes) +
           " perfect=" + std::to_string(r.perfect) + " misses=" + std::to_string(r.misses) +
           " score=" + std::to_string(r.score) + " accuracy=" + r.accuracy;
}

void Autoplay::touch(int finger, engine::TouchPhase phase, engine::Vector2 screen) {
    engine::Input::current().push(engine::InputEvent::touchEvent(finger, phase, screen));
}

void Autoplay::tapScreen(engine::Vector2 screen) {
    // Down now, up on a later frame: the input layer takes one change per finger per frame.
    touch(kMenuFinger, engine::TouchPhase::Began, screen);
    touch(kMenuFinger, engine::TouchPhase::Ended, screen);
}

engine::Vector2 Autoplay::laneScreenPoint(GameController& gc, const BoxBase& box) const {
    const engine::Vector3 world{box.transform()->position().x, gc.tapLineY(), 0};
    if (engine::Camera* cam = gc.mainCamera.get()) return cam->worldToScreenPoint(world);
    return {world.x, world.y};  // no camera: screen points are world points
}

void Autoplay::markSeen(int boxID) {
    if (boxID < 0) return;
    const auto i = static_cast<size_t>(boxID);
    if (i >= seen_.size()) seen_.resize(std::max<size_t>(i + 1, seen_.size() * 2), false);
    if (seen_[i]) return;
    seen_[i] = true;
    ++seenCount_;
}

void Autoplay::forgetSeen() {
    std::fill(seen_.begin(), seen_.end(), false);
    seenCount_ = 0;
}

void Autoplay::update() {
    GameController* gc = GameController::THIS.get();
    if (gc != round_.get()) {
        // A new round (or none): start counting afresh.
        round_ = gc;
        wasPlaying_ = reported_ = false;
        forgetSeen();
        hits_.clear();
        perfect_ = 0;
    }
    if (playMenus) playMenusFrame();
    else closeAdvertisementsFrame();
    if (!gc) return;
    if (gc->gameState == GameState::PLAYING) {
        if (reported_) {  // playing again after a revival
            reported_ = false;
            forgetSeen();
            hits_.clear();
            perfect_ = 0;
        }
        wasPlaying_ = true;
        playRound(*gc);
    } else if (wasPlaying_ && !reported_ &&
               (gc->gameState == GameState::PRE_GAME_OVER || gc->gameState == GameState::GAME_OVER)) {
        // Only the end of the round reports: a pause, and the count-in of its resume, do not.
        finishRound(*gc);
    }
}

void Autoplay::playRound(GameController& gc) {
    const float line = gc.tapLineY();
    const float step = gc.boxSpeed * engine::Time::deltaTime();
    engine::Input& input = engine::Input::current();

    // Fingers already down: judge, release short taps, hold long boxes until they end.
    for (Hit& h : hits_) {
        if (h.released) continue;
        BoxBase* b = h.box.get();
        const bool same = b && b->boxID == h.boxID && b->inUse();
        if (same && !h.judged && b->isJudged) {
            h.judged = true;
            if (b->hitRating == HitRating::PERFECT) ++perfect_;
        }
        const int finger = kFingerBase + h.lane;
        if (!input.fingerDown(finger)) continue;  // the press is still on its way
        ++h.framesDown;
        // The controller may see the press after this update: give it a frame before letting go.
        const bool waiting = same && !b->isTouched && h.framesDown < 2;
        const bool holding = same && b->isLong() && b->isTouched && !b->isTouchEnded;
        if (!waiting && !holding) {
            touch(finger, engine::TouchPhase::Ended, same ? laneScreenPoint(gc, *b) : engine::Vector2{0, 0});
            h.released = true;
        }
    }
    std::erase_if(hits_, [&](const Hit& h) { return h.released && h.judged; });
    std::erase_if(hits_, [&](const Hit& h) {
        const BoxBase* b = h.box.get();
        return h.released && !(b && b->boxID == h.boxID && b->inUse());
    });

    gc.boxesInUse(boxes_);
    for (BoxBase* b : boxes_) {
        if (b->isOpponent) continue;
        markSeen(b->boxID);
        if (b->isTouched) continue;
        if (std::any_of(hits_.begin(), hits_.end(), [b](const Hit& h) { return h.boxID == b->boxID; })) continue;
        const float d = b->worldY() - line;
        // The press is judged one or two frames on (by update order), so a tap sent at most two
        // steps above the line lands within one step of it.
        if (d > 2 * std::max(step, 0.01f) || d < -GameController::PERFECT_DISTANCE) continue;
        const int lane = std::clamp(b->lane, 0, 3);
        // One finger per lane; a lane still held waits a frame.
        if (std::any_of(hits_.begin(), hits_.end(), [lane](const Hit& h) { return h.lane == lane && !h.released; }))
            continue;
        if (input.fingerDown(kFingerBase + lane)) continue;
        touch(kFingerBase + lane, engine::TouchPhase::Began, laneScreenPoint(gc, *b));
        hits_.push_back({b, b->boxID, lane, false, false, 0});
    }
}

void Autoplay::finishRound(GameController& gc) {
    reported_ = true;
    Report r;
    r.song = gc.songID;
    r.difficulty = difficultyName(LevelController::ins ? static_cast<int>(LevelController::ins->gameDifficultMode) : 1);
    r.boxes = seenCount_;
    r.perfect = perfect_;
    r.misses = gc.missCount;
    r.score = gc.score;
    r.accuracy = gc.GetAccuracyText();
    engine::Log::info(formatLine(r));
    reports_.push_back(r);
    if (onRoundEnd) onRoundEnd(r);
}

void Autoplay::playMenusFrame() {
    menuTimer_ += engine::Time::unscaledDeltaTime();
    if (menuTimer_ < kMenuTapInterval) return;
    if (engine::Input::current().fingerDown(kMenuFinger)) return;
    if (closeAdvertisement()) return;
    if (leaveRoundNotChosen()) return;
    GameController* gc = round_.get();
    if (gc && gc->gameState == GameState::PLAYING) return;
    if (retryLostRound()) return;
    Dialog* dialog = engine::findObjectOfType<Dialog>();
    if (dialog && dialog->gameObject()->activeInHierarchy()) {
        menuTimer_ = 0;
        // The box takes taps on its first raycast target.
        engine::Vector2 p{kScreenW / 2, kScreenH / 2};
        for (engine::ui::Graphic* g : dialog->gameObject()->getComponentsInChildren<engine::ui::Graphic>())
            if (g->raycastTarget)
                if (engine::RectTransform* rect = g->rectTransform()) {
                    p = centreOf(rect);
                    break;
                }
        tapScreen(p);
        return;
    }
    if (gc || loadingShown()) return;
    auto step = sceneSteps.find(engine::App::get().scenes().activeSceneName());
    if (step != sceneSteps.end() && step->second && step->second(*this)) menuTimer_ = 0;
}

void Autoplay::closeAdvertisementsFrame() {
    // Playing rounds only, the bot still closes what comes between them, as a player would.
    menuTimer_ += engine::Time::unscaledDeltaTime();
    if (menuTimer_ < kMenuTapInterval) return;
    if (engine::Input::current().fingerDown(kMenuFinger)) return;
    closeAdvertisement();
}

bool Autoplay::closeAdvertisement() {
    for (engine::AdOverlay* ad : engine::findObjectsOfType<engine::AdOverlay>()) {
        if (ad->closed()) continue;
        // A rewarded one pays only when watched to the end.
        if (ad->secondsLeft() > 0) return true;
        engine::ui::Button* close = ad->closeButton();
        auto* rect = close ? dynamic_cast<engine::RectTransform*>(close->transform()) : nullptr;
        if (!rect || !close->gameObject()->activeInHierarchy()) return true;
        menuTimer_ = 0;
        engine::Log::info("autoplay: close the advertisement");
        tapScreen(centreOf(rect));
        return true;
    }
    return false;
}

bool Autoplay::leaveRoundNotChosen() {
    GameController* gc = round_.get();
    LevelController* run = LevelController::ins.get();
    if (road != Road::Free || chosenSong.empty() || !gc || !run || run->gameMode != GameMode::FreePlay) return false;
    if (loadingShown()) return false;
    if (gc->songID == chosenSong) return false;
    if (onScreen(RoundHudNames::kExit)) return tapNamed(RoundHudNames::kExit) && (menuTimer_ = 0, true);
    if (gc->gameState != GameState::PLAYING) return false;
    return tapNamed(RoundHudNames::kPause) && (menuTimer_ = 0, true);
}

bool Autoplay::retryLostRound() {
    GameController* gc = round_.get();
    if (!gc || gc->gameState != GameState::GAME_OVER) return false;
    // The revival offer plays the song again; once it is gone, the game-over screen's replay
    // does. The revival button is "BtnRevive", "ReviveButton" on the older HUD.
    for (const char* name : {"BtnRevive", "ReviveButton", "BtnGameOverReplay"})
        if (tapNamed(name)) {
            menuTimer_ = 0;
            return true;
        }
    return false;
}
