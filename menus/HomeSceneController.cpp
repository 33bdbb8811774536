#include "menus/HomeSceneController.h"

#include "framework/AlphaLoading.h"
#include "framework/AudioManager2.h"
#include "menus/InterstitialGate.h"

void HomeSceneController::start() {
    if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic(kMenuTheme);
    InterstitialGate::LoadScene(kNextScene);
}
