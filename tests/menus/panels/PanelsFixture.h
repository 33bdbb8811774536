/*
 * Gives the panel tests the free-play scene with short accessors to its popups, store and ball
 * cells, and helpers that press buttons by name. The accessors look the object up on each call and
 * dereference it directly, so the scene must be open first. Star sounds are counted through the
 * log, which needs silenceStars before the stars are played.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ads/AdsManager.h"
#include "app/GameRunner.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/Screenshot.h"
#include "engine/gfx/Image.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/loading/AlphaLoading.h"
#include "menus/panels/BGMusic.h"
#include "menus/panels/BallInfo.h"
#include "menus/panels/GameResult.h"
#include "menus/panels/PlayerRankBoard.h"
#include "menus/panels/RatePopup.h"
#include "menus/panels/StoreController.h"
#include "menus/panels/UserUpdateController.h"
#include "round/hud/GameSounds.h"
#include "scenes/songlist/LevelSelectPanels.h"
#include "scenes/songlist/SongListWidgets.h"
#include "state/config/GameConfig.h"
#include "tests/menus/SongListFixture.h"
#include "tests/scenes/ScreenPixels.h"

using namespace engine;

// The free-play scene with its panels; star sounds are counted from the log, since the scene's
// effect source is replaced by none.
class PanelsTest : public SongListTest {
protected:
    StoreController& store() { return *StoreController::current(); }
    GameResult& result() { return *menu().gameResult; }
    // Depends on the scene's rating popup being a RatePopup, as the cast result is dereferenced at
    // once.
    RatePopup& prompt() { return *dynamic_cast<RatePopup*>(state().ratePopup.get()); }
    UserUpdateController& nickname() { return *menu().userUpdateController; }
    BallInfo* cell(int n) { return BallInfo::findCell(n); }
    static std::string text(const Ref<ui::Text>& t) { return t ? t->text : "<none>"; }
    void tap(const std::string& name) {
        // Inactive objects and those without a Button are passed over, so a hidden namesake does
        // not take the press. Returning with the press ends the walk, which matters because a
        // click may create or destroy objects in this list.
        for (const auto& owned : App::get().world().objects())
            if (owned->name() == name && owned->activeInHierarchy())
                if (auto* b = owned->getComponent<ui::Button>()) return b->press();
        ADD_FAILURE() << "no button " << name;
    }
    void openStore() {
        tap("BtnStore");
        step(2);
    }
    void restartScene() {
        openList();
        runFor(0.5);
    }
    int starSounds() { return log.count("GameSounds.playStarResult"); }
    void silenceStars() {
        // Without a source each star logs "no effect source": one line per sound asked.
        GameSounds::ins->audioSound = nullptr;
        // Drops earlier lines, so starSounds counts from zero.
        log.clear();
    }
};
