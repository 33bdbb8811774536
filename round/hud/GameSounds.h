#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "round/hud/IMenuMelody.h"
#include "state/PortRef.h"

namespace engine {
class AudioSource;
}

// The screens' one-shot sounds: result stars, unlocks, count sounds and the menu melody's steps.
class GameSounds : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static engine::Ref<GameSounds> ins;

    engine::Ref<engine::AudioSource> audioSound;
    engine::Ref<engine::AudioSource> audioMusic;
    std::vector<Clip> boxTrigger;
    Clip buttonClick;
    Clip gameMusic;
    Clip addBallMusic;
    Clip gameOver;
    Clip newSong;
    // One per result star, first star first.
    std::vector<Clip> starResult;
    PortRef<IMenuMelody> bgMusic;

    // Also the mixer's effects or music bus, so every effect of the game (buttons, the round)
    // or every music (the menu theme, the round's song) follows the setting, not only this
    // component's own source.
    void setSound(bool on);
    void setMusic(bool on);
    // Asks the sound manager for every clip above by its packaged name; each field is set as
    // its clip arrives (a missing one logs and stays empty).
    void loadClips();

    void playStarResult(int star);
    void playNewSong();
    void playButtonClick();
    void playGameMusic();
    void playMenuMusic();
    void playGameOver();
    void playNewBallAdded();
    void playBoxTriggerSound(int count);

protected:
    void awake() override;
    void start() override;

private:
    void playEffect(const Clip& clip, const char* what);
    void playFromTable(const std::vector<Clip>& table, long long index, const char* what, int asked);
};
