/*
 * Tests the debug console, which splits a typed line into a command name and arguments and passes
 * the arguments to the registered function. run() answers true when the command ran, and false
 * with a log line when the line is empty, the name is unknown or the function throws. Names map to
 * one function at a time, and that entry may change even while its function is running.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/services/DebugConsole.h"

using namespace engine;

TEST(DebugConsole, RunsCommandsWithTheirArguments) {
    DebugConsole c;
    std::vector<std::string> got;
    c.registerCommand("cl", "change level", [&](const std::vector<std::string>& args) { got = args; });
    EXPECT_TRUE(c.run("cl 3"));
    EXPECT_EQ(got, (std::vector<std::string>{"3"}));
    // Runs of spaces and tabs count as one separator and those at the ends are dropped, so no
    // empty argument reaches the command.
    EXPECT_TRUE(c.run("  cl\t4   five "));
    EXPECT_EQ(got, (std::vector<std::string>{"4", "five"}));
    EXPECT_TRUE(c.run("cl"));
    // got still held two items from the previous call, so an empty list proves the command ran
    // with no arguments.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(c.description("cl"), "change level");
    EXPECT_EQ(c.commandNames(), (std::vector<std::string>{"cl"}));
}

TEST(DebugConsole, UnknownEmptyAndFailingLinesAnswerFalseWithALogLine) {
    DebugConsole c;
    c.registerCommand("boom", "", [](const std::vector<std::string>&) { throw std::runtime_error("bad"); });
    struct Case {
        const char* line;
        const char* logged;
    };
    // "CL" is unknown although other tests register "cl", but here the point is that no command
    // matches it. "boom" is found and throws, and run() turns the exception text into the log
    // line.
    const Case cases[] = {{"nope 1", "unknown command 'nope'"}, {"", "empty"}, {"   ", "empty"}, {"CL", "unknown"},
                          {"boom", "failed: bad"}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.line);
        LogCapture log;
        EXPECT_FALSE(c.run(k.line));
        EXPECT_TRUE(log.contains(k.logged));
    }
}

TEST(DebugConsole, RegisteringAgainReplacesAndUnregisterRemoves) {
    DebugConsole c;
    int first = 0, second = 0;
    c.registerCommand("nl", "one", [&](const std::vector<std::string>&) { ++first; });
    c.registerCommand("nl", "two", [&](const std::vector<std::string>&) { ++second; });
    EXPECT_TRUE(c.run("nl"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(c.description("nl"), "two");
    EXPECT_EQ(c.commandNames().size(), 1u);
    c.unregisterCommand("nl");
    EXPECT_FALSE(c.hasCommand("nl"));
    EXPECT_FALSE(c.run("nl"));
}

TEST(DebugConsole, CommandMayReplaceItselfWhileRunning) {
    DebugConsole c;
    std::string trace;
    // The outer function goes on using its captures and arguments after its own entry was
    // replaced, so run() must keep the running function alive until it returns. The new one takes
    // over from the next call, giving "old:1;" and then "new;".
    c.registerCommand("cw", "", [&](const std::vector<std::string>& args) {
        c.registerCommand("cw", "", [&](const std::vector<std::string>&) { trace += "new;"; });
        trace += "old:" + args.at(0) + ";";  // still running after its own replacement
    });
    EXPECT_TRUE(c.run("cw 1"));
    EXPECT_TRUE(c.run("cw 2"));
    EXPECT_EQ(trace, "old:1;new;");
}

TEST(DebugConsole, IntArgTakesOnlyWholeNumbers) {
    struct Case {
        std::vector<std::string> args;
        size_t index;
        bool ok;
        int value;
    };
    // The whole argument must be a number: a leading space, a plus sign or trailing text fails it.
    // 99999999999 is too large for a 32-bit int, and index 1 of a one-item list is past the end.
    const Case cases[] = {
        {{"3"}, 0, true, 3},          {{"-12"}, 0, true, -12},      {{"x", "7"}, 1, true, 7},
        {{"3x"}, 0, false, 0},        {{"2.5"}, 0, false, 0},       {{""}, 0, false, 0},
        {{" 3"}, 0, false, 0},        {{"+3"}, 0, false, 0},        {{"99999999999"}, 0, false, 0},
        {{}, 0, false, 0},            {{"1"}, 1, false, 0},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.args.empty() ? std::string("<none>") : k.args[0]);
        // A value no case expects, so a write on failure would be noticed.
        int out = -777;
        EXPECT_EQ(DebugConsole::intArg(k.args, k.index, out), k.ok);
        EXPECT_EQ(out, k.ok ? k.value : -777);  // untouched on failure
    }
}
