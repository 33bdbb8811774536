/*
 * Runs a MusicPlayer component through loading, playback and teardown. The fixture writes short
 * sound files to a packaged and a downloaded folder, and counts how often the player raises its
 * completed and error events. With the real loader, settle() waits for decoding and steps frames
 * until the answers are in. Tests about timing swap in their own clipLoader, which answers at once
 * or parks its callbacks in HeldLoads. The counters add up until a test sets them back to zero, so
 * a body that loads several songs resets them between loads.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "round/chart/MusicPlayer.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/GameTest.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// At 48000 Hz these are 24000 and 12000 frames, a gap far wider than the 1e-3 s tolerance of the
// length checks.
constexpr double kPackagedSeconds = 0.5;
constexpr double kDownloadedSeconds = 0.25;

// Only the id, the file id and the vocal flag vary; the other arguments stay fixed because no test
// here depends on them.
Song makeSong(const std::string& id, const std::string& fileId, bool hasVocal) {
    return Song(id, fileId, "Bài", "Ca sĩ", true, false, true, hasVocal);
}

// Packaged tracks in a temporary assets folder, downloaded ones in the data folder; the two places
// hold clips of different lengths so a loaded clip tells where it came from.
class MusicPlayerTest : public GameTest {
public:
    // Done in the constructor so the folder is known before SetUp() runs. The member assets_ is
    // already built when this body executes.
    MusicPlayerTest() { services.assetsDir = assets_.str(); }

    void SetUp() override {
        GameTest::SetUp();
        engine::installAudio(app());
        player = engine::GameObject::create("player")->addComponent<MusicPlayer>();
        // Counters rather than flags, so an event raised twice shows up as 2 and fails the checks
        // for exactly one.
        player->onLoadMusicCompleted.subscribe([this] { ++completed; });
        player->onLoadMusicError.subscribe([this] { ++errors; });
    }

    // The content is 16-bit WAV although the name ends in .mp3, the extension the tests expect in
    // the player's paths. A length of 0.25 s gives 12000 frames, and 0 gives a file that has a
    // header but no samples.
    void writeTrack(const fs::path& folder, const std::string& name, double seconds) {
        fs::create_directories(folder);
        const auto frames = static_cast<int64_t>(seconds * 48000);
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(audio_test::writeSound((folder / (name + ".mp3")).string(), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                           48000, 2, frames));
    }
    void package(const std::string& name) { writeTrack(assets_.path() / "MusicData", name, kPackagedSeconds); }
    // Leaves a packaged track of the same name in place, so both copies can exist at once.
    void download(const std::string& name) {
        writeTrack(dataDir().path() / "data" / "MusicData", name, kDownloadedSeconds);
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before a load can look for it.
    void packageText(const std::string& name, const std::string& text) {
        fs::create_directories(assets_.path() / "MusicData");
        std::ofstream(assets_.path() / "MusicData" / (name + ".mp3")) << text;
    }

    // Lets the decoder finish every queued track, then delivers the answers.
    void settle() {
        auto* loader = engine::AudioLoader::current();
        // An empty queue only means decoding is over; step() is what hands the answers to the
        // player. Several rounds leave room for an answer that is passed on a frame later.
        for (int i = 0; i < 4; ++i) {
            while (loader->pending() > 0) std::this_thread::yield();
            step();
        }
    }

    // Gives 0 when the source or its clip is missing, so a failed load shows up as a wrong length
    // instead of a null dereference.
    static double seconds(const engine::Ref<engine::AudioSource>& source) {
        auto clip = source.get() ? source->clip() : nullptr;
        return clip ? clip->length() : 0.0;
    }

    testing_support::TempDir assets_;
    MusicPlayer* player = nullptr;
    int completed = 0;
    int errors = 0;
};

// A song with a file id uses it in place of its id: bai-b with tep-b loads tep-b_Inst and
// tep-b_Voices. The suffixes are added only for songs with vocals, so bai-d loads plain tep-d.
TEST_F(MusicPlayerTest, TrackNamesFollowFileIdAndVocals) {
    struct Case {
        const char* id;
        const char* fileId;
        bool hasVocal;
        const char* inst;
        const char* voices;  // "" when the song has a single track
    } cases[] = {
        {"bai-a", "", true, "bai-a_Inst", "bai-a_Voices"},
        {"bai-b", "tep-b", true, "tep-b_Inst", "tep-b_Voices"},
        {"bai-c", "", false, "bai-c", ""},
        {"bai-d", "tep-d", false, "tep-d", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        package(c.inst);
        if (*c.voices) package(c.voices);
        completed = errors = 0;
        LogCapture log;
        player->LoadSongAudio(makeSong(c.id, c.fileId, c.hasVocal));
        settle();
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(errors, 0);
        EXPECT_TRUE(log.contains(LogLevel::Info, std::string("load from directory :: path :: file://")));
        EXPECT_TRUE(log.contains(LogLevel::Info, std::string("MusicData/") + c.inst + ".mp3"));
        // Fatal, because the next line dereferences the clip.
        ASSERT_NE(player->mainSource->clip(), nullptr);
        EXPECT_EQ(player->mainSource->clip()->name(), c.inst);
        if (*c.voices) {
            ASSERT_NE(player->vocalSource->clip(), nullptr);
            EXPECT_EQ(player->vocalSource->clip()->name(), c.voices);
        } else {
            // The same player serves all the cases. For bai-c the case before left a voices clip
            // here, so null also proves that a load without vocals clears the old one.
            EXPECT_EQ(player->vocalSource->clip(), nullptr);
        }
        EXPECT_NEAR(player->GetLength(), kPackagedSeconds, 1e-3);
    }
}

// The rows cover the four combinations of the two flags. With {true, false} the instrumental must
// last 0.25 s and the voices 0.5 s within one song, so the choice of folder is made for each track
// and not once per song.
TEST_F(MusicPlayerTest, DownloadedCopyIsPreferredPerTrack) {
    struct Case {
        bool instDownloaded;
        bool voicesDownloaded;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    int n = 0;
    for (const auto& c : cases) {
        // Files stay on disk for the whole test, so each row needs its own name; otherwise the
        // download made for one row would also be found by the next.
        const std::string base = "song" + std::to_string(n++);
        SCOPED_TRACE(base);
        package(base + "_Inst");
        package(base + "_Voices");
        if (c.instDownloaded) download(base + "_Inst");
        if (c.voicesDownloaded) download(base + "_Voices");
        completed = 0;
        player->LoadSongAudio(makeSong(base, "", true));
        settle();
        EXPECT_EQ(completed, 1);
        EXPECT_NEAR(seconds(player->mainSource), c.instDownloaded ? kDownloadedSeconds : kPackagedSeconds, 1e-3);
        EXPECT_NEAR(seconds(player->vocalSource), c.voicesDownloaded ? kDownloadedSeconds : kPackagedSeconds, 1e-3);
    }
}

// Answers held back by the test, delivered in an order it chooses.
struct HeldLoads {
    std::vector<std::pair<std::string, engine::AudioLoader::Done>> pending;
    // Hands a generated clip to the oldest held load whose path ends in the suffix plus .mp3. The
    // callback runs inside this call, with no frame in between.
    void answer(const std::string& suffix, int64_t frames = 4800) {
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->first.ends_with(suffix + ".mp3")) {
                // The callback is moved out and its entry erased before it runs, so a callback
                // that starts another load can append to the vector without disturbing the
                // iterator.
                auto done = std::move(it->second);
                pending.erase(it);
                done(audio_test::makeClip(frames, [](int64_t) { return int16_t(1000); },
                                          [](int64_t) { return int16_t(1000); }),
                     "");
                return;
            }
        }
        ADD_FAILURE() << "no pending load for " << suffix;
    }
};

TEST_F(MusicPlayerTest, CompletesOnceAfterTheLastTrackInEitherOrder) {
    package("bai_Inst");
    package("bai_Voices");
    for (bool instFirst : {true, false}) {
        SCOPED_TRACE(instFirst ? "instrumental first" : "voices first");
        // The loader captures this pass's object by reference, so a new loader is installed on
        // each pass before anything is loaded.
        HeldLoads held;
        player->clipLoader = [&held](const std::string& path, engine::AudioLoader::Done done) {
            held.pending.emplace_back(path, std::move(done));
        };
        completed = 0;
        player->LoadSongAudio(makeSong("bai", "", true));
        // Both tracks are requested before LoadSongAudio returns; the second doesn't wait for the
        // first.
        ASSERT_EQ(held.pending.size(), 2u);
        step();
        held.answer(instFirst ? "_Inst" : "_Voices");
        step();
        EXPECT_EQ(completed, 0) << "raised before the second track";
        held.answer(instFirst ? "_Voices" : "_Inst");
        // No step() comes before this check: the last answer raises the event itself once the load
        // call has returned.
        EXPECT_EQ(completed, 1);
        // A repeated completion from the player's own bookkeeping must not raise again.
        step(3);
        EXPECT_EQ(completed, 1);
    }
}

// This loader calls back before it returns, so both answers arrive while LoadSongAudio is still
// running. The event has to wait for the next step, or a caller that subscribes right after the
// call would miss it.
TEST_F(MusicPlayerTest, AnAnswerInTheSameFrameArrivesOneFrameLater) {
    package("bai_Inst");
    package("bai_Voices");
    player->clipLoader = [](const std::string&, engine::AudioLoader::Done done) {
        done(audio_test::makeClip(4800, [](int64_t) { return int16_t(0); }, [](int64_t) { return int16_t(0); }), "");
    };
    player->LoadSongAudio(makeSong("bai", "", true));
    EXPECT_EQ(completed, 0) << "completion inside LoadSongAudio";
    step();
    EXPECT_EQ(completed, 1);
    step(2);
    EXPECT_EQ(completed, 1);
}

// Tracks fail one by one: a good track still reaches its source when its partner is broken, and
// each broken one raises its own error, so "both missing" expects two.
TEST_F(MusicPlayerTest, BrokenOrMissingTracksRaiseTheErrorAndSetNoClip) {
    struct Case {
        const char* name;
        // The lambdas use the helpers through a MusicPlayerTest reference. That compiles because
        // those members are public; a derived test class can't reach protected members through a
        // reference to its base.
        std::function<void(MusicPlayerTest&)> prepare;
        bool instBroken;
        bool voicesBroken;
    } cases[] = {
        {"voices missing", [](MusicPlayerTest& t) { t.package("x0_Inst"); }, false, true},
        {"instrumental missing", [](MusicPlayerTest& t) { t.package("x1_Voices"); }, true, false},
        {"both missing", [](MusicPlayerTest&) {}, true, true},
        {"instrumental undecodable",
         [](MusicPlayerTest& t) {
             t.packageText("x3_Inst", "these are words, not sound");
             t.package("x3_Voices");
         },
         true, false},
        {"voices empty file",
         [](MusicPlayerTest& t) {
             t.package("x4_Inst");
             t.packageText("x4_Voices", "");
         },
         false, true},
        {"voices with no samples",
         [](MusicPlayerTest& t) {
             t.package("x5_Inst");
             t.writeTrack(t.assets_.path() / "MusicData", "x5_Voices", 0);
         },
         false, true},
    };
    // Counts along with the rows, whose lambdas have x0, x1 and so on written into their file
    // names. A row inserted in the middle means renumbering those after it.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        completed = errors = 0;
        LogCapture log;
        player->LoadSongAudio(makeSong("x" + std::to_string(n++), "", true));
        settle();
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(errors, int(c.instBroken) + int(c.voicesBroken));
        // Comparing two booleans checks both directions: a broken track leaves no clip, and a good
        // one must leave one.
        EXPECT_EQ(player->mainSource->clip() == nullptr, c.instBroken);
        EXPECT_EQ(player->vocalSource->clip() == nullptr, c.voicesBroken);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "MusicPlayer"));
        // The length comes from the instrumental, so it is 0 even when the voices loaded.
        if (c.instBroken) {
            EXPECT_EQ(player->GetLength(), 0.f);
        }
    }
}

// The loader hands over a real clip object with no samples, so a null check alone would let it
// through. The packaged file exists, which leaves the empty clip as the cause of the error.
TEST_F(MusicPlayerTest, ZeroLengthClipFromALoaderIsAnError) {
    player->clipLoader = [](const std::string&, engine::AudioLoader::Done done) {
        done(std::make_shared<engine::AudioClip>("empty", std::vector<int16_t>{}), "");
    };
    package("z");
    player->LoadSongAudio(makeSong("z", "", false));
    step(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(player->mainSource->clip(), nullptr);
}

// The id becomes part of a file path, so a name with folder separators must end in the error event
// and a warning. One step is enough because no decoding is involved.
TEST_F(MusicPlayerTest, UnsafeTrackNameIsRefused) {
    LogCapture log;
    player->LoadSongAudio(makeSong("../../etc/passwd", "", false));
    step();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "not a plain file name"));
}

TEST_F(MusicPlayerTest, NoCallbackAfterDestroyDisposeOrANewerLoad) {
    package("a_Inst");
    package("a_Voices");
    package("b");

    // A newer song replaces the pending one: only it completes, with its own clip.
    player->LoadSongAudio(makeSong("a", "", true));
    player->LoadSongAudio(makeSong("b", "", false));
    settle();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(player->mainSource->clip()->name(), "b");
    EXPECT_EQ(player->vocalSource->clip(), nullptr);

    // Answers that come after Dispose or after the player is gone are dropped.
    HeldLoads held;
    player->clipLoader = [&held](const std::string& path, engine::AudioLoader::Done done) {
        held.pending.emplace_back(path, std::move(done));
    };
    completed = 0;
    player->LoadSongAudio(makeSong("a", "", true));
    player->Dispose();
    // The test still owns these callbacks, so it can call them after Dispose(); the player has to
    // recognise them as out of date and set no clip.
    held.answer("_Inst");
    held.answer("_Voices");
    step();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(player->mainSource->clip(), nullptr);

    // Both earlier answers are used up, so the ones matched from here on belong to this load.
    player->LoadSongAudio(makeSong("a", "", true));
    held.answer("_Inst");
    // The player goes away between its two answers. From here the test must not touch the player
    // pointer, only the counters, which live in the fixture.
    engine::destroy(player->gameObject());
    step();
    held.answer("_Voices");
    step();
    EXPECT_EQ(completed, 0);
    // The error count is never reset in this test, so zero covers the replaced, disposed and
    // destroyed loads together.
    EXPECT_EQ(errors, 0);
}

TEST_F(MusicPlayerTest, PlayPauseSeekAndVocalMute) {
    package("p_Inst");
    package("p_Voices");
    player->LoadSongAudio(makeSong("p", "", true));
    settle();
    ASSERT_EQ(completed, 1);
    player->Play();
    step(6);
    const float playing = player->GetTime();
    EXPECT_GT(playing, 0.05f);
    player->Pause();
    step(6);
    // Exact equality on purpose: a paused clock may not creep at all.
    EXPECT_EQ(player->GetTime(), playing);
    player->Play();  // resumes where it stopped
    step(3);
    EXPECT_GT(player->GetTime(), playing);
    // Compared in samples rather than seconds, so even a drift of one sample between the two
    // tracks shows.
    EXPECT_EQ(player->mainSource->timeSamples(), player->vocalSource->timeSamples());

    player->ChangeTime(0.1f);
    EXPECT_EQ(player->mainSource->timeSamples(), player->vocalSource->timeSamples());
    EXPECT_NEAR(player->GetTime(), 0.1f, 1e-4);

    // The first argument picks the vocal track, as the two volumes below show. Muting must leave
    // the clock running, because the song goes on without the voices.
    player->SetVolume(true, 0);
    EXPECT_EQ(player->vocalSource->volume(), 0.f);
    EXPECT_EQ(player->mainSource->volume(), 1.f);
    const float before = player->GetTime();
    step(3);
    EXPECT_GT(player->GetTime(), before) << "the audio clock stops with the vocals";

    // Both sources need the same pitch, or the voices would slide away from the instrumental.
    player->ChangePlaybackSpeed(1.5f);
    EXPECT_EQ(player->mainSource->pitch(), 1.5f);
    EXPECT_EQ(player->vocalSource->pitch(), 1.5f);
}

}  // namespace
