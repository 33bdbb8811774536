#pragma once
// What game code calls to make tweens: the generic getter/setter tween, transform moves,
// punches and shakes, delayed calls, sequences, and kill/complete by id or target.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Transform;

template <class T>
using ValueTweenPtr = std::shared_ptr<ValueTween<T>>;
using ShakeTweenPtr = std::shared_ptr<ShakeTween>;
using DelayedCallPtr = std::shared_ptr<DelayedCall>;

enum class RotateMode {
    Fast,           // the short way to the end rotation
    FastBeyond360,  // angle by angle, so +360 is a full turn
};

namespace tweenimpl {
// Sends a new tween to the running manager; without one it is killed and logged.
void start(const TweenPtr& tween, const char* what);
float checkedDuration(float duration, const char* what);
}  // namespace tweenimpl

// The generic tween: getter() -> end over duration, written through setter. With a target the
// tween ends quietly when the target is destroyed (the getter and setter are not called again).
template <class T, class Getter, class Setter>
ValueTweenPtr<T> tweenTo(Getter&& getter, Setter&& setter, T end, float duration, const Object* target = nullptr) {
    auto t = makePooled<ValueTween<T>>(typename ValueTween<T>::Getter(std::forward<Getter>(getter)),
                                       typename ValueTween<T>::Setter(std::forward<Setter>(setter)), end,
                                       tweenimpl::checkedDuration(duration, "tween"));
    if (target) t->setTarget(target);
    tweenimpl::start(t, "tween");
    return t;
}

// A value from `from` to `to` handed to fn each frame, with nothing else behind it.
ValueTweenPtr<float> tweenFloat(float from, float to, float duration, std::function<void(float)> fn);

// Transform moves; the transform is the target.
ValueTweenPtr<Vector3> doMove(Transform* transform, Vector3 end, float duration);
ValueTweenPtr<float> doMoveX(Transform* transform, float end, float duration);
ValueTweenPtr<float> doMoveY(Transform* transform, float end, float duration);
ValueTweenPtr<Vector3> doLocalMove(Transform* transform, Vector3 end, float duration);
ValueTweenPtr<float> doLocalMoveX(Transform* transform, float end, float duration);
ValueTweenPtr<float> doLocalMoveY(Transform* transform, float end, float duration);
ValueTweenPtr<Vector3> doScale(Transform* transform, Vector3 end, float duration);
ValueTweenPtr<Vector3> doScale(Transform* transform, float end, float duration);
// Euler angles in degrees.
TweenPtr doRotate(Transform* transform, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr doLocalRotate(Transform* transform, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);

ShakeTweenPtr doPunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                              float elasticity = 1);
ShakeTweenPtr doPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                           float elasticity = 1);
ShakeTweenPtr doPunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                              float elasticity = 1);
ShakeTweenPtr doShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
ShakeTweenPtr doShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                           float randomness = 90, bool fadeOut = true);
ShakeTweenPtr doShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
// A shake through any Vector3 value (the anchored position of a UI element, say).
ShakeTweenPtr shakeTo(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                      ShakeTween::Shape shape, float duration, const Object* target = nullptr);

DelayedCallPtr delayedCall(float seconds, Tween::Callback fn, bool realTime = false);
SequencePtr makeSequence();

// Kill/complete by id, or by target when given an object. Answer how many were hit.
int doKill(const TweenId& idOrTarget, bool complete = false);
int doComplete(const TweenId& idOrTarget);
int killAllTweens(bool complete = false);
int completeAllTweens();
bool isTweening(const TweenId& idOrTarget);

}  // namespace engine
