/*
 * Loads the game's short sounds, plays them through one effects source, and applies the music and
 * sound settings. loadClips sizes the tables and asks for each clip by name; the answers fill the
 * fields one by one, and until then a play call only logs a warning. The star, song, ball, box and
 * game over calls end in playEffect, the two numbered ones after playFromTable's range check,
 * while a button click steps the menu melody instead.
 */
#include "round/hud/GameSounds.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "framework/sound/AudioManager2.h"
#include "round/hud/colours/GameColors.h"
#include "state/GameStatic.h"

using engine::Log;

engine::Ref<GameSounds> GameSounds::ins;

namespace {
// The count sounds have no slot of their own past 70.
constexpr int kLastBoxTriggerIndex = 12;
constexpr int kBoxTriggerClips = kLastBoxTriggerIndex + 1;
constexpr int kStars = 3;

void setBus(engine::Mixer::Bus bus, bool on) {
    if (engine::Mixer* mixer = engine::Mixer::current()) mixer->setBusVolume(bus, on ? 1.f : 0.f);
}
}  // namespace

// The last component to wake becomes the shared one.
void GameSounds::awake() { ins = this; }

void GameSounds::start() {
    setMusic(GameStatic::isMusicEnale());
    setSound(GameStatic::isSoundEnale());
}

void GameSounds::setSound(bool on) {
    if (engine::AudioSource* s = audioSound.get()) s->setVolume(on ? 1.f : 0.f);
    setBus(engine::Mixer::Bus::Effects, on);
}

void GameSounds::setMusic(bool on) {
    if (engine::AudioSource* s = audioMusic.get()) s->setVolume(on ? 1.f : 0.f);
    setBus(engine::Mixer::Bus::Music, on);
}

void GameSounds::loadClips() {
    AudioManager2* audio = AudioManager2::Instance();
    if (!audio) {
        Log::warning("GameSounds: no sound manager; no clips");
        return;
    }
    // The callback holds a Ref rather than this, so a clip that arrives after the component is
    // gone is dropped. A failed load still calls put, which leaves the field empty.
    engine::Ref<GameSounds> self = this;
    auto load = [audio, self](const std::string& name, std::function<void(GameSounds&, Clip)> put) {
        audio->LoadClip(AudioChannel::SFX, name, "", [self, name, put](AudioManager2::ClipPtr clip) {
            if (!clip) Log::warning("GameSounds: no clip " + name);
            if (GameSounds* s = self.get()) put(*s, std::move(clip));
        });
    };
    auto slot = [](std::vector<Clip> GameSounds::*table, size_t at) {
        return [table, at](GameSounds& s, Clip clip) {
            if (at < (s.*table).size()) (s.*table)[at] = std::move(clip);
        };
    };
    auto field = [](Clip GameSounds::*member) { return [member](GameSounds& s, Clip clip) { s.*member = std::move(clip); }; };
    // Sized before the requests go out: slot drops a clip whose place does not exist yet. Clip
    // names count from 1, so boxTrigger1 lands at index 0 and boxTrigger13 at index 12.
    boxTrigger.assign(kBoxTriggerClips, nullptr);
    for (size_t i = 0; i < boxTrigger.size(); ++i)
        load("boxTrigger" + std::to_string(i + 1), slot(&GameSounds::boxTrigger, i));
    starResult.assign(kStars, nullptr);
    for (size_t i = 0; i < starResult.size(); ++i) load("star" + std::to_string(i + 1), slot(&GameSounds::starResult, i));
    load("se_bt", field(&GameSounds::buttonClick));
    load("gameMusic", field(&GameSounds::gameMusic));
    load("addBallMusic", field(&GameSounds::addBallMusic));
    load("gameOver", field(&GameSounds::gameOver));
    load("newSong", field(&GameSounds::newSong));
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
    // Both ends are checked before the cast to size_t, which would turn -1 into a huge index. The
    // asked value is the caller's own number, kept for the log.
    if (index < 0 || index >= static_cast<long long>(table.size())) {
        Log::warning(std::string("GameSounds.") + what + ": " + std::to_string(asked) + " has no sound (" +
                     std::to_string(table.size()) + " clips)");
        return;
    }
    playEffect(table[static_cast<size_t>(index)], what);
}

void GameSounds::playStarResult(int star) {
    // Widened before the subtraction so that the lowest int cannot overflow. Star 1 plays index 0
    // and star 3 index 2; 0 becomes -1 and is logged.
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
    // Indexes past 12 share the last clip. There is no lower cap, so a negative index reaches
    // playFromTable and is logged.
    const int index = std::min(GameColors::boxCountIndex(count), kLastBoxTriggerIndex);
    playFromTable(boxTrigger, index, "playBoxTriggerSound", count);
}
