#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/SpriteRenderer.h"
#include "round/HitRating.h"
#include "round/chart/NoteInfo.h"

class GameController;
class RecyclePool;

// One note box under the falling container. It watches its own height against the top trigger,
// the tap line and the bottom trigger; the controller drives it once per PLAYING frame.
class BoxBase : public engine::Component {
public:
    using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

    static constexpr float SIZE_X = 0.79f;
    static constexpr float EXTRA_X = 0.3f;
    static constexpr float OFFSET_Y_END_LONG_NOTE = 0.f;

    SpriteList iconSpriteList, iconSpriteListOpponent;
    SpriteList lineSpriteList, lineSpriteListOpponent;
    SpriteList lineEndSpriteList, lineEndSpriteListOpponent;

    int boxID = 0;
    int num = 0;
    std::vector<NoteInfo> listNotes;
    std::vector<NoteInfo> listNotesExtra;
    bool isTouched = false;
    float speed = 0;
    bool canTouchLong = false;
    float sizeY = 0;
    bool isBoxTouchFail = false;
    float startTouchPositionY = 0;
    engine::Ref<engine::GameObject> iconObj;
    engine::Ref<engine::GameObject> lineObj;
    engine::Ref<engine::GameObject> cloneLineObj;
    engine::Ref<engine::GameObject> scoreText;
    engine::Ref<engine::SpriteRenderer> icon, line, lineEnd, lineClone, lineCloneEnd;
    bool isLastBox = false;
    engine::Ref<GameController> controller;
    RecyclePool* pool = nullptr;
    float touchDistance = 0;
    float heldLength = 0;
    bool isTouchEnded = false;
    bool enteredTop = false, enteredBottom = false, exitedBottom = false;
    bool isTriggerPerfect = false;
    bool isJudged = false;
    HitRating hitRating = HitRating::BAD;
    int lane = 0;
    bool isOpponent = false;
    engine::Ref<BoxBase> nextBox, previousBox;
    bool isShowNote = true;
    int animIndex = 0;

    static bool IsLongNote(int num, float size);
    bool isLong() const { return IsLongNote(num, sizeY); }

    void setInfo(GameController* owner, RecyclePool* ownerPool);
    void initBox(int id, int rowNum, float rowSpeed, float length, const std::vector<NoteInfo>& notes,
                 const std::vector<NoteInfo>& notesExtra, engine::Vector3 position, int boxLane, int anim,
                 bool opponent, bool showNote);
    void setScaleBox(float size, int rowNum = 0);

    // False when the box was already hit.
    bool touchedBox(float distance);
    void longTouchedBox(float distance);
    void touchEnd();
    void holdPastLine();
    int calculateScore() const;
    static int calculateLength(float length);

    float worldY() const;
    float getTopAnchor() const;
    float getTopAnchorLocal() const;
    bool isPassedLine() const;
    // Sub-notes reached by a hold of `distance`, each handed out once.
    std::vector<NoteInfo*> getListNotes(float distance);
    // The notes that sit on the box's head (no sub-size).
    std::vector<NoteInfo*> getListNotesFirst();
    // Extra notes reached by `distance` from the head, each handed out once.
    std::vector<NoteInfo*> getListNotesTrack2(float distance);
    // Clears the touch state, as if the box had never been touched.
    void reset();
    bool isBonus() const { return false; }
    // Several lines for the debug console: the row's values, the side and the notes.
    std::string getLog() const;

    // One PLAYING frame of trigger checks; false once the box has left and gone back to its pool.
    bool frameUpdate();
    // Leaves the screen: back to the pool and counted as passed.
    void endMoving();
    bool inUse() const { return inUse_; }

private:
    void judgeTouch();
    void showObject(const engine::Ref<engine::GameObject>& object, bool show);
    // A missed box fades out below the tap line, so it never slides over the health bar.
    void fadePastLine();

    bool inUse_ = false;
};
