#pragma once
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "framework/base/GameBehaviour.h"

// Sits next to an animator: plays named states with event and end callbacks, receives the
// clips' events, and switches the animator off once a non-looping state has finished.
class AnimatorHandler : public GameBehaviour {
public:
    using EventCallback = std::function<void(const std::string&)>;
    using Action = std::function<void()>;

    static constexpr const char* NEXT_EVENT = "NEXT";

    engine::Animator* animator = nullptr;
    std::string currentAnimation;
    EventCallback onEvent;
    Action onEnd;
    bool endCalled = false;
    bool forcePlayMode = false;  // never cleared: after one forced play, later plays are ignored
    engine::RoutineHandle disableJob;

    void Play(const std::string& name, EventCallback onEvent, Action onEnd, bool force = false);
    void Play(const std::string& name, Action onEnd, bool force = false);
    void Play(const std::string& name, bool force = false);
    void PlayWithNext(const std::string& name, Action next, Action onEnd, bool force = false);
    // Switches the animator on and plays the state from its start.
    static void Play(engine::Animator* animator, const std::string& name);

    static void EnableAnimator(engine::Animator* animator, bool enabled);
    void EnableAnimator(bool enabled);
    void StopDisableAnimatorJob();
    void SetTrigger(const std::string& name);
    void MoveToLastFrame(const std::string& name);
    void MoveToLastFrameOfPrevAnimation();
    void PlayLastFrame(const std::string& name);
    void Destroy();

    bool HasState(const std::string& name);
    bool IsCurrentAnimation(const std::string& name);
    bool IsPlayingLoop(const std::string& name);
    bool IsPlaying(const std::string& name);

    // Receivers of the clips' events.
    void OnAnimationUpdate(const std::string& eventName);
    void OnAnimationEnd(int keepAnimator);
    void SetActive(const engine::AnimationEvent& animationEvent);
    void PlaySE(const std::string& name);
    void PlayBundledSE(const std::string& name);
    void PlayJingle(const std::string& name);

    // The cached animator, looked for again while there is none.
    engine::Animator* GetAnimator();

protected:
    void awake() override;
    // It acts on its animator's events and on calls, never each frame: no part in the frame loop.
    bool isBehaviour() const override { return false; }
    void onDestroy() override;

private:
    engine::Routine DisableWhenFinished(int animatorStateFullpathHash);
    void receive(const engine::AnimationEvent& e);

    engine::Ref<engine::Animator> subscribedTo;
    int eventToken = 0;
};
