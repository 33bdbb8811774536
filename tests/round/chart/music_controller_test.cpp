/*
 * Tests the component that hands out chart notes, raises beats, judges the end of a song and lets
 * a round begin. The fixture builds an app with installed audio, puts the controller and its
 * player on one object and a fake round on another, and writes charts and tracks into a temporary
 * assets directory. Some tests fill the level data directly and query the cursor. Others step the
 * app in frames of 1/60 s, since beats and the round start come out of the frame loop. The
 * expected numbers depend on that frame length, so changing it shifts the beat tests.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "round/chart/MusicController.h"
#include "state/config/GameConfig.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/GameTest.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Groups: two at 1.0 s (the first a chord), one at 2.0 s; a second segment with one at 3.0 s.
const char* kChart = R"({"bpm":120,"num_note":5,"track_1":[
 {"speed":1,"notes":[
  [{"note_id":0,"start_time":1.0,"notes":[{"note_id":0,"start_time":1.0}]},
   {"note_id":3,"start_time":1.0,"notes":[{"note_id":3,"start_time":1.0}]}],
  [{"note_id":5,"start_time":1.0,"notes":[{"note_id":5,"start_time":1.0}]}],
  [{"note_id":1,"start_time":2.0,"notes":[{"note_id":1,"start_time":2.0}]}]]},
 {"speed":1,"notes":[
  [{"note_id":2,"start_time":3.0,"notes":[{"note_id":2,"start_time":3.0}]}]]}]})";

// The count is pasted in as raw JSON, so a case can pass a literal such as 1e20 that fits no
// integer type. It need not match the single note the chart really holds.
std::string headerChart(const std::string& numNote) {
    return R"({"bpm":100,"num_note":)" + numNote +
           R"(,"track_1":[{"speed":1,"notes":[[{"note_id":0,"start_time":1,"notes":[{"note_id":0,"start_time":1}]}]]}]})";
}

// The length in seconds becomes a frame count at 48000 per second, so 2.0 gives 96000 frames.
// Tests that read the song length rely on this figure.
std::shared_ptr<engine::AudioClip> silence(double seconds) {
    return audio_test::makeClip(static_cast<int64_t>(seconds * 48000), [](int64_t) { return int16_t(0); },
                                [](int64_t) { return int16_t(0); });
}

// Starts like the round controller: set-up asks for the audio, then resets its board and only
// afterwards is ready to be started; startGame(1) counts only when the music says it may.
class FakeRound : public engine::Component, public IRoundStarter {
public:
    MusicController* music = nullptr;
    bool preparing = false;
    bool started = false;
    int startCalls = 0;

    // The order matters: preparing stays false while LoadMusic runs, so a start request raised
    // from inside that call would be refused, and nothing here repeats it. The controller
    // therefore has to deliver its request after this method has returned.
    void initGame(const Song& song) {
        preparing = false;
        music->Init(song, this);
        music->LoadMusic(song);
        music->resetData();
        preparing = true;
    }
    void startGame(int mode) override {
        // Counted before the gate, so refused requests show up too. A count of 1 together with
        // started being true means the first request already succeeded.
        ++startCalls;
        // Mode 2 skips both conditions. Any other mode needs the set-up to be complete and the
        // controller to allow the start.
        if (mode != 2 && (!preparing || !music->CanStartGame())) return;
        started = true;
        music->SetCanGenerateNextNote(true);
    }
    // Bonus rows derive their length from this speed: the default box size divided by 8.
    float currentBoxSpeed() const override { return 8.f; }
};

class MusicControllerTest : public GameTest {
protected:
    // These settings go in the constructor because GoogleTest runs it before SetUp, where the app
    // is first used.
    MusicControllerTest() {
        services.assetsDir = assets_.str();
        appConfig.fixedStep = kFrame;
    }
    void SetUp() override {
        GameTest::SetUp();
        engine::installAudio(app());
        // Raised so that one long frame reaches the controller whole; the beat test steps 1.7 s at
        // once.
        app().time().maximumDeltaTime = 10;
        auto* object = engine::GameObject::create("music");
        music = object->addComponent<MusicController>();
        player = object->addComponent<MusicPlayer>();
        // The two components are linked by hand here, as are the round and the controller below.
        // Tests that skip initGame have only these links.
        music->musicPlayer = player;
        round = engine::GameObject::create("round")->addComponent<FakeRound>();
        round->music = music;
    }
    void packageChart(const std::string& name, const std::string& text) {
        fs::create_directories(assets_.path() / "Level");
        std::ofstream(assets_.path() / "Level" / (name + ".json")) << text;
    }
    // Writes 16-bit PCM WAV data under an .mp3 name. When answerAtOnce is in force, the clip comes
    // from the stub loader, so the file matters for being there and not for its sound.
    void packageTrack(const std::string& name) {
        fs::create_directories(assets_.path() / "MusicData");
        ASSERT_TRUE(audio_test::writeSound((assets_.path() / "MusicData" / (name + ".mp3")).string(),
                                           SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 4800));
    }
    // Every track decodes at once, as a clip cache would answer.
    void answerAtOnce() {
        // The callback runs inside the loader call itself, with an empty error text. This is the
        // hardest timing for the round, because the answer arrives before its set-up is over.
        player->clipLoader = [](const std::string&, engine::AudioLoader::Done done) { done(silence(2.0), ""); };
    }
    // Returns the address inside the level data, so the tests check that the cursor hands out that
    // very group and not an equal copy.
    MusicController::Group* group(size_t segment, size_t index) {
        return &music->levelData.segments[segment].notes[index];
    }

    testing_support::TempDir assets_;
    MusicController* music = nullptr;
    MusicPlayer* player = nullptr;
    FakeRound* round = nullptr;
};

TEST_F(MusicControllerTest, CursorHandsOutOneDueGroupPerCallInFileOrder) {
    ASSERT_TRUE(music->levelData.loadFromText(kChart, "test"));
    music->resetData();
    struct Call {
        float time;
        int segment;  // -1: nothing
        int index;
    } calls[] = {
        {0.5f, -1, 0}, {0.999f, -1, 0},
        {1.0f, 0, 0}, {1.0f, 0, 1},  // due together: successive calls
        {1.5f, -1, 0}, {std::nanf(""), -1, 0},
        {9.0f, 0, 2}, {9.0f, 1, 0},  // late ones still come one at a time
        {9.0f, -1, 0}, {100.f, -1, 0},  // exhausted
    };
    // The second pass repeats the same calls after resetData, which shows that the reset rewinds
    // an exhausted cursor to the first group.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first pass" : "after resetData");
        for (const auto& c : calls) {
            SCOPED_TRACE(testing::Message() << "time " << c.time);
            auto* got = music->getNextNotes(false, c.time);
            if (c.segment < 0)
                EXPECT_EQ(got, nullptr);
            else
                EXPECT_EQ(got, group(size_t(c.segment), size_t(c.index)));
        }
        music->resetData();
    }
    // The test cursor runs on its own flags and is not reset by resetData.
    EXPECT_EQ(music->GetNextNoteByDataForTest(1.f), group(0, 0));
    music->resetData();
    EXPECT_EQ(music->GetNextNoteByDataForTest(1.f), group(0, 1));
    EXPECT_EQ(music->getNextNotesByData(1.f), group(0, 0));
}

// Covers each kind of gap: segments 0 and 2 have no groups, and segment 1 has a group without
// rows, a row without notes and an empty group at its end. One call must cross all the gaps before
// the next real group, since a null result would look like nothing being due.
TEST_F(MusicControllerTest, EmptyChartEntriesAreSteppedOver) {
    auto row = [](float t) {
        ChartRow r;
        r.start_time = t;
        r.notes = {NoteInfo(1, 1.f, t, 0.f)};
        return r;
    };
    ChartRow noNotes = row(1.f);
    noNotes.notes.clear();
    auto& segments = music->levelData.segments;
    segments.resize(4);
    segments[1].notes = {{}, {noNotes}, {row(1.f)}, {}};
    segments[3].notes = {{row(2.f)}};
    LogCapture log;
    EXPECT_EQ(music->getNextNotesByData(5.f), &segments[1].notes[2]);
    EXPECT_EQ(music->getNextNotesByData(5.f), &segments[3].notes[0]);
    EXPECT_EQ(music->getNextNotesByData(5.f), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "empty group"));

    // The cursor now stands beyond the end of an empty list, and the call must still return null.
    music->levelData.segments.clear();
    EXPECT_EQ(music->getNextNotesByData(5.f), nullptr);
}

// The caps equal three eighths of the note count, rounded down: 100 gives 37.5, so 37, and 399
// gives 149.625, so 149. For 1e20 the expected value is three eighths of the largest 32-bit int,
// so the count has to be clamped before it is scaled.
TEST_F(MusicControllerTest, BonusCapFromNoteCountWithoutOverflow) {
    struct Case {
        const char* numNote;
        int cap;
    } cases[] = {{"100", 37}, {"399", 149}, {"0", 0}, {"1e20", 805306367}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numNote);
        // Each case has its own id and so its own chart file, because all cases share one assets
        // directory.
        const std::string id = "bonus" + std::to_string(n++);
        packageChart(id, headerChart(c.numNote));
        music->LoadLevelData(Song(id, "", "b", "s", true, false, true, true));
        EXPECT_TRUE(music->levelData.loaded);
        EXPECT_EQ(music->maxNoteBonus, c.cap);
    }
}

TEST_F(MusicControllerTest, BonusBatchesUntilTheCapOrTheRequestedTime) {
    // Bonus rows need the round's box speed, and this test never calls Init, so the link is set
    // directly.
    music->gameController = round;
    // The cap counts batches, not rows. With 149 the cap ends the loop; with 1000 the requested
    // time does, as slots about 0.2 s apart reach 50 s after some 250 batches. The range leaves
    // room for rounding and for the slots at both ends.
    struct Case {
        int cap;
        int minBatches, maxBatches;
    } cases[] = {{149, 149, 149}, {1000, 250, 252}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cap);
        music->resetData();
        music->maxNoteBonus = c.cap;
        int batches = 0;
        while (auto* rows = music->getNextNotesBonusTime(50.f)) {
            ++batches;
            ASSERT_GE(rows->size(), 2u);
            ASSERT_LE(rows->size(), 4u);
            const ChartRow& r = rows->front();
            // Rows carry the requested time, not the time of the slot they fill, so a late batch
            // still starts now.
            EXPECT_EQ(r.start_time, 50.f);
            EXPECT_FLOAT_EQ(r.length, GameConfig::defaultBoxSize / 8.f);
            EXPECT_EQ(r.size_y, GameConfig::defaultBoxSize);
            ASSERT_EQ(r.notes.size(), 1u);
            EXPECT_EQ(r.notes[0].noteId, -1);
            EXPECT_EQ(r.notes[0].length, 240.f);
            // Stops the test if the batches never run out, as the loop otherwise ends only on
            // null.
            ASSERT_LT(batches, 10000);
        }
        EXPECT_GE(batches, c.minBatches);
        EXPECT_LE(batches, c.maxBatches);
    }
    music->resetData();
    music->maxNoteBonus = 10;
    // The first batch is available at time 0, and taking it moves the next slot beyond 0.1 s.
    EXPECT_NE(music->getNextNotes(true, 0.f), nullptr);
    EXPECT_EQ(music->getNextNotes(true, 0.1f), nullptr) << "below nextBonusTime";
}

// Beat k is due at 0.225 + k · 60 / bpm seconds. At 120 bpm, 1.3 s covers 0.225, 0.725 and 1.225,
// so 3 beats. The jump to 2.0 s gives floor(1.775 / 0.5) + 1 = 4 as the index, though only two
// beats were raised. At 300 bpm, floor(9.775 / 0.2) + 1 = 49.
TEST_F(MusicControllerTest, SceneClockBeats) {
    struct Case {
        const char* name;
        int bpm;
        std::vector<double> frames;
        int ticks;
        int64_t index;
    } cases[] = {
        {"120 bpm for 1.3 s", 120, std::vector<double>(78, kFrame), 3, 3},
        // A jump frame raises one beat; the index counts from the delayed time.
        {"jump from 0.3 s to 2.0 s", 120, {0.3, 1.7}, 2, 4},
        // Faster than the delay plus a frame: no beat may be lost.
        {"300 bpm for 10 s", 300, std::vector<double>(600, kFrame), 49, 49},
        {"bpm 0", 0, std::vector<double>(60, kFrame), 0, 0},
        {"bpm -5", -5, std::vector<double>(60, kFrame), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* clock = engine::GameObject::create("clock")->addComponent<MusicController>();
        clock->bpm = c.bpm;
        std::vector<std::string> order;
        std::vector<double> at;
        clock->onBPMTick.subscribe([&](int bpm) {
            EXPECT_EQ(bpm, c.bpm);
            order.push_back("bpm");
            at.push_back(clock->sceneTime());
        });
        clock->onTick.subscribe([&](int) { order.push_back("tick"); });
        LogCapture log;
        step();  // created: the scene clock starts now
        // Drops whatever the creation frame raised, so the counts below cover only the frames of
        // the case.
        order.clear();
        at.clear();
        clock->sceneBeatIndex = 0;
        for (double dt : c.frames) app().step(dt);
        EXPECT_EQ(int(at.size()), c.ticks);
        EXPECT_EQ(clock->sceneBeatIndex, c.index);
        // Two events per beat with "bpm" in every even place leaves "tick" for the odd ones, so
        // onBPMTick must fire before onTick on each beat.
        ASSERT_EQ(order.size(), at.size() * 2);
        for (size_t i = 0; i < order.size(); i += 2) EXPECT_EQ(order[i], "bpm");
        if (c.bpm == 120 && c.frames.size() == 78) {
            // Each beat on the first frame past D + k·P.
            for (size_t k = 0; k < at.size(); ++k) {
                const double due = 0.225 + 0.5 * double(k);  // from the clock's creation
                EXPECT_GT(at[k], due);
                EXPECT_LE(at[k], due + kFrame + 1e-6);
            }
        }
        if (c.bpm <= 0) {
            // A tempo of zero or less is reported once, not on each of the 60 frames.
            EXPECT_EQ(log.count("cannot tick"), 1);
        }
        engine::destroy(clock->gameObject());
        step();
    }
}

TEST_F(MusicControllerTest, BeatsMoveToTheAudioClockOnceItRuns) {
    ASSERT_TRUE(music->levelData.loadFromText(kChart, "test"));
    music->bpm = 120;
    player->mainSource->setClip(silence(3.0));
    std::vector<double> audioTicks;
    int sceneTicks = 0;
    // The audio position tells the clocks apart: a beat raised while it is below 0.1 s must come
    // from the scene clock, as the first audio beat is due only at 0.225 s.
    music->onBPMTick.subscribe([&](int) {
        const double audio = music->GetCurrentTimePlay();
        if (audio < 0.1)
            ++sceneTicks;
        else
            audioTicks.push_back(audio);
    });
    // Thirty frames make 0.5 s, which covers the scene beat at 0.225 but not the one at 0.725.
    step(30);
    EXPECT_EQ(sceneTicks, 1);

    // Audio playing but the round not allowed to start: no beats on either clock.
    music->PlayMusic();
    app().runFor(0.5);
    EXPECT_TRUE(audioTicks.empty());
    // Back to position 0, so that the audio beats counted below start from the beginning of the
    // clip.
    music->PauseMusic();
    music->SetTimePlayMusic(0);

    // Loading takes the song length from the clip and lets the round start, which is what frees
    // the beats held back above.
    music->OnSongAudioLoaded();
    EXPECT_EQ(music->totalTime, 3.f);
    music->PlayMusic();
    sceneTicks = 0;
    app().runFor(1.3);
    EXPECT_EQ(sceneTicks, 1) << "the beat right after loading, on the scene clock";
    ASSERT_EQ(audioTicks.size(), 3u);
    for (size_t k = 0; k < audioTicks.size(); ++k) {
        const double due = 0.225 + 0.5 * double(k);
        EXPECT_GT(audioTicks[k], due);
        EXPECT_LE(audioTicks[k], due + kFrame + 1e-6);
    }
}

// With a 100 s clip, new notes stop between 98.86 and 98.88 s, and the song ends between 99.86 and
// 99.87 s. The gap of about one second lets the last notes play out before the source is paused.
TEST_F(MusicControllerTest, EndOfSongAndStars) {
    player->mainSource->setClip(silence(100.0));
    step();  // the frame time is now 1/60 s
    struct EndCase {
        float position;
        bool canGenerate;
        bool ended;
    } ends[] = {{98.86f, true, false}, {98.88f, false, false}, {99.86f, false, false}, {99.87f, false, true}};
    for (const auto& c : ends) {
        SCOPED_TRACE(c.position);
        // Clears the stop on note generation left by the previous position, so each case is judged
        // alone.
        music->resetData();
        music->PlayMusic();
        music->SetTimePlayMusic(c.position);
        EXPECT_EQ(music->CheckEndSong(), c.ended);
        EXPECT_EQ(music->CanGenerateNextNote(), c.canGenerate);
        EXPECT_EQ(player->mainSource->isPlaying(), !c.ended);
        EXPECT_TRUE(c.ended ? player->mainSource->isPaused() : true);
    }

    music->totalTime = 100;
    struct StarCase {
        float position;  // the grade counts one second ahead
        // At 29 s the grade sees 30 of 100 s, and exactly 30 percent earns no star; 29.5 s gives
        // 30.5 percent and one star. The second star likewise needs more than 60 percent, and the
        // third comes between 99 and 99.5.
        int stars;
    } stars[] = {{29.f, 0}, {29.5f, 1}, {49.f, 1}, {59.f, 1}, {60.f, 2}, {98.f, 2}, {98.5f, 3}};
    for (const auto& c : stars) {
        SCOPED_TRACE(c.position);
        music->SetTimePlayMusic(c.position);
        EXPECT_EQ(music->GetGameStarByNotePass(0), c.stars);
    }
    // Without a known length there is no share to compute, and the grade must be 0.
    music->totalTime = 0;
    EXPECT_EQ(music->GetGameStarByNotePass(0), 0);
}

TEST_F(MusicControllerTest, NoClipIsNeverTheEndOfTheSong) {
    step();
    music->resetData();
    EXPECT_FALSE(music->CheckEndSong());
    EXPECT_TRUE(music->CanGenerateNextNote());
}

// The result counts rows, not groups: up to 1.5 s the chart has a chord of two rows and a single
// one, so 3. The skipping must finish within the call even when the time scale is 0 and frame time
// does not advance. Infinite and huge times skip all 5 rows, and a negative time skips none.
TEST_F(MusicControllerTest, RevivalResetEndsEvenWithoutFrameTime) {
    ASSERT_TRUE(music->levelData.loadFromText(kChart, "test"));
    struct Case {
        double timeScale;
        float time;
        int64_t rows;
    } cases[] = {{1, 1.5f, 3}, {0, 1.5f, 3}, {0, 1e30f, 5}, {0, -1.f, 0},
                 {0, std::numeric_limits<float>::infinity(), 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " time " << c.time);
        app().time().timeScale = c.timeScale;
        // The new time scale reaches deltaTime only with the next frame, which the assertion below
        // confirms.
        step();
        ASSERT_EQ(engine::Time::deltaTime() == 0, c.timeScale == 0);
        // Cleared first, so that a true value afterwards can only come from the revival reset.
        music->SetCanStartGame(false);
        EXPECT_EQ(music->resetDataForRevival(c.time), c.rows);
        EXPECT_TRUE(music->CanStartGame());
    }
    // The cursor goes on after the skipped rows.
    app().time().timeScale = 1;
    // The previous case skipped all 5 rows, so a result of 3 shows that each revival counts again
    // from the start of the chart.
    EXPECT_EQ(music->resetDataForRevival(1.5f), 3);
    EXPECT_EQ(music->getNextNotesByData(5.f), group(0, 2));
}

TEST_F(MusicControllerTest, RoundStartsOnceTheAudioIsReady) {
    packageChart("bai", kChart);
    packageTrack("bai_Inst");
    packageTrack("bai_Voices");
    answerAtOnce();
    LogCapture log;
    Song song("bai", "", "Bài", "Ca sĩ", true, false, true, true);
    round->initGame(song);
    EXPECT_EQ(round->startCalls, 0) << "the audio answered inside the set-up";
    EXPECT_EQ(music->bpm, 120);
    EXPECT_TRUE(log.contains(LogLevel::Info, "StartLoadMusic :: "));
    // The start request is delivered in this frame, when preparing is already true, so one request
    // is enough.
    step();
    EXPECT_TRUE(round->started);
    EXPECT_EQ(round->startCalls, 1);
    EXPECT_TRUE(music->CanStartGame());
    EXPECT_TRUE(music->CanGenerateNextNote());
    // The length comes from the 2 s clip of the stub loader, not from the packaged file.
    EXPECT_EQ(music->totalTime, 2.f);
    EXPECT_TRUE(log.contains(LogLevel::Info, "SongAudioLoadFinished"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "totalTime :: 2"));
}

// Either missing half must hold the round back without even a refused start request. The stub
// loader answers any path with a clip, so the error in the first case comes from the absent track
// files and not from decoding.
TEST_F(MusicControllerTest, RoundWaitsOnAnAudioErrorOrAMissingChart) {
    struct Case {
        const char* id;
        bool chart;
        bool tracks;
        const char* log;
    } cases[] = {{"khong-nhac", true, false, "SongAudioLoadError"},
                 {"khong-ban", false, true, "cannot start"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.chart) packageChart(c.id, kChart);
        if (c.tracks) {
            packageTrack(std::string(c.id) + "_Inst");
            packageTrack(std::string(c.id) + "_Voices");
        }
        answerAtOnce();
        LogCapture log;
        round->initGame(Song(c.id, "", "b", "s", true, false, true, true));
        // Several frames pass, so a request that was merely deferred would have arrived by now.
        step(3);
        EXPECT_FALSE(round->started);
        EXPECT_EQ(round->startCalls, 0);
        EXPECT_FALSE(music->CanStartGame());
        EXPECT_TRUE(log.contains(c.log));
    }
}

}  // namespace
