#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "round/chart/BPMTick.h"
#include "round/stage/Character.h"
#include "round/stage/IStageIcons.h"

// The stage of one song: its three singers, the animations around the song, the objects that
// take the beat, and the stage's own tap area, note templates and music.
class MapData : public engine::Component, public IStageIcons {
public:
    engine::Ref<Character> myPlayer;
    engine::Ref<Character> opPlayer;
    engine::Ref<Character> companionPlayer;  // may be the opponent itself
    engine::Ref<engine::GameObject> textScoreBonusEffect;
    std::vector<engine::Ref<engine::GameObject>> listStartAnimation;
    std::vector<engine::Ref<engine::GameObject>> listEndAnimation;
    std::vector<engine::Ref<engine::GameObject>> listLoseAnimation;
    std::vector<engine::Ref<engine::GameObject>> listTick;
    std::string tapArea;  // template names; empty: the round's defaults
    std::string shortNote;
    std::string longNote;
    std::string backgroundMusicStart;  // clip names under "Audio/"
    std::string backgroundMusicEnd;

    // Exchanges the player's and the opponent's places, orders and roles.
    void SwapCharacter();

    // The characters that bounce to the beat, each once.
    std::vector<Character*> BeatCharacters() const;
    // Idles the characters on `beats` and hands `clock` the stage's own object and its beat
    // receivers. The round idles on the music controller's onBPMTick; a bare clock on its onTick.
    void ConnectBeats(engine::Signal<int>& beats, BPMTick& clock);
    void ConnectBeats(BPMTick& clock) { ConnectBeats(clock.onTick, clock); }

    // Seconds an animation object is shown: its first clip over its state's speed. 0 (with a
    // warning) when that cannot be known, so a broken object never holds the round.
    static float AnimationSeconds(engine::GameObject* object);

    std::shared_ptr<engine::Sprite> myPlayerIcon(bool losing) const override;
    std::shared_ptr<engine::Sprite> opPlayerIcon(bool losing) const override;

protected:
    void onDestroy() override;

private:
    engine::Ref<BPMTick> clock_;  // owns beats_
    engine::Signal<int>* beats_ = nullptr;
    std::vector<engine::Signal<int>::Token> beatTokens_;
};
