#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/Renderer.h"
#include "tests/support/GameTest.h"

namespace {

// A cache over a folder of small pictures of distinct sizes, one broken file and none missing.
class PictureCacheTest : public GameTest {
protected:
    static constexpr int kPictures = 24;
    testing_support::TempDir assets;

    PictureCacheTest() {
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

TEST_F(PictureCacheTest, PreloadGivesWhatOneByOneDecodingGives) {
    engine::PictureCache* cache = engine::PictureCache::current();
    ASSERT_NE(cache, nullptr);
    engine::LogCapture log;
    std::vector<std::string> paths;
    for (int i = kPictures - 1; i >= 0; --i) paths.push_back(name(i));
    paths.insert(paths.end(), {"art/missing", "art/broken", name(3), ""});
    cache->preload(paths);
    cache->preload(paths);  // nothing left to read
    for (int i = 0; i < kPictures; ++i) {
        auto s = cache->sprite(name(i));
        ASSERT_TRUE(s) << name(i);
        EXPECT_EQ(s->image->width, i + 1);
        // Headless, a sprite knows its size and reads its pixels only when drawn.
        EXPECT_FALSE(s->image->hasPixels());
        std::vector<uint8_t> scratch;
        const uint8_t* pixels = engine::pixelsOf(*s->image, scratch);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels[0], static_cast<uint8_t>(10 * i));
    }
    EXPECT_FALSE(cache->sprite("art/missing"));
    EXPECT_FALSE(cache->picture("art/broken"));
    // A missing picture is looked for, and reported, once.
    EXPECT_EQ(log.count("no picture art/missing"), 1);
}

}  // namespace

namespace {

// As in the window: pictures decoded and handed over as textures, which frees their pixels.
class WindowPictureCacheTest : public PictureCacheTest {
protected:
    std::vector<std::shared_ptr<const engine::Image>> uploaded;

    WindowPictureCacheTest() {
        appConfig.headless = false;
        // Byte-for-byte copies of two pictures under other names.
        for (int i : {2, 5})
            std::filesystem::copy_file(assets.path() / ("art/p" + std::to_string(i) + ".png"),
                                       assets.path() / ("art/copy" + std::to_string(i) + ".png"));
    }
    void SetUp() override {
        PictureCacheTest::SetUp();
        auto uploads = std::make_shared<engine::TextureUploads>();
        uploads->upload = [this](const std::shared_ptr<const engine::Image>& image) {
            EXPECT_TRUE(image->hasPixels());
            uploaded.push_back(image);
            image->releasePixels();
        };
        app().setService(uploads);
    }
};

TEST_F(WindowPictureCacheTest, CopiesShareOnePictureAndEachIsUploadedOnceAsDecoded) {
    engine::PictureCache* cache = engine::PictureCache::current();
    ASSERT_NE(cache, nullptr);
    std::vector<std::string> paths{"art/copy2"};
    for (int i = 0; i < kPictures; ++i) paths.push_back(name(i));
    cache->preload(paths);
    EXPECT_EQ(uploaded.size(), static_cast<size_t>(kPictures));
    EXPECT_EQ(cache->picture("art/copy2"), cache->picture(name(2)));
    for (int i = 0; i < kPictures; ++i) {
        auto s = cache->sprite(name(i));
        ASSERT_TRUE(s) << name(i);
        EXPECT_FALSE(s->image->hasPixels());
        std::vector<uint8_t> scratch;
        const uint8_t* pixels = engine::pixelsOf(*s->image, scratch);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels[0], static_cast<uint8_t>(10 * i));
    }
    // One at a time, a copy of a picture already held is the same picture, not a new upload.
    EXPECT_EQ(cache->picture("art/copy5"), cache->picture(name(5)));
    EXPECT_EQ(uploaded.size(), static_cast<size_t>(kPictures));
}


// A screen's own pictures, in the window: nothing is uploaded by the cache (the renderer does it
// when they are drawn); a picture for later is read by its header, its pixels from the file.
TEST_F(WindowPictureCacheTest, ScreenSpritesAreKeptWhileHeld) {
    using Decode = engine::PictureCache::Decode;
    struct Case {
        Decode decode;
        bool pixelsHeld;
    };
    const Case cases[] = {
        {Decode::Now, true},
        {Decode::WhenDrawn, false},
    };
    engine::PictureCache* cache = engine::PictureCache::current();
    ASSERT_NE(cache, nullptr);
    for (const Case& c : cases) {
        auto held = cache->screenSprite(name(7), c.decode);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->image->width, 8);
        EXPECT_EQ(held->image->hasPixels(), c.pixelsHeld);
        std::vector<uint8_t> scratch;
        const uint8_t* pixels = engine::pixelsOf(*held->image, scratch);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels[0], static_cast<uint8_t>(70));
        EXPECT_EQ(cache->screenSprite(name(7), c.decode), held);
        // Let go by every screen, it is gone; the next screen reads the file again.
        std::weak_ptr<engine::Sprite> watched = held;
        held.reset();
        EXPECT_TRUE(watched.expired());
        EXPECT_TRUE(cache->screenSprite(name(7), c.decode));
    }
    EXPECT_TRUE(uploaded.empty());
}

TEST_F(PictureCacheTest, ScreenSpriteOfAMissingOrBrokenFileIsNoneAndLookedForAgain) {
    using Decode = engine::PictureCache::Decode;
    struct Case {
        const char* path;
        Decode decode;
        bool logged;  // at each ask
    };
    const Case cases[] = {
        {"art/missing", Decode::Now, false},  // quiet: a screen may ask for art the build does not ship
        {"art/missing", Decode::WhenDrawn, false},
        {"art/broken", Decode::Now, true},  // nothing is kept for it
        {"art/broken", Decode::WhenDrawn, true},
    };
    engine::PictureCache* cache = engine::PictureCache::current();
    ASSERT_NE(cache, nullptr);
    for (const Case& c : cases)
        for (int ask = 0; ask < 2; ++ask) {
            engine::LogCapture log;
            EXPECT_FALSE(cache->screenSprite(c.path, c.decode)) << c.path;
            EXPECT_EQ(log.contains(c.path), c.logged) << c.path << " ask " << ask;
        }
}

}  // namespace
