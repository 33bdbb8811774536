/*
 * Checks that the state machine finds handlers by name, runs them in order and keeps the time
 * spent in a state. States and handlers are first declared in FSMRegistry; Initialize then ties a
 * manager to an enumeration and a component class, and each change runs the old state's exit
 * before the new state's enter. The handlers append to the shared trace, which is compared with
 * the expected calls, so it has to be cleared before each scenario.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/fsm/CustomFSMManager.h"
#include "framework/fsm/FSMMSampleController.h"
#include "tests/support/GameTest.h"

using namespace engine;

namespace {

// The numbers matter: handlers write them into the trace, and 0 is the state a machine starts in.
enum class Phase : int { Idle = 0, Run = 1, Done = 2 };
enum class Gapped : int { One = 1, Two = 2 };  // no value 0

std::vector<std::string> trace;

// Has one handler that Flow leaves alone and one that Flow declares again. "base exit Idle" is
// missing from all expected traces, because the derived class's handler takes its place.
class BaseFlow : public Component {
public:
    void StateMachineEnter_Run(Phase prev, const FSMArgs*) { trace.push_back("base enter Run from " + std::to_string(int(prev))); }
    void StateMachineExit_Idle(Phase next, const FSMArgs*) { trace.push_back("base exit Idle to " + std::to_string(int(next))); }
};

class Flow : public BaseFlow {
public:
    // Returned by the Run update: true leaves the state time as it is, false lets the tick's delta
    // be added.
    bool keepTime = false;
    void StateMachineExit_Idle(Phase next, const FSMArgs* args) {
        // A change without arguments passes null, so the pointer is tested first. any_cast needs
        // the exact stored type, which is why the test stores a std::string and not a literal.
        std::string extra = args && args->contains("why") ? " " + std::any_cast<std::string>(args->at("why")) : "";
        trace.push_back("exit Idle to " + std::to_string(int(next)) + extra);
    }
    void StateMachineExit_Run(Phase, const FSMArgs*) { trace.push_back("exit Run"); }
    void StateMachineEnter_Done(Phase, const FSMArgs*) { trace.push_back("enter Done"); }
    bool StateMachineUpdate_Run(float) {
        trace.push_back("update Run");
        return keepTime;
    }
    // Wrong shapes and a doubled name: logged, then no-ops.
    void StateMachineUpdate_Done(float) { trace.push_back("bad update"); }
    void StateMachineEnter_Idle(Phase, const FSMArgs*) { trace.push_back("enter Idle a"); }
    void StateMachineEnter_IdleToo(Phase, const FSMArgs*) { trace.push_back("enter Idle b"); }
};

// Its exit handler for One would reveal a machine that wrongly treats the first value as the state
// being left.
class GapFlow : public Component {
public:
    void StateMachineExit_One(Gapped, const FSMArgs*) { trace.push_back("exit One"); }
    void StateMachineEnter_One(Gapped, const FSMArgs*) { trace.push_back("enter One"); }
};

void registerFlows() {
    // SetUp calls this for each test but the registry outlives them. The static runs the block
    // once, so no handler is declared again by a later test.
    static const bool once = [] {
        // These names complete the handler names: Run is looked up as StateMachineEnter_Run,
        // StateMachineExit_Run and StateMachineUpdate_Run.
        FSMRegistry::declareStates<Phase>({{Phase::Done, "Done"}, {Phase::Idle, "Idle"}, {Phase::Run, "Run"}});
        FSMRegistry::declareStates<Gapped>({{Gapped::One, "One"}, {Gapped::Two, "Two"}});
        FSMRegistry::declare<BaseFlow>();
        FSMRegistry::method("StateMachineEnter_Run", &BaseFlow::StateMachineEnter_Run);
        FSMRegistry::method("StateMachineExit_Idle", &BaseFlow::StateMachineExit_Idle);
        // Naming BaseFlow here lets the lookup go on to the base, which is how Flow gets its enter
        // handler for Run.
        FSMRegistry::declare<Flow, BaseFlow>();
        FSMRegistry::method("StateMachineExit_Idle", &Flow::StateMachineExit_Idle);
        FSMRegistry::method("StateMachineExit_Run", &Flow::StateMachineExit_Run);
        FSMRegistry::method("StateMachineEnter_Done", &Flow::StateMachineEnter_Done);
        FSMRegistry::method("StateMachineUpdate_Run", &Flow::StateMachineUpdate_Run);
        // Returns void where an update has to return bool, so it is logged as not compatible.
        FSMRegistry::method("StateMachineUpdate_Done", &Flow::StateMachineUpdate_Done);
        FSMRegistry::method("StateMachineEnter_Idle", &Flow::StateMachineEnter_Idle);
        // A second function under a name Flow has already used, to provoke the duplicate message.
        FSMRegistry::method("StateMachineEnter_Idle", &Flow::StateMachineEnter_IdleToo);
        FSMRegistry::declare<GapFlow>();
        FSMRegistry::method("StateMachineExit_One", &GapFlow::StateMachineExit_One);
        FSMRegistry::method("StateMachineEnter_One", &GapFlow::StateMachineEnter_One);
        return true;
    }();
    (void)once;
}

class StateMachineTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerFlows();
        // The trace is global and still holds what the previous test wrote.
        trace.clear();
        app().scenes().registerScene("S", [] {});
        app().scenes().load("S");
        step();
        go = GameObject::create("Flow");
        flow = go->addComponent<Flow>();
        fsm = go->addComponent<CustomFSMManager>();
    }
    GameObject* go = nullptr;
    Flow* flow = nullptr;
    CustomFSMManager* fsm = nullptr;
};

}  // namespace

TEST_F(StateMachineTest, EdgeCases) {
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> trace;
        float time;        // currentStateTime afterwards
        int state;         // state afterwards
        const char* log;   // a line that must be logged, or ""
    };
    // Reads fsm when it is called, so it reaches the component the loop has just created and not
    // the one from SetUp.
    auto init = [this](bool autoUpdate) { fsm->Initialize<Phase, Flow>(autoUpdate); };
    const Case cases[] = {
        {"the first change runs the exit of state 0, args passed; the base's enter is found",
         [&] {
             init(false);
             FSMArgs args{{"why", std::string("go")}};
             fsm->StateMachineChange(Phase::Run, &args);
         },
         {"exit Idle to 1 go", "base enter Run from 0"}, 0, 1, ""},
        {"an update returning false adds the time",
         [&] {
             init(false);
             fsm->StateMachineChange(Phase::Run);
             fsm->StateMachineUpdate(0.25f);
         },
         {"exit Idle to 1", "base enter Run from 0", "update Run"}, 0.25f, 1, ""},
        {"an update returning true keeps the time",
         [&] {
             init(false);
             fsm->StateMachineChange(Phase::Run);
             flow->keepTime = true;
             // The update handler still runs, as the trace shows, but the 0.25 is not added.
             fsm->StateMachineUpdate(0.25f);
         },
         {"exit Idle to 1", "base enter Run from 0", "update Run"}, 0, 1, ""},
        {"a change to the same state runs exit and enter again and resets the time",
         [&] {
             init(false);
             fsm->StateMachineChange(Phase::Run);
             fsm->StateMachineUpdate(0.5f);
             // The time had reached 0.5 and goes back to 0. Run is both left and entered, so the
             // enter handler reports coming from 1.
             fsm->StateMachineChange(Phase::Run);
         },
         {"exit Idle to 1", "base enter Run from 0", "update Run", "exit Run", "base enter Run from 1"}, 0, 1, ""},
        {"without autoUpdate frames never tick",
         [&] {
             init(false);
             fsm->StateMachineChange(Phase::Run);
             step(3);
         },
         {"exit Idle to 1", "base enter Run from 0"}, 0, 1, ""},
        {"with autoUpdate frames tick and StateMachineUpdate does nothing",
         [&] {
             init(true);
             fsm->StateMachineChange(Phase::Run);
             // The 5 seconds must not be added: only the two frames count, giving 2 / 60.
             fsm->StateMachineUpdate(5.f);
             step(2);
         },
         {"exit Idle to 1", "base enter Run from 0", "update Run", "update Run"}, 2.f / 60.f, 1, ""},
        {"SetStopUpdate stops only the self-ticking",
         [&] {
             init(true);
             fsm->StateMachineChange(Phase::Run);
             fsm->SetStopUpdate(true);
             step(2);
         },
         {"exit Idle to 1", "base enter Run from 0"}, 0, 1, ""},
        {"a handler of the wrong shape is logged and runs the no-op",
         [&] {
             init(false);
             fsm->StateMachineChange(Phase::Done);
             // The no-op in place of the bad handler still lets time pass, so 0.5 is added and
             // "bad update" stays out of the trace.
             fsm->StateMachineUpdate(0.5f);
         },
         {"exit Idle to 2", "enter Done"}, 0.5f, 2, "CustomFSMManager::CreateDelegate method not compatible StateMachineUpdate_Done"},
        {"a name declared twice by one class is logged and ignored",
         [&] {
             init(false);
             fsm->StateMachineChange(Phase::Done);
             // The state does become Idle, but neither of the two functions sharing the name runs,
             // so the trace ends with "enter Done".
             fsm->StateMachineChange(Phase::Idle);
         },
         {"exit Idle to 2", "enter Done"}, 0, 0, "declares StateMachineEnter_Idle more than once"},
        {"a value outside the enumeration is refused",
         [&] {
             init(false);
             // Refused before any handler runs, so there is no exit from Idle. The state stays 0
             // and the tick that follows still adds its 0.1.
             fsm->StateMachineChange(7);
             fsm->StateMachineUpdate(0.1f);
         },
         {}, 0.1f, 0, "7 is not a state of"},
        {"a change before Initialize is ignored",
         [&] { fsm->StateMachineChange(Phase::Run); },
         {}, 0, 0, "StateMachineChange before Initialize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh object. The frame lets the destroy take effect, and the trace is
        // cleared only afterwards, so the old machine's last calls don't count.
        destroy(go);
        step();
        go = GameObject::create("Flow");
        flow = go->addComponent<Flow>();
        fsm = go->addComponent<CustomFSMManager>();
        trace.clear();
        // Created before the case runs, because some of the expected messages may come from
        // Initialize.
        LogCapture logs;
        c.run();
        EXPECT_EQ(trace, c.trace);
        EXPECT_FLOAT_EQ(fsm->currentStateTime(), c.time);
        EXPECT_EQ(fsm->state(), c.state);
        if (*c.log) {
            EXPECT_TRUE(logs.contains(c.log));
        }
    }
}

TEST_F(StateMachineTest, AnEnumerationWithoutZeroStartsOnNothingAndChangesSafely) {
    GameObject* g = GameObject::create("Gap");
    g->addComponent<GapFlow>();
    auto* m = g->addComponent<CustomFSMManager>();
    m->Initialize<Gapped, GapFlow>(false);
    EXPECT_EQ(m->currentStateValue(), 1);  // the first value
    // The two readings differ here: the current value falls back to the first one declared, 1,
    // while the numeric state is still 0.
    EXPECT_EQ(m->state(), 0);
    m->StateMachineUpdate(0.5f);           // no entry for 0: a no-op tick
    m->StateMachineChange(Gapped::One);    // no exit for 0
    // "exit One" is missing: the exit is chosen by state 0, not by the value 1 that
    // currentStateValue() reported.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter One"}));
    EXPECT_EQ(m->currentStateName(), "One");
}

TEST_F(StateMachineTest, TheSampleSitsInStart) {
    GameObject* g = GameObject::create("Sample");
    auto* sample = g->addComponent<FSMMSampleController>();
    // The component sets up its machine while frames run, so sample->fsm is read only after
    // stepping.
    step(3);
    ASSERT_NE(sample->fsm, nullptr);
    EXPECT_EQ(sample->fsm->fsmName(), "FSMMSampleControllerFSM");
    EXPECT_EQ(sample->fsm->currentStateName(), "Start");
    // Three frames have passed and the time is still 0; ticks that added their time would have
    // made it 3 / 60.
    EXPECT_FLOAT_EQ(sample->fsm->currentStateTime(), 0);
}
