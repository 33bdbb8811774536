/*
 * Plays named animations on the object's Animator and turns its animation events into callbacks.
 * Play stores the callbacks and starts the state; receive routes later events by function name to
 * the handlers here. When a non-looping animation ends, a routine may switch the Animator off, so
 * the calls that play or enable it stop that routine first. GetAnimator is the common way in: it
 * finds the component and keeps the event subscription matched to it.
 */
#include "framework/motion/AnimatorHandler.h"

#include <map>
#include <vector>

using engine::Log;

namespace {

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    // A blank string has no first character to cut from, and substr would throw on npos.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Empty pieces are kept: "a,,b" gives three, and an empty string gives one empty piece.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

}  // namespace

void AnimatorHandler::awake() { GetAnimator(); }

void AnimatorHandler::onDestroy() {
    // The subscribed callback holds a bare `this`, so it must not outlive the handler.
    if (auto* a = subscribedTo.get()) a->onAnimationEvent.unsubscribe(eventToken);
    subscribedTo.reset();
}

// Looks the component up on first use and subscribes once to the one found. When subscribedTo has
// gone empty the cached pointer is dropped and the search runs again, so a replacement Animator
// gets its own subscription.
engine::Animator* AnimatorHandler::GetAnimator() {
    if (animator && !subscribedTo) animator = nullptr;  // destroyed since
    if (!animator) {
        animator = getComponent<engine::Animator>();
        if (animator) {
            subscribedTo = animator;
            eventToken = animator->onAnimationEvent.subscribe([this](const engine::AnimationEvent& e) { receive(e); });
        }
    }
    return animator;
}

// Matches the event's function name exactly; an event with another name is ignored.
void AnimatorHandler::receive(const engine::AnimationEvent& e) {
    const std::string& f = e.functionName;
    if (f == "OnAnimationUpdate") OnAnimationUpdate(e.stringParameter);
    else if (f == "OnAnimationEnd") OnAnimationEnd(e.intParameter);
    else if (f == "SetActive") SetActive(e);
    else if (f == "PlaySE") PlaySE(e.stringParameter);
    else if (f == "PlayBundledSE") PlayBundledSE(e.stringParameter);
    else if (f == "PlayJingle") PlayJingle(e.stringParameter);
}

void AnimatorHandler::Play(const std::string& name, EventCallback onEventCallback, Action onEndCallback, bool force) {
    const std::string objectName = CachedObject() ? CachedObject()->name() : std::string();
    // While a forced play holds, this returns before touching the current name or callbacks, even
    // when the new call is forced too. The ignored call's callbacks are dropped.
    if (forcePlayMode) {
        Log::info("_isForcePlayMode is true animationName = " + name + " @ " + objectName + " Play calls are ignored.");
        return;
    }
    forcePlayMode = force;
    // The earlier end callback is replaced below without being run, hence the warning.
    if (onEnd && !endCalled) Log::warning("previous callback is not called yet. @ " + objectName);
    currentAnimation = name;
    onEvent = std::move(onEventCallback);
    onEnd = std::move(onEndCallback);
    endCalled = false;
    // A disable routine left from the previous animation could otherwise switch the Animator off
    // under the new one.
    StopDisableAnimatorJob();
    Play(GetAnimator(), name);
}

void AnimatorHandler::Play(const std::string& name, Action onEndCallback, bool force) {
    Play(name, EventCallback{}, std::move(onEndCallback), force);
}

void AnimatorHandler::Play(const std::string& name, bool force) { Play(name, EventCallback{}, Action{}, force); }

// `next` runs on every NEXT_EVENT the animation sends, so it may run more than once; other event
// names are swallowed.
void AnimatorHandler::PlayWithNext(const std::string& name, Action next, Action onEndCallback, bool force) {
    Play(
        name,
        [nextCallback = std::move(next)](const std::string& eventName) {
            if (eventName == NEXT_EVENT && nextCallback) nextCallback();
        },
        std::move(onEndCallback), force);
}

void AnimatorHandler::Play(engine::Animator* target, const std::string& name) {
    if (!target) return;
    EnableAnimator(target, true);
    // Starting at time 0 restarts the state even when it is already playing.
    target->play(name, 0, 0.f);
}

void AnimatorHandler::EnableAnimator(engine::Animator* target, bool enabled) {
    if (!target) return;
    // The target may belong to another object, whose own handler could still have a disable
    // pending.
    if (auto* handler = target->getComponent<AnimatorHandler>()) handler->StopDisableAnimatorJob();
    target->setEnabled(enabled);
}

void AnimatorHandler::EnableAnimator(bool enabled) {
    StopDisableAnimatorJob();
    if (auto* a = GetAnimator()) a->setEnabled(enabled);
}

void AnimatorHandler::StopDisableAnimatorJob() { stopRoutine(disableJob); }

void AnimatorHandler::SetTrigger(const std::string& name) {
    // The Animator may have been switched off when an earlier animation finished, so it is enabled
    // before the trigger is set.
    EnableAnimator(true);
    if (auto* a = GetAnimator()) a->setTrigger(name);
}

// Does nothing while layer 0 is in a looping state; the test looks at the current state, not at
// `name`.
void AnimatorHandler::MoveToLastFrame(const std::string& name) {
    auto* a = GetAnimator();
    if (a && !a->currentStateInfo(0).loop) PlayLastFrame(name);
}

void AnimatorHandler::MoveToLastFrameOfPrevAnimation() {
    if (!currentAnimation.empty()) PlayLastFrame(currentAnimation);
}

void AnimatorHandler::PlayLastFrame(const std::string& name) {
    EnableAnimator(true);
    // Normalized time 1 is the end of the state, so its final pose is shown without playing
    // through it.
    if (auto* a = GetAnimator()) a->play(name, 0, 1.f);
}

void AnimatorHandler::Destroy() { engine::destroy(CachedObject()); }

bool AnimatorHandler::HasState(const std::string& name) {
    auto* a = GetAnimator();
    return a && a->hasState(0, engine::AnimatorController::stringToHash(name));
}

bool AnimatorHandler::IsCurrentAnimation(const std::string& name) {
    auto* a = GetAnimator();
    return a && a->currentStateInfo(0).isName(name);
}

bool AnimatorHandler::IsPlayingLoop(const std::string& name) {
    auto* a = GetAnimator();
    if (!a) return false;
    auto info = a->currentStateInfo(0);
    return info.isName(name) && info.loop;
}

bool AnimatorHandler::IsPlaying(const std::string& name) {
    auto* a = GetAnimator();
    if (!a) return false;
    auto info = a->currentStateInfo(0);
    // A state that has reached its end answers false here though it is still the current one.
    return info.isName(name) && info.normalizedTime < 1.f;
}

void AnimatorHandler::OnAnimationUpdate(const std::string& eventName) {
    if (onEvent) onEvent(eventName);
}

// A value of 0 lets the Animator be switched off once the state finishes; other values keep it on.
// The end callback runs in both cases, at most once per play.
void AnimatorHandler::OnAnimationEnd(int keepAnimator) {
    if (keepAnimator == 0) {
        auto* a = GetAnimator();
        if (a && !a->isInTransition(0)) {
            auto info = a->currentStateInfo(0);
            if (!info.loop) {
                StopDisableAnimatorJob();
                // Started before the callback below, so that a Play made inside the callback stops
                // it.
                disableJob = startRoutine(DisableWhenFinished(info.fullPathHash));
            }
        }
    }
    if (onEnd && !endCalled) {
        // Set before the call: a nested end event then cannot run the callback twice, and a Play
        // inside it can reset the flag to false for the new animation.
        endCalled = true;
        // A copy: the callback may start a new play that replaces onEnd.
        Action callback = onEnd;
        callback();
    }
}

namespace {

// The watched state is current, plays once and has reached its last frame.
bool finishedIn(engine::Animator& a, int stateHash) {
    const auto info = a.currentStateInfo(0);
    return info.fullPathHash == stateHash && !info.loop && info.normalizedTime >= 1.f;
}

}  // namespace

// Checks the state once per frame and gives up when another state takes over. An end event sent at
// normalized time 0.95 thus leaves the Animator on until time 1 is reached.
engine::Routine AnimatorHandler::DisableWhenFinished(int animatorStateFullpathHash) {
    while (true) {
        engine::Animator* a = GetAnimator();
        if (!a) co_return;
        auto info = a->currentStateInfo(0);
        if (info.fullPathHash != animatorStateFullpathHash || info.loop) co_return;
        if (info.normalizedTime >= 1.f) {
            // A play asked for before the frame ends stops this routine, so it never cuts off
            // the newly requested state. A transition later in the same tick (a beat's trigger
            // entering the pose again) is looked at once the frame has ended: a state that plays
            // on keeps its animator.
            co_await engine::WaitForEndOfFrame{};
            if (engine::Animator* still = GetAnimator(); still && finishedIn(*still, animatorStateFullpathHash))
                still->setEnabled(false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Reads "Key:Value" pairs and acts on Active alone. "Active:True, X:1" activates the object; a
// trailing comma adds an empty piece, which logs a warning but does not stop the rest from
// applying.
void AnimatorHandler::SetActive(const engine::AnimationEvent& animationEvent) {
    std::map<std::string, std::string> pairs;
    for (const std::string& part : split(animationEvent.stringParameter, ',')) {
        std::vector<std::string> kv = split(part, ':');
        if (kv.size() == 2) {
            // A repeated key keeps its last value.
            pairs[trim(kv[0])] = trim(kv[1]);
        } else {
            Log::warning("Invalid format error: " + part + ". Correct format is 'Key:Value,Key:Value,...'");
        }
    }
    auto it = pairs.find("Active");
    if (it == pairs.end()) {
        Log::warning("Key:Active is not found");
        return;
    }
    // Case matters: "true" is refused with an error and the object stays as it was.
    if (it->second != "True" && it->second != "False") {
        Log::error("SetActive string parameter must be Active:True or Active:False");
        return;
    }
    if (auto* go = CachedObject()) go->setActive(it->second == "True");
}

void AnimatorHandler::PlaySE(const std::string&) {}

void AnimatorHandler::PlayBundledSE(const std::string&) {}

void AnimatorHandler::PlayJingle(const std::string& name) { Log::info("[PlayJingle] jingleName = " + name); }
