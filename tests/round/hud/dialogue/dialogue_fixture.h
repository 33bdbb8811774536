/*
 * Supplies the dialogue tests with a box that records its sounds and a game that reads from a
 * temporary assets folder. SetUp writes the sound files, points the services at the folder and
 * only then starts the base game. A test next writes its dialogue text, makes a box and calls Load
 * on it, in that order, because the box reads what is on disk.
 */
#pragma once
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "framework/sound/AudioManager2.h"
#include "round/hud/dialogue/Dialog.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/GameTest.h"

// A box that counts its sounds instead of playing them.
class CountingDialog : public Dialog {
public:
    int voices = 0;
    int clicks = 0;
    std::vector<std::string> voiceClips;

protected:
    void playVoice(const ClipPtr& clip) override {
        ++voices;
        // A null clip is recorded as an empty name, so the list stays as long as the count.
        voiceClips.push_back(clip ? clip->name() : "");
    }
    void playClick() override { ++clicks; }
};

// A headless game with its own assets folder: a 0.1 s "Audio/typeText" (unless a test says
// otherwise) and dialogue texts written by the tests under "maps/".
class DialogueTest : public GameTest {
protected:
    static constexpr double kVoiceSeconds = 0.1;
    // SetUp reads this, so a fixture must change it in its constructor; a test body would be too
    // late.
    bool withTypeText = true;

    void SetUp() override {
        std::filesystem::create_directories(assets_.path() / "Audio");
        std::filesystem::create_directories(assets_.path() / "maps");
        if (withTypeText) writeClip("typeText", kVoiceSeconds);
        writeClip("clickText", 0.05);
        services.assetsDir = assets_.str();
        GameTest::SetUp();
        // Decoded now, so every line's voice starts on the frame its line does.
        if (withTypeText) {
            AudioManager2::Instance()->LoadClip(AudioChannel::SFX, Dialog::kDefaultVoice, "", [](auto) {});
            auto* loader = engine::AudioLoader::current();
            while (loader && loader->pending() > 0) std::this_thread::yield();
            step();
        }
    }

    void writeClip(const std::string& name, double seconds) {
        // A failed ASSERT here leaves only this helper, and the caller goes on. The length is
        // given in frames: 0.1 s at 48000 Hz is 4800.
        ASSERT_TRUE(audio_test::writeSound((assets_.path() / "Audio" / (name + ".wav")).string(),
                                           SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2,
                                           static_cast<int64_t>(seconds * 48000),
                                           [](int64_t, int) { return 0.2f; }));
    }
    void writeText(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // following Load. Binary mode keeps "\n" unchanged, and writing a name again replaces its
        // text.
        std::ofstream(assets_.path() / "maps" / (name + ".txt"), std::ios::binary) << text;
    }

    // A bare box: two portraits ("player" and "rival") and the text, hidden until loaded.
    CountingDialog* makeBox() {
        auto* root = engine::GameObject::createWith<engine::RectTransform>("Dialog");
        auto* box = root->addComponent<CountingDialog>();
        box->myPlayer = child(root, "player");
        box->opPlayer = child(root, "rival");
        box->dialogText = child(root, "Text")->addComponent<engine::ui::Text>();
        root->setActive(false);
        return box;
    }
    engine::GameObject* child(engine::GameObject* parent, const std::string& name) {
        auto* go = engine::GameObject::createWith<engine::RectTransform>(name);
        go->transform()->setParent(parent->transform(), false);
        return go;
    }

    static const std::string& shown(const Dialog* box) { return box->dialogText->text; }
    static bool visible(const Dialog* box) { return box->gameObject()->activeSelf(); }
    // An unset portrait counts as off.
    static bool portraitOn(const engine::Ref<engine::GameObject>& p) { return p && p->activeSelf(); }

    const testing_support::TempDir& assets() const { return assets_; }

private:
    testing_support::TempDir assets_;
};
