/*
 * Turns animation events into camera and sound calls. awake subscribes to the animator on the same
 * object, receive picks the action by the event's function name, and onDestroy ends the
 * subscription. The public methods that take a clip do the same work for direct callers.
 */
#include "round/debug/AnimationTool.h"

#include "engine/anim/Animator.h"
#include "framework/sound/AudioManager2.h"
#include "round/GameController.h"
#include "round/stage/MapData.h"
#include "state/GameStatic.h"

void AnimationTool::awake() {
    engine::Animator* animator = getComponent<engine::Animator>();
    if (!animator) return;
    heard_ = animator;
    token_ = animator->onAnimationEvent.subscribe([this](const engine::AnimationEvent& e) { receive(e); });
}

// Without an animator awake leaves heard_ empty, so there is nothing to unsubscribe.
void AnimationTool::onDestroy() {
    if (engine::Animator* a = heard_.get()) a->onAnimationEvent.unsubscribe(token_);
    heard_.reset();
}

void AnimationTool::receive(const engine::AnimationEvent& e) {
    // Handled before the audio lookup, so camera focus works without a sound manager.
    if (e.functionName == "FocusCharacter") return FocusCharacter(e.intParameter);
    AudioManager2* audio = AudioManager2::Instance();
    if (!audio) return;
    // The clips are the sound manager's, by name.
    if (e.functionName == "PlaySound" && !e.stringParameter.empty()) audio->PlaySFX(e.stringParameter, "");
    if (e.functionName == "PlayBGMusic") {
        if (e.stringParameter.empty()) audio->StopBGM();
        else audio->PlayBGMusic(e.stringParameter);
    }
}

void AnimationTool::FocusCharacter(int index) {
    GameController* gc = GameController::THIS.get();
    if (!GameStatic::ins || !gc) return;
    MapData* stage = gc->mapData.get();
    if (!stage) return;
    // Index 0 gives companionPlayer, 1 myPlayer, and others, such as 2 or -1, opPlayer.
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
