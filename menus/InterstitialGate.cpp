/*
 * Leaves a scene for another, with an interstitial in between once the launch count is high
 * enough. Load wraps the scene change in one closure that several ad callbacks share, and
 * LoadScene does the checked load.
 */
#include "menus/InterstitialGate.h"

#include <memory>

#include "ads/AdsManager.h"
#include "ads/CallbackTarget.h"
#include "engine/core/Engine.h"
#include "state/config/GameConfig.h"
#include "state/config/PlayCountPrefs.h"

bool InterstitialGate::AsksForInterstitial() {
    return PlayCountPrefs::GetPlayGameCount() >= GameConfig::minPlayCountForInterstitial;
}

bool InterstitialGate::LoadScene(const std::string& scene) {
    engine::SceneManager& scenes = engine::App::get().scenes();
    if (!scenes.exists(scene)) {
        engine::Log::warning("menus: no scene \"" + scene + "\" in this build; staying in \"" +
                             scenes.activeSceneName() + "\"");
        return false;
    }
    return scenes.load(scene);
}

void InterstitialGate::Load(const std::string& scene, const engine::Object* owner, std::function<void()> onMissing) {
    // The closure is copied into both callbacks, so the flag sits behind a shared pointer:
    // whichever copy runs first sets it for the other.
    auto done = std::make_shared<bool>(false);
    auto load = [scene, done, onMissing = std::move(onMissing)] {
        if (*done) return;
        *done = true;
        if (!LoadScene(scene) && onMissing) onMissing();
    };
    AdsManager* ads = AdsManager::ins.get();
    // Here the load, and onMissing if it fails, runs before Load returns.
    if (!AsksForInterstitial() || !ads) return load();
    auto target = owner ? CallbackTarget::object(owner) : CallbackTarget::activeScene();
    ads->ShowAdsAndLoading(false, std::make_shared<InterstitialCallbacks>(
                                      [load](bool shown) {
                                          // When an ad was shown, the load waits for the close
                                          // callback below.
                                          if (!shown) load();
                                      },
                                      load, target));
}
