/*
 * Keeps a component's enabled state paired with its callbacks and passes timed work to the App's
 * RoutineScheduler with the component as owner. invoke() and invokeRepeating() wrap their callback
 * in a small coroutine, so delayed calls and routines share the same entries and end together when
 * the object is deactivated.
 */
#include "engine/core/world/Component.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/world/TypeName.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static, so the returned reference stays valid for a component without an object.
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

std::string Component::toString() const { return name() + " (" + demangle(typeid(*this).name()) + ")"; }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object just the flag changes; GameObject reads it when the object is next
    // activated.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyRequested_) return;
    if (enabled && awoken_ && !enabledCalled_) {
        // Set before the callback, so an onEnable() that disables the component again still gets
        // its matching onDisable().
        enabledCalled_ = true;
        if (!started_)
            if (App* app = App::current()) app->world().markStartsDue();
        onEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyRequested_;
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::warning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return App::get().routines().start(std::move(routine), this);
}

// Also clears the caller's handle, even without an App; the const overload leaves it as it is.
void Component::stopRoutine(RoutineHandle& handle) {
    if (handle.valid() && App::current()) App::get().routines().stop(handle.id());
    handle.reset();
}

void Component::stopRoutine(const RoutineHandle& handle) {
    if (handle.valid() && App::current()) App::get().routines().stop(handle.id());
}

void Component::stopAllRoutines() {
    if (App::current()) App::get().routines().stopAll(this);
}

namespace {
// Parameters are taken by value because the coroutine outlives the call that made it. Delay 2 and
// repeat 0.5 call fn at about 2, 2.5 and 3; each wait starts from the frame of the last call, so
// lateness adds up. A repeat of 0 or less calls once.
Routine invokeRoutine(double delay, double repeat, std::function<void()> fn) {
    co_await WaitForSeconds{delay};
    for (;;) {
        if (fn) fn();
        if (repeat <= 0) co_return;
        co_await WaitForSeconds{repeat};
    }
}
}  // namespace

void Component::invoke(const std::string& name, float delay, std::function<void()> fn) {
    invokeRepeating(name, delay, 0.f, std::move(fn));
}

void Component::invokeRepeating(const std::string& name, float delay, float repeat, std::function<void()> fn) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    // Unnamed calls get a name because cancelInvokes() skips entries whose name is empty.
    App::get().routines().start(invokeRoutine(delay, repeat, std::move(fn)), this, name.empty() ? "invoke" : name);
}

void Component::cancelInvoke(const std::string& name) {
    if (App::current()) App::get().routines().cancelInvokes(this, &name);
}

void Component::cancelInvoke() {
    if (App::current()) App::get().routines().cancelInvokes(this, nullptr);
}

bool Component::isInvoking(const std::string& name) const {
    return App::current() && App::get().routines().isInvoking(this, name);
}

}  // namespace engine
