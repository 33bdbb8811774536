/*
 * On start, ends any overlay still up, asks for the menu music and then loads the next scene
 * without the interstitial check.
 */
#include "menus/HomeSceneController.h"

#include "framework/loading/AlphaLoading.h"
#include "framework/sound/AudioManager2.h"
#include "menus/InterstitialGate.h"

void HomeSceneController::start() {
    if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic(kMenuTheme);
    InterstitialGate::LoadScene(kNextScene);
}
