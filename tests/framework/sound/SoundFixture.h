#pragma once
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/io/Prefs.h"
#include "framework/sound/AudioManager2.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/GameTest.h"

// A headless game with its own "Audio/" folder of flat (DC) clips, so the mixed output tells
// which clip plays and how loud: the level heard is the clip's level times its volume.
class SoundTest : public GameTest {
protected:
    struct ClipDesc {
        const char* name;
        float level;
        double seconds;
    };
    static constexpr ClipDesc kClips[] = {
        {"se_bt", 0.1f, 0.1},      {"se_bt_ok", 0.2f, 0.1},   {"se_bt_cancel", 0.3f, 0.1},
        {"clickText", 0.4f, 0.1},  {"menuTheme", 0.5f, 2.0},  {"gameOver", 0.6f, 2.0},
    };
    static float levelOf(const std::string& name) {
        for (auto& c : kClips)
            if (name == c.name) return c.level;
        return 0.f;
    }

    void SetUp() override {
        auto audio = assets_.path() / "Audio";
        std::filesystem::create_directories(audio);
        for (auto& c : kClips) {
            float level = c.level;
            ASSERT_TRUE(audio_test::writeSound((audio / (std::string(c.name) + ".wav")).string(),
                                               SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2,
                                               static_cast<int64_t>(c.seconds * 48000),
                                               [level](int64_t, int) { return level; }));
        }
        std::ofstream(audio / "broken.wav") << "not a sound at all";
        services.assetsDir = assets_.str();
        GameTest::SetUp();
        engine::AudioConfig config;
        config.capture = true;
        engine::installAudio(app(), config);
        device = app().service<engine::HeadlessAudioDevice>();
    }

    AudioManager2& audio() { return *AudioManager2::Instance(); }
    engine::Prefs& prefs() { return engine::Prefs::current(); }

    // Lets every decode finish, then runs one frame so the answers are delivered and mixed.
    void settle() {
        auto* loader = engine::AudioLoader::current();
        while (loader->pending() > 0) std::this_thread::yield();
        step();
    }

    // Peak of the left channel over the last frame mixed.
    float heard() const {
        const auto& out = device->captured();
        const size_t frame = 800 * 2;  // one 1/60 s step of stereo at 48 kHz
        float peak = 0.f;
        for (size_t i = out.size() >= frame ? out.size() - frame : 0; i < out.size(); i += 2)
            peak = std::max(peak, std::fabs(out[i]));
        return peak;
    }

    engine::HeadlessAudioDevice* device = nullptr;

private:
    testing_support::TempDir assets_;
};
