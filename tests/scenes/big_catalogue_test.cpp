/*
 * Runs the game on a catalogue enlarged by 2,000 songs and checks that it loads whole and that the
 * song list shows cells. The constructor builds a temporary asset folder from links and a
 * rewritten SongData.json, before the inherited SetUp starts the game on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "menus/songlist/ListSongController.h"
#include "scenes/Scenes.h"
#include "state/catalogue/SongData.h"
#include "tests/scenes/RoundSceneTest.h"

namespace {

namespace fs = std::filesystem;

// The game on an asset folder whose catalogue holds the packaged songs and 2,000 more (as an
// online catalogue grows): every other asset is the generated one.
class BigCatalogue : public RoundSceneTest {
protected:
    static constexpr int kExtraSongs = 2000;

    BigCatalogue() {
        const fs::path from = BALLAD_BUILD_DIR "/assets";
        // SongData.json is not linked, because writing it below would then go through the link and
        // overwrite the generated file.
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != "SongData.json")
                fs::create_directory_symlink(entry.path(), assets_.path() / entry.path().filename());
        auto text = engine::files::readText((from / "SongData.json").string());
        auto doc = engine::json::parse(text.value_or(""));
        engine::Json& list = (*doc)["listSong"];
        // Nine keys a song add 18,000 keys to the document; the numbered ids keep the entries
        // distinct.
        for (int i = 0; i < kExtraSongs; ++i)
            list.push_back({{"songName", "Bài Hát Mạng " + std::to_string(i)}, {"singer", "Ca Sĩ Mạng"},
                            {"id", "online-" + std::to_string(i)}, {"fileId", ""}, {"speedMultiple", 1.0},
                            {"hasVocal", false}, {"week", 99}, {"IsOnline", true}, {"unlock", true}});
        // Derived from the final size, so the test holds when packaged songs are added: 2,030
        // entries would mean 30 packaged.
        packaged_ = list.size() - kExtraSongs;
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the game reads it.
        std::ofstream(assets_.path() / "SongData.json") << engine::json::dump(engine::Json{{"listSong", list}});
        services.assetsDir = assets_.str();
    }

    // A member, so the folder lasts as long as the fixture that uses it.
    testing_support::TempDir assets_;
    size_t packaged_ = 0;
};

TEST_F(BigCatalogue, LoadsWholeAndTheSongListShowsIt) {
    auto catalogue = sharedCatalogue();
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->listSong.size(), packaged_ + kExtraSongs) << "no key cap empties the catalogue";

    app().scenes().load("LevelSelect");
    ListSongController* list = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            // Searched again each frame, as the controller appears only with its scene.
            list = engine::findObjectOfType<ListSongController>();
            return list && app().scenes().activeSceneName() == "LevelSelect";
        },
        10));
    runFor(1);
    EXPECT_GT(list->GetNumberOfCells(), 0) << "the song list is not empty";
}

}  // namespace
