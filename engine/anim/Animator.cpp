/*
 * Runs a flip-book state machine for one object: parameters are set by name, and each tick moves
 * the current state's time on, raises the clip events that fell due and then takes at most one
 * transition. Time is kept in passes of the clip, so 2.25 means a quarter into the third pass. The
 * controller is shared and read-only; what belongs to this object is the state index, the time and
 * a value list that runs parallel to the controller's parameters. Event handlers may play another
 * state, swap the controller or destroy the animator in the middle of a tick, and the order of
 * steps in the tick is built around that.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/world/GameObject.h"

namespace engine {

namespace {
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;
// A frame spanning more passes than this (a huge delta on a short clip) reports only these.
constexpr long long kMaxPassesPerTick = 16;
// currentSprite returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoSprite;
}  // namespace

Animator::Animator() : Animator(AnimatorController::emptyController()) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }

Animator::~Animator() {
    if (registered_)
        if (auto* s = AnimatorSystem::existing()) s->remove(this);
}

// A null controller is replaced by the empty one, so controller_ can be used without a check
// everywhere else. The values are rebuilt before the default state is entered, because parameter
// indices refer to the new controller's list.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = controller ? std::move(controller) : AnimatorController::emptyController();
    values_.assign(controller_->parameters().size(), Value{});
    for (size_t i = 0; i < values_.size(); ++i) {
        const auto& p = controller_->parameters()[i];
        // The stored default of a trigger is dropped here: a trigger starts out not pending.
        values_[i] = Value{p.defaultFloat, p.defaultInt, p.type == Type::Bool && p.defaultBool};
    }
    // Warnings are remembered per controller, so a name missing from the new one is reported
    // afresh.
    warned_.clear();
    conditionsChanged_ = true;
    // Stays at -1 when the controller has no default state, and tick then does nothing.
    state_ = -1;
    normalized_ = 0;
    if (controller_->defaultState() >= 0) enter(controller_->defaultState(), 0.f);
}

void Animator::onEnable() {
    if (auto* s = AnimatorSystem::current()) {
        s->add(this);
        registered_ = true;
    }
}

// Does not look at registered_, so remove can be called for an animator that was never added, for
// example when no system existed at enable time.
void Animator::onDisable() {
    if (auto* s = AnimatorSystem::existing()) s->remove(this);
    registered_ = false;
}

void Animator::onDestroy() { onDisable(); }

// The key's prefix keeps kinds of problem apart: a name can be reported once as missing and once
// as non-finite. The set is mutable so that const getters can warn too.
void Animator::warnOnce(const std::string& key, const std::string& text) const {
    if (!warned_.insert(key).second) return;
    Log::warning("Animator on \"" + (gameObject() ? gameObject()->name() : std::string("?")) + "\": " + text);
}

int Animator::parameterFor(std::string_view name, Type type) const {
    int i = controller_->findParameter(name);
    if (i < 0) {
        warnOnce("p:" + std::string(name), "parameter \"" + std::string(name) + "\" does not exist");
        return -1;
    }
    if (controller_->parameters()[i].type != type) {
        warnOnce("t:" + std::string(name), "parameter \"" + std::string(name) + "\" is of another type");
        return -1;
    }
    return i;
}

// The trigger stays pending until a transition that tests it fires or resetTrigger clears it.
// Setting it twice before that counts once.
void Animator::setTrigger(std::string_view name) {
    if (int i = parameterFor(name, Type::Trigger); i >= 0) set(values_[i].b, true);
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameterFor(name, Type::Trigger); i >= 0) set(values_[i].b, false);
}
void Animator::setFloat(std::string_view name, float value) {
    // An infinite value in a speed parameter would send the state's time to infinity in tick, and
    // a NaN never equals itself, so set would see a change on each call.
    if (!std::isfinite(value)) {
        warnOnce("n:" + std::string(name), "float \"" + std::string(name) + "\" set to a non-finite value; ignored");
        return;
    }
    if (int i = parameterFor(name, Type::Float); i >= 0) set(values_[i].f, value);
}
void Animator::setInt(std::string_view name, int value) {
    if (int i = parameterFor(name, Type::Int); i >= 0) set(values_[i].i, value);
}
void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameterFor(name, Type::Bool); i >= 0) set(values_[i].b, value);
}
float Animator::getFloat(std::string_view name) const {
    int i = parameterFor(name, Type::Float);
    return i >= 0 ? values_[i].f : 0.f;
}
int Animator::getInt(std::string_view name) const {
    int i = parameterFor(name, Type::Int);
    return i >= 0 ? values_[i].i : 0;
}
bool Animator::getBool(std::string_view name) const {
    // Triggers are looked up first because parameterFor would warn about the type and the answer
    // would be false.
    int i = controller_->findParameter(name);
    // A trigger reads as whether it is still pending.
    if (i >= 0 && controller_->parameters()[i].type == Type::Trigger) return values_[i].b;
    i = parameterFor(name, Type::Bool);
    return i >= 0 && values_[i].b;
}

bool Animator::hasParameter(std::string_view name) const { return controller_->findParameter(name) >= 0; }

bool Animator::hasParameter(std::string_view name, Type type) const {
    int i = controller_->findParameter(name);
    return i >= 0 && controller_->parameters()[i].type == type;
}

// Counts as an entry even when the state is already current, so a tick in progress notices a
// restart from a handler. Marking the conditions as changed makes the next evaluation look at all
// transitions of the new state.
void Animator::enter(int state, float normalizedTime) {
    state_ = state;
    normalized_ = std::max(0.f, normalizedTime);
    fresh_ = true;
    conditionsChanged_ = true;
    ++entries_;
}

void Animator::playIndex(int state, int layer, float normalizedTime, const std::string& what) {
    if (layer != -1 && layer != 0) {
        warnOnce("l:" + std::to_string(layer), "there is no layer " + std::to_string(layer));
        return;
    }
    if (state < 0) {
        warnOnce("s:" + what, "state " + what + " not found");
        return;
    }
    // kKeepTime is minus infinity, so it has to be tested before the finite check below turns it
    // into 0. Returning here lets callers ask for the same state every frame without restarting
    // it; any other time value restarts it.
    if (normalizedTime == kKeepTime) {
        if (state == state_) return;
        normalizedTime = 0.f;
    }
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.f;
    enter(state, normalizedTime);
}

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    playIndex(controller_->findState(stateName), layer, normalizedTime, "\"" + std::string(stateName) + "\"");
}

void Animator::play(int stateHash, int layer, float normalizedTime) {
    playIndex(controller_->findStateByHash(stateHash), layer, normalizedTime, "#" + std::to_string(stateHash));
}

bool Animator::hasState(int layer, int stateHash) const {
    return (layer == 0 || layer == -1) && controller_->findStateByHash(stateHash) >= 0;
}

bool Animator::hasState(std::string_view stateName) const { return controller_->findState(stateName) >= 0; }

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (state_ < 0 || (layer != 0 && layer != -1)) return info;
    const AnimatorState& s = controller_->states()[state_];
    info.name = s.name;
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = static_cast<float>(normalized_);
    const AnimationClip* clip = controller_->clipOf(state_);
    info.length = clip ? clip->length() : 0.f;
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? values_[s.speedParameter].f : 1.f;
    info.loop = s.loop;
    return info;
}

const std::string& Animator::currentSprite() const {
    const AnimationClip* clip = controller_->clipOf(state_);
    if (!clip) return kNoSprite;
    // Four frames at 12 per second at time 1.5 give 0.5 s, so frame 6: a looping state shows 6 % 4
    // = 2, another holds frame 3. The index into states() is valid because clipOf gives null for
    // state -1.
    int f = clip->frameAt(normalized_ * clip->length(), controller_->states()[state_].loop);
    return f >= 0 ? clip->frames[f] : kNoSprite;
}

float Animator::effectiveSpeed() const {
    const AnimatorState& s = controller_->states()[state_];
    float mult = s.speedParameter >= 0 ? values_[s.speedParameter].f : 1.f;
    return speed * s.speed * mult;
}

// All conditions must hold, and an empty list holds at once, which leaves such a transition to its
// exit time.
bool Animator::conditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const bool isInt = controller_->parameters()[c.parameter].type == Type::Int;
        const double x = isInt ? v.i : v.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If: ok = v.b; break;
            case Mode::IfNot: ok = !v.b; break;
            case Mode::Greater: ok = x > c.threshold; break;
            case Mode::Less: ok = x < c.threshold; break;
            // For an int the threshold is rounded, so 2.6 matches the value 3, while Greater and
            // Less compare with 2.6 itself. Floats match within a millionth.
            case Mode::Equals: ok = isInt ? v.i == std::lround(c.threshold) : std::fabs(x - c.threshold) < 1e-6; break;
            case Mode::NotEqual: ok = isInt ? v.i != std::lround(c.threshold) : std::fabs(x - c.threshold) >= 1e-6; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Tells whether this tick's step from `from` to `to` satisfies the exit time. For a looping state
// that is true only in the tick that crosses it, so conditions that fail in that tick wait for the
// next crossing.
bool Animator::exitTimeReached(const AnimatorStateTransition& t, double from, double to) const {
    if (!t.hasExitTime) return true;
    const bool loop = controller_->states()[state_].loop;
    // A clip that has ended stays past its exit time; a looping one passes it once per loop
    // (an exit time of 1 or more only once).
    if (!loop || t.exitTime >= 1.f) return loop ? (from < t.exitTime && to >= t.exitTime) : to >= t.exitTime;
    // With exit time 0.75, a step from 1.7 to 1.8 gives floor(1.05) = 1 against floor(0.95) = 0
    // and counts; the next, from 1.8 to 1.9, gives 1 against 1 and does not.
    return std::floor(to - t.exitTime) > std::floor(from - t.exitTime) && to >= t.exitTime;
}

void Animator::evaluateTransitions(double from, double to) {
    // A transition without an exit time that did not fire on the same state and values will not
    // fire now: only those waiting on time are looked at again.
    const bool recheckConditions = conditionsChanged_;
    // Cleared before the loop, because enter sets it again when a transition fires and that must
    // last until the next tick.
    conditionsChanged_ = false;
    for (const AnimatorStateTransition& t : controller_->transitions()) {
        if (t.from >= 0 && t.from != state_) continue;
        // Concerns transitions from any state; one that names its own state as source may always
        // re-enter it.
        if (t.from < 0 && !t.canTransitionToSelf && t.to == state_) continue;
        if (!recheckConditions && !t.hasExitTime) continue;
        if (!exitTimeReached(t, from, to) || !conditionsHold(t)) continue;
        // Only the triggers this transition tested are used up; others stay pending for a later
        // one.
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->parameters()[c.parameter].type == Type::Trigger) values_[c.parameter].b = false;
        enter(t.to, t.offset);
        return;  // one transition a frame
    }
}

void Animator::tick(double scaledDt, double unscaledDt) {
    if (state_ < 0) return;
    const double dt = unscaledTime ? unscaledDt : scaledDt;
    const AnimationClip* clip = controller_->clipOf(state_);
    const double length = clip ? clip->length() : 0.0;
    const bool loop = controller_->states()[state_].loop;
    const double from = normalized_;
    double to = from;
    if (length <= 0) {
        // Going from 0 to 1 in one tick lets a transition with exit time 1 leave a state without
        // frames straight away.
        to = std::max(from, 1.0);  // nothing to show: one pass at once
    } else {
        // A negative speed stands still instead of playing backwards. With dt 0.1, speed 2 and a
        // length of 0.5 s the time grows by 0.4.
        to = from + std::max(0.0, dt * effectiveSpeed()) / length;
    }

    // Events are copied as they fall due: a handler may swap the controller that owns them. The
    // list's storage is the one of earlier passes, so a frame with events allocates nothing.
    std::vector<AnimationEvent> due;
    // The loop below walks a local list, which survives even if a handler destroys the animator
    // and dueScratch_ with it.
    due.swap(dueScratch_);
    due.clear();
    if (clip && !clip->events.empty()) {
        if (length <= 0) {
            // The time is 1 or more after the first tick, so these events are raised once per
            // entry.
            if (from < 1.0)
                for (const auto& e : clip->events) due.push_back(e);
        } else {
            // A looping step from 1.9 to 2.2 covers passes 1 and 2: an event at 0.95 falls due at
            // 1.95 and one at 0.1 at 2.1. Without looping only pass 0 has events, though the time
            // runs on past 1.
            long long first = loop ? static_cast<long long>(std::floor(from)) : 0;
            long long last = loop ? static_cast<long long>(std::floor(to)) : 0;
            // Caps the events alone; the time still takes the whole step.
            last = std::min(last, first + kMaxPassesPerTick);
            for (long long k = first; k <= last; ++k)
                for (const auto& e : clip->events) {
                    // On the first tick after an entry an event exactly at `from` is due, such as
                    // one on frame 0. Later it is not, since the tick before already raised it.
                    double at = static_cast<double>(k) + e.time / length;
                    // Closed at the far end so an event on the clip's very end fires in the frame
                    // that reaches it, before an exit-time transition can leave.
                    if ((fresh_ ? at >= from : at > from) && at <= to) due.push_back(e);
                }
        }
    }
    // Stored before any handler runs, so that handlers read the new time and a play() among them
    // is not overwritten.
    normalized_ = to;
    fresh_ = false;

    bool carryOn = true;
    if (!due.empty()) {
        std::weak_ptr<void> alive = lifetime();
        const uint64_t entry = entries_;
        for (const auto& e : due) {
            onAnimationEvent.raise(e);
            // Nothing of this object may be touched from here on, so even the list's storage is
            // not handed back.
            if (alive.expired()) return;  // a handler ended this animator
            // The remaining events belong to the state that was left, so they are dropped, and so
            // is this tick's look at the transitions.
            if (entries_ != entry) {      // a handler moved it on
                carryOn = false;
                break;
            }
        }
        carryOn = carryOn && isActiveAndEnabled();
    }
    dueScratch_.swap(due);
    if (carryOn) evaluateTransitions(from, to);
}

}  // namespace engine
