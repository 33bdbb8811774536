// The round's frame loop: the clocks, chart rows made into boxes, the boxes ticked, the camera's focus.
#include "round/GameController.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Resources.h"
#include "engine/tween/TweenHelpers.h"
#include "round/stage/Character.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"

using engine::Log;
using engine::Vector3;

// ---- frame loop -------------------------------------------------------------------------

void GameController::update() {
    const engine::Touches& frame = engine::Touches::current();
    // Handled ahead of the PLAYING test below; otherwise the key could pause the round but not
    // resume it.
    if (frame.keyDown("p")) {
        // The key is the pause button and the pause screen's resume button in one.
        if (gameState == GameState::PAUSE)
            ResumeWithScreen();
        else
            PauseWithScreen();
    }
    if (gameState != GameState::PLAYING) return;
    const float dt = engine::Time::deltaTime();
    // Counts frame time in play and only serves the opening delay: until it passes
    // timeWaitBeforStart neither clocks nor boxes move.
    currentTimeMusic += dt;
    focusTimer += dt;
    if (currentTimeMusic > static_cast<float>(timeWaitBeforStart)) {
        // The order matters: the clock moves first, new boxes are placed against it, the container
        // is moved to match, and only then are touches judged and boxes ticked at their current
        // places.
        advanceClocks(dt);
        generateNotes();
        // Boxes keep fixed local positions and the container carries them down. At speed 5 and
        // timePlayed 2 it stands at y = -10.
        if (boxsContainer) boxsContainer->setLocalPosition({0, -boxSpeed * timePlayed, 0});
        handleTouches();
        // A touch can drain the health bar and end the round, and so can a ticked box, hence the
        // state is tested again before each remaining step.
        if (gameState == GameState::PLAYING) tickBoxes();
        if (gameState == GameState::PLAYING)
            if (MusicController* music = musicController.get())
                if (music->CheckEndSong()) onSongEnd();
    }
    if (gameState == GameState::PLAYING && focusTimer > focusInterval)
        if (MapData* s = stage()) {
            // When no box has moved the focus for focusInterval, it swaps sides. FocusCharacter
            // resets focusTimer, so the next swap is a full interval away.
            Character* mine = s->myPlayer.get();
            FocusCharacter(focusedCharacter.get() == mine ? s->opPlayer.get() : mine);
        }
}

void GameController::advanceClocks(float dt) {
    MusicController* music = musicController.get();
    if (!musicStarted_) {
        timePlayed += dt;
        // Snapping back drops the frame's overshoot: with timeMoving 2 and timePlayed 2.01 the
        // clock returns to 2, which is what the audio formula below gives at playback time 0.
        if (timePlayed >= timeMoving) {
            // The music begins when the first box could reach the line; from now on the audio
            // clock, not the frame clock, places the boxes.
            timePlayed = std::max(timeMoving, 0.f);
            musicStarted_ = true;
            if (music) music->PlayMusic();
        }
    } else if (music) {
        // The maximum keeps boxes from jumping back up. If the audio yields 5.0 while timePlayed
        // is already 5.1, the clock holds at 5.1 until the audio catches up.
        timePlayed = std::max(timePlayed, music->GetCurrentTimePlay() + timeMoving);
    }
    generateTime = timePlayed;
}

void GameController::generateNotes() {
    MusicController* music = musicController.get();
    // Spawning stops once numNote boxes exist; each frame asks for at most one group of rows.
    if (!music || boxCount >= music->levelData.numNote || !music->CanGenerateNextNote()) return;
    MusicController::Group* rows = music->getNextNotes(false, generateTime);
    if (!rows) return;
    const bool swap = LevelController::ins && LevelController::ins->isSwapCharacter;
    for (size_t i = 0; i < rows->size(); ++i) {
        ChartRow& row = (*rows)[i];
        // Both this loop and spawnBox take the first note of the row, which an empty row does not
        // have.
        if (row.notes.empty()) continue;
        // The body is as long as the note lasts: 0.5 s at speed 4 gives 2 units. Short and
        // zero-length notes are raised to the default size.
        const float sizeY = std::max(row.length * boxSpeed, GameConfig::defaultBoxSize);
        if (row.mustHitSection && row.note_id >= 4) Log::error("Anim index error " + std::to_string(row.note_id));
        if (row.note_id < 0) {
            Log::error("Anim index error " + std::to_string(row.note_id));
            // The row is a reference into the music's group, so this correction and the start time
            // below are written back to the chart data.
            row.note_id = 0;
        }
        row.notes.front().startTime = row.start_time;
        // Each swap flips the side and two cancel out: a must-hit row is the player's with no
        // swap, the opponent's with one, and the player's again with both.
        const bool isPlayer = (row.mustHitSection != swap) != isDataSwap;
        bool showNote = true;
        if (isPlayer) {
            lastPlayerNoteEnd = row.start_time + row.length;
        } else {
            // A hidden opponent box is still spawned, so box ids, the count against numNote and
            // the neighbour links stay complete. It is shown only if it starts long enough after
            // the player's last note ended.
            showNote = false;
            const bool display = !debugSettings || debugSettings->displayOpponentNotes();
            if (row.start_time - lastPlayerNoteEnd > GameConfig::minTimeShowOpponentNote && display)
                showNote = songID == kTutorial ? GameConfig::isOpponentNoteInTutorial == 1 : true;
        }
        spawnBox(row, static_cast<int>(i), sizeY, isPlayer, showNote);
    }
}

int GameController::getLanePosition(int noteId, Vector3& anchor) const {
    // Adding 4 before the second remainder folds negative ids too: 5 gives lane 1, and -1 gives
    // (-1 + 4) % 4 = 3.
    const int lane = std::clamp(((noteId % 4) + 4) % 4, 0, 3);
    const auto& t = defaulBoxPos[static_cast<size_t>(lane)];
    anchor = t ? t->localPosition() : Vector3{0, 0, 0};
    return lane;
}

Vector3 GameController::toContainerPosition(Vector3 point) const {
    // Undoes the container's descent: with the container at y = -10, a point at height 2 becomes
    // 12 inside it.
    const float drop = boxsContainer ? std::fabs(boxsContainer->position().y) : 0.f;
    return {point.x, drop + point.y, point.z};
}

engine::GameObject* GameController::getBoxObject(float sizeY) {
    // The same size test picks both pool and template, and a size equal to the limit counts as
    // long. Touch handling relies on this, as it tells long boxes by their pool.
    const bool isLong = sizeY >= DEFAULT_BOX_SIZE_OF_NOTE_SINGLE;
    RecyclePool& pool = isLong ? boxSquareLongPool : boxSquarePool;
    // A recycled object was parented and given its pool when it was first made, so the setup below
    // is for new ones only.
    if (engine::GameObject* obj = pool.get()) return obj;
    const std::string& name = isLong ? boxSquareLongPrefab : boxSquarePrefab;
    engine::Resources& res = engine::Resources::current();
    engine::GameObject* obj = res.hasPrefab(name) ? res.instantiate(name) : nullptr;
    // spawnBox uses the BoxBase without a null test, so a template lacking one is discarded and a
    // bare object takes its place.
    if (obj && !obj->getComponent<BoxBase>()) {
        Log::error("GameController: template \"" + name + "\" has no box; using a bare box");
        engine::destroy(obj);
        obj = nullptr;
    }
    if (!obj) {
        obj = engine::GameObject::create(isLong ? "BoxSquareLong" : "BoxSquare");
        obj->addComponent<BoxBase>();
    }
    if (boxsContainer) obj->transform()->setParent(boxsContainer.get(), false);
    pool.add(obj);
    obj->setActive(true);
    obj->getComponent<BoxBase>()->setInfo(this, &pool);
    return obj;
}

BoxBase* GameController::spawnBox(const ChartRow& row, int rowIndex, float sizeY, bool isPlayer, bool showNote) {
    MusicController* music = musicController.get();
    engine::GameObject* obj = getBoxObject(sizeY);
    BoxBase* box = obj->getComponent<BoxBase>();
    const NoteInfo& head = row.notes.front();
    const float anchorY = defaulBoxPos[0] ? defaulBoxPos[0]->localPosition().y : 0.f;
    // Places the box so that the moving container brings it to the lane anchor on time. Leaving
    // out the two delays, anchor -3, speed 5 and start time 2 give y = 7; at timePlayed 2 the
    // container stands at -10, and 7 - 10 = -3.
    const float y = anchorY + boxSpeed * (head.startTime + timePlayed - generateTime + GameConfig::delayTimePlayMusic +
                                          GameConfig::delayTimeDefault);
    Vector3 anchor;
    const int lane = getLanePosition(row.note_id, anchor);
    Vector3 pos;
    // The first box of the round takes its depth from the lane anchor, later ones use 1. Further
    // rows of a group copy the leading row's height, so notes hit together line up exactly.
    if (!lastBox && boxCount == 0)
        pos = {anchor.x, y, anchor.z};
    else if (rowIndex == 0 || !groupLeadTransform)
        pos = {anchor.x, y, 1};
    else
        pos = {anchor.x, groupLeadTransform->localPosition().y, 1};
    // Raised before use, so ids start at 1 and run without gaps; onBoxReachLine finds neighbours
    // by adding or subtracting 1.
    ++boxCount;
    // A zero length is replaced by the level's minimum for the box's own use, while its drawn size
    // was already fixed from the original length.
    const float length = row.length != 0 ? row.length : static_cast<float>(music ? music->levelData.minLength : 0);
    box->initBox(boxCount, row.num, row.speed, length, row.notes, row.extra_notes, pos, lane, row.note_id, !isPlayer,
                 showNote);
    box->setScaleBox(sizeY, row.num);
    box->isLastBox = music && boxCount == music->levelData.numNote;
    if (rowIndex == 0) groupLeadTransform = obj->transform();
    // Links both ways to the box spawned before. Pooled boxes are reused, so a link can later
    // point at a different note, and readers must check the id.
    if (BoxBase* last = lastBox.get()) {
        box->previousBox = last;
        last->nextBox = box;
    }
    lastBox = box;
    return box;
}

std::vector<BoxBase*> GameController::boxesInUse() const {
    std::vector<BoxBase*> out;
    boxesInUse(out);
    return out;
}

void GameController::boxesInUse(std::vector<BoxBase*>& out) const {
    // Fills a buffer owned by the caller, so the per-frame tick can reuse its memory instead of
    // allocating a new list.
    out.clear();
    for (const RecyclePool* pool : {&boxSquarePool, &boxSquareLongPool})
        for (const auto& h : pool->usedList)
            if (engine::GameObject* o = h.get())
                if (BoxBase* b = o->getComponent<BoxBase>(); b && b->inUse()) out.push_back(b);
}

void GameController::tickBoxes() {
    // Works on a snapshot because a box may return to its pool during its tick, which would
    // disturb a walk over the pool's own list.
    boxesInUse(scratch_);
    for (BoxBase* box : scratch_) {
        if (gameState != GameState::PLAYING) break;  // the frame ends with the state change
        box->frameUpdate();
    }
}

// ---- focus ------------------------------------------------------------------------------

void GameController::FocusCharacter(Character* c) {
    focusTimer = 0;
    focusedCharacter = c;
    engine::Transform* bg = background.get();
    if (!bg) return;
    // A move still running on the background would compete with the new one for the same
    // coordinate.
    engine::doKill(engine::TweenId(static_cast<const engine::Object*>(bg)));
    if (!c) {
        engine::doMoveX(bg, 0.f, 0.5f);
        return;
    }
    MapData* s = stage();
    const Vector3 p = (s && c == s->myPlayer.get()) ? c->GetLeftPosition() : c->GetRightPosition();
    // Shifts the background by the opposite of the character's offset: background at 1 and
    // character at 3 give a target of -2, three units to the left.
    engine::doMoveX(bg, bg->position().x - p.x, 0.5f);
}

void GameController::onBoxReachLine(BoxBase& box) {
    // isTriggerPerfect polls this again for as long as the box is below the line; the flag makes
    // the work happen once.
    if (box.isTriggerPerfect) return;
    // A link counts only while it still names the neighbour spawned next to this box.
    BoxBase* next = box.nextBox.get();
    if (next && (next->boxID != box.boxID + 1 || !next->inUse())) next = nullptr;
    // The previous box by id: it may already be back in its pool, or reused for a later box.
    const bool previousMissed = box.boxID > 1 && !wasBoxTouched(box.boxID - 1);
    // After a missed box the music player is turned down to 0 when the next one arrives untouched;
    // TruePressButton brings it back to 1 on a hit.
    if (!box.isTouched && previousMissed)
        if (MusicController* music = musicController.get())
            if (MusicPlayer* player = music->musicPlayer.get()) player->SetVolume(true, 0);
    const float now = engine::Time::time() - sceneStart_;
    MapData* s = stage();
    const auto focusSide = [&](bool opponent) {
        focusOnOpponent = opponent;
        if (s) FocusCharacter(opponent ? s->opPlayer.get() : s->myPlayer.get());
        lastFocusTime = now;
    };
    // The first box always sets the focus. Later ones look ahead: if the next box belongs to the
    // other side and is far enough above, the view moves early, provided minTimeChangeFocus has
    // passed since the last change.
    if (box.boxID == 1 || (next && next->isOpponent != box.isOpponent && now - lastFocusTime > GameConfig::minTimeChangeFocus &&
                           next->transform()->localPosition().y - box.transform()->localPosition().y >
                               GameConfig::minDistanceChangeFocus)) {
        const BoxBase& target = next ? *next : box;
        // The fallback for a missed look-ahead: the view follows the side of the box now at the
        // line.
        focusSide(target.isOpponent);
    } else if (box.isOpponent != focusOnOpponent && now - lastFocusTime > GameConfig::minTimeChangeFocus) {
        focusSide(box.isOpponent);
    }
    box.isTriggerPerfect = true;
}
