/*
 * Builds tweens that are already registered with the current manager, mostly around a Transform. A
 * transform helper wraps the pointer in a getter and a setter lambda, names the same transform as
 * target, and goes through tweenTo or shakeTo, which check the duration, take the tween from the
 * pool and call tweenimpl::start. A null transform yields an already killed tween instead of a
 * null pointer, so callers can chain options without testing the result. The calls at the end that
 * kill, complete or query forward to the manager and answer 0 or false when there is none.
 */
#include "engine/tween/TweenHelpers.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace engine {

namespace tweenimpl {

// The target and the real-time flag have to be set before this call, because add() runs the
// tween's creation step at once. Without a manager the tween is killed rather than dropped, so the
// handle the caller holds reports itself inactive.
void start(const TweenPtr& tween, const char* what) {
    Tweens* manager = Tweens::current();
    if (!manager) {
        Log::error(std::string(what) + ": no App runs, so the tween never plays");
        tween->kill();
        return;
    }
    manager->add(tween);
}

// NaN and infinity fail the first test and negative values the second, so -2 logs a warning and
// becomes 0. A duration of exactly 0 passes silently.
float checkedDuration(float duration, const char* what) {
    if (std::isfinite(duration) && duration >= 0) return duration;
    Log::warning(std::string(what) + ": duration " + std::to_string(duration) + " is not a time; using 0");
    return 0;
}

}  // namespace tweenimpl

namespace {

// A handle that is already over, for calls that name no transform.
template <class T>
ValueTweenPtr<T> deadTween(const char* what) {
    Log::warning(std::string(what) + ": no transform to tween");
    // The getter and setter can be null because this tween is killed before it is returned and is
    // never handed to a manager.
    auto t = std::make_shared<ValueTween<T>>(nullptr, nullptr, T{}, 0.f);
    t->kill();
    return t;
}

ShakeTweenPtr deadShake(const char* what) {
    Log::warning(std::string(what) + ": no transform to tween");
    auto t = std::make_shared<ShakeTween>(nullptr, nullptr, ShakeTween::Shape{}, 0.f);
    t->kill();
    return t;
}

// Callers speak degrees while the quaternion constructor wants radians. The round trip keeps the
// rotation, not the numbers: 370 degrees about x reads back as about 10.
Quaternion fromEuler(Vector3 degrees) { return Quaternion(glm::radians(degrees)); }
Vector3 toEuler(Quaternion q) { return glm::degrees(glm::eulerAngles(q)); }

// Channel 0 shakes the position, 1 the scale, and any other number the Euler angles, all in local
// space. The lambdas hold a bare pointer, so the transform is also passed as target to end the
// tween once it is destroyed.
ShakeTweenPtr shakeTransform(Transform* tr, const char* what, int channel, ShakeTween::Shape shape,
                             float duration) {
    if (!tr) return deadShake(what);
    std::function<Vector3()> get;
    std::function<void(const Vector3&)> set;
    switch (channel) {
        case 0:
            get = [tr] { return tr->localPosition(); };
            set = [tr](const Vector3& v) { tr->setLocalPosition(v); };
            break;
        case 1:
            get = [tr] { return tr->localScale(); };
            set = [tr](const Vector3& v) { tr->setLocalScale(v); };
            break;
        default:
            get = [tr] { return tr->localEulerAngles(); };
            set = [tr](const Vector3& v) { tr->setLocalEulerAngles(v); };
            break;
    }
    return shakeTo(std::move(get), std::move(set), shape, duration, tr);
}

// Randomness and fadeOut keep the defaults of Shape here, just as shakeShape leaves elasticity
// alone.
ShakeTween::Shape punchShape(Vector3 punch, int vibrato, float elasticity) {
    ShakeTween::Shape s;
    s.kind = ShakeTween::Kind::Punch;
    s.strength = punch;
    s.vibrato = vibrato;
    s.elasticity = elasticity;
    return s;
}

ShakeTween::Shape shakeShape(Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    ShakeTween::Shape s;
    s.kind = ShakeTween::Kind::Shake;
    s.strength = strength;
    s.vibrato = vibrato;
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    return s;
}

// Returns the base pointer because the value type depends on the mode. FastBeyond360 tweens three
// separate angles, so z from 0 to 360 passes through 90, 180 and 270. The other mode tweens
// quaternions, where 360 degrees is the same orientation as 0 and no turn is seen.
TweenPtr rotate(Transform* tr, Vector3 end, float duration, RotateMode mode, bool local, const char* what) {
    if (!tr) return deadTween<Vector3>(what);
    if (mode == RotateMode::FastBeyond360) {
        if (local)
            return tweenTo(
                [tr] { return tr->localEulerAngles(); }, [tr](const Vector3& v) { tr->setLocalEulerAngles(v); },
                end, duration, tr);
        // The world rotation is read and written as a quaternion, so the angles are converted on
        // both sides.
        return tweenTo([tr] { return toEuler(tr->rotation()); },
                       [tr](const Vector3& v) { tr->setRotation(fromEuler(v)); }, end, duration, tr);
    }
    if (local)
        return tweenTo([tr] { return tr->localRotation(); },
                       [tr](const Quaternion& q) { tr->setLocalRotation(q); }, fromEuler(end), duration, tr);
    return tweenTo([tr] { return tr->rotation(); }, [tr](const Quaternion& q) { tr->setRotation(q); },
                   fromEuler(end), duration, tr);
}

}  // namespace

// The shared float stands in for the property being tweened: the getter reads it and the setter
// stores each new value in it. Both lambdas own it, so it outlives this call. There is no target,
// so whatever fn captures must stay valid until the tween ends or is killed.
ValueTweenPtr<float> tweenFloat(float from, float to, float duration, std::function<void(float)> fn) {
    auto value = std::make_shared<float>(from);
    return tweenTo(
        [value] { return *value; },
        [value, fn = std::move(fn)](const float& v) {
            *value = v;
            // Calling an empty std::function would throw, so a tween without fn just moves the
            // stored number.
            if (fn) fn(v);
        },
        to, duration);
}

ValueTweenPtr<Vector3> doMove(Transform* tr, Vector3 end, float duration) {
    if (!tr) return deadTween<Vector3>("doMove");
    return tweenTo([tr] { return tr->position(); }, [tr](const Vector3& v) { tr->setPosition(v); }, end, duration,
                   tr);
}

// The tween carries x alone. Each write reads the position afresh and replaces one component, so
// (1, 2, 3) with x = 5 becomes (5, 2, 3), and a doMoveY or other code can change the remaining
// axes meanwhile.
ValueTweenPtr<float> doMoveX(Transform* tr, float end, float duration) {
    if (!tr) return deadTween<float>("doMoveX");
    return tweenTo([tr] { return tr->position().x; },
                   [tr](const float& x) {
                       Vector3 p = tr->position();
                       p.x = x;
                       tr->setPosition(p);
                   },
                   end, duration, tr);
}

ValueTweenPtr<float> doMoveY(Transform* tr, float end, float duration) {
    if (!tr) return deadTween<float>("doMoveY");
    return tweenTo([tr] { return tr->position().y; },
                   [tr](const float& y) {
                       // Read again on each write, not captured once, or a running doMoveX would
                       // be undone.
                       Vector3 p = tr->position();
                       p.y = y;
                       tr->setPosition(p);
                   },
                   end, duration, tr);
}

ValueTweenPtr<Vector3> doLocalMove(Transform* tr, Vector3 end, float duration) {
    if (!tr) return deadTween<Vector3>("doLocalMove");
    return tweenTo([tr] { return tr->localPosition(); }, [tr](const Vector3& v) { tr->setLocalPosition(v); }, end,
                   duration, tr);
}

// Same single-axis scheme as doMoveX, on the local position.
ValueTweenPtr<float> doLocalMoveX(Transform* tr, float end, float duration) {
    if (!tr) return deadTween<float>("doLocalMoveX");
    return tweenTo([tr] { return tr->localPosition().x; },
                   [tr](const float& x) {
                       Vector3 p = tr->localPosition();
                       p.x = x;
                       tr->setLocalPosition(p);
                   },
                   end, duration, tr);
}

ValueTweenPtr<float> doLocalMoveY(Transform* tr, float end, float duration) {
    if (!tr) return deadTween<float>("doLocalMoveY");
    return tweenTo([tr] { return tr->localPosition().y; },
                   [tr](const float& y) {
                       Vector3 p = tr->localPosition();
                       p.y = y;
                       tr->setLocalPosition(p);
                   },
                   end, duration, tr);
}

ValueTweenPtr<Vector3> doScale(Transform* tr, Vector3 end, float duration) {
    if (!tr) return deadTween<Vector3>("doScale");
    return tweenTo([tr] { return tr->localScale(); }, [tr](const Vector3& v) { tr->setLocalScale(v); }, end,
                   duration, tr);
}

// An end of 2 becomes (2, 2, 2), so a scale of (1, 3, 1) ends up uniform. The null check is left
// to the Vector3 overload.
ValueTweenPtr<Vector3> doScale(Transform* tr, float end, float duration) {
    return doScale(tr, Vector3{end, end, end}, duration);
}

// The name passed along is used just for the warning about a null transform.
TweenPtr doRotate(Transform* tr, Vector3 end, float duration, RotateMode mode) {
    return rotate(tr, end, duration, mode, false, "doRotate");
}

TweenPtr doLocalRotate(Transform* tr, Vector3 end, float duration, RotateMode mode) {
    return rotate(tr, end, duration, mode, true, "doLocalRotate");
}

// The channel numbers 0, 1 and 2 in these six helpers must stay in step with the switch in
// shakeTransform.
ShakeTweenPtr doPunchPosition(Transform* tr, Vector3 punch, float duration, int vibrato, float elasticity) {
    return shakeTransform(tr, "doPunchPosition", 0, punchShape(punch, vibrato, elasticity), duration);
}
ShakeTweenPtr doPunchScale(Transform* tr, Vector3 punch, float duration, int vibrato, float elasticity) {
    return shakeTransform(tr, "doPunchScale", 1, punchShape(punch, vibrato, elasticity), duration);
}
ShakeTweenPtr doPunchRotation(Transform* tr, Vector3 punch, float duration, int vibrato, float elasticity) {
    return shakeTransform(tr, "doPunchRotation", 2, punchShape(punch, vibrato, elasticity), duration);
}
// The shakes take duration before strength, while the punches take the vector first.
ShakeTweenPtr doShakePosition(Transform* tr, float duration, Vector3 strength, int vibrato, float randomness,
                              bool fadeOut) {
    return shakeTransform(tr, "doShakePosition", 0, shakeShape(strength, vibrato, randomness, fadeOut), duration);
}
ShakeTweenPtr doShakeScale(Transform* tr, float duration, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    return shakeTransform(tr, "doShakeScale", 1, shakeShape(strength, vibrato, randomness, fadeOut), duration);
}
ShakeTweenPtr doShakeRotation(Transform* tr, float duration, Vector3 strength, int vibrato, float randomness,
                              bool fadeOut) {
    return shakeTransform(tr, "doShakeRotation", 2, shakeShape(strength, vibrato, randomness, fadeOut), duration);
}

ShakeTweenPtr shakeTo(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                      ShakeTween::Shape shape, float duration, const Object* target) {
    auto t = makePooled<ShakeTween>(std::move(getter), std::move(setter), shape,
                                    tweenimpl::checkedDuration(duration, "shake"));
    // With no target the tween is not tied to any object's life, and the getter and setter must
    // stay usable for as long as it runs.
    if (target) t->setTarget(target);
    tweenimpl::start(t, "shake");
    return t;
}

// The wait is the tween's own duration, not a setDelay, so a negative or non-finite wait is turned
// into 0 with a warning.
DelayedCallPtr delayedCall(float seconds, Tween::Callback fn, bool realTime) {
    auto t = makePooled<DelayedCall>(tweenimpl::checkedDuration(seconds, "delayedCall"), std::move(fn));
    t->setRealTime(realTime);
    tweenimpl::start(t, "delayedCall");
    return t;
}

// The sequence reaches the manager while still empty; the caller fills it through the returned
// handle.
SequencePtr makeSequence() {
    auto s = makePooled<Sequence>();
    tweenimpl::start(s, "sequence");
    return s;
}

// Asking for the manager may create it when an App runs, in which case there is nothing to hit yet
// and the answer is 0. An empty id also hits nothing.
int doKill(const TweenId& idOrTarget, bool complete) {
    Tweens* m = Tweens::current();
    return m ? m->kill(idOrTarget, complete) : 0;
}

int doComplete(const TweenId& idOrTarget) {
    Tweens* m = Tweens::current();
    return m ? m->complete(idOrTarget) : 0;
}

int killAllTweens(bool complete) {
    Tweens* m = Tweens::current();
    return m ? m->killAll(complete) : 0;
}

int completeAllTweens() {
    Tweens* m = Tweens::current();
    return m ? m->completeAll() : 0;
}

// A paused tween does not count, so false does not mean that doKill would find nothing.
bool isTweening(const TweenId& idOrTarget) {
    Tweens* m = Tweens::current();
    return m && m->isTweening(idOrTarget);
}

}  // namespace engine
