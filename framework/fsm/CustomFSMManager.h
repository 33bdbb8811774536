#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "engine/core/world/Component.h"
#include "framework/fsm/FSMRegistry.h"

// A state machine bound by name to a controller on the same object. For a state named N the
// controller may declare (in FSMRegistry) "StateMachineEnter_N" void(E previous, const FSMArgs*),
// "StateMachineExit_N" void(E next, const FSMArgs*) and "StateMachineUpdate_N" bool(float dt);
// an update that returns true keeps the elapsed time out of currentStateTime. States without a
// method run no-ops. A change runs the left state's exit, then the new state's enter, also for a
// change to the same state. A value that is not of the enumeration, or a change before
// Initialize, is refused with a log line.
class CustomFSMManager : public engine::Component {
public:
    using EnterHandler = FSMStateType::EnterExit;
    using ExitHandler = FSMStateType::EnterExit;
    using UpdateHandler = std::function<bool(float)>;

    template <class E, class C>
    void Initialize(bool autoUpdate);
    void Initialize(const std::string& stateTypeFullName, const std::string& controllerTypeFullName, bool autoUpdate);

    template <class E>
    void StateMachineChange(E nextState, const FSMArgs* args = nullptr) {
        StateMachineChange(static_cast<int>(nextState), args);
    }
    void StateMachineChange(int nextState, const FSMArgs* args = nullptr);
    // One tick from the owner; does nothing when the machine ticks itself.
    void StateMachineUpdate(float deltaTime);
    void SetStopUpdate(bool stop) { stopUpdate = stop; }

    // A handler of type std::function<Sig> bound to `target`, or an empty one: no method of that
    // name (silent), or one whose signature differs (logged).
    template <class Sig>
    static std::function<Sig> CreateDelegate(engine::Component* target, const std::string& name);
    // The same for a signature given at run time: a std::any of std::function<Sig>, or empty.
    static std::any CreateDelegate(std::type_index signature, const std::string& signatureName,
                                   engine::Component* target, const std::string& name);
    static const FSMRegistry::Method* GetMethodRecursive(const engine::Component* target, const std::string& name) {
        return FSMRegistry::GetMethodRecursive(target, name);
    }
    static bool Noop(float) { return false; }
    static void Noop(int, const FSMArgs*) {}

    int state() const { return state_; }
    int currentStateValue() const { return currentStateValue_; }
    const std::string& currentStateName() const;
    float currentStateTime() const { return currentStateTime_; }
    bool autoUpdate() const { return autoUpdate_; }
    bool initialized() const { return initialized_; }
    const std::string& fsmName() const { return fsmName_; }

protected:
    void update() override;

private:
    void BuildStateTables();
    void UpdateState(float deltaTime);

    std::string fsmName_;
    int currentStateValue_ = 0;
    int state_ = 0;
    float currentStateTime_ = 0;
    bool autoUpdate_ = false;
    std::map<int, EnterHandler> enterHandlers;
    std::map<int, ExitHandler> exitHandlers;
    std::map<int, UpdateHandler> updateHandlers;
    bool stopUpdate = false;
    std::string stateTypeName;
    std::string controllerTypeName;
    bool initialized_ = false;
};

template <class E, class C>
void CustomFSMManager::Initialize(bool autoUpdate) {
    Initialize(engine::typeName<E>(), engine::typeName<C>(), autoUpdate);
}

template <class Sig>
std::function<Sig> CustomFSMManager::CreateDelegate(engine::Component* target, const std::string& name) {
    std::any bound = CreateDelegate(std::type_index(typeid(Sig)), engine::typeName<Sig>(), target, name);
    if (!bound.has_value()) return {};
    if (auto* f = std::any_cast<std::function<Sig>>(&bound)) return *f;
    return {};
}
