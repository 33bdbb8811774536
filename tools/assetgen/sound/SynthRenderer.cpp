/*
 * Turns notes into a time-ordered list of on and off events and renders between them, ending a
 * block wherever the next event falls. Each call builds and frees its own synth, so no ringing
 * voice carries over into the next render. The output has the requested length, and sound still
 * ringing at its end is cut.
 */
#include "tools/assetgen/sound/SynthRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace assetgen {
namespace {

struct MidiEvent {
    long frame;
    int order;  // note-offs before note-ons on the same frame
    int channel, key, velocity;
};

void quiet(int, const char*, void*) {}

}  // namespace

std::string SynthRenderer::defaultSoundFont() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BALLAD_SOUNDFONT"); env && *env) return env;
    for (const char* p : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
        if (std::filesystem::exists(p)) return p;
    // Returned even though it was not found, so the load error has a path to name.
    return "/usr/share/sounds/sf2/FluidR3_GM.sf2";
}

bool SynthRenderer::render(const std::vector<NoteEvent>& notes, const std::vector<int>& programs, double seconds,
                           std::vector<float>& stereo, std::string& error, bool reverb) {
    // The log handlers are global to the library, so this silences other users of it in the
    // process too.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, quiet, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings, "synth.polyphony", 64);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", reverb ? 1 : 0);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    // Only the presets this song uses are read from the 140 MB SoundFont.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    bool ok = synth != nullptr;
    if (ok && fluid_synth_sfload(synth, defaultSoundFont().c_str(), 1) == FLUID_FAILED) {
        error = "cannot load SoundFont " + defaultSoundFont();
        ok = false;
    }
    if (ok) {
        for (size_t c = 0; c < programs.size(); ++c)
            if (static_cast<int>(c) != kDrumChannel) fluid_synth_program_change(synth, static_cast<int>(c), programs[c]);
        fluid_synth_program_change(synth, kDrumChannel, 0);

        std::vector<MidiEvent> events;
        events.reserve(notes.size() * 2);
        for (const NoteEvent& n : notes) {
            long on = std::lround(n.start * kSampleRate);
            long off = std::lround((n.start + n.duration) * kSampleRate);
            events.push_back({on, 1, n.channel, n.key, n.velocity});
            // The off comes at least one frame after its on. With equal frames it would sort first
            // and leave the note sounding: a zero-length note at frame 48000 ends at 48001.
            events.push_back({std::max(off, on + 1), 0, n.channel, n.key, 0});
        }
        // When a key is struck again on the frame where it ends, the old note must be released
        // first, or the off would stop the new one.
        std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
        });

        long total = std::lround(seconds * kSampleRate);
        // Reached only once the SoundFont is loaded, so a failed load leaves the caller's buffer
        // as it was.
        stereo.assign(static_cast<size_t>(total) * 2, 0.f);
        std::vector<float> left(4096), right(4096);
        long pos = 0;
        size_t next = 0;
        while (pos < total) {
            // Sends every event that is due, such as a whole chord; those at or after the last
            // frame are never sent.
            while (next < events.size() && events[next].frame <= pos) {
                const MidiEvent& e = events[next++];
                if (e.order) fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
                else fluid_synth_noteoff(synth, e.channel, e.key);
            }
            long until = total;
            if (next < events.size()) until = std::min(until, events[next].frame);
            // With the next event 10000 frames away, the blocks are 4096, 4096 and 1808.
            int n = static_cast<int>(std::min<long>(until - pos, 4096));
            if (n <= 0) continue;
            fluid_synth_write_float(synth, n, left.data(), 0, 1, right.data(), 0, 1);
            for (int i = 0; i < n; ++i) {
                stereo[static_cast<size_t>(pos + i) * 2] = left[static_cast<size_t>(i)];
                stereo[static_cast<size_t>(pos + i) * 2 + 1] = right[static_cast<size_t>(i)];
            }
            pos += n;
        }
    }
    // The synth uses its settings while it lives, so it goes first.
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return ok;
}

}  // namespace assetgen
