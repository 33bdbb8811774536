#pragma once
#include <functional>
#include <string>

namespace engine {
class Object;
}

// How the menus leave for another scene: at once while the launch count is below the
// interstitial threshold, else through a gated interstitial, loading when none is shown or when
// the shown one closes. The target loads once; an answer that comes after `owner` is gone is
// dropped. A target this build does not have is logged and `onMissing` runs (the caller takes
// its overlay down), so the player is never left under a loading screen.
class InterstitialGate {
public:
    static void Load(const std::string& scene, const engine::Object* owner, std::function<void()> onMissing = nullptr);
    // Whether the next Load asks for an interstitial.
    static bool AsksForInterstitial();
    // A plain load that logs and answers false for a scene this build does not have.
    static bool LoadScene(const std::string& scene);
};
