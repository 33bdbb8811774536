/*
 * Checks the helpers that size an image to its sprite, attach or instantiate objects under a
 * parent, and load a picture over HTTP into a raw image. The first groups are tables run against a
 * bare App. The load tests use a real socket: LoopbackImages answers on its own thread while the
 * test thread steps the App until a callback has run. Its hold() switch fixes the order between a
 * reply and a destroy, which would otherwise depend on thread timing.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"
#include "engine/io/Http.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/layout/LayoutElement.h"
#include "framework/fit/UIHelper.h"
#include "framework/loading/LoadingPort.h"
#include "framework/timing/Coroutiner.h"

using namespace engine;

namespace {

// Gives null for an object made with a plain transform, so use it only on those created with a
// RectTransform.
RectTransform* rectOf(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

std::shared_ptr<Sprite> spriteOf(float w, float h) {
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, w, h};
    s->name = "s";
    return s;
}

// An empty type to search for; its name, with the anonymous namespace, appears in the expected log
// line.
class Marker : public Component {};

}  // namespace

TEST(UIHelper, FitImageToSpriteTable) {
    struct Case {
        bool hasSprite;
        float w, h;
        Vector2 want;
    };
    const Case cases[] = {
        {true, 200, 100, {300, 150}},  // wide: height follows the proportions
        {true, 100, 200, {300, 80}},   // tall: unchanged
        {true, 100, 100, {300, 80}},   // square: unchanged
        {true, 200, 0, {300, 80}},     // no height: unchanged
        {true, 0, 0, {300, 80}},
        {false, 0, 0, {300, 80}},
    };
    App app;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto* go = GameObject::createWith<RectTransform>("img");
        // The width of 300 is the fixed side: a 200x100 sprite gives 300 * 100 / 200 = 150. The
        // height of 80 shows when nothing was changed.
        rectOf(go)->setSizeDelta({300, 80});
        auto* img = go->addComponent<ui::Image>();
        if (c.hasSprite) img->sprite = spriteOf(c.w, c.h);
        UIHelper::fitImageToSprite(img);
        EXPECT_EQ(rectOf(go)->sizeDelta(), c.want);
    }
    // A null image has to be accepted; reaching the end of the test is the check.
    UIHelper::fitImageToSprite(nullptr);
}

TEST(UIHelper, AttachUnderTable) {
    struct Case {
        bool rect;
        Vector2 anchorMin, anchorMax;
        Vector2 wantSize;
    };
    const Case cases[] = {
        {true, {0, 0}, {1, 1}, {0, 0}},          // full stretch: size follows the parent
        {true, {0, 0}, {1, 0}, {120, 40}},       // stretched one way only: size kept
        {true, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 40}},
        {false, {}, {}, {}},
    };
    App app;
    auto* parent = GameObject::createWith<RectTransform>("parent");
    // With the parent off the origin, local and world positions differ, so a position applied in
    // the wrong space would show up below.
    parent->transform()->setLocalPosition({10, 0, 0});
    const Vector3 pos{5, 6, 7}, scale{2, 2, 1};
    for (const Case& c : cases) {
        GameObject* go = c.rect ? GameObject::createWith<RectTransform>("child") : GameObject::create("child");
        if (c.rect) {
            rectOf(go)->setAnchorMin(c.anchorMin);
            rectOf(go)->setAnchorMax(c.anchorMax);
            rectOf(go)->setSizeDelta({120, 40});
        }
        EXPECT_EQ(UIHelper::attachUnder(go, pos, scale, parent->transform(), false), go);
        EXPECT_EQ(go->transform()->parent(), parent->transform());
        EXPECT_EQ(go->transform()->localScale(), scale);
        if (c.rect) {
            EXPECT_EQ(rectOf(go)->anchoredPosition3D(), pos);
            EXPECT_EQ(rectOf(go)->sizeDelta(), c.wantSize);
        } else {
            EXPECT_EQ(go->transform()->localPosition(), pos);
        }
    }
    // A null object comes back as null, even with a valid parent.
    EXPECT_EQ(UIHelper::attachUnder(nullptr, pos, scale, parent->transform(), true), nullptr);
}

TEST(UIHelper, InstantiateUnderGivesTheComponentOrNone) {
    App app;
    auto* parent = GameObject::create("parent");
    parent->transform()->setPosition({100, 0, 0});
    UIHelper::Template withMarker = [] {
        auto* go = GameObject::create("popup");
        // The template's own position and the parent's 100 both have to drop out: the copy must
        // end at local zero.
        go->transform()->setPosition({3, 3, 3});
        go->addComponent<Marker>();
        return go;
    };
    UIHelper::Template without = [] { return GameObject::create("stray"); };

    Marker* m = UIHelper::instantiateUnder<Marker>(withMarker, parent->transform(), true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->transform()->parent(), parent->transform());
    EXPECT_EQ(m->transform()->localPosition(), Vector3(0));

    LogCapture logs;
    // Three ways to get null: a copy lacking the component, an empty template function, and a name
    // that is not registered.
    EXPECT_EQ(UIHelper::instantiateUnder<Marker>(without, parent->transform(), true), nullptr);
    EXPECT_EQ(UIHelper::instantiateUnder<Marker>(UIHelper::Template{}, parent->transform(), true), nullptr);
    EXPECT_EQ(UIHelper::instantiateUnder<Marker>(std::string("NoSuchTemplate"), parent->transform(), true), nullptr);
    // Removal takes effect at the end of a frame, so the stray copy can still be found until this
    // step.
    app.step();
    EXPECT_EQ(app.world().find("stray"), nullptr);  // the copy without the component is removed
    EXPECT_TRUE(logs.contains("has no (anonymous namespace)::Marker"));
}

namespace {

std::string pngBytes(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // Four bytes per pixel, alpha included, all set to 200; 4x2 pixels take 32 bytes. If encoding
    // fails, the result is an empty string.
    img.rgba.assign(static_cast<size_t>(w * h * 4), 200);
    return encodePng(img).value_or("");
}

// A tiny loopback web server for three fixed pictures; one request per connection.
class LoopbackImages {
public:
    LoopbackImages() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so parallel runs don't collide; getsockname
        // below reads back the one it chose.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket is listening and port_ is set, because serve() uses the
        // socket at once.
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters. The flag goes up first so that a reply woken by hold(false) finds it set;
    // the shutdown then releases a thread blocked in accept; the join comes before the members
    // that serve() uses are destroyed. A std::thread destroyed while still joinable ends the
    // program.
    ~LoopbackImages() {
        stopping_ = true;
        hold(false);
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // While held, replies wait: a test can change the world before one arrives.
    void hold(bool on) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ = on;
        }
        // Notified after the lock is released, so the woken thread need not wait for the mutex
        // again.
        changed_.notify_all();
    }

private:
    void serve() {
        while (!stopping_) {
            int fd = ::accept(listen_, nullptr, nullptr);
            // accept fails once the destructor has shut the socket down, and that is the usual way
            // out of the loop.
            if (fd < 0) return;
            std::string req;
            char buf[1024];
            // TCP may deliver the request in pieces, so reading goes on until the blank line that
            // ends the headers. If the peer closes early, what has arrived so far is used.
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The predicate covers both spurious wake-ups and a release that came before the
                // wait began.
                changed_.wait(lock, [this] { return !held_ || stopping_; });
            }
            std::string status = "200 OK", body;
            // The space after the path belongs to the match, so a longer path with the same
            // beginning gets the 404.
            if (req.rfind("GET /wide.png ", 0) == 0)
                body = pngBytes(4, 2);
            else if (req.rfind("GET /garbage.png ", 0) == 0)
                body = "<html>not a picture</html>";
            else
                status = "404 Not Found";
            std::string out = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
            size_t sent = 0;
            while (sent < out.size()) {
                // send may accept only part of the data, hence the loop. MSG_NOSIGNAL turns a
                // connection closed by the client into an error return; otherwise SIGPIPE would
                // end the test process.
                ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(fd);
        }
    }
    int listen_ = -1;
    int port_ = 0;
    // Atomic because the server thread also reads it outside mutex_.
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_; changed_ is notified after each write.
    bool held_ = false;
    std::thread thread_;
};

}  // namespace

TEST(UIHelper, ImageLoadReportsEachOutcome) {
    struct Case {
        const char* path;
        bool destroyTargetFirst;
        bool wantComplete;
    };
    const Case cases[] = {
        {"/wide.png", false, true},
        {"/missing.png", false, false},
        {"/garbage.png", false, false},  // an undecodable reply is not a loaded picture
        {"/wide.png", true, false},      // the raw image went away meanwhile
    };
    LoopbackImages server;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.destroyTargetFirst ? " gone" : ""));
        App app;
        auto http = std::make_shared<Http>(app.mainQueue());
        app.setService(http);
        auto* go = GameObject::createWith<RectTransform>("raw");
        rectOf(go)->setSizeDelta({300, 10});
        auto* raw = go->addComponent<ui::RawImage>();
        auto* layout = go->addComponent<ui::LayoutElement>();
        int complete = 0, fail = 0;
        // These counters run on across cases, so each case compares differences: one start and one
        // end, whether the load succeeds or fails.
        const int starts = LoadingPort::inertStarts(), ends = LoadingPort::inertEnds();
        // The reply waits until the destroy has taken effect at the end of a frame.
        if (c.destroyTargetFirst) server.hold(true);
        Coroutiner::StartRoutine(UIHelper::ImageLoad(
            raw, server.url(c.path), [&] { ++complete; }, [&] { ++fail; }, true));
        // The request is held, the target destroyed and a frame run, and only then may the reply
        // arrive. The loader therefore meets a target that is already gone.
        if (c.destroyTargetFirst) {
            destroy(go);
            app.step();
            server.hold(false);
        }
        // The reply depends on other threads, so each check yields to let them run. Running into
        // the limit ends the test, since the counts below would mean nothing.
        ASSERT_TRUE(app.runUntil(
            [&] {
                std::this_thread::yield();
                return complete + fail > 0;
            },
            1e6));
        // One more frame gives a wrong second callback the chance to be counted.
        app.step();
        EXPECT_EQ(complete, c.wantComplete ? 1 : 0);
        EXPECT_EQ(fail, c.wantComplete ? 0 : 1);
        EXPECT_EQ(LoadingPort::inertStarts() - starts, 1);
        EXPECT_EQ(LoadingPort::inertEnds() - ends, 1);
        if (c.wantComplete) {
            // An assertion, because the next line dereferences the texture.
            ASSERT_TRUE(raw->texture);
            EXPECT_EQ(raw->texture->width, 4);
            EXPECT_FLOAT_EQ(layout->preferredHeight, 150.f);  // 300 / 4 * 2
        }
        app.removeService<Http>();
    }
}

TEST(UIHelper, ImageLoadWithoutWebClientFails) {
    App app;
    auto* raw = GameObject::createWith<RectTransform>("raw")->addComponent<ui::RawImage>();
    int fail = 0;
    Coroutiner::StartRoutine(UIHelper::ImageLoad(raw, "http://127.0.0.1:1/x.png", nullptr, [&] { ++fail; }, false));
    // No frame is stepped here, so with no Http service the failure has to be reported within
    // StartRoutine itself.
    EXPECT_EQ(fail, 1);
}
