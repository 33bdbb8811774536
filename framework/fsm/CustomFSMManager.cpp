/*
 * Turns a registered list of states and a controller's registered methods into three handler
 * tables keyed by state value, and calls through them. Initialize has to come first: it resolves
 * both names and builds the tables. StateMachineChange then runs the exit and enter entries, while
 * UpdateState runs the update entry and counts the time in the state. autoUpdate_ decides whether
 * ticks come from update or from the owner through StateMachineUpdate, so one machine is not
 * ticked by both.
 */
#include "framework/fsm/CustomFSMManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/world/GameObject.h"

using engine::Log;

namespace {
// Joined with a state's registered name, so Playing looks for "StateMachineEnter_Playing".
const std::string kEnterPattern = "StateMachineEnter_";
const std::string kExitPattern = "StateMachineExit_";
const std::string kUpdatePattern = "StateMachineUpdate_";
// Has static lifetime because currentStateName returns a reference to it.
const std::string kNoName;
}  // namespace

void CustomFSMManager::Initialize(const std::string& stateTypeFullName, const std::string& controllerTypeFullName,
                                  bool autoUpdate) {
    const FSMStateType* states = FSMRegistry::findStates(stateTypeFullName);
    const FSMRegistry::Class* controller = FSMRegistry::findClass(controllerTypeFullName);
    // Checked before any member is written, so a refused call leaves an earlier setup untouched.
    // The values must not be empty because front() is read below.
    if (!states || states->values.empty() || !controller) {
        Log::error("CustomFSMManager: cannot initialize with states " + stateTypeFullName + " and controller " +
                   controllerTypeFullName + " (not registered)");
        return;
    }
    fsmName_ = controller->shortName + "FSM";
    controllerTypeName = controllerTypeFullName;
    stateTypeName = stateTypeFullName;
    autoUpdate_ = autoUpdate;
    currentStateValue_ = states->values.front().first;
    // As the machine has always done: the integer starts at 0 even when the first value is not 0.
    state_ = 0;
    currentStateTime_ = 0;
    initialized_ = true;
    // Only builds the tables; no enter handler runs until the first StateMachineChange.
    BuildStateTables();
}

void CustomFSMManager::BuildStateTables() {
    const FSMStateType* states = FSMRegistry::findStates(stateTypeName);
    const FSMRegistry::Class* controllerClass = FSMRegistry::findClass(controllerTypeName);
    enterHandlers.clear();
    exitHandlers.clear();
    updateHandlers.clear();
    if (!states || !controllerClass) return;
    engine::Component* controller = nullptr;
    // Takes the first matching component in the object's order and passes over those already
    // marked for destruction. The handlers are bound to that one instance.
    if (engine::GameObject* go = gameObject())
        for (auto& c : go->components())
            if (!c->isDestroyRequested() && controllerClass->cast(c.get())) {
                controller = c.get();
                break;
            }
    if (!controller) Log::warning("CustomFSMManager: no " + controllerTypeName + " on " + name() + "; all states are no-ops");

    for (const auto& [value, stateName] : states->values) {
        EnterHandler enter;
        ExitHandler exit;
        UpdateHandler update;
        if (controller) {
            // The enumeration is known here only by name, so the handler comes back as a std::any,
            // and the state type's adapt turns it into one that takes an int.
            std::any e = CreateDelegate(states->enterExitSignature, "void(" + stateTypeName + ", const FSMArgs*)",
                                        controller, kEnterPattern + stateName);
            if (e.has_value()) enter = states->adapt(e);
            std::any x = CreateDelegate(states->enterExitSignature, "void(" + stateTypeName + ", const FSMArgs*)",
                                        controller, kExitPattern + stateName);
            if (x.has_value()) exit = states->adapt(x);
            update = CreateDelegate<bool(float)>(controller, kUpdatePattern + stateName);
        }
        // Every declared state gets an entry, a no-op if need be, so a missing key means a value
        // outside the enumeration. The lambdas pick the right Noop overload.
        enterHandlers[value] = enter ? enter : EnterHandler([](int s, const FSMArgs* a) { Noop(s, a); });
        exitHandlers[value] = exit ? exit : ExitHandler([](int s, const FSMArgs* a) { Noop(s, a); });
        updateHandlers[value] = update ? update : UpdateHandler([](float dt) { return Noop(dt); });
    }
}

std::any CustomFSMManager::CreateDelegate(std::type_index signature, const std::string& signatureName,
                                          engine::Component* target, const std::string& name) {
    const FSMRegistry::Method* method = FSMRegistry::GetMethodRecursive(target, name);
    if (!method) return {};
    // The types must match exactly, with no conversions: a void(float) update is refused where
    // bool(float) is expected.
    if (method->signature != signature) {
        Log::error("CustomFSMManager::CreateDelegate method not compatible " + name + " expected " + signatureName +
                   ", declared " + method->signatureName);
        return {};
    }
    return method->bind(target);
}

void CustomFSMManager::StateMachineChange(int nextState, const FSMArgs* args) {
    if (!initialized_) {
        Log::error("CustomFSMManager: StateMachineChange before Initialize; ignored");
        return;
    }
    const FSMStateType* states = FSMRegistry::findStates(stateTypeName);
    if (!states || !states->contains(nextState)) {
        Log::error("CustomFSMManager: " + std::to_string(nextState) + " is not a state of " + stateTypeName +
                   "; the change is refused");
        return;
    }
    // Exit runs while the state and its time still hold the old values. With values that begin at
    // 5, state_ is still 0 at the first change, so no exit handler is found and none runs.
    if (auto it = exitHandlers.find(state_); it != exitHandlers.end()) it->second(nextState, args);
    const std::string* from = states->nameOf(currentStateValue_);
    const std::string* to = states->nameOf(nextState);
    Log::info(fsmName_ + ": " + (from ? *from : kNoName) + " -> " + (to ? *to : kNoName));
    int previousState = currentStateValue_;
    currentStateValue_ = nextState;
    state_ = nextState;
    currentStateTime_ = 0;
    // Enter comes last, when state and time are already new, so a change made inside an enter
    // handler starts from the new state.
    if (auto it = enterHandlers.find(state_); it != enterHandlers.end()) it->second(previousState, args);
}

void CustomFSMManager::StateMachineUpdate(float deltaTime) {
    if (autoUpdate_) return;
    UpdateState(deltaTime);
}

void CustomFSMManager::UpdateState(float deltaTime) {
    if (!initialized_) return;
    // Rebuilds when the state has no entry; if there is still none, the no-op stands in and time
    // is counted.
    if (!updateHandlers.contains(state_)) BuildStateTables();
    auto it = updateHandlers.find(state_);
    bool keepTime = it != updateHandlers.end() ? it->second(deltaTime) : Noop(deltaTime);
    // Added after the handler, which therefore sees the time without this tick. A handler that
    // changes state and returns false starts the new state at deltaTime, not at 0.
    if (!keepTime) currentStateTime_ += deltaTime;
}

void CustomFSMManager::update() {
    // stopUpdate holds back only these automatic ticks; StateMachineUpdate does not look at it.
    if (!stopUpdate && autoUpdate_) UpdateState(engine::Time::deltaTime());
}

const std::string& CustomFSMManager::currentStateName() const {
    const FSMStateType* states = FSMRegistry::findStates(stateTypeName);
    const std::string* n = states ? states->nameOf(currentStateValue_) : nullptr;
    return n ? *n : kNoName;
}
