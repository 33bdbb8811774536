/*
 * Runs the share button from tap to share sheet with a fake permission dialog and a fake sheet.
 * Share() asks for storage permission if it is not held, waits half a second, captures the screen
 * to a PNG in the save folder, and passes the text and picture to the sheet, which keeps its own
 * copies in an outbox. The save folder and capture source are static, so TearDown restores both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/share/ScreenshotShare.h"
#include "ads/share/ShareScript.h"
#include "engine/gfx/Image.h"
#include "engine/io/Files.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "state/config/GameConfig.h"
#include "tests/support/GameTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ShareTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        app().scenes().registerScene("S", [] {
            // Something to see: a red panel on the whole screen.
            GameObject* root = GameObject::createWith<RectTransform>("Canvas");
            root->addComponent<ui::Canvas>();
            GameObject* panel = GameObject::createWith<RectTransform>("Panel");
            auto* rt = static_cast<RectTransform*>(panel->transform());
            rt->setParent(root->transform(), false);
            rt->stretchToParent();
            panel->addComponent<ui::Image>()->color = Color(1, 0, 0);
        });
        app().scenes().load("S");
        step();
        // Created after the step, so the script lives in the loaded scene and the red panel is
        // there to be captured.
        script = GameObject::create("Share")->addComponent<ShareScript>();
    }
    void TearDown() override {
        ScreenshotShare::saveFolder.clear();
        ScreenshotShare::setCaptureSource(nullptr);
        GameTest::TearDown();
    }
    fs::path data() const { return dataDir().path() / "data"; }
    ShareSheet& sheet() { return ShareSheet::current(); }
    StoragePermission& permission() { return StoragePermission::current(); }

    ShareScript* script = nullptr;
};

}  // namespace

TEST_F(ShareTest, PermissionHeldGrantedOrRefused) {
    struct Case {
        StoragePermission::Mode mode;
        bool shared;
        int requests;
    };
    const Case cases[] = {
        {StoragePermission::Mode::Held, true, 0},
        {StoragePermission::Mode::GrantOnRequest, true, 1},
        {StoragePermission::Mode::RefuseOnRequest, false, 1},
        {StoragePermission::Mode::GrantLate, false, 1},  // the grant comes after the half second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The sheet, the picture file and the permission fake carry over between cases, so all
        // three are cleared; a leftover file would make the exists check below pass without a
        // capture.
        sheet().sent.clear();
        fs::remove(data() / "KeyCascade.png");
        permission().reset();
        permission().mode = c.mode;
        LogCapture logs;
        script->Share();
        runFor(0.45);
        EXPECT_TRUE(sheet().sent.empty());  // not before the half second
        // Brings the total to 1.95 s, long enough for a late grant to have come in, and it must
        // still share nothing.
        runFor(1.5);
        EXPECT_EQ(permission().requests, c.requests);
        // An assertion that stops the test, because the checks below index the first sent intent.
        ASSERT_EQ(sheet().sent.size(), c.shared ? 1u : 0u);
        EXPECT_EQ(fs::exists(data() / "KeyCascade.png"), c.shared);
        if (c.mode == StoragePermission::Mode::RefuseOnRequest) {
            EXPECT_TRUE(logs.contains("Error permision write extenal"));
        }
        if (!c.shared) continue;
        const ShareIntent& intent = sheet().sent[0];
        EXPECT_EQ(intent.type, "image/png");
        EXPECT_EQ(intent.text, "Come play this piano game : Perfect");
        EXPECT_EQ(intent.stream, (data() / "KeyCascade.png").string());
        // Reads the sheet's outbox copy instead of the saved file, so the copying is tested along
        // with the capture.
        auto picture = loadPng(intent.outboxImage);
        ASSERT_TRUE(picture);
        // The panel covers the whole screen, so the centre pixel must be red and fully opaque.
        Color mid = picture->pixel(picture->width / 2, picture->height / 2);
        EXPECT_GT(mid.r, 0.9f);
        EXPECT_LT(mid.g, 0.1f);
        EXPECT_FLOAT_EQ(mid.a, 1.f);
        EXPECT_EQ(files::readText(intent.outboxText).value_or(""), GameConfig::shareText);
    }
}

TEST_F(ShareTest, AFailedWriteSharesNothing) {
    // A plain file stands where a folder is needed, so "blocked/pictures" cannot be created and
    // the write fails.
    std::ofstream(data() / "blocked") << "a file, not a folder";
    ScreenshotShare::saveFolder = (data() / "blocked" / "pictures").string();
    script->Share();
    runFor(1.0);
    EXPECT_TRUE(sheet().sent.empty());
    // The failure must also end the sharing state, or later taps would be ignored as repeats.
    EXPECT_FALSE(script->sharing());
}

TEST_F(ShareTest, AStalePictureIsNeverShared) {
    // Same name as the picture the script writes. With the capture failing, only removing the old
    // file first keeps it from being taken for the new one.
    std::ofstream(data() / "KeyCascade.png") << "from an earlier run";
    ScreenshotShare::setCaptureSource([] { return std::optional<Image>(); });  // the capture fails
    script->Share();
    runFor(1.0);
    EXPECT_TRUE(sheet().sent.empty());
    EXPECT_FALSE(fs::exists(data() / "KeyCascade.png"));
}

TEST_F(ShareTest, ASecondTapWhileSharingIsIgnoredAndLaterSharesAddToTheOutbox) {
    script->Share();
    // Still inside the first half second, so the second tap meets a share in progress and adds
    // nothing to the sheet.
    runFor(0.2);
    script->Share();
    runFor(1.0);
    EXPECT_EQ(sheet().sent.size(), 1u);
    script->Share();
    runFor(1.0);
    ASSERT_EQ(sheet().sent.size(), 2u);
    EXPECT_NE(sheet().sent[0].outboxImage, sheet().sent[1].outboxImage);
    // Outbox files are numbered per share, so the second picture does not replace the first.
    EXPECT_TRUE(fs::exists(data() / "outbox" / "share-0002.png"));
}

TEST_F(ShareTest, TheSheetBuildsTheIntent) {
    // Without a picture the type falls back to plain text; when both text parts are given they are
    // joined by a tab.
    ShareIntent plain = sheet().Share("hello", "", "");
    EXPECT_EQ(plain.type, "text/plain");
    EXPECT_EQ(plain.stream, "");
    EXPECT_EQ(plain.outboxImage, "");
    ShareIntent joined = sheet().Share("hello", "world", "");
    EXPECT_EQ(joined.text, "hello\tworld");
    EXPECT_EQ(files::readText(joined.outboxText).value_or(""), "hello\tworld");
}

TEST_F(ShareTest, ScreenRectOfAUIElement) {
    GameObject* go = GameObject::createWith<RectTransform>("Box");
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setSizeDelta({540, 960});
    rt->setLocalPosition({-270, 480, 0});
    // Sizes come out halved, 540 to 270 and 960 to 480. The position is halved too and moved by
    // (270, 480): -135 + 270 = 135 and 240 + 480 = 720.
    Rect r = ScreenshotShare::GetScreenRect(rt);
    EXPECT_FLOAT_EQ(r.x, 135);
    EXPECT_FLOAT_EQ(r.y, 720);
    EXPECT_FLOAT_EQ(r.width, 270);
    EXPECT_FLOAT_EQ(r.height, 480);
    auto part = ScreenshotShare::CaptureScreen(Rect{10, 20, 30, 40});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->width, 30);
    EXPECT_EQ(part->height, 40);
}
