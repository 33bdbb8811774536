// The screens' small animations as a player sees them: popups and panels grow in over their
// frames, the title's notes sway, the play and unlock buttons breathe, the started song's disc
// spins, the menu buttons wiggle now and then, and the boot and revival bars follow their values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "framework/motion/MovingLopUI.h"
#include "framework/motion/RotationLoop.h"
#include "framework/motion/ShowAnimation.h"
#include "framework/widgets/ProgressBar.h"
#include "menus/modes/ModeSelectController.h"
#include "menus/panels/GameResult.h"
#include "menus/panels/StoreController.h"
#include "menus/songlist/MainUI.h"
#include "round/GameController.h"
#include "round/hud/GameUI.h"
#include "state/LevelController.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

using engine::GameObject;

// Drives whole scenes frame by frame and samples scales, positions and angles, so each animation
// is judged by the values it puts on the objects. The helpers that use ASSERT return void, because
// a fatal assertion leaves its function with a bare return.
class UiAnimations : public RoundSceneTest {
protected:
    void open(const std::string& scene) {
        // A round has to be prepared before its scene loads, and it counts as open only once the
        // controller exists and reports that it is playing. The other scenes get three frames to
        // settle.
        if (scene == "Game") {
            std::string error;
            ASSERT_TRUE(prepareSongRound("tutorial", DifficultMode::normal, error)) << error;
        }
        app().scenes().load(scene);
        step(3);
        if (scene == "Game") {
            ASSERT_TRUE(runUntil([] { return GameController::THIS && GameController::THIS->isPlaying(); }, 30));
        }
        ASSERT_EQ(app().scenes().activeSceneName(), scene);
    }
    // Calls the button's own press() instead of sending a pointer tap, so nothing drawn over the
    // button matters. The named object must carry a Button, as the component is used unchecked.
    void press(const std::string& name) {
        GameObject* go = named(name);
        ASSERT_NE(go, nullptr) << name;
        go->getComponent<engine::ui::Button>()->press();
    }
    // Collects every shown object of that name, leaving out those hidden by themselves or by a
    // parent. The pointers are borrowed from the world, which keeps ownership.
    std::vector<GameObject*> allNamed(const std::string& name) {
        std::vector<GameObject*> out;
        for (const auto& owned : app().world().objects())
            if (owned->name() == name && owned->activeInHierarchy()) out.push_back(owned.get());
        return out;
    }
    // The cast is unchecked, so pass only UI objects, whose transform is a RectTransform.
    static engine::RectTransform* rect(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }
    // Distance from upright in degrees, 0 to 180, whichever way the object leans: an angle of 350
    // becomes -10 and then 10, so a wiggle to either side counts alike.
    static float turn(GameObject* go) {
        const float z = go->transform()->localEulerAngles().z;
        return std::fabs(std::remainder(z, 360.f));
    }
};

// scene, how a player opens it, the object that grows in.
TEST_F(UiAnimations, EveryPopupAndPanelGrowsInOverItsFrames) {
    struct Case {
        const char* scene;
        std::function<void()> openIt;
        const char* grows;
    };
    // Looked up at the call, not when the table is built, because the panel belongs to a scene
    // that open() has yet to load.
    auto result = [] { return engine::findObjectOfType<MainUI>()->gameResult.get(); };
    const Case cases[] = {
        {"LevelSelect", [this] { press("BtnStore"); }, "StorePanel"},
        {"LevelSelect", [this] { press("BtnNickname"); }, "NicknamePopup"},
        {"LevelSelect", [this] { press("BtnMore"); }, "MorePopupWindow/Window"},
        {"LevelSelect", [result] { result()->showGameResult("Phố Đêm Mưa", 1234, 5000, 2, 10); },
         "ResultScreen"},
        {"LevelSelect", [result] { result()->showRevivalDialog("Phố Đêm Mưa", 1234, 5000, 2, 10); },
         "RevivalDialog"},
        {"ModeSelect", [this] { press("BtnStoryMode"); }, "WeekPopupWindow/Window"},
        {"Game", [this] { press("BtnPause"); }, "PauseScreen/Panel"},
        {"Game", [] { engine::findObjectOfType<GameUI>()->ShowReplayScreen(); }, "ReplayScreen/Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grows);
        // Loading the scene anew for each case keeps the popup of the case before from staying
        // open over this one.
        open(c.scene);
        c.openIt();
        step();
        const std::string path = c.grows;
        // A path names a holder and its child: "PauseScreen/Panel" finds PauseScreen first, then
        // Panel beneath it, since a plain name like Panel or Window may occur more than once.
        // Without a slash, substr(0, npos) keeps the whole name and the holder itself is the one
        // that grows.
        const auto slash = path.find('/');
        GameObject* holder = named(path.substr(0, slash));
        ASSERT_NE(holder, nullptr);
        GameObject* go = slash == std::string::npos ? holder : holder->transform()->find(path.substr(slash + 1))->gameObject();
        ASSERT_NE(go->getComponent<ShowAnimation>(), nullptr);
        std::vector<float> scales;
        for (int frame = 0; frame < 40; ++frame) {
            // Sampled before stepping, so the first value is the scale one frame after opening and
            // the last is 39 frames later.
            scales.push_back(go->transform()->localScale().x);
            step();
        }
        EXPECT_LT(scales.front(), 0.35f) << "starts small";
        // Equal neighbours count as sorted, so resting at full size passes, while swelling past it
        // and shrinking back would fail.
        EXPECT_TRUE(std::is_sorted(scales.begin(), scales.end())) << "and only grows";
        EXPECT_NEAR(scales.back(), 1.f, 1e-3f) << "to its full size in half a second";
    }
}

TEST_F(UiAnimations, TheTitlesNotesSwayAndItsPlayButtonBreathes) {
    for (const char* scene : {"Main", "ModeSelect"}) {
        SCOPED_TRACE(scene);
        open(scene);
        const auto notes = allNamed("FloatingNote");
        // Must stop the test on a mismatch, as the lo and hi arrays below hold exactly four slots.
        ASSERT_EQ(notes.size(), 4u);
        // Starting values beyond any real position, so the first frame replaces both.
        std::vector<float> lo(4, 1e9f), hi(4, -1e9f);
        float biggest = 0, smallestAfter = 9;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            step();
            for (size_t k = 0; k < notes.size(); ++k) {
                ASSERT_NE(notes[k]->getComponent<MovingLopUI>(), nullptr);
                const float x = rect(notes[k])->anchoredPosition().x;
                lo[k] = std::min(lo[k], x);
                hi[k] = std::max(hi[k], x);
            }
            if (std::string(scene) == "Main") {
                const float s = named("PlayButton")->transform()->localScale().x;
                // Each new peak restarts the low mark, so only scales after the last peak count.
                // With 1.0, 1.1, 1.05, 1.0 the mark jumps to 1.1 and then falls to 1.0; the
                // resting size before the swell can't pass for settling back.
                if (s > biggest) biggest = s, smallestAfter = s;
                smallestAfter = std::min(smallestAfter, s);
            }
        }
        for (size_t k = 0; k < notes.size(); ++k) {
            EXPECT_LT(lo[k], -10.f) << "note " << k << " drifts left";
            EXPECT_GT(hi[k], 10.f) << "and right";
            EXPECT_GE(lo[k], -24.5f);
            EXPECT_LE(hi[k], 24.5f);
        }
        if (std::string(scene) == "Main") {
            EXPECT_NEAR(biggest, 1.1f, 0.01f) << "\"Chơi ngay\" swells to 110 %";
            EXPECT_NEAR(smallestAfter, 1.f, 0.01f) << "and settles back";
        }
    }
}

TEST_F(UiAnimations, TheSongListsButtonsInviteATapAndTheStartedDiscSpins) {
    open("ModeSelect");
    GameObject* share = named("BtnShare");
    ASSERT_NE(share, nullptr);
    float shareTurn = 0;
    // Seven seconds of frames outlast the longest pause of six, leaving a second for the wiggle to
    // show.
    for (int frame = 0; frame < 7 * 60; ++frame) {
        step();
        shareTurn = std::max(shareTurn, turn(share));
    }
    EXPECT_GT(shareTurn, 5.f) << "the mode screen's share button wiggles within its pause of 3 to 6 s";

    open("LevelSelect");
    GameObject* unlock = named("BtnUnlockAds_gio-som_pho-dem-mua");
    ASSERT_NE(unlock, nullptr) << "the second song starts locked";
    GameObject* store = named("BtnStore");
    GameObject* nick = named("BtnNickname");
    ASSERT_TRUE(store && nick);
    float biggest = 0, storeTurn = 0, nickTurn = 0;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        step();
        biggest = std::max(biggest, unlock->transform()->localScale().x);
        storeTurn = std::max(storeTurn, turn(store));
        nickTurn = std::max(nickTurn, turn(nick));
    }
    EXPECT_NEAR(biggest, 1.1f, 0.01f) << "the unlock button breathes";
    EXPECT_GT(storeTurn, 5.f) << "the store button wiggles";
    EXPECT_GT(nickTurn, 5.f) << "so does the nickname button";

    GameObject* play = named("BtnPlay_tutorial");
    ASSERT_NE(play, nullptr);
    // Searched from the play button's parent, which gives the disc beside this song's button and
    // not one from another row.
    GameObject* disc = play->transform()->parent()->find("Disc")->gameObject();
    // Checked before the press: the component's arrival is what marks the song as started.
    EXPECT_EQ(disc->getComponent<RotationLoop>(), nullptr) << "still until its song starts";
    press("BtnPlay_tutorial");
    step();
    ASSERT_NE(disc->getComponent<RotationLoop>(), nullptr);
    float spun = 0;
    for (int frame = 0; frame < 30; ++frame) {
        step();
        // The folded angle equals the spin only up to 180 degrees, and half a second stays far
        // below that.
        spun = std::max(spun, turn(disc));
    }
    EXPECT_GT(spun, 10.f) << "a turn in ten seconds: 18 degrees in half a second";

}

TEST_F(UiAnimations, TheBootAndRevivalBarsFollowTheirValues) {
    // Loaded directly, not through open(), because Boot moves on to Main by itself and the bar has
    // to be followed from its early frames.
    app().scenes().load("Boot");
    step(2);
    GameObject* fill = named("Fill");
    ASSERT_NE(fill, nullptr);
    auto* bar = fill->getComponent<ProgressBar>();
    ASSERT_NE(bar, nullptr);
    float seen = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            // Compares the pointer before anything is read through it: once Boot's objects are
            // gone, fill and bar no longer point at live ones, and the lookup stops returning
            // fill.
            if (named("Fill") == fill) {
                seen = std::max(seen, bar->progressValue);
                EXPECT_NEAR(rect(fill)->sizeDelta().x, bar->widthFor(bar->progressValue), 0.01f);
            }
            return app().scenes().activeSceneName() == "Main";
        },
        20));
    // Shows that the width check above was made on a bar that really moved, not only on an empty
    // one.
    EXPECT_GT(seen, 0.5f) << "the bar filled as the title loaded";

    open("LevelSelect");
    GameResult* result = engine::findObjectOfType<MainUI>()->gameResult.get();
    result->showRevivalDialog("Phố Đêm Mưa", 1234, 5000, 2, 10);
    step();
    GameObject* time = named("BarFill");
    ASSERT_NE(time, nullptr);
    ASSERT_NE(time->getComponent<ProgressBar>(), nullptr);
    // 700 units over 20 seconds is 35 a second, so the frame already run costs well under the 2
    // allowed.
    EXPECT_NEAR(rect(time)->sizeDelta().x, 700.f, 2.f) << "the 20 seconds start full";
    runFor(10.0);
    // Ten seconds take 350 units; the tolerance of 5 is about a seventh of a second.
    EXPECT_NEAR(rect(time)->sizeDelta().x, 350.f, 5.f) << "half gone after ten";
    EXPECT_NEAR(time->getComponent<ProgressBar>()->progressValue, 0.5f, 0.01f);
}

}  // namespace
