/*
 * Registers the sample's states and class on first construction, then at start adds a machine
 * beside itself. Registration must precede Initialize, which refuses unregistered names.
 */
#include "framework/fsm/FSMMSampleController.h"

#include "engine/core/world/GameObject.h"
#include "framework/fsm/CustomFSMManager.h"

namespace {
void registerSample() {
    // The static initializer runs once, however many controllers are constructed.
    static const bool once = [] {
        using S = FSMMSampleController::SampleState;
        FSMRegistry::declareStates<S>({{S::Start, "Start"}, {S::Playing, "Playing"}, {S::Pause, "Pause"}, {S::Result, "Result"}});
        FSMRegistry::declare<FSMMSampleController>();
        return true;
    }();
    (void)once;
}
}  // namespace

FSMMSampleController::FSMMSampleController() { registerSample(); }

void FSMMSampleController::start() {
    fsm = gameObject()->addComponent<CustomFSMManager>();
    fsm->Initialize<SampleState, FSMMSampleController>(false);
    fsm->StateMachineChange(SampleState::Start);
}
