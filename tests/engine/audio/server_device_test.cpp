/*
 * Checks when the window may use the sound server, how opening fails when none answers, and how
 * the device paces its requests against a real one. The server and driver are chosen through
 * environment variables, which belong to the whole process, so each test sets them before opening
 * audio and restores them on leaving scope. Failures are provoked with a missing socket and a mute
 * one, while the pacing test starts its own server process.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/PulseAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or clears it) for one test, then puts it back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied at once, because the later setenv or unsetenv may invalidate the pointer getenv
        // returned. An empty optional means the variable was unset, which differs from set but
        // empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// No socket exists at this path, so connecting is refused at once and does not run into the
// timeout.
constexpr const char* kNoServer = "unix:/nonexistent/ballad-no-server/native";

TEST(SoundServerSelection, OnlyAnUnsetDriverOrTheServersOwnLetsTheWindowUseTheServer) {
    struct Case {
        const char* driver;
        bool allowed;
    };
    const Case cases[] = {{nullptr, true}, {"", true}, {"pulseaudio", true}, {"PulseAudio", true},
                          {"dummy", false}, {"alsa", false}, {"disk", false}};
    for (const Case& c : cases) {
        EnvVar driver("SDL_AUDIODRIVER", c.driver);
        EXPECT_EQ(engine::soundServerAllowed(), c.allowed) << (c.driver ? c.driver : "(unset)");
    }
}

TEST(SoundServerSelection, AnUnreachableServerIsSaidAndTheWindowFallsBack) {
    struct Case {
        const char* driver;
        const char* kind;        // the device the window ends with
        bool triesServer;
    };
    // SDL's own server driver cannot reach the missing server either, so that row ends headless.
    const Case cases[] = {{"pulseaudio", "headless", true}, {"dummy", "sdl", false}};
    for (const Case& c : cases) {
        EnvVar server("PULSE_SERVER", kNoServer);
        EnvVar driver("SDL_AUDIODRIVER", c.driver);
        engine::LogCapture log;
        // Holds its own copy of the kind, since the device it came from may go with the app at the
        // end of the inner scope.
        std::string kind;
        {
            engine::App app;
            kind = engine::installAudio(app, {.sdl = true})->kind();
        }
        EXPECT_EQ(kind, c.kind) << c.driver;
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "the sound server: "), c.triesServer) << c.driver;
        EXPECT_EQ(log.contains("trying SDL's audio"), c.triesServer) << c.driver;
        EXPECT_FALSE(log.contains("audio: sound server device")) << c.driver;
    }
}

// A socket that takes connections and never says a word: a hung server.
class SilentSocket {
public:
    SilentSocket() {
        path_ = (fs::temp_directory_path() / ("ballad-silent-" + std::to_string(getpid()))).string();
        // A socket file left by an earlier process with the same id would make bind fail.
        unlink(path_.c_str());
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds; the zeroed struct supplies the
        // terminator.
        path_.copy(addr.sun_path, sizeof(addr.sun_path) - 1);
        // Nothing calls accept: the kernel completes connections into the backlog of 4, so a
        // client connects and then waits for a reply. On failure the cleared path keeps the
        // destructor from unlinking.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd_, 4) != 0) path_.clear();
    }
    ~SilentSocket() {
        close(fd_);
        if (!path_.empty()) unlink(path_.c_str());
    }
    std::string address() const { return "unix:" + path_; }

private:
    std::string path_;
    int fd_ = -1;
};

TEST(SoundServerDevice, OpenFailsWithAReasonWhenNoServerAnswers) {
    SilentSocket silent;
    struct Case {
        // Owns its text, because address() returns a temporary string that a plain pointer would
        // outlive.
        std::string server;
        const char* why;
    };
    const Case cases[] = {{kNoServer, "the sound server: "},
                          {silent.address(), "the sound server: no answer within 500 ms"}};
    for (const Case& c : cases) {
        EnvVar server("PULSE_SERVER", c.server.c_str());
        std::string why;
        auto mixer = std::make_shared<engine::Mixer>();
        EXPECT_EQ(engine::PulseAudioDevice::open(mixer, 256, why), nullptr) << c.server;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.server << ": " << why;
    }
}

// A private sound server with a null sink in a scratch folder, as the window benches start.
class PrivateServer {
public:
    PrivateServer() {
        const char* binary = "/usr/bin/pulseaudio";
        // Returning here leaves the folder empty and the pid 0, so the destructor has nothing to
        // undo.
        if (access(binary, X_OK) != 0) return;
        dir_ = fs::temp_directory_path() / ("ballad-pulse-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        socket_ = (dir_ / "native").string();
        const std::string home = "HOME=" + dir_.string(), runtime = "XDG_RUNTIME_DIR=" + dir_.string(),
                          pulsePath = "PULSE_RUNTIME_PATH=" + dir_.string();
        const std::string protocol = "module-native-protocol-unix auth-anonymous=1 socket=" + socket_;
        // Staying in the foreground makes the server a direct child, so pid_ is the process to
        // stop and reap. It loads only the two modules named here, does not exit when idle, and
        // takes clients without a cookie.
        std::vector<std::string> args = {binary, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                         "-L", "module-null-sink sink_name=ballad rate=48000", "-L", protocol,
                                         "--log-target=file:" + (dir_ / "log").string()};
        std::vector<char*> argv;
        // These pointers refer into args, which must not change until posix_spawn returns.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {home, runtime, pulsePath, "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, binary, nullptr, nullptr, argv.data(), envp.data()) != 0) {
            // A failed spawn leaves the pid unspecified, so it is reset before the destructor
            // tests it.
            pid_ = 0;
            return;
        }
        struct stat st {};
        // Polls for the socket file for up to 5 seconds, 250 waits of 20 ms.
        for (int i = 0; i < 250 && stat(socket_.c_str(), &st) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        up_ = stat(socket_.c_str(), &st) == 0;
    }
    ~PrivateServer() {
        // Pid 0 must not reach kill, where it means the whole process group. Waiting for the exit
        // before removing the folder keeps the server from writing into it meanwhile.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool up() const { return up_; }
    std::string address() const { return "unix:" + socket_; }

private:
    fs::path dir_;
    std::string socket_;
    pid_t pid_ = 0;
    bool up_ = false;
};

// Waits for the server's real-rate requests (the null sink's first wake may be seconds away).
template <typename Done>
bool waitUntil(Done done) {
    // Gives up after about 10 seconds. The condition runs many times, and once more for the
    // result, so it must be repeatable.
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
}

TEST(SoundServerDevice, TheServerAsksForWholeBuffersAndStopSilencesAtOnce) {
    // Declared first and so destroyed last: the device closes before its server is stopped.
    PrivateServer pulse;
    if (!pulse.up()) GTEST_SKIP() << "no pulseaudio binary to start a private server";
    EnvVar server("PULSE_SERVER", pulse.address().c_str());
    engine::LogCapture log;
    auto mixer = std::make_shared<engine::Mixer>();
    std::string why;
    auto device = engine::PulseAudioDevice::open(mixer, 256, why);
    ASSERT_NE(device, nullptr) << why;
    EXPECT_EQ(device->bufferFrames(), 256);
    EXPECT_TRUE(log.contains("audio: sound server device 48000 Hz, 256 frames a request")) << why;

    // Past the first fill, twenty buffers' worth of requests.
    const int64_t enough = 2 * 256 + 20 * 256;
    ASSERT_TRUE(waitUntil([&] { return device->mixedFrames() >= enough; })) << device->mixedFrames();
    // A buffer a request (the server may ask for a sliver after a late one): not a quarter of one.
    EXPECT_EQ(device->requestFrames(), 256);
    EXPECT_GE(device->mixedFrames(), device->requests() * 256 / 2) << device->requests() << " requests";
    EXPECT_EQ(mixer->clock(), device->mixedFrames());

    device->stop();
    EXPECT_TRUE(device->stopped());
    const int64_t atStop = device->mixedFrames();
    // At 48000 Hz a 256-frame buffer lasts about 5.3 ms, so 50 ms leaves room for nine more
    // requests to show if mixing went on.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(device->mixedFrames(), atStop);
    EXPECT_EQ(mixer->clock(), atStop);
}

}  // namespace
