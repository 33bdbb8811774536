#include "round/hud/GameSounds.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "round/hud/GameColors.h"
#include "state/GameStatic.h"

using engine::Log;

engine::Ref<GameSounds> GameSounds::ins;

namespace {
// The count sounds have no slot of their own past 70.
constexpr int kLastBoxTriggerIndex = 12;
}  // namespace

void GameSounds::awake() { ins = this; }

void GameSounds::start() {
    setMusic(GameStatic::isMusicEnale());
    setSound(GameStatic::isSoundEnale());
}

void GameSounds::setSound(bool on) {
    if (engine::AudioSource* s = audioSound.get()) s->setVolume(on ? 1.f : 0.f);
}

void GameSounds::setMusic(bool on) {
    if (engine::AudioSource* s = audioMusic.get()) s->setVolume(on ? 1.f : 0.f);
}

// Off only turns the volume down: the effect still plays, silently.
void GameSounds::playEffect(const Clip& clip, const char* what) {
    engine::AudioSource* source = audioSound.get();
    if (!source) {
        Log::warning(std::string("GameSounds.") + what + ": no effect source");
        return;
    }
    if (!clip) {
        Log::warning(std::string("GameSounds.") + what + ": no clip");
        return;
    }
    source->playOneShot(clip);
}

void GameSounds::playFromTable(const std::vector<Clip>& table, long long index, const char* what, int asked) {
    if (index < 0 || index >= static_cast<long long>(table.size())) {
        Log::warning(std::string("GameSounds.") + what + ": " + std::to_string(asked) + " has no sound (" +
                     std::to_string(table.size()) + " clips)");
        return;
    }
    playEffect(table[static_cast<size_t>(index)], what);
}

void GameSounds::playStarResult(int star) {
    playFromTable(starResult, static_cast<long long>(star) - 1, "playStarResult", star);
}

void GameSounds::playNewSong() { playEffect(newSong, "playNewSong"); }

void GameSounds::playButtonClick() {
    if (IMenuMelody* melody = bgMusic.get()) {
        melody->playNextNote();
    } else {
        Log::warning("GameSounds.playButtonClick: no menu melody");
    }
}

void GameSounds::playGameMusic() {
    if (engine::AudioSource* s = audioMusic.get()) s->stop();
}

void GameSounds::playMenuMusic() {}

void GameSounds::playGameOver() { playEffect(gameOver, "playGameOver"); }

void GameSounds::playNewBallAdded() { playEffect(addBallMusic, "playNewBallAdded"); }

void GameSounds::playBoxTriggerSound(int count) {
    const int index = std::min(GameColors::boxCountIndex(count), kLastBoxTriggerIndex);
    playFromTable(boxTrigger, index, "playBoxTriggerSound", count);
}
