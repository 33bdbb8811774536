// The round's touches: fingers matched to boxes, presses beside them, the lanes' effects.
#include "round/GameController.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Resources.h"
#include "engine/tween/TweenHelpers.h"
#include "round/hud/effects/ImageAnimate.h"
#include "round/hud/effects/TouchEffect.h"
#include "round/stage/Character.h"
#include "state/config/GameConfig.h"

using engine::Vector3;

// ---- touches ----------------------------------------------------------------------------

void GameController::handleTouches() {
    const engine::Touches& frame = engine::Touches::current();
    if (frame.touches.empty()) {
        touchedBoxes.clear();
        return;
    }
    engine::Camera* cam = mainCamera.get();
    // Gathers the boxes of all fingers in this frame, to be compared below with those held in the
    // previous one.
    frameTouched_.clear();
    for (const engine::Touch& touch : frame.touches) {
        if (gameState != GameState::PLAYING) break;
        // A press or release is judged where the boxes stood at its own instant.
        const float at = touchTimePlayed(touch);
        // The container is moved for each touch because the tests below read world positions, and
        // two fingers may have come down at different instants.
        if (boxsContainer) boxsContainer->setLocalPosition({0, -boxSpeed * at, 0});
        const float containerY = boxsContainer ? boxsContainer->localPosition().y : 0.f;
        const Vector3 w = cam ? cam->screenToWorldPoint(touch.position) : Vector3{touch.position.x, touch.position.y, 0};
        const Vector3 point{w.x, std::fabs(containerY - w.y), 0};
        switch (touch.phase) {
            case engine::TouchPhase::Began: {
                // A new press takes only the lowest box, even if several lie under the finger, so
                // one tap cannot score two notes.
                getBoxTouched(point, false, false, touchScratch_);
                if (!touchScratch_.empty()) {
                    BoxBase* first = touchScratch_.front();
                    onTouchBeganBox(first);
                    frameTouched_.push_back(first);
                }
                // Must follow the hit above, since a press counts as a miss only while no box has
                // been touched in this frame.
                checkMissPress(w.x, w.y, frameTouched_);
                break;
            }
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                // Short boxes are skipped while holding, so a resting finger cannot collect them
                // as they pass; every long box under it is fed.
                getBoxTouched(point, true, true, touchScratch_);
                for (BoxBase* b : touchScratch_) {
                    onTouchHoldBox(b);
                    frameTouched_.push_back(b);
                }
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                getBoxTouched(point, false, true, touchScratch_);
                for (BoxBase* b : touchScratch_) onTouchEndBox(b);
                break;
        }
    }
    // Puts the container back to the frame's own time after the per-touch shifts, before held
    // boxes are ended and the boxes are ticked.
    if (boxsContainer) boxsContainer->setLocalPosition({0, -boxSpeed * timePlayed, 0});
    // A missed press may have ended the round; the held boxes are then left alone.
    if (gameState != GameState::PLAYING) return;
    for (const auto& ref : touchedBoxes) {
        BoxBase* held = ref.get();
        if (!held) continue;
        const bool still = std::any_of(frameTouched_.begin(), frameTouched_.end(),
                                       [held](BoxBase* b) { return b->boxID == held->boxID; });
        if (still) continue;
        held->holdPastLine();  // the box slid out from under a finger still down
        held->touchEnd();
    }
    touchedBoxes.clear();
    for (BoxBase* b : frameTouched_) touchedBoxes.emplace_back(b);
}

float GameController::touchTimePlayed(const engine::Touch& touch) const {
    // A touch older than this waited out a stalled frame; further back it would reach boxes
    // no longer on screen when it came.
    constexpr double kMaxTouchAge = 0.25;
    if (!touch.time) return timePlayed;
    // A press stamped 0.04 s ago at timePlayed 12 is judged at 11.96. A stamp in the future counts
    // as age 0, and one a full second old as 0.25.
    const double age = std::clamp(engine::Input::current().now() - *touch.time, 0.0, kMaxTouchAge);
    return timePlayed - static_cast<float>(age);
}

std::vector<BoxBase*> GameController::getBoxTouched(Vector3 point, bool skipShort, bool holding) {
    std::vector<BoxBase*> out;
    getBoxTouched(point, skipShort, holding, out);
    return out;
}

void GameController::getBoxTouched(Vector3 point, bool skipShort, bool holding, std::vector<BoxBase*>& out) {
    // The finger's height is replaced by the tap line's, so a tap anywhere in the lane's column is
    // matched with the boxes now at the line.
    const Vector3 p{point.x, tapLineY(), point.z};
    out.clear();
    const auto pass = [&](bool near) {
        // Index 0 stands for the short pool and 1 for the long one; skipShort starts at 1.
        for (int longPass = skipShort ? 1 : 0; longPass < 2; ++longPass) {
            const RecyclePool& pool = longPass ? boxSquareLongPool : boxSquarePool;
            for (const auto& h : pool.usedList) {
                engine::GameObject* o = h.get();
                BoxBase* b = o ? o->getComponent<BoxBase>() : nullptr;
                if (!b || !b->inUse()) continue;
                const bool hit = near ? isTouchNearBox(p, *b, longPass == 1, false)
                                      : isTouchInBox(p, *b, longPass == 1, holding);
                if (hit) out.push_back(b);
            }
        }
    };
    // Exact matches come first. The wider search runs only for a new press that found nothing, so
    // its margin cannot add a neighbour to a direct hit.
    pass(false);
    if (!holding && out.empty()) pass(true);
    // Lowest first, ties in pool order. A finger covers a handful of boxes at most, and an
    // insertion sort keeps the order without the buffer std::stable_sort asks for.
    for (size_t i = 1; i < out.size(); ++i) {
        BoxBase* b = out[i];
        const float y = b->transform()->localPosition().y;
        size_t j = i;
        // The strict comparison leaves boxes of equal height in the order they were found.
        for (; j > 0 && y < out[j - 1]->transform()->localPosition().y; --j) out[j] = out[j - 1];
        out[j] = b;
    }
}

bool GameController::isTouchInBox(Vector3 p, const BoxBase& box, bool isLong, bool holding) const {
    const Vector3 b = box.transform()->position();
    // The box is open from half a default size below its origin up to its body length. Opponent
    // boxes do not match, and one already touched matches again only if it is long and being held.
    const float half = GameConfig::defaultBoxSize * 0.5f;
    return b.x - BoxBase::SIZE_X <= p.x && p.x <= b.x + BoxBase::SIZE_X && b.y - half <= p.y &&
           p.y <= b.y + std::max(half, box.sizeY) && !box.isOpponent && ((isLong && holding) || !box.isTouched);
}

bool GameController::isTouchNearBox(Vector3 p, const BoxBase& box, bool isLong, bool holding) const {
    const Vector3 b = box.transform()->position();
    const float x = BoxBase::SIZE_X + BoxBase::EXTRA_X;
    // Scaled with speed so that the tolerance stays the same in time: twice the default speed
    // doubles the distance a box covers, and the margin with it.
    const float margin = GameConfig::boxTouchOffset * boxSpeed / GameConfig::defaultBoxSpeed;
    return b.x - x <= p.x && p.x <= b.x + x && b.y - margin <= p.y && p.y <= b.y + std::max(margin, box.sizeY) &&
           !box.isOpponent && ((isLong && holding) || !box.isTouched);
}

void GameController::onTouchBeganBox(BoxBase* box) {
    // The distance is negative while the box is still above the tap line and positive once it is
    // below; holding uses the same sign.
    if (box && !box->isOpponent) box->touchedBox(tapLineY() - box->worldY());
}

void GameController::onTouchHoldBox(BoxBase* box) {
    if (!box || !box->canTouchLong) return;
    const float d = tapLineY() - box->worldY();
    box->longTouchedBox(d);
    box->getListNotes(d);
}

void GameController::onTouchEndBox(BoxBase* box) {
    if (!box) return;
    box->touchEnd();
    // Taken off the held list so that the sweep at the end of handleTouches does not end the same
    // box again.
    std::erase_if(touchedBoxes, [box](const engine::Ref<BoxBase>& r) { return r.get() == box; });
}

bool GameController::IsPressLine(float y) const {
    const float line = tapLineY();
    return line - GameConfig::boxTouchOffset <= y && y <= line + GameConfig::boxTouchOffset;
}

int GameController::GetLanePress(float x) const {
    // Picks the nearest lane anchor by horizontal distance. Missing anchors are skipped, a tie
    // goes to the lower lane, and -1 means there was none.
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < 4; ++i) {
        const auto& t = defaulBoxPos[static_cast<size_t>(i)];
        if (!t) continue;
        const float d = std::fabs(t->position().x - x);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void GameController::checkMissPress(float x, float y, const std::vector<BoxBase*>& frameTouched) {
    // Unlike box matching, this uses the finger's real height: presses away from the tap line cost
    // nothing.
    if (!IsPressLine(y) || !frameTouched.empty()) return;
    const int lane = GetLanePress(x);
    if (lane >= 0 && lane < 4) MissPressButton(lane);
}

void GameController::MissPressButton(int lane) {
    PlayTouchAnim(lane);
    if (MapData* s = stage())
        if (s->myPlayer) s->myPlayer->MissNote(lane);
    svc().haptic(RoundServices::Haptic::Medium);
    if (MusicController* music = musicController.get())
        if (MusicPlayer* player = music->musicPlayer.get()) player->SetVolume(true, 0);
    // Both bounds are included, so one of missnote1, missnote2 and missnote3 is played.
    svc().playSFX("missnote" + std::to_string(std::uniform_int_distribution<int>(1, 3)(engine::App::get().random())));
    perfectCombo = 0;
    // Last: the decrease may end the round.
    if (!notDie)
        if (HealthBar* hb = healthBar.get()) hb->Decrease(1);
}

bool GameController::IsBoxTouchLine(const BoxBase& box) const {
    return std::fabs(box.worldY() - tapLineY()) <= GameConfig::boxTouchOffset;
}

// ---- lane effects -----------------------------------------------------------------------

ImageAnimate* GameController::touchEffect(int lane) const {
    // Covers a stage with fewer effects than lanes; the callers treat null as nothing to play.
    if (lane < 0 || lane >= static_cast<int>(listTouchEffect.size())) return nullptr;
    return listTouchEffect[static_cast<size_t>(lane)].get();
}

void GameController::PlayTouchAnim(int lane) {
    ImageAnimate* effect = touchEffect(lane);
    if (!effect) return;
    effect->isLoop = false;
    effect->Play();
    engine::Transform* t = effect->transform();
    // Quick presses on one lane would otherwise leave an earlier move fighting with this one.
    engine::doKill(engine::TweenId(static_cast<const engine::Object*>(t)));
    engine::Ref<engine::Transform> ref(t);
    // Down in 0.1 s and back in another 0.1 s. The return starts from the callback, which holds a
    // weak handle in case the effect is destroyed in between.
    engine::doLocalMoveY(t, -0.18f, 0.1f)->onComplete([ref] {
        if (engine::Transform* tt = ref.get()) engine::doLocalMoveY(tt, 0.f, 0.1f);
    });
}

void GameController::StartLoopTouchAnim(int lane) {
    ImageAnimate* effect = touchEffect(lane);
    if (!effect) return;
    effect->isLoop = true;
    effect->Play();
    // Has no return move of its own: the effect stays down and looping until StopLoopTouchAnime
    // lifts it.
    engine::doLocalMoveY(effect->transform(), -0.18f, 0.1f);
}

void GameController::StopLoopTouchAnime(int lane) {
    ImageAnimate* effect = touchEffect(lane);
    if (!effect) return;
    effect->Stop();
    engine::doLocalMoveY(effect->transform(), 0.f, 0.1f);
}

void GameController::addTouchEffect(Vector3 position, int lane) {
    if (touchEffectPrefab.empty()) return;
    engine::GameObject* obj = touchEffectPool.get();
    if (!obj) {
        engine::Resources& res = engine::Resources::current();
        // Without a template the touch simply has no sparks.
        if (!res.hasPrefab(touchEffectPrefab)) return;
        obj = res.instantiate(touchEffectPrefab);
        if (!obj) return;
        touchEffectPool.add(obj);
    }
    // Enabling it burst its sparks (they fly from its own place): move and colour it now.
    obj->transform()->setPosition(position);
    if (TouchEffect* effect = obj->getComponent<TouchEffect>()) effect->SetColorId(lane);
    engine::Ref<engine::GameObject> ref(obj);
    engine::Ref<GameController> self(this);
    // The effect goes back to its pool after one second. Both handles are tested, since the scene
    // or the effect may be gone by then.
    engine::delayedCall(1.f, [ref, self] {
        if (GameController* c = self.get())
            if (ref) c->touchEffectPool.release(ref.get(), false);
    });
}
