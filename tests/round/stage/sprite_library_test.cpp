#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "round/stage/SpriteLibrary.h"
#include "tests/support/GameTest.h"

namespace {

// A library over a folder of small pictures of distinct sizes, one broken file and none missing.
class SpriteLibraryTest : public GameTest {
protected:
    static constexpr int kPictures = 24;
    testing_support::TempDir assets;

    SpriteLibraryTest() {
        std::filesystem::create_directories(assets.path() / "art");
        for (int i = 0; i < kPictures; ++i) {
            engine::Image img;
            img.width = i + 1;
            img.height = 2;
            img.rgba.assign(static_cast<size_t>(4 * img.width * img.height), static_cast<uint8_t>(10 * i));
            EXPECT_TRUE(engine::savePng(img, (assets.path() / ("art/p" + std::to_string(i) + ".png")).string()));
        }
        std::ofstream(assets.path() / "art/broken.png") << "not a picture";
        services.assetsDir = assets.str();
    }
    static std::string name(int i) { return "art/p" + std::to_string(i); }
};

TEST_F(SpriteLibraryTest, PreloadGivesWhatOneByOneDecodingGives) {
    SpriteLibrary* library = SpriteLibrary::current();
    ASSERT_NE(library, nullptr);
    engine::LogCapture log;
    std::vector<std::string> paths;
    for (int i = kPictures - 1; i >= 0; --i) paths.push_back(name(i));
    paths.insert(paths.end(), {"art/missing", "art/broken", name(3), ""});
    library->preload(paths);
    library->preload(paths);  // nothing left to read
    for (int i = 0; i < kPictures; ++i) {
        auto s = library->get(name(i));
        ASSERT_TRUE(s) << name(i);
        EXPECT_EQ(s->image->width, i + 1);
        // Headless, a sprite knows its size and reads its pixels only when drawn.
        EXPECT_FALSE(s->image->hasPixels());
        std::vector<uint8_t> scratch;
        const uint8_t* pixels = engine::pixelsOf(*s->image, scratch);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels[0], static_cast<uint8_t>(10 * i));
    }
    EXPECT_FALSE(library->get("art/missing"));
    EXPECT_FALSE(library->get("art/broken"));
    // A missing picture is looked for, and reported, once.
    EXPECT_EQ(log.count("no picture art/missing"), 1);
}

}  // namespace

namespace {

// As in the window: pictures decoded and handed over as textures, which frees their pixels.
class WindowSpriteLibraryTest : public SpriteLibraryTest {
protected:
    std::vector<std::shared_ptr<const engine::Image>> uploaded;

    WindowSpriteLibraryTest() {
        appConfig.headless = false;
        // Byte-for-byte copies of two pictures under other names.
        for (int i : {2, 5})
            std::filesystem::copy_file(assets.path() / ("art/p" + std::to_string(i) + ".png"),
                                       assets.path() / ("art/copy" + std::to_string(i) + ".png"));
    }
    void SetUp() override {
        SpriteLibraryTest::SetUp();
        auto uploads = std::make_shared<engine::TextureUploads>();
        uploads->upload = [this](const std::shared_ptr<const engine::Image>& image) {
            EXPECT_TRUE(image->hasPixels());
            uploaded.push_back(image);
            image->releasePixels();
        };
        app().setService(uploads);
    }
};

TEST_F(WindowSpriteLibraryTest, CopiesShareOnePictureAndEachIsUploadedOnceAsDecoded) {
    SpriteLibrary* library = SpriteLibrary::current();
    ASSERT_NE(library, nullptr);
    std::vector<std::string> paths{"art/copy2"};
    for (int i = 0; i < kPictures; ++i) paths.push_back(name(i));
    library->preload(paths);
    EXPECT_EQ(uploaded.size(), static_cast<size_t>(kPictures));
    EXPECT_EQ(library->get("art/copy2")->image, library->get(name(2))->image);
    for (int i = 0; i < kPictures; ++i) {
        auto s = library->get(name(i));
        ASSERT_TRUE(s) << name(i);
        EXPECT_FALSE(s->image->hasPixels());
        std::vector<uint8_t> scratch;
        const uint8_t* pixels = engine::pixelsOf(*s->image, scratch);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels[0], static_cast<uint8_t>(10 * i));
    }
    // One at a time, a copy of a picture already held is the same picture, not a new upload.
    EXPECT_EQ(library->get("art/copy5")->image, library->get(name(5))->image);
    EXPECT_EQ(uploaded.size(), static_cast<size_t>(kPictures));
}

}  // namespace
