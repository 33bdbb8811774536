/*
 * Checks how save files, texts and pictures are written to and read from the data folder, and that
 * paths leading out of it are refused. SaveFileStore keeps typed string lists in .dat files, while
 * ImageDownloader handles plain text and pictures by relative path; both find the folder through
 * the Paths service that the fixture registers. Reads that fail report nothing found instead of
 * throwing, and the tests confirm that failures leave existing files and shown pictures as they
 * were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Serial.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/RawImage.h"
#include "state/files/ImageDownloader.h"
#include "state/files/ImagePackLoader.h"
#include "state/files/SaveFileStore.h"
#include "tests/support/TestApp.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

// The data folder sits one level below the temporary folder, so a test can put a file outside the
// data folder and still have it within dir.
class FileStoreTest : public ::testing::Test {
protected:
    FileStoreTest() {
        data = dir.path() / "data";
        app.setService(std::make_shared<engine::Paths>(data.string(), dir.str()));
    }
    void put(const std::string& name, const std::string& bytes) {
        // Creates the parent folders, the data folder included, because the fixture does not
        // create them. Binary mode keeps the bytes exact, and the temporary stream closes at the
        // end of its statement, so the content is on disk before it is read.
        fs::create_directories((data / name).parent_path());
        std::ofstream(data / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) { return engine::files::readText((data / name).string()).value_or("<none>"); }

    testing_support::TempDir dir;
    fs::path data;
    engine::App app;
    // Obtained from instance() rather than built here, while the data folder differs from test to
    // test. The store must therefore not hold on to a path from an earlier test.
    SaveFileStore& store = SaveFileStore::instance();
};

TEST_F(FileStoreTest, MissingFileReadsAsNoneAndIsNotCreated) {
    EXPECT_FALSE(store.Load<Strings>(std::string("list_all_songs_from_server")));
    // The store appends .dat to the name it is given. Looking for a save must not leave an empty
    // file behind, which a later load would have to handle.
    EXPECT_FALSE(fs::exists(data / "list_all_songs_from_server.dat"));
}

// Three entries are followed by one. Writing over the old bytes without cutting the file would
// leave a tail, and a file with trailing bytes reads as none.
TEST_F(FileStoreTest, ShorterSaveReplacesTheWholeFile) {
    const Strings longList{"gio-som_pho-dem-mua", "be-suong_chiec-la-vang", "meo-mun_bai-hat-moi"};
    const Strings shortList{"tutorial"};
    ASSERT_TRUE(store.Save(longList, std::string("list_new_songs_from_server")));
    ASSERT_TRUE(store.Save(shortList, std::string("list_new_songs_from_server")));
    EXPECT_EQ(store.Load<Strings>(std::string("list_new_songs_from_server")), shortList);
}

TEST_F(FileStoreTest, NoNameMeansGamedata) {
    // The empty entry in the middle and the accented text must both survive, so neither may act as
    // a separator or an end mark.
    ASSERT_TRUE(store.Save(Strings{"a", "", "Đêm trăng"}, std::nullopt));
    EXPECT_TRUE(fs::exists(data / "gamedata.dat"));
    EXPECT_EQ(store.Load<Strings>(std::nullopt), (Strings{"a", "", "Đêm trăng"}));
}

TEST_F(FileStoreTest, BrokenOrForeignFilesReadAsNone) {
    // Valid bytes from the real encoder, so the truncated and extended cases differ from a good
    // file by just 2 bytes and 1 byte. The type tag is checked as well: a list<int> is not read as
    // strings.
    const std::string good = engine::serial::encodeStrings("list<string>", {"one", "two"});
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"garbage", "not a save file at all"},
        {"truncated", good.substr(0, good.size() - 2)},
        {"trailing bytes", good + "x"},
        {"other type", engine::serial::encodeStrings("list<int>", {"1"})},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        put("broken.dat", bytes);
        EXPECT_FALSE(store.Load<Strings>(std::string("broken")));
    }
}

TEST_F(FileStoreTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(store.Save(Strings{"kept"}, std::string("songs")));
    // A file cannot be opened for writing where a folder has the same name, which gives a write
    // failure without touching permissions.
    fs::create_directories(data / "blocked.dat");  // a folder where the file should go
    EXPECT_FALSE(store.Save(Strings{"x"}, std::string("blocked")));
    EXPECT_FALSE(ImageDownloader::writeText("blocked.dat", "x"));
    EXPECT_EQ(store.Load<Strings>(std::string("songs")), Strings{"kept"});
}

TEST_F(FileStoreTest, PathsThatLeaveTheDataFolderAreRefused) {
    std::ofstream(dir.path() / "outside.json") << "secret";
    // In the second path the first ".." cancels "a" and the next one leaves the folder. The
    // explicit length 3 keeps the zero byte inside the string, which would otherwise end after
    // "a". The last path uses backslashes, which must be treated as separators here too.
    const std::vector<std::string> bad = {"../outside.json", "a/../../outside.json", "../..", std::string("a\0b", 3),
                                          "a\\..\\..\\outside.json"};
    for (const auto& path : bad) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        // Each entry point has to refuse for itself, and none may throw: a refused path looks like
        // a missing file or a failed write, plus a warning.
        EXPECT_FALSE(ImageDownloader::isFileExist(path));
        EXPECT_EQ(ImageDownloader::loadText(path), "");
        EXPECT_FALSE(ImageDownloader::writeText(path, "overwritten"));
        EXPECT_FALSE(store.Save(Strings{"x"}, path));
        EXPECT_FALSE(store.Load<Strings>(path));
        std::shared_ptr<const engine::Image> image;
        EXPECT_FALSE(ImageDownloader::loadImage(image, path));
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "refused"));
    }
    // Read past the helpers, straight from disk, to show that no write attempt reached the file.
    EXPECT_EQ(engine::files::readText((dir.path() / "outside.json").string()), "secret");
}

TEST_F(FileStoreTest, TextRoundTripWithFolders) {
    EXPECT_EQ(ImageDownloader::loadText("nope.json"), "");
    // The charts folder does not exist yet, so writing has to create it. A leading slash means the
    // data folder, not the root of the file system.
    EXPECT_TRUE(ImageDownloader::writeText("charts/gio-som_pho-dem-mua.json", R"({"notes":[]})"));
    EXPECT_TRUE(ImageDownloader::isFileExist("charts/gio-som_pho-dem-mua.json"));
    EXPECT_TRUE(ImageDownloader::isFileExist("/charts/gio-som_pho-dem-mua.json"));
    EXPECT_EQ(ImageDownloader::loadText("charts/gio-som_pho-dem-mua.json"), R"({"notes":[]})");
}

TEST_F(FileStoreTest, PicturesLoadFromTheDataFolderOnly) {
    engine::Image pic;
    pic.width = 4;
    pic.height = 2;
    // 4 by 2 pixels at 4 bytes each, 32 bytes. Width and height differ so that swapping them would
    // show in the sprite size.
    pic.rgba.assign(4 * 2 * 4, 200);
    put("test.png", engine::encodePng(pic).value());
    put("empty.png", "");
    put("text.png", "not a picture");

    std::shared_ptr<const engine::Image> shown;
    EXPECT_TRUE(ImageDownloader::loadImage(shown, "/test.png"));  // leading "/" stays inside
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 4);
    for (const char* path : {"empty.png", "text.png", "missing.png"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ImageDownloader::loadImage(shown, path));
        EXPECT_FALSE(ImageDownloader::loadSprite(path));
    }
    auto sprite = ImageDownloader::loadSprite("test.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size(), engine::Vector2(4, 2));
    // The pivot is a fraction of the size, so this is the centre of the picture.
    EXPECT_EQ(sprite->pivot, engine::Vector2(0.5f, 0.5f));

    // Shown on a raw image; a failure leaves the raw image as it was.
    auto* raw = engine::GameObject::createWith<engine::RectTransform>("Picture")->addComponent<engine::ui::RawImage>();
    EXPECT_TRUE(ImageDownloader::loadImage(*raw, "/test.png"));
    ASSERT_TRUE(raw->texture);
    EXPECT_EQ(raw->texture->width, 4);
    // Holds the texture itself, so the check below compares identity: a failed load may not even
    // swap in an equal copy.
    const auto before = raw->texture;
    EXPECT_FALSE(ImageDownloader::loadImage(*raw, "/text.png"));
    EXPECT_EQ(raw->texture, before);
}

TEST_F(FileStoreTest, TestPictureComponentShowsTheStoredPicture) {
    // The order matters: the second round removes the file stored by the first and expects the
    // component to switch its raw image off.
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        if (stored) {
            engine::Image pic;
            pic.width = pic.height = 2;
            pic.rgba.assign(2 * 2 * 4, 255);
            put("test.png", engine::encodePng(pic).value());
        } else {
            fs::remove(data / "test.png");
        }
        engine::LogCapture log;
        auto* go = engine::GameObject::createWith<engine::RectTransform>("TestPicture");
        // Added before the loader, which works on the raw image of its own object.
        auto* raw = go->addComponent<engine::ui::RawImage>();
        go->addComponent<ImagePackLoader>();
        app.step();
        EXPECT_EQ(static_cast<bool>(raw->texture), stored);
        EXPECT_EQ(raw->enabled(), stored);  // nothing to draw without it
        EXPECT_TRUE(log.contains(engine::LogLevel::Info,
                                 std::string("Load image:") + (stored ? "True" : "False") + " WexoDebug "));
        // Removes this round's object so that it takes no part in the next round's step.
        engine::destroy(go);
    }
}

}  // namespace
