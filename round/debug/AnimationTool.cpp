#include "round/debug/AnimationTool.h"

#include "framework/AudioManager2.h"
#include "round/GameController.h"
#include "round/stage/MapData.h"
#include "state/GameStatic.h"

void AnimationTool::FocusCharacter(int index) {
    GameController* gc = GameController::THIS.get();
    if (!GameStatic::ins || !gc) return;
    MapData* stage = gc->mapData.get();
    if (!stage) return;
    Character* c = index == 0 ? stage->companionPlayer.get() : index == 1 ? stage->myPlayer.get() : stage->opPlayer.get();
    gc->FocusCharacter(c);
}

void AnimationTool::PlaySound(ClipPtr clip) {
    if (!clip) return;
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(clip);
}

void AnimationTool::PlayBGMusic(ClipPtr clip) {
    AudioManager2* audio = AudioManager2::Instance();
    if (!audio) return;
    if (!clip)
        audio->StopBGM();
    else
        audio->PlayBGMusic(clip, true);
}
