#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "round/hud/dialogue/IStageDialog.h"

namespace engine::ui {
class Text;
}

// The story conversation box: a portrait per speaker and a line typed out letter by letter
// while a short voice sound repeats; a tap completes the line, types the next one, or closes
// the box after the last. The round waits until the box's object is hidden.
class Dialog : public engine::Component, public engine::ui::IPointerClickHandler, public IStageDialog {
public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    // Clip played while a line types when the speaker has no voice of its own.
    static constexpr const char* kDefaultVoice = "typeText";
    static constexpr const char* kClickSound = "clickText";
    static constexpr float kSecondsPerCharacter = 0.05f;
    // Entries shorter than this (in characters) are skipped.
    static constexpr int kMinEntryLength = 4;

    engine::Ref<engine::GameObject> opPlayer;
    engine::Ref<engine::GameObject> myPlayer;
    bool isUseCustomCharacter = false;
    std::vector<engine::Ref<engine::GameObject>> listCustomPlayer;
    engine::Ref<engine::ui::Text> dialogText;
    std::string dialogTextId;
    std::optional<std::string> dialogTextAsset;
    bool isRandomText = false;
    ClipPtr opPlayerSound;
    bool isOpPlayerSoundLoop = true;
    ClipPtr myPlayerSound;
    std::vector<std::string> lines;
    int lineIndex = -1;
    std::function<void()> onFinished;
    // Who speaks the line, by the name the player knows ("player" and the stage's characters
    // map to their display names; an unknown speaker shows as written).
    engine::Ref<engine::ui::Text> speakerText;
    std::map<std::string, std::string> speakerNames;
    // Shown once a line has finished typing, so the player knows a tap goes on.
    engine::Ref<engine::GameObject> continueHint;

    void Load(const std::string& path, std::function<void()> callback = nullptr) override;
    void Skip();
    void Close();

    // The speaker of the line being shown ("player" or another name); empty before the first.
    const std::string& speaker() const { return speaker_; }
    // Whether a line is still typing.
    bool isTyping() const;

    void onPointerClick(engine::ui::PointerEventData& e) override;

protected:
    void onDestroy() override;

    // Where the sounds go out; the sound manager's effect channel.
    virtual void playVoice(const ClipPtr& clip);
    virtual void playClick();

private:
    void showLine(const std::string& speaker, const std::string& spoken);
    void startVoice(ClipPtr clip);
    void typingDone();
    void stopMouths();
    void showHint(bool shown);

    engine::TweenPtr typing_;
    engine::TweenPtr voiceLoop_;
    std::string speaker_;
    // Raised with every line, so a voice clip that arrives late joins only its own line.
    uint64_t lineSerial_ = 0;
};
