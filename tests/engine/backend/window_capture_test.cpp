// The window's frame capture on SDL's offscreen video driver (no display needed): what it gives
// is the frame the window drew, the same pixels the headless screenshot draws, and a share in the
// window sends that frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/share/ScreenshotShare.h"
#include "engine/backend/headless/Screenshot.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/Image.h"
#include "engine/services/Services.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "tests/scenes/ScreenPixels.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

const Color kBackdrop = Color::rgb255(20, 40, 120);
const Color kBox = Color::rgb255(230, 30, 30);

// Sets environment variables for one test and puts them back afterwards.
class Environment {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value, 1);
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The game's run in a window, with a backdrop and a box that can move (the 1080x1920 layout).
class WindowCapture : public ::testing::Test {
protected:
    void SetUp() override {
        env_.set("SDL_VIDEODRIVER", "offscreen");
        env_.set("SDL_RENDER_DRIVER", "software");
        AppConfig config;
        config.headless = false;
        app_ = std::make_unique<App>(config);
        ServicesConfig services;
        services.dataDir = dir_.str() + "/data";
        services.assetsDir = BALLAD_SOURCE_DIR "/assets";
        services.memoryPrefs = true;
        services.fakeAnalytics = true;
        services.logToFile = false;
        installServices(*app_, services);
        std::string why;
        window_ = SdlBackend::open(*app_, why);
        if (!window_) GTEST_SKIP() << "no offscreen window: " << why;
        app_->scenes().registerScene("Panels", [this] {
            GameObject* root = GameObject::createWith<RectTransform>("Canvas");
            root->addComponent<ui::Canvas>();
            GameObject* back = GameObject::createWith<RectTransform>("Backdrop");
            auto* backRect = static_cast<RectTransform*>(back->transform());
            backRect->setParent(root->transform(), false);
            backRect->stretchToParent();
            back->addComponent<ui::Image>()->color = kBackdrop;
            GameObject* box = GameObject::createWith<RectTransform>("Box");
            box_ = static_cast<RectTransform*>(box->transform());
            box_->setParent(root->transform(), false);
            box_->setSizeDelta({200, 200});
            box->addComponent<ui::Image>()->color = kBox;
        });
        app_->scenes().load("Panels");
        frame();
    }
    void TearDown() override {
        window_.reset();
        app_.reset();
    }
    void frame() { window_->frame(app_->config().fixedStep); }
    FrameCapture* capture() { return app_->service<FrameCapture>(); }
    // The backend keeps its window to itself; it is the one window of the process.
    void resizeWindow(int w, int h) {
        for (Uint32 id = 1; id < 1000; ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id)) return SDL_SetWindowSize(window, w, h);
        ADD_FAILURE() << "no window";
    }
    // The box's centre in the 1080x1920 layout, from the canvas's centre.
    void moveBox(Vector2 centre) { box_->setLocalPosition({centre.x, centre.y, 0}); }

    Environment env_;
    testing_support::TempDir dir_;
    std::unique_ptr<App> app_;
    std::unique_ptr<SdlBackend> window_;
    RectTransform* box_ = nullptr;
};

struct Sharer : Component {};

using screen_pixels::differingPixels;

}  // namespace

TEST_F(WindowCapture, GivesTheFrameTheWindowDrew) {
    ASSERT_NE(capture(), nullptr) << "the window puts its capture on the App";
    EXPECT_EQ(capture()->size().x, SdlBackend::kWindowWidth);
    EXPECT_EQ(capture()->size().y, SdlBackend::kWindowHeight);
    struct Case {
        const char* name;
        Vector2 box;      // where the box stands for the frame
        int frames;       // frames run before the capture (a second one is still, not presented)
        int captures;     // captures in a row: one must not spoil the next
        int windowWidth;  // wider than the canvas: bars left and right, not in the picture
    };
    const Case cases[] = {
        {"the first frame", {0, 0}, 1, 1, 540},
        {"a still frame", {0, 0}, 2, 1, 540},
        {"the box moved", {-300, 600}, 1, 1, 540},
        {"captured twice in a frame", {300, -500}, 1, 2, 540},
        {"the frame after captures", {-200, -700}, 1, 1, 540},
        {"a letterboxed window", {-200, -700}, 2, 1, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moveBox(c.box);
        resizeWindow(c.windowWidth, SdlBackend::kWindowHeight);
        for (int i = 0; i < c.frames; ++i) frame();
        for (int i = 0; i < c.captures; ++i) {
            std::optional<Image> shown = capture()->capture();
            ASSERT_TRUE(shown);
            ASSERT_EQ(shown->width, SdlBackend::kWindowWidth);
            ASSERT_EQ(shown->height, SdlBackend::kWindowHeight);
            // The box's centre, in the picture's pixels from the top left (half the layout: the box
            // is 100 pixels wide).
            const int bx = int(540 / 2 + c.box.x / 2), by = int(960 / 2 - c.box.y / 2);
            EXPECT_EQ(shown->pixel(bx, by), kBox);
            EXPECT_EQ(shown->pixel(bx + 45, by - 45), kBox);
            EXPECT_EQ(shown->pixel(bx + 55, by), kBackdrop);
            EXPECT_EQ(shown->pixel(5, 5), kBackdrop);
            // The same frame as the headless screenshot draws it.
            std::optional<Image> drawn = Screenshot::capture();
            ASSERT_TRUE(drawn);
            EXPECT_EQ(differingPixels(*shown, *drawn), 0);
        }
    }
}

// A share in the window sends the window's own frame (the scene stands still, so the frame
// captured after it is the one it took).
TEST_F(WindowCapture, AShareSendsTheWindowsFrame) {
    moveBox({250, 400});
    frame();
    bool shared = false;
    auto* host = GameObject::create("Sharer")->addComponent<Sharer>();
    host->startRoutine(ScreenshotShare::CaptureAndShare("hello", std::nullopt, [&](bool ok) { shared = ok; }));
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_TRUE(shared);
    const auto& sent = ShareSheet::current().sent;
    ASSERT_EQ(sent.size(), 1u);
    std::optional<Image> picture = loadPng(sent[0].outboxImage);
    ASSERT_TRUE(picture);
    std::optional<Image> shown = capture()->capture();
    ASSERT_TRUE(shown);
    EXPECT_EQ(differingPixels(*picture, *shown), 0);
    EXPECT_EQ(picture->pixel(540 / 2 + 125, 960 / 2 - 200), kBox);
    EXPECT_EQ(picture->pixel(540 / 2, 960 / 2), kBackdrop);
}
