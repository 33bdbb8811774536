/*
 * Default answers to the round's requests. Scene loads go to the engine, and overlay and sound
 * calls go to the framework's instances, skipped when there is none. Advertising requests are
 * refused at once, so the round can go on without an advertisement.
 */
#include "round/RoundServices.h"

#include "engine/core/Engine.h"
#include "engine/services/Haptics.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/sound/AudioManager2.h"

void RoundServices::loadScene(const std::string& name) {
    if (!engine::App::get().scenes().load(name)) engine::Log::error("Round: no scene \"" + name + "\"");
}
void RoundServices::startLoading() {
    if (AlphaLoading* a = AlphaLoading::Instance()) a->StartLoading();
}
void RoundServices::endLoading() {
    if (AlphaLoading* a = AlphaLoading::existing()) a->EndLoading();
}
void RoundServices::stopBGM() {
    if (AudioManager2* a = AudioManager2::Instance()) a->StopBGM();
}
void RoundServices::playBGM(const std::string& name) {
    // An empty name leaves the current music as it is.
    if (name.empty()) return;
    if (AudioManager2* a = AudioManager2::Instance()) a->PlayBGMusic(name);
}
void RoundServices::playSFX(const std::string& name) {
    if (AudioManager2* a = AudioManager2::Instance()) a->PlaySFX(name, "");
}
void RoundServices::haptic(Haptic level) {
    using engine::Haptics;
    Haptics::current().impact(level == Haptic::Heavy    ? Haptics::Impact::Heavy
                              : level == Haptic::Medium ? Haptics::Impact::Medium
                                                        : Haptics::Impact::Light);
}
// onShown runs before this returns and the closed callback is not called, so the caller has to
// carry on from onShown(false).
void RoundServices::showAdsAndLoading(bool, std::function<void(bool)> onShown, std::function<void()>) {
    if (onShown) onShown(false);
}
void RoundServices::showBannerView() {}
void RoundServices::hideBannerView() {}
// onFail runs inside the call, so the caller must be ready for it before asking.
void RoundServices::showRewardedAd(std::function<void()>, std::function<void()> onFail, std::function<void()>) {
    engine::Log::warning("Round: no advertisements here; the revival fails");
    if (onFail) onFail();
}
