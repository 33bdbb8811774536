#include "menus/HomeController.h"

#include <climits>

#include "framework/loading/AlphaLoading.h"
#include "framework/sound/AudioManager2.h"
#include "state/config/PlayCountPrefs.h"

using namespace engine;

void HomeController::start() {
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic("menuTheme");
    // An overlay left from the scene before; none means nothing to end.
    if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
    CountLaunch();
    Log::info(std::string("Quality setting ") + kQualityLevelName);
}

// Every start of the title counts one launch; the scene holds no game state, whose own start
// would count the same launch again before the first-launch test.
void HomeController::CountLaunch() {
    const int count = PlayCountPrefs::GetPlayGameCount();
    PlayCountPrefs::SetPlayGameCount(count == INT_MAX ? count : count + 1);
}

void HomeController::EnterGame() {
    // A second tap would queue a second load of the same scene (and count a second song).
    if (entering_) return;
    entering_ = true;
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX("confirmMenu", "");
    AlphaLoading::Instance()->StartLoading();
    startRoutine(EnterGameRoutine());
}

Routine HomeController::EnterGameRoutine() {
    WaitForSeconds wait{kEnterDelay};
    co_await wait;
    const char* target = PlayCountPrefs::GetPlayGameCount() == 1 ? kFirstLaunchScene : kLaterLaunchScene;
    SceneManager& scenes = App::get().scenes();
    if (!scenes.exists(target)) {
        Log::warning(std::string("HomeController: scene \"") + target + "\" is not in this build; staying on the title");
        if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
        entering_ = false;
        co_return;
    }
    scenes.load(target);
}
