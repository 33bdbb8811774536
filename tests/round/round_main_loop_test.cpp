/*
 * Runs a real round frame by frame without a display and checks three things: how chart rows
 * become boxes, how touches reach those boxes, and where the camera looks. The generation tests
 * write a chart as JSON, start play and wait for the boxes to spawn, then compare side, lane,
 * height and links. The touch and focus tests mostly skip the count-in, place boxes by hand near
 * the tap line and step the loop or call the controller directly. Tests that build a round per
 * case destroy it and step once before the next build.
 */
#include <algorithm>
#include <map>
#include <optional>

#include "engine/backend/headless/TestInput.h"
#include "round/debug/SettingController.h"
#include "round/stage/Character.h"
#include "tests/round/round_rig.h"

using namespace round_test;
using engine::TouchPhase;

namespace {

// One chart row as JSON (not wrapped in a group).
std::string rowObject(double start, int noteId, bool player, double length = 0) {
    // The length goes in twice, on the row and on its single note, so both places agree about
    // where the row ends. std::to_string writes six decimals, so a start of 1.5 appears as
    // 1.500000.
    return "{\"num\":1,\"note_id\":" + std::to_string(noteId) + ",\"mustHitSection\":" + (player ? "true" : "false") +
           ",\"length\":" + std::to_string(length) + ",\"start_time\":" + std::to_string(start) +
           ",\"notes\":[{\"note_id\":" + std::to_string(noteId) + ",\"start_time\":" + std::to_string(start) +
           ",\"length\":" + std::to_string(length) + "}]}";
}

// Rows handed out together: one group of the chart.
std::string groupOf(const std::vector<std::string>& rows) {
    // Joins the rows with commas inside one pair of brackets: two rows a and b give [a,b], and no
    // rows give []. Rows in separate groups are passed to build as separate strings.
    std::string out = "[";
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + rows[i];
    return out + "]";
}

// Adds to the round fixture what the frame loop tests share: boxes in a stable order, a bounded
// wait for spawning, a count of miss sounds, and a way into play without the count-in.
class MainLoop : public RoundTest {
protected:
    // Boxes in spawn order.
    std::vector<BoxBase*> spawned() {
        // Sorting by boxID makes index i the i-th box spawned, whatever order boxes() returns, so
        // the tests can match boxes to chart rows by index.
        std::vector<BoxBase*> out = boxes();
        std::sort(out.begin(), out.end(), [](BoxBase* a, BoxBase* b) { return a->boxID < b->boxID; });
        return out;
    }
    // Waits at most 10 seconds of round time. The test is "at least n", so more than n boxes may
    // be present when it returns; callers wrap it in ASSERT_TRUE because they index into spawned()
    // next.
    bool spawnedCount(size_t n) {
        return runUntil([&] { return boxes().size() >= n; }, 10);
    }
    // Counts sounds whose name starts with "missnote"; rfind with position 0 can match only at the
    // beginning. The list keeps growing while a test runs, so callers clear fake->sfx before each
    // case.
    int missPresses() const {
        return static_cast<int>(std::count_if(fake->sfx.begin(), fake->sfx.end(),
                                              [](const std::string& s) { return s.rfind("missnote", 0) == 0; }));
    }
    // PLAYING with the frame loop past its start value, no count-in.
    void playNow() {
        // Sets the state directly instead of waiting for startPlaying, then puts the music time
        // half a second beyond timeWaitBeforStart so the loop does not treat the round as still
        // waiting to start.
        gc->gameState = GameState::PLAYING;
        gc->currentTimeMusic = static_cast<float>(gc->timeWaitBeforStart) + 0.5f;
    }
};

// ---- note generation --------------------------------------------------------------------

TEST_F(MainLoop, SideOfARowFollowsTheSectionTheSwapAndTheSongsDataSwap) {
    // All eight combinations are listed. A row belongs to the opponent when an odd number of these
    // hold: mustHit is false, swap is true, dataSwap is true. With mustHit false and both swaps
    // on, that is three, so the box is the opponent's.
    struct Case {
        bool mustHit, swap, dataSwap;
        bool opponent;
    };
    const Case cases[] = {
        {true, false, false, false}, {false, false, false, true},  // the chart's own sides
        {true, true, false, true},   {false, true, false, false},  // the player swapped characters
        {true, false, true, true},   {false, false, true, false},  // the song's data is swapped
        {true, true, true, false},   {false, true, true, true},    // both: they cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mustHit << c.swap << c.dataSwap);
        build({groupOf({rowObject(1, 0, c.mustHit)})});
        run->isSwapCharacter = c.swap;  // the set-up cleared it: the song has no second character
        // Both swaps must be set after build and before startPlaying, so that they are in place
        // when the first box is given its side.
        gc->isDataSwap = c.dataSwap;
        startPlaying();
        ASSERT_TRUE(spawnedCount(1));
        EXPECT_EQ(spawned()[0]->isOpponent, c.opponent);
        engine::destroy(gc->gameObject());
        step();
    }
}

// The gap cases bracket the limit from both sides. The player's row ends at 1.0 + 0.5 = 1.5, so a
// gap of 0.4 starts the opponent at 1.9, hidden, and 0.6 starts it at 2.1, shown. The remaining
// cases keep 0.6, so only the settings can hide the box.
TEST_F(MainLoop, OpponentRowsShowOnlyWellAfterThePlayersLastRow) {
    struct Case {
        const char* what;
        double gap;  // opponent start minus the end of the player's last row
        bool displaySetting;
        int song;  // 2 is "tutorial"
        int inTutorial;
        bool installed;  // the round was handed the debug settings
        bool shown;
    };
    const Case cases[] = {
        {"too soon after the player", 0.4, true, 0, 0, true, false},
        {"well after the player", 0.6, true, 0, 0, true, true},
        {"the setting hides them", 0.6, false, 0, 0, true, false},
        {"the tutorial hides them", 0.6, true, 2, 0, true, false},
        {"unless configured to show", 0.6, true, 2, 1, true, true},
        {"a round without the settings shows them", 0.6, false, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These two are static and outlive a round, so each case sets both rather than inheriting
        // the previous case's values.
        SettingController::setIsDisplayOpNote(c.displaySetting);
        GameConfig::isOpponentNoteInTutorial = c.inTutorial;
        // The player's row ends at 1.5.
        build({groupOf({rowObject(1.0, 0, true, 0.5)}), groupOf({rowObject(1.5 + c.gap, 1, false)})}, c.song);
        // Dropped after build but before any box spawns. This case also turns the display setting
        // off, so a shown box proves that the setting is not consulted without debugSettings.
        if (!c.installed) gc->debugSettings = nullptr;
        startPlaying();
        ASSERT_TRUE(spawnedCount(2));
        const auto all = spawned();
        EXPECT_TRUE(all[0]->isShowNote);  // the player's boxes always show
        EXPECT_FALSE(all[0]->isOpponent);
        ASSERT_TRUE(all[1]->isOpponent);
        EXPECT_EQ(all[1]->isShowNote, c.shown);
        // The end of the player's row, 1.0 + 0.5, is still stored after the opponent's later row
        // has spawned: opponent rows do not move it.
        EXPECT_FLOAT_EQ(gc->lastPlayerNoteEnd, 1.5f);
        engine::destroy(gc->gameObject());
        step();
    }
}

// The second group mixes sides and start times on purpose: two rows at 2.0 and one at 2.5. Placed
// by its own time, the last would stand half a second of travel higher, which is 4 units at speed
// 8.
TEST_F(MainLoop, RowsHandedOutTogetherStandAtOneHeight) {
    build({groupOf({rowObject(1.0, 3, true)}),
           groupOf({rowObject(2.0, 0, true), rowObject(2.0, 1, false), rowObject(2.5, 2, true)})});
    startPlaying();
    ASSERT_TRUE(spawnedCount(4));
    const auto all = spawned();
    // Expected height of the second group, computed from its first row's start time of 2.0 plus
    // the two configured delays, all turned into distance by the box speed.
    const float lead = 5.1f + gc->boxSpeed * (2.0f + GameConfig::delayTimePlayMusic + GameConfig::delayTimeDefault);
    // The round's first box keeps the anchor's depth; later rows stand in front.
    EXPECT_FLOAT_EQ(all[0]->transform()->localPosition().z, 0.f);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::Vector3 p = all[static_cast<size_t>(i)]->transform()->localPosition();
        // The group's first row is placed by its start time, the others at its height, even the
        // one that starts later.
        EXPECT_NEAR(p.y, lead, 1e-3);
        // Boxes 1 to 3 carry note ids 0 to 2, hence lane i - 1.
        EXPECT_FLOAT_EQ(p.x, kLaneX[i - 1]);
        EXPECT_FLOAT_EQ(p.z, 1.f);
    }
    // Each box knows its neighbours in spawn order.
    EXPECT_EQ(all[2]->previousBox.get(), all[1]);
    // The links cross sides: box 1 is the player's and box 2 the opponent's, yet they are
    // neighbours.
    EXPECT_EQ(all[1]->nextBox.get(), all[2]);
    EXPECT_TRUE(all[3]->isLastBox);
}

// Ids above 3 wrap onto the four lanes while the animation keeps the full id: 5 gives lane 1 and
// animation 5, 6 gives lane 2 and animation 6. Negative ids become 0 for both.
TEST_F(MainLoop, NoteIdsOutOfRangeAreLoggedAndMapped) {
    struct Case {
        bool mustHit;
        int noteId;
        int lane, animIndex;
        bool logged;
    };
    const Case cases[] = {
        {true, -1, 0, 0, true},   // negative: logged, then 0
        {false, -2, 0, 0, true},  // on either side
        {true, 5, 1, 5, true},    // a player's id above 3: logged, kept as the animation
        {false, 6, 2, 6, false},  // an opponent's id above 3 is expected
    };
    std::vector<std::string> groups;
    // One group per case, with starts half a second apart (1.0, 1.5, 2.0, 2.5), so spawn order
    // equals case order and all[i] belongs to cases[i].
    for (size_t i = 0; i < std::size(cases); ++i)
        groups.push_back(groupOf({rowObject(1.0 + 0.5 * static_cast<double>(i), cases[i].noteId, cases[i].mustHit)}));
    // Created before build so that messages from loading the chart as well as from spawning are
    // caught.
    engine::LogCapture log;
    build(groups);
    startPlaying();
    ASSERT_TRUE(spawnedCount(std::size(cases)));
    const auto all = spawned();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.noteId);
        EXPECT_EQ(all[i]->lane, c.lane);
        EXPECT_EQ(all[i]->animIndex, c.animIndex);
        EXPECT_FLOAT_EQ(all[i]->transform()->localPosition().x, kLaneX[c.lane]);
        // The ids differ between cases, so each count belongs to one row; the expected 1 also
        // rules out logging the same row twice.
        EXPECT_EQ(log.count("Anim index error " + std::to_string(c.noteId)), c.logged ? 1 : 0);
    }
}

// ---- touches ----------------------------------------------------------------------------

struct Placed {
    // Positive d is above the line, where a falling box has yet to arrive; negative d has already
    // passed it.
    float d;  // box world y minus the tap line
    float size;
    int lane;
};
struct Press {
    int finger;
    TouchPhase phase;
    float x, y;
};
// What the fingers do within one step of the loop. An empty firstHeld means the hold is not
// checked after that frame.
struct Frame {
    std::vector<Press> presses;
    std::optional<bool> firstHeld = std::nullopt;  // the first box still held after this frame
};

// The tap height decides only what an empty press means: near the line it is a miss press, far
// above it nothing happens. A box at the line is hit from either height. Fingers are taken in the
// order they were queued, so an empty tap is forgiven only if a finger before it in the same frame
// hit something.
TEST_F(MainLoop, TouchRouting) {
    constexpr float kFar = 6.f;  // a touch high above the line
    struct Case {
        const char* what;
        std::vector<Placed> boxes;
        std::vector<Frame> frames;
        std::vector<bool> touched;
        int missPresses;
    };
    const float line = kLineY;
    const Case cases[] = {
        {"far above the line, the box at the line is hit",
         {{0.f, 1.6f, 1}},
         {{{{1, TouchPhase::Began, kLaneX[1], kFar}}}},
         {true},
         0},
        {"far above the line with no box at it: nothing",
         {{6.f, 1.6f, 1}},
         {{{{1, TouchPhase::Began, kLaneX[1], kFar}}}},
         {false},
         0},
        {"near the line with no box at it: a miss press",
         {{6.f, 1.6f, 1}},
         {{{{1, TouchPhase::Began, kLaneX[1] + 0.3f, line + 0.5f}}}},
         {false},
         1},
        {"two boxes of one lane over the line: only the lower",
         {{0.5f, 1.6f, 0}, {-0.3f, 1.6f, 0}},
         {{{{1, TouchPhase::Began, kLaneX[0], kFar}}}},
         {false, true},
         0},
        {"an empty tap after a finger that hit: no miss press",
         {{0.f, 1.6f, 0}},
         {{{{1, TouchPhase::Began, kLaneX[0], line}, {2, TouchPhase::Began, kLaneX[3], line}}}},
         {true},
         0},
        {"an empty tap before a finger that hit: a miss press",
         {{0.f, 1.6f, 0}},
         {{{{1, TouchPhase::Began, kLaneX[3], line}, {2, TouchPhase::Began, kLaneX[0], line}}}},
         {true},
         1},
        {"lifting over a short box never touched changes nothing",
         {{0.f, 1.6f, 0}},
         {{{{1, TouchPhase::Began, kLaneX[2], kFar}}},
          {{{1, TouchPhase::Moved, kLaneX[0], kFar}}},
          {{{1, TouchPhase::Ended, kLaneX[0], kFar}}}},
         {false},
         0},
        {"sliding out of a long box's column ends the hold at once",
         {{-0.2f, 5.f, 1}},
         {{{{1, TouchPhase::Began, kLaneX[1], kFar}}, true},
          {{{1, TouchPhase::Moved, kLaneX[1] + 0.5f, kFar}}, true},
          {{{1, TouchPhase::Moved, kLaneX[1] + 0.9f, kFar}}, false}},
         {true},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->sfx.clear();
        // The chart's only row starts at 50 seconds, far beyond these few frames, so the boxes
        // placed by hand are the ones the touches can meet.
        build({row(50, 3)});
        playNow();
        std::vector<BoxBase*> placed;
        for (const Placed& p : c.boxes) placed.push_back(boxAt(p.d, p.size, false, p.lane));
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            // All presses of a frame are queued before the single step, so the loop sees them
            // together; stepping between them would hide the effect of finger order.
            for (const Press& p : c.frames[f].presses) input().touch(p.finger, p.phase, p.x, p.y);
            step();
            if (c.frames[f].firstHeld) {
                // Held means touched and not yet ended. In the sliding case the finger is still
                // held 0.5 off the lane's centre and released at 0.9.
                EXPECT_EQ(placed[0]->isTouched && !placed[0]->isTouchEnded, *c.frames[f].firstHeld);
            }
        }
        for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i]->isTouched, c.touched[i]) << "box " << i;
        EXPECT_EQ(missPresses(), c.missPresses);
        // A miss press is not a missed box, so the counter stays at zero even where the miss sound
        // played.
        EXPECT_EQ(gc->missCount, 0);
        // Later presses overwrite earlier ones, leaving each finger's final phase and position. A
        // finger whose last phase is Ended needs no lift. The rest are lifted because the next
        // case begins again with finger 1.
        std::map<int, Press> last;  // lift every finger still down
        for (const Frame& f : c.frames)
            for (const Press& p : f.presses) last[p.finger] = p;
        for (const auto& [finger, p] : last)
            if (p.phase != TouchPhase::Ended) input().touch(finger, TouchPhase::Ended, p.x, p.y);
        step(2);
        engine::destroy(gc->gameObject());
        step();
    }
}

// The heights 0.95 and 1.05 bracket the edge of the band on both sides of the line. With notDie
// the press still sounds and still breaks the combo; only the loss of 2 health is skipped.
TEST_F(MainLoop, MissPressCostsHealthAndComboButNoMiss) {
    struct Case {
        float above;  // touch height over the tap line
        bool notDie;
        int presses;
        int health;
    };
    const Case cases[] = {
        {0.f, false, 1, 15 - 2},
        {0.95f, false, 1, 15 - 2},  // inside the band round the line
        {-0.95f, false, 1, 15 - 2},
        {1.05f, false, 0, 15},  // outside it
        {-1.05f, false, 0, 15},
        {0.f, true, 1, 15},  // the debug switch keeps the health
    };
    build({row(50, 3)});
    // One round serves all the cases, so the sounds, health, debug switch and combo are set afresh
    // each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.above << (c.notDie ? " notDie" : ""));
        fake->sfx.clear();
        health->Reset(PortRef<IStageIcons>{});
        GameController::notDie = c.notDie;
        playNow();
        gc->perfectCombo = 4;
        input().touch(1, TouchPhase::Began, kLaneX[2], kLineY + c.above);
        step();
        input().touch(1, TouchPhase::Ended, kLaneX[2], kLineY + c.above);
        step();
        EXPECT_EQ(missPresses(), c.presses);
        EXPECT_EQ(health->health, c.health);
        EXPECT_EQ(gc->perfectCombo, c.presses ? 0 : 4);
        EXPECT_EQ(gc->missCount, 0);
    }
}

TEST_F(MainLoop, PressesGoToTheNearestLane) {
    build({row(50, 3)});
    struct Case {
        float x;
        int lane;
    };
    // The pairs -1.1/-0.9 and 0.9/1.1 straddle the borders between neighbouring lanes, and 9 on
    // either side shows that a press beyond the outer lanes still goes to the outermost one.
    for (const Case& c : {Case{-9.f, 0}, Case{-1.1f, 0}, Case{-0.9f, 1}, Case{0.f, 1} /* a tie: the first */,
                          Case{0.9f, 2}, Case{1.1f, 3}, Case{9.f, 3}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(gc->GetLanePress(c.x), c.lane);
    }
}

// ---- camera focus -----------------------------------------------------------------------

class Focus : public MainLoop {
protected:
    Character* me = nullptr;
    Character* op = nullptr;
    engine::Transform* bg = nullptr;

    // Puts the two characters on opposite sides of the centre, the player at x = -2 and the
    // opponent at 2, so the direction of a background move tells who has the focus. The far-off
    // chart row keeps boxes out of the way.
    void SetUp() override {
        MainLoop::SetUp();
        build({row(50, 3)});
        me = engine::GameObject::create("me")->addComponent<Character>();
        op = engine::GameObject::create("op")->addComponent<Character>();
        me->transform()->setPosition({-2, 0, 0});
        op->transform()->setPosition({2, 0, 0});
        gc->mapData->myPlayer = me;
        gc->mapData->opPlayer = op;
        bg = engine::GameObject::create("background")->transform();
        gc->background = bg;
    }
};

// The background moves opposite to the singer: the player at -2 sends it to 3, the opponent at 2
// to -3. With no character it stays at 0.
TEST_F(Focus, TheCameraMovesTheBackgroundToTheSinger) {
    struct Case {
        const char* who;
        float x;  // background x once the move is over, from 0
    };
    for (const Case& c : {Case{"me", 3.f} /* left of the player */, Case{"op", -3.f} /* right of the opponent */,
                          Case{"none", 0.f}}) {
        SCOPED_TRACE(c.who);
        bg->setPosition({0, 0, 0});
        const std::string who = c.who;
        // Given a non-zero value first, so the check after the call shows that the timer is reset,
        // even when there is no character to focus on.
        gc->focusTimer = 1;
        gc->FocusCharacter(who == "me" ? me : who == "op" ? op : nullptr);
        EXPECT_EQ(gc->focusTimer, 0.f);
        runFor(0.6);
        EXPECT_NEAR(bg->position().x, c.x, 1e-3);
    }
}

// Four beats at 120 bpm make an interval of 2 seconds. The checks fall at about 2.05 (player),
// 3.95 (still the player) and 4.1 (opponent).
TEST_F(Focus, WithoutHitsTheFocusSwitchesEveryInterval) {
    playNow();
    ASSERT_FLOAT_EQ(gc->focusInterval, 4 * 60.f / 120.f);
    EXPECT_EQ(gc->focusedCharacter.get(), nullptr);
    runFor(2.05);
    EXPECT_EQ(gc->focusedCharacter.get(), me);
    runFor(1.9);
    EXPECT_EQ(gc->focusedCharacter.get(), me);  // a hit would have restarted the timer here
    runFor(0.15);
    EXPECT_EQ(gc->focusedCharacter.get(), op);
    // Restarts the interval at about 4.1 seconds, so the following 1.9 seconds stay short of a
    // full 2 and the opponent keeps the focus.
    gc->TruePressButton(false);
    runFor(1.9);
    EXPECT_EQ(gc->focusedCharacter.get(), op);
}

// For later boxes, the side comes from the next box if it is well above (2 units here) and
// otherwise from the box at the line; a change happens only if that side is not already focused
// and enough time has passed. The first box skips the waiting time and takes the next box's side
// even at 0.5.
TEST_F(Focus, ABoxAtTheLineTurnsTheFocus) {
    enum class Who { None, Me, Op };
    struct Case {
        const char* what;
        int id;             // the box's id (1: the round's first box)
        bool opponent;      // the box's side
        int nextSide;       // -1 no next box, 0 player, 1 opponent
        float nextAbove;    // the next box's height over this one
        bool focusOpp;      // side of the last focus change
        bool recentChange;  // the last change was under minTimeChangeFocus ago
        bool alreadyAtLine;
        Who focused;
        bool focusOnOpponent;
    };
    const Case cases[] = {
        {"the round's first box focuses on itself", 1, false, -1, 0, true, true, false, Who::Me, false},
        {"or on the box after it", 1, false, 1, 0.5f, false, true, false, Who::Op, true},
        {"a next box of the other side well above", 7, false, 1, 2.f, false, false, false, Who::Op, true},
        {"a next box of the other side close above: this box's side", 7, false, 1, 0.5f, true, false, false, Who::Me,
         false},
        {"a box of the focused side changes nothing", 7, false, 0, 2.f, false, false, false, Who::None, false},
        {"a change too soon after the last changes nothing", 7, true, 0, 2.f, false, true, false, Who::None, false},
        {"a box already handled at the line changes nothing", 7, true, -1, 0, false, false, true, Who::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that a case expecting no change can be told apart: any focus call with a
        // character would leave it set.
        gc->focusedCharacter = nullptr;
        gc->focusOnOpponent = c.focusOpp;
        // 1e6 lies far in the future, so the time since the last change is negative and under any
        // positive minimum; -100 lies long enough ago to allow a change.
        gc->lastFocusTime = c.recentChange ? 1e6f : -100.f;
        BoxBase* box = boxAt(0.f, 1.6f, c.opponent, 0);
        // Replaces the id given at creation, since id 1 is what selects the first-box rule; 7
        // stands for any later box.
        box->boxID = c.id;
        box->isTriggerPerfect = c.alreadyAtLine;
        BoxBase* next = nullptr;
        if (c.nextSide >= 0) {
            next = boxAt(c.nextAbove, 1.6f, c.nextSide == 1, 1);
            next->boxID = c.id + 1;
            box->nextBox = next;
            next->previousBox = box;
        }
        gc->onBoxReachLine(*box);
        const Character* expected = c.focused == Who::Me ? me : c.focused == Who::Op ? op : nullptr;
        EXPECT_EQ(gc->focusedCharacter.get(), expected);
        if (c.focused != Who::None) {
            EXPECT_EQ(gc->focusOnOpponent, c.focusOnOpponent);
            // Matters most in the first-box cases, where the time was 1e6 beforehand: a value
            // below 1e5 means it was overwritten.
            EXPECT_LT(gc->lastFocusTime, 1e5f);  // the change was recorded
        }
        // Holds whether or not the focus changed, so a second call for the same box would be
        // ignored, as the last case shows.
        EXPECT_TRUE(box->isTriggerPerfect);
        box->endMoving();
        if (next) next->endMoving();
    }
}

}  // namespace
