#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameRunner.h"
#include "app/InputScript.h"
#include "app/ScriptedInput.h"
#include "tests/support/GameTest.h"

namespace {

// What may be handed to --script: only a text file of valid lines runs; anything else exits 2
// with the reason, at once (a pipe with no writer would block a plain read for good).
TEST(ScriptInputs, OnlyATextFileRunsAnythingElseExitsTwo) {
    testing_support::TempDir dir;
    const std::string d = dir.str();
    ASSERT_EQ(::mkfifo((d + "/pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(d + "/folder");
    std::ofstream(d + "/nul.txt", std::ios::binary) << std::string("0 key d\n\0\0\0 key f\n", 19);
    std::ofstream(d + "/good.txt") << "0.05 key d\n0.06 down 1 500 500\n0.08 up 1 500 500\n";
    std::ofstream(d + "/big.txt") << std::string(InputScript::kMaxBytes + 1, '#');
    struct Case {
        std::string path;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {d + "/folder", 2, "a folder"},
        {"/dev/zero", 2, "a device"},
        {d + "/pipe", 2, "a named pipe"},
        {d + "/nul.txt", 2, "NUL bytes"},
        {d + "/big.txt", 2, "over the limit"},
        {d + "/missing.txt", 2, "cannot read the script"},
        {d + "/good.txt", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::ostringstream out, err;
        EXPECT_EQ(runGame({"--headless", "--data-dir", d + "/data", "--script", c.path, "--seconds", "0.2"}, out, err),
                  c.code);
        if (c.says) {
            EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        }
    }
}

// The input layer takes one change per key a frame. A script with a crowd of events at one
// instant hands them over as the layer can take them, so each is looked at once and the layer's
// queue stays short, instead of the whole crowd being queued again every frame.
class ScriptCrowd : public GameTest {};

TEST_F(ScriptCrowd, ManyEventsAtOneInstantAreEachHandledOnce) {
    struct Case {
        const char* name;
        std::string line;
        int count;
    };
    const Case cases[] = {
        {"one key", "0 key d\n", 100000},
        {"two keys", "0 key d\n0 key x\n", 50000},
        {"one finger", "0 down 4 10 10\n0 up 4 10 10\n", 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        text.reserve(c.line.size() * static_cast<size_t>(c.count));
        for (int i = 0; i < c.count; ++i) text += c.line;
        std::string error;
        auto script = InputScript::parse(text, error);
        ASSERT_TRUE(script) << error;
        auto* go = engine::GameObject::create("script");
        auto* player = go->addComponent<ScriptedInput>();
        player->script = std::move(*script);

        size_t most = 0;
        int presses = 0, touches = 0;
        const int frames = 600;
        for (int frame = 0; frame < frames; ++frame) {
            step();
            most = std::max(most, input().pending());
            presses += static_cast<int>(input().frame().keysDown.size());
            if (const engine::Touch* t = input().frame().find(4); t && t->phase == engine::TouchPhase::Began) ++touches;
        }
        EXPECT_LE(most, 4u) << "the input layer's queue grew";
        // A key press takes two frames (down, then up); a touch change one.
        if (c.line.find("key") != std::string::npos) {
            EXPECT_NEAR(presses, frames / 2 * (c.line == "0 key d\n" ? 1 : 2), 4);
        } else {
            EXPECT_NEAR(touches, frames / 2, 2);
        }
        EXPECT_FALSE(player->done());
        engine::destroy(go);
        step(3);
    }
}

}  // namespace
