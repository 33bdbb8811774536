/*
 * Runs the musical side of a round: it loads the chart, waits for the song audio, raises beats and
 * hands out groups of rows as they fall due. Init() must come before LoadMusic(), because the
 * audio callback starts the round only if the chart has loaded. From then on update() turns the
 * clock into beats, while getNextNotes() moves a segment and group cursor through the chart or
 * makes up bonus rows. The cursor and the flags on the notes belong together, and resetData()
 * rewinds both.
 */
#include "round/chart/MusicController.h"

#include <cmath>
#include <limits>
#include <random>

#include "state/LevelController.h"
#include "state/config/GameConfig.h"

namespace {

constexpr double kRevivalStep = 1.0 / 60.0;  // when the frame time is 0 (time scale 0)

// Casting a double beyond the 64-bit range is undefined, so the limit sits a little under 2^63.
// The negated test sends NaN to the maximum as well.
int64_t saturatedIndex(double value) {
    if (!(value < 9.0e18)) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(value);
}

}  // namespace

void MusicController::awake() { sceneStart_ = engine::App::get().time().time; }

double MusicController::sceneTime() const { return engine::App::get().time().time - sceneStart_; }

// The controller is kept as a plain pointer. If it is also an engine component, the reference
// taken in Init() shows whether it still exists, so callers ask here each time and must handle
// null.
IRoundStarter* MusicController::round() const {
    if (!gameController) return nullptr;
    if (roundIsComponent_ && !roundAlive_.get()) return nullptr;
    return gameController;
}

void MusicController::Init(const Song& song, IRoundStarter* controller) {
    song.LogInfo();
    currentSong = song;
    gameController = controller;
    auto* component = dynamic_cast<engine::Component*>(controller);
    roundIsComponent_ = component != nullptr;
    roundAlive_ = engine::Ref<engine::Component>(component);
    // The order matters: resetData() clears flags on the notes of the chart just loaded, and the
    // tempo is copied from it.
    LoadLevelData(song);
    resetData();
    bpm = levelData.bpm;
}

void MusicController::LoadLevelData(const Song& song) {
    DifficultMode mode = DifficultMode::normal;
    if (auto* run = LevelController::ins.get()) mode = run->gameDifficultMode;
    levelData = LevelData(song.id, LevelData::chartName(song.GetLevelFileName(), mode));
    // numNote × 150 overflows 32 bits for large counts.
    const int64_t notes = std::max<int64_t>(0, levelData.numNote);
    // Multiplied before dividing, since integer division first would lose the remainder. A chart
    // that failed to load has numNote 0, which gives no bonus groups.
    maxNoteBonus = static_cast<int>(notes * kBonusNotes / kBonusPerNotes);
}

void MusicController::LoadMusic(const Song& song) {
    engine::Log::info("StartLoadMusic :: " + std::to_string(engine::Time::realtimeSinceStartupAsDouble()));
    MusicPlayer* player = musicPlayer.get();
    if (!player) {
        engine::Log::error("MusicController: no song player; the round cannot start");
        return;
    }
    // Without this a second call would leave the old handlers in place and the round could be
    // started twice. The player is remembered separately so that the handlers are removed from the
    // one they were added to.
    unsubscribePlayer();
    subscribedPlayer_ = musicPlayer;
    loadedToken_ = player->onLoadMusicCompleted.subscribe([this] { OnSongAudioLoaded(); });
    errorToken_ = player->onLoadMusicError.subscribe([this] { OnSongAudioLoadError(); });
    // Called after subscribing, so a completion raised from within the call isn't missed.
    player->LoadSongAudio(song);
}

void MusicController::unsubscribePlayer() {
    if (MusicPlayer* old = subscribedPlayer_.get()) {
        old->onLoadMusicCompleted.unsubscribe(loadedToken_);
        old->onLoadMusicError.unsubscribe(errorToken_);
    }
    subscribedPlayer_ = nullptr;
}

void MusicController::OnSongAudioLoaded() {
    if (!levelData.loaded) {
        // Starting would play the song with nothing to hit and count it as passed.
        engine::Log::error("MusicController: the audio is ready but chart " + levelData.id +
                           " did not load (" + levelData.loadError + "); the round cannot start");
        return;
    }
    // Set before startGame(), so the round already sees the gate open if it asks during its start.
    canStartGame = true;
    canGenerateNextNote = true;
    totalTime = musicPlayer.get() ? musicPlayer->GetLength() : 0.f;
    engine::Log::info("SongAudioLoadFinished");
    engine::Log::info("totalTime :: " + std::to_string(totalTime));
    if (auto* r = round()) r->startGame(1);
    audioBeatIndex = 0;
    sceneBeatIndex = 0;
}

void MusicController::OnSongAudioLoadError() { engine::Log::info("SongAudioLoadError"); }

void MusicController::Dispose() {
    unsubscribePlayer();
    if (auto* player = musicPlayer.get()) player->Dispose();
}

void MusicController::onDestroy() {
    BPMTick::onDestroy();
    // The handlers capture `this`, so they must be gone before the object is.
    unsubscribePlayer();
}

void MusicController::update() {
    // beatOn() divides by the tempo, so an unusable one must stop here.
    if (!tempoUsable(bpm)) return;
    // Until the song has played 0.1 seconds the beats follow the scene clock, then the audio
    // position. Each clock has its own beat index because the two don't start together.
    const double audio = GetCurrentTimePlay();
    if (audio < 0.1)
        beatOn(sceneTime(), sceneBeatIndex);
    else if (canStartGame)
        beatOn(audio, audioBeatIndex);
}

bool MusicController::beatOn(double clock, int64_t& index) {
    const double period = 60.0 / bpm;
    const double delay = static_cast<double>(GameConfig::delayTimePlayMusic) + GameConfig::delayTimeDefault;
    const double heard = clock - delay;
    // The index is the next beat to raise. At 120 bpm the period is 0.5 s: with 1.2 s heard and
    // index 0, one beat is raised and the index becomes floor(2.4) + 1 = 3, due after 1.5 s. Beats
    // missed in a long frame are dropped, not raised in a burst. The negated test also rejects
    // NaN.
    if (!(heard > period * static_cast<double>(index))) return false;
    // Counted from the delayed time: fast tempos would otherwise skip every other beat.
    index = saturatedIndex(std::floor(heard / period) + 1);
    onBPMTick.raise(bpm);
    DispatchTick(bpm);
    return true;
}

// Hands out at most one group per call and moves the cursor past it. The caller picks the cursor
// and the flag, so normal play and the test walk can cross the same chart independently. The
// pointer leads into levelData and is valid only until the chart is replaced.
MusicController::Group* MusicController::nextGroup(int& segmentIndex, int& noteIndex, bool NoteInfo::*flag,
                                                   float time) {
    auto& segments = levelData.segments;
    if (segmentIndex < 0) segmentIndex = 0;
    if (noteIndex < 0) noteIndex = 0;
    // Entries with nothing to hand out are stepped over rather than read out of range.
    while (segmentIndex < static_cast<int>(segments.size())) {
        auto& groups = segments[static_cast<size_t>(segmentIndex)].notes;
        if (noteIndex >= static_cast<int>(groups.size())) {
            ++segmentIndex;
            noteIndex = 0;
            continue;
        }
        const Group& group = groups[static_cast<size_t>(noteIndex)];
        if (!group.empty() && !group.front().notes.empty()) break;
        engine::Log::warning("MusicController: skipping an empty group " + std::to_string(noteIndex) +
                             " of segment " + std::to_string(segmentIndex));
        ++noteIndex;
    }
    if (segmentIndex >= static_cast<int>(segments.size())) return nullptr;

    auto& groups = segments[static_cast<size_t>(segmentIndex)].notes;
    Group& group = groups[static_cast<size_t>(noteIndex)];
    NoteInfo& first = group.front().notes.front();
    if (first.*flag) return nullptr;
    if (!(time >= group.front().start_time)) return nullptr;  // not yet due (or no time at all)
    // Marking the first note of the first row marks the whole group as handed out, until
    // resetData() clears the flags.
    first.*flag = true;
    if (++noteIndex >= static_cast<int>(groups.size())) {
        ++segmentIndex;
        noteIndex = 0;
    }
    return &group;
}

MusicController::Group* MusicController::getNextNotesByData(float time) {
    return nextGroup(currentSegmentIndex, currentNoteIndex, &NoteInfo::spawned, time);
}

MusicController::Group* MusicController::GetNextNoteByDataForTest(float time) {
    return nextGroup(testSegmentIndex, testNoteIndex, &NoteInfo::spawnedForTest, time);
}

MusicController::Group* MusicController::getNextNotesBonusTime(float time) {
    if (currentNoteBonus >= maxNoteBonus || time < nextBonusTime) return nullptr;
    ++currentNoteBonus;
    std::uniform_int_distribution<int> count(2, 4);
    const int n = count(engine::App::get().random());
    float speed = GameConfig::defaultBoxSpeed;
    if (auto* r = round()) speed = r->currentBoxSpeed();
    // Catches zero, negative and NaN speeds before the division.
    if (!(speed > 0)) speed = GameConfig::defaultBoxSpeed;
    const float length = GameConfig::defaultBoxSize / speed;

    // The rows live in a member that is refilled each time, so a group returned earlier is
    // overwritten by the next bonus call.
    bonusRows_.assign(static_cast<size_t>(n), ChartRow{});
    for (ChartRow& row : bonusRows_) {
        row.speed = 1;
        row.length = length;
        row.size_y = GameConfig::defaultBoxSize;
        row.start_time = time;
        row.notes = {NoteInfo(-1, 1.f, 0.f, 240.f, 0, 0.f)};
    }
    // Moves on from its previous value and not from `time`, so calls that come late can each yield
    // a group until it catches up.
    nextBonusTime += length;
    return &bonusRows_;
}

MusicController::Group* MusicController::getNextNotes(bool isBonusTime, float time) {
    return isBonusTime ? getNextNotesBonusTime(time) : getNextNotesByData(time);
}

void MusicController::resetData() {
    currentSegmentIndex = 0;
    currentNoteIndex = 0;
    currentNoteBonus = 0;
    for (auto& segment : levelData.segments)
        for (auto& group : segment.notes)
            for (auto& row : group) {
                for (auto& note : row.notes) note.ResetFlags();
                for (auto& note : row.extra_notes) note.ResetFlags();
            }
    canStartGame = false;
    canGenerateNextNote = true;
    nextBonusTime = 0;
}

// Rewinds, then replays the spawning from zero up to `time` so that groups already due are marked
// and passed over. The result is the number of rows passed. With a step of 0.5 and a time of 1, it
// asks at 0, 0.5 and 1.
int64_t MusicController::resetDataForRevival(float time) {
    resetData();
    double step = engine::Time::deltaTime();
    if (!(step > 0) || !std::isfinite(step)) step = kRevivalStep;
    int64_t rows = 0;
    // Times are counted from the step number so a large `time` cannot stall the sum.
    for (int64_t k = 0;; ++k) {
        const double t = static_cast<double>(k) * step;
        if (!(t <= time)) break;
        if (currentSegmentIndex >= static_cast<int>(levelData.segments.size())) break;
        if (Group* group = getNextNotes(false, static_cast<float>(t))) rows += static_cast<int64_t>(group->size());
    }
    // Needed because resetData() closed the gate at the start.
    SetCanStartGame(true);
    return rows;
}

bool MusicController::CheckEndSong() {
    const float length = musicPlayer.get() ? musicPlayer->GetLength() : 0.f;
    // Without a clip there is no song to have ended.
    if (!(length > 0)) return false;
    // With a length of 100 s and frames of 0.02 s, the end is 99.86. New notes stop once the
    // position passes 98.86, one second sooner, and this method never turns them back on.
    const double end = static_cast<double>(length) - 2.0 * engine::Time::deltaTime() - 0.1;
    const double position = GetCurrentTimePlay();
    if (canGenerateNextNote && position > end - 1) canGenerateNextNote = false;
    if (position >= end) {
        PauseMusic();
        return true;
    }
    return false;
}

// The argument is ignored: stars come from how much of the song has played, with one second added.
// At 99 s of a 200 s song that is 50 percent. A total time of 0, as before the audio has loaded,
// gives no stars.
int MusicController::GetGameStarByNotePass(int) {
    if (!(totalTime > 0)) return 0;
    const double percent = (static_cast<double>(GetCurrentTimePlay()) + 1) * 100.0 / totalTime;
    if (percent > kStarPercent3) return 3;
    if (percent > kStarPercent2) return 2;
    if (percent > kStarPercent1) return 1;
    return 0;
}

bool MusicController::IsOnlineSong() { return false; }
void MusicController::SetCanStartGame(bool value) { canStartGame = value; }
bool MusicController::CanGenerateNextNote() { return canGenerateNextNote; }
void MusicController::SetCanGenerateNextNote(bool value) { canGenerateNextNote = value; }
bool MusicController::CanStartGame() { return canStartGame; }

void MusicController::PauseMusic() {
    if (auto* player = musicPlayer.get()) player->Pause();
}

void MusicController::PlayMusic() {
    if (auto* player = musicPlayer.get()) player->Play();
}

void MusicController::SetTimePlayMusic(float seconds) {
    if (auto* player = musicPlayer.get()) player->ChangeTime(seconds);
}

float MusicController::GetCurrentTimePlay() {
    auto* player = musicPlayer.get();
    return player ? player->GetTime() : 0.f;
}
