/*
 * Runs one note box from fill to return to its pool. initBox and setScaleBox prepare a reused box,
 * then frameUpdate checks it against the controller's lines on each call and decides on touch,
 * miss, hold, fade and release. A touch passes through touchedBox, is judged there for the player,
 * and closes in touchEnd, which adds the score; long boxes gather held length in between. The
 * state flags make each of these steps happen once per use, so initBox has to clear them before
 * the box moves again.
 */
#include "round/BoxBase.h"

#include <algorithm>
#include <cmath>

#include "round/GameController.h"
#include "round/RecyclePool.h"
#include "state/config/GameConfig.h"

using engine::Vector3;

bool BoxBase::IsLongNote(int, float size) { return size >= GameController::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE; }

void BoxBase::setInfo(GameController* owner, RecyclePool* ownerPool) {
    controller = owner;
    pool = ownerPool;
}

void BoxBase::showObject(const engine::Ref<engine::GameObject>& object, bool show) {
    if (engine::GameObject* o = object.get()) o->setActive(show);
}

// Resets what the previous use left behind. The note lists are copied, so the marks set while
// notes are handed out stay with this box.
void BoxBase::initBox(int id, int rowNum, float rowSpeed, float, const std::vector<NoteInfo>& notes,
                      const std::vector<NoteInfo>& notesExtra, Vector3 position, int boxLane, int anim,
                      bool opponent, bool showNote) {
    touchDistance = 0;
    heldLength = 0;
    isJudged = false;
    canTouchLong = false;
    isTouchEnded = false;
    enteredTop = enteredBottom = exitedBottom = false;
    isTriggerPerfect = false;
    isLastBox = false;
    isTouched = false;
    hitRating = HitRating::BAD;
    // A reused box must not point at its old neighbours.
    nextBox = nullptr;
    previousBox = nullptr;
    boxID = id;
    num = rowNum;
    speed = rowSpeed;
    listNotes = notes;
    listNotesExtra = notesExtra;
    // Keeps the lane within the four lanes, so a 7 becomes 3 and later indexing and touch
    // animations get a valid number.
    lane = std::clamp(boxLane, 0, 3);
    animIndex = anim;
    isOpponent = opponent;
    isShowNote = showNote;
    transform()->setLocalPosition(position);
    scoreText = nullptr;
    inUse_ = true;

    // Answers null when the side's list has no entry for this lane; the renderer then keeps the
    // sprite it had.
    const auto pick = [this](const SpriteList& mine, const SpriteList& theirs) -> std::shared_ptr<engine::Sprite> {
        const SpriteList& list = isOpponent ? theirs : mine;
        return static_cast<size_t>(lane) < list.size() ? list[static_cast<size_t>(lane)] : nullptr;
    };
    if (auto s = pick(iconSpriteList, iconSpriteListOpponent); s && icon) icon->sprite = s;
    showObject(iconObj, isShowNote);
    if (auto s = pick(lineSpriteList, lineSpriteListOpponent)) {
        if (line) line->sprite = s;
        if (lineClone) lineClone->sprite = s;
    }
    if (auto s = pick(lineEndSpriteList, lineEndSpriteListOpponent)) {
        if (lineEnd) lineEnd->sprite = s;
        if (lineCloneEnd) lineCloneEnd->sprite = s;
    }
    if (line) line->gameObject()->setActive(isShowNote);
    if (lineEnd) lineEnd->gameObject()->setActive(isShowNote);
    // fadePastLine may have left a reused box transparent.
    for (engine::SpriteRenderer* r : {icon.get(), line.get(), lineEnd.get()})
        if (r) r->color.a = 1.f;
    showObject(cloneLineObj, false);
}

void BoxBase::setScaleBox(float size, int) {
    // Stored for short boxes too, because the top anchor and the held-length cap are computed from
    // it.
    sizeY = size;
    if (IsLongNote(num, size)) {
        showObject(lineObj, true);
        transform()->setLocalScale({1, 1, 0});
        if (line) line->transform()->setLocalScale({1, size, 0});
        // The reciprocal undoes the body's stretch and the minus sign flips the cap: a size of 4
        // gives -0.25, and 4 times -0.25 is -1, so the cap keeps its height.
        if (lineEnd) lineEnd->transform()->setLocalScale({1, -1.f / size, 0});
    } else {
        showObject(lineObj, false);
        const float s = GameConfig::defaultBoxSize;
        transform()->setLocalScale({s, s, 0});
    }
}

float BoxBase::worldY() const { return transform()->position().y; }
float BoxBase::getTopAnchor() const { return worldY() + sizeY; }
float BoxBase::getTopAnchorLocal() const { return transform()->localPosition().y + sizeY + 0.1f; }

// True once the whole box has moved below the tap line by the end offset. Without a controller
// there is no line, so the answer is false.
bool BoxBase::isPassedLine() const {
    GameController* c = controller.get();
    return c && c->tapLineY() >= getTopAnchor() + OFFSET_Y_END_LONG_NOTE;
}

// Turns a length into steps of two default box sizes, rounded up and kept between 1 and the
// configured maximum. With a default size of 2, a length of 9 gives 2.25 and so 3 steps.
int BoxBase::calculateLength(float length) {
    const float steps = std::ceil(length / GameConfig::defaultBoxSize * 0.5f);
    const int maxSteps = std::max(1, GameConfig::maxLongNoteLength);
    if (!(steps >= 1)) return 1;  // also NaN
    // Compared as floats before the cast, since converting a huge or infinite value to int is
    // undefined.
    return steps >= static_cast<float>(maxSteps) ? maxSteps : static_cast<int>(steps);
}

int BoxBase::calculateScore() const {
    GameController* c = controller.get();
    if (!c) return 0;
    const int bonus = c->GetScoreTouchedBonus(hitRating);
    // A long box earns by the length held, not by its size: with a default size of 2, holding 5
    // gives a base of 3, and holding nothing gives 0.
    const int base = isLong() ? static_cast<int>(std::ceil(heldLength / GameConfig::defaultBoxSize))
                              : GameController::SCORE_NOTE_SINGLE;
    return base + bonus + c->difficultyValue();
}

// Answers true only for the touch that counts. A second touch, or one without a controller,
// changes nothing.
bool BoxBase::touchedBox(float distance) {
    if (isTouched) return false;
    GameController* c = controller.get();
    if (!c) return false;
    c->TruePressButton(isOpponent);
    if (!isOpponent)
        if (HealthBar* hb = c->healthBar.get()) hb->Increase(1);
    showObject(iconObj, false);
    touchDistance = distance;
    isTouched = true;
    c->markBoxTouched(boxID);
    startTouchPositionY = worldY();
    // Judging has to come before touchEnd below, because the score computed there uses the hit
    // rating.
    if (!isOpponent && !isJudged) {
        judgeTouch();
        isJudged = true;
    }
    MapData* stage = c->mapData.get();
    Character* singer = stage ? (isOpponent ? stage->opPlayer.get() : stage->myPlayer.get()) : nullptr;
    if (isLong()) {
        canTouchLong = true;
        showObject(lineObj, false);
        if (engine::GameObject* clone = cloneLineObj.get()) {
            clone->setActive(isShowNote);
            // The clone replaces the hidden body during the hold, so it starts from the body's
            // exact place and scale; longTouchedBox then shortens it.
            if (engine::GameObject* body = lineObj.get()) {
                clone->transform()->setPosition(body->transform()->position());
                clone->transform()->setLocalScale(body->transform()->localScale());
            }
            if (lineCloneEnd && lineEnd) lineCloneEnd->transform()->setLocalScale(lineEnd->transform()->localScale());
        }
        // Loop and pose first: a box already past the line ends at once and must stop them.
        if (!isOpponent) c->StartLoopTouchAnim(lane);
        if (singer) singer->SingLongStart(animIndex);
        if (isPassedLine()) touchEnd();
    } else {
        if (!isOpponent) c->PlayTouchAnim(lane);
        if (singer) singer->Sing(animIndex);
        touchEnd();
    }
    return true;
}

void BoxBase::judgeTouch() {
    GameController* c = controller.get();
    if (!c) return;
    hitRating = c->PlayBoxTouchedEffectText(*this);
    c->countHit();
    if (hitRating == HitRating::PERFECT) c->addTouchEffect(transform()->position(), lane);
}

void BoxBase::longTouchedBox(float distance) {
    if (isTouchEnded || !isLong()) return;
    // Past the box's size a hold adds nothing, whatever the frame rate.
    heldLength = std::min(std::max(heldLength, distance), sizeY);
    if (engine::GameObject* clone = cloneLineObj.get()) {
        if (GameController* c = controller.get()) {
            Vector3 p = clone->transform()->position();
            p.y = c->tapLineY();
            clone->transform()->setPosition(p);
        }
        // What is left to hold: size 6 with distance 2 leaves 4, and distance 7 leaves 0 rather
        // than a negative scale.
        const float ys = std::max(0.f, sizeY - distance);
        const Vector3 s = clone->transform()->localScale();
        clone->transform()->setLocalScale({s.x, ys, 1});
        // At zero length the reciprocal would divide by zero, so the cap keeps its last scale.
        if (ys != 0 && lineCloneEnd) lineCloneEnd->transform()->setLocalScale({1, -1.f / ys, 0});
    }
    if (isPassedLine()) touchEnd();
}

// Still held as the top passes the line: the hold covered the whole box, even when the frame's
// last hold sample came a little earlier (the score must not depend on the frame rate).
void BoxBase::holdPastLine() {
    GameController* c = controller.get();
    if (c && isLong() && isTouched && canTouchLong && isPassedLine()) longTouchedBox(c->tapLineY() - worldY());
}

// Closes a touch once; repeat calls and untouched boxes return at the top, so several callers may
// try it in the same frame without adding the score twice.
void BoxBase::touchEnd() {
    if (!isTouched || isTouchEnded) return;
    GameController* c = controller.get();
    if (!c) return;
    // Flag first: the score refresh may reach code that asks this box again.
    isTouchEnded = true;
    if (!isOpponent) c->updateScore(c->score + calculateScore());
    if (isLong()) {
        c->StopLoopTouchAnime(lane);
        MapData* stage = c->mapData.get();
        if (isOpponent) {
            if (stage && stage->opPlayer) stage->opPlayer->SingLongEnd(animIndex);
        } else {
            if (stage && stage->myPlayer) stage->myPlayer->SingLongEnd(animIndex);
            // touchedBox already gave one point of health, so a hold worth 3 steps adds 2 here.
            const int extra = std::max(0, calculateLength(heldLength) - 1);
            if (extra > 0)
                if (HealthBar* hb = c->healthBar.get()) hb->Increase(extra);
        }
    }
    canTouchLong = false;
    showObject(cloneLineObj, false);
}

// Hands out each note once, when the distance since the touch reaches its offset. With distance -5
// and touchDistance 1 the reach is 4: offsets 0 to 4 are returned and 6 waits. The pointers lead
// into listNotes and are valid only until that list is refilled.
std::vector<NoteInfo*> BoxBase::getListNotes(float distance) {
    std::vector<NoteInfo*> out;
    for (NoteInfo& n : listNotes) {
        if (n.spawnedForTest) continue;
        if (n.subSizeY <= std::fabs(distance) - touchDistance) {
            n.spawnedForTest = true;
            out.push_back(&n);
        }
    }
    return out;
}

// Leaves the marks alone, so calling it again returns the same notes.
std::vector<NoteInfo*> BoxBase::getListNotesFirst() {
    std::vector<NoteInfo*> out;
    for (NoteInfo& n : listNotes)
        if (n.subSizeY == 0) out.push_back(&n);
    return out;
}

std::vector<NoteInfo*> BoxBase::getListNotesTrack2(float distance) {
    std::vector<NoteInfo*> out;
    for (NoteInfo& n : listNotesExtra) {
        if (n.spawnedForTest) continue;
        // Measured by the full distance, without taking off touchDistance as getListNotes does.
        if (n.subSizeY <= std::fabs(distance)) {
            n.spawnedForTest = true;
            out.push_back(&n);
        }
    }
    return out;
}

void BoxBase::reset() {
    isTouched = false;
    isTouchEnded = false;
    canTouchLong = false;
    touchDistance = 0;
    heldLength = 0;
    showObject(iconObj, isShowNote);
}

std::string BoxBase::getLog() const {
    // Drops the padding of std::to_string: "1.500000" becomes "1.5", and "2.000000" becomes "2."
    // and then "2".
    const auto number = [](float v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.') t.pop_back();
        return t;
    };
    std::string out = "num: " + std::to_string(num) + "\n";
    out += "speed: " + number(speed) + "\n";
    out += std::string("long: ") + (isLong() ? "True" : "False") + "\n";
    out += "sizeY: " + number(sizeY) + "\n";
    out += std::string("side: ") + (isOpponent ? "opponent" : "player") + "\n";
    out += "notes: " + std::to_string(listNotes.size());
    for (const NoteInfo& n : listNotes)
        out += "\n  note_id " + std::to_string(n.noteId) + " start_time " + number(n.startTime) + " length " +
               number(n.length) + " subSizeY " + number(n.subSizeY);
    return out;
}

void BoxBase::endMoving() {
    // Keeps a box from being released to the pool or counted as passed twice in one use; initBox
    // sets the flag again.
    if (!inUse_) return;
    inUse_ = false;
    GameController* c = controller.get();
    showObject(cloneLineObj, false);
    gameObject()->setActive(false);
    if (pool) pool->release(gameObject());
    if (c) {
        c->countBoxPass();
        if (engine::GameObject* text = scoreText.get()) c->boxNumPool.release(text, false);
    }
    scoreText = nullptr;
}

// False means the box is no longer in use. While play is stopped nothing advances and the box
// stays as it is.
bool BoxBase::frameUpdate() {
    GameController* c = controller.get();
    if (!c || !inUse_ || isBoxTouchFail || !c->isPlaying()) return inUse_;
    // The tap-line test runs first for every box: it carries the focus side effect.
    const bool atLine = c->isTriggerPerfect(*this);
    // The opponent plays its own boxes and so never reaches the miss check untouched.
    if (atLine && isOpponent) touchedBox(0);
    if (!enteredTop && c->isTriggerEnterTop(*this)) enteredTop = true;
    if (!enteredBottom && c->isTriggerEnterBottom1(*this)) {
        enteredBottom = true;
        if (GameConfig::isTestMode) {
            touchedBox(0);
        } else if (!isTouched && !isOpponent && c->isPlaying()) {
            // A missed long box costs its full length in steps, a short one costs 1.
            c->MissNote(isLong() ? calculateLength(sizeY) : 1);
        }
    }
    if (!exitedBottom && c->isTriggerExitBottom1(*this)) {
        exitedBottom = true;
        if (GameConfig::isTestMode) {
            // Test mode credits the whole box, so the length must be set before touchEnd computes
            // the score.
            heldLength = sizeY;
            touchEnd();
        }
        endMoving();
        return false;
    }
    if (isOpponent) {
        // The distance is how far the box has dropped since its touch: from 3 down to 1 is 2.
        if (isLong() && isTouched) longTouchedBox(startTouchPositionY - worldY());
        return true;
    }
    holdPastLine();
    // Does nothing if holdPastLine has just closed the box.
    if (isLong() && isTouched && isPassedLine()) touchEnd();
    if (!isTouched) fadePastLine();
    return true;
}

void BoxBase::fadePastLine() {
    GameController* c = controller.get();
    engine::SpriteRenderer* head = icon.get();
    if (!c || !head) return;
    // The head's lower edge, from its drawn corners (the box's scale and sprite decide them).
    const auto corners = head->worldCorners();
    // Opposite corners are compared both ways round, so a flipped sprite still gives its lower
    // edge and a positive height.
    const float bottom = std::min(corners[0].y, corners[2].y);
    const float height = std::fabs(corners[2].y - corners[0].y);
    // Whole while its head still touches the tap line; gone by the time it reaches the HUD.
    const float fadeFrom = c->tapLineY() - height / 2;
    if (bottom >= fadeFrom) return;  // still above: as initBox left it
    const float fadeTo = c->missFadeFloor();
    float alpha = 0.f;
    // With the fade running from -1 to -5, a lower edge at -3 gives 0.5. If the start is not above
    // the floor, alpha stays 0 and the division is skipped.
    if (fadeFrom > fadeTo) alpha = std::clamp((bottom - fadeTo) / (fadeFrom - fadeTo), 0.f, 1.f);
    for (engine::SpriteRenderer* r : {icon.get(), line.get(), lineEnd.get()})
        if (r) r->color.a = alpha;
}
