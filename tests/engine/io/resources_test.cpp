/*
 * Checks how Resources maps an asset path to a file below its root, reads text from it, and builds
 * prefabs from registered factories. The lookup tests run against real files that the fixture
 * writes into a temporary folder, while the prefab tests need just a live App. A failed lookup is
 * expected to come back as nullopt or nullptr, not as an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "tests/support/TestApp.h"

using namespace engine;

struct ResourcesDir : ::testing::Test {
    testing_support::TempDir dir;
    void SetUp() override {
        files::writeAtomic(dir.str() + "/Level/song.json", "{\"a\":1}");
        files::writeAtomic(dir.str() + "/Level/song.txt", "text");
        files::writeAtomic(dir.str() + "/Level/plain", "plain");
        // Lies beside the temporary folder, not in it, so a lookup that strays out of the root has
        // a real file to hit. TearDown has to remove it for the same reason.
        files::writeAtomic(dir.str() + ".json", "outside");
    }
    void TearDown() override { files::remove(dir.str() + ".json"); }
};

TEST_F(ResourcesDir, FindTriesExtensionsInOrderAndRefusesUnsafePaths) {
    // The root is given with a trailing slash, yet the expected paths hold a single one, so the
    // join must not double it.
    Resources res(dir.str() + "/");
    const std::string root = dir.str();
    struct Case {
        std::string path;
        std::initializer_list<const char*> exts;
        std::optional<std::string> found;
    };
    // song exists as .json and as .txt, so swapping the list swaps the answer. For plain, .json
    // misses and the empty extension then matches the bare name.
    const Case cases[] = {
        {"Level/song", {".json", ".txt"}, root + "/Level/song.json"},
        {"Level/song", {".txt", ".json"}, root + "/Level/song.txt"},
        {"Level/plain", {".json", ""}, root + "/Level/plain"},
        {"/Level/plain", {}, root + "/Level/plain"},
        {"Level/song", {}, std::nullopt},
        {"Level", {}, std::nullopt},  // a folder is no asset
        {"", {".json"}, std::nullopt},  // would name the file beside the folder
        {"../x", {".json"}, std::nullopt},
        {"Level/..\\..\\x", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(res.find(c.path, c.exts), c.found);
    }
    EXPECT_EQ(res.loadText("Level/song"), "{\"a\":1}");
    EXPECT_EQ(res.loadText("Level/missing"), std::nullopt);
    EXPECT_TRUE(res.exists("Level/plain"));
}

TEST(Resources, PrefabsBuildRegisteredTemplatesOnly) {
    App app;
    Resources res("assets");
    res.registerPrefab("Toast", [] { return GameObject::create("Toast"); });
    res.registerPrefab("Broken", []() -> GameObject* { throw std::runtime_error("boom"); });
    res.registerPrefab("Empty", nullptr);
    EXPECT_TRUE(res.hasPrefab("Toast"));
    EXPECT_FALSE(res.hasPrefab("Empty"));
    GameObject* go = res.instantiate("Toast");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Toast");

    // Capturing starts after the good instantiate, so the errors matched below come from the two
    // failing ones.
    LogCapture log;
    EXPECT_EQ(res.instantiate("Nope"), nullptr);
    EXPECT_EQ(res.instantiate("Broken"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Nope\""));
    EXPECT_TRUE(log.contains(LogLevel::Error, "boom"));
}

TEST(Resources, CurrentIsTheAppService) {
    App app;
    auto mine = std::make_shared<Resources>("somewhere");
    app.setService(mine);
    EXPECT_EQ(&Resources::current(), mine.get());
}
