/*
 * Checks that sprites are shared by scale and pivot while the pixels behind them are loaded once.
 * The fixture writes a small PNG into a temporary assets folder, and the test asks the library for
 * it under several settings, comparing pointers to tell a shared object from a new one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PictureCache.h"
#include "round/stage/SpriteLibrary.h"
#include "tests/support/GameTest.h"

namespace {

// One picture shown by stages at several scales and pivots.
class SpriteLibraryTest : public GameTest {
protected:
    testing_support::TempDir assets;

    // A fixture's constructor runs before SetUp, so the picture and the assets path are ready when
    // the base class sets up.
    SpriteLibraryTest() {
        std::filesystem::create_directories(assets.path() / "art");
        engine::Image img;
        img.width = 4;
        img.height = 2;
        // Four bytes for each of the 4 x 2 pixels, 32 in all.
        img.rgba.assign(4 * 4 * 2, 200);
        EXPECT_TRUE(engine::savePng(img, (assets.path() / "art/frame.png").string()));
        services.assetsDir = assets.str();
    }
};

TEST_F(SpriteLibraryTest, EachScaleAndPivotIsOneSpriteOverTheCachedPicture) {
    struct Case {
        float pixelsPerUnit;
        engine::Vector2 pivot;
        float kept;  // the scale the sprite gets
        bool warned;
    };
    // NaN has its own row because it fails every comparison, so a plain "not above zero" test
    // would let it through.
    const Case cases[] = {
        {100.f, {0.5f, 0.5f}, 100.f, false},
        {50.f, {0.5f, 0.5f}, 50.f, false},         // another scale, another sprite
        {100.f, {0.5f, 0.f}, 100.f, false},        // another pivot, another sprite
        {0.f, {0.5f, 0.5f}, 100.f, true},          // no scale: the default, said so
        {-3.f, {0.5f, 0.f}, 100.f, true},
        {std::nanf(""), {0.5f, 0.5f}, 100.f, true},
    };
    SpriteLibrary* library = SpriteLibrary::current();
    ASSERT_NE(library, nullptr);
    const auto picture = engine::PictureCache::current()->picture("art/frame");
    ASSERT_TRUE(picture);
    for (const Case& c : cases) {
        engine::LogCapture log;
        auto sprite = library->get("art/frame", c.pixelsPerUnit, c.pivot);
        ASSERT_TRUE(sprite) << c.pixelsPerUnit;
        EXPECT_EQ(sprite->image, picture) << c.pixelsPerUnit;
        EXPECT_EQ(sprite->pixelsPerUnit, c.kept) << c.pixelsPerUnit;
        EXPECT_EQ(sprite->pivot.y, c.pivot.y) << c.pixelsPerUnit;
        EXPECT_EQ(sprite->name, "art/frame");
        EXPECT_EQ(log.contains("pixels per unit"), c.warned) << c.pixelsPerUnit;
        // A corrected scale must be filed under the value it was corrected to: asking with 0 and
        // then with 100 gives the same sprite, not a twin.
        EXPECT_EQ(library->get("art/frame", c.kept, c.pivot), sprite) << c.pixelsPerUnit;
    }
    EXPECT_NE(library->get("art/frame", 50.f), library->get("art/frame"));
    EXPECT_NE(library->get("art/frame", 100.f, {0.5f, 0.f}), library->get("art/frame"));
}

}  // namespace
