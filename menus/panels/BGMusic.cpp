/*
 * Plays a melody one note group per click, synthesizing the sound itself. load() fills `notes`;
 * playNextNote() takes the group at `cursor`, renders it on first use and keeps the clip in
 * `sounds_` under the group's index, so later rounds of the melody replay it. Playback goes
 * through the GameSounds source, and without one the cursor still moves on.
 */
#include "menus/panels/BGMusic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Resources.h"
#include "round/hud/GameSounds.h"

using namespace engine;

namespace {
constexpr double kPi = 3.14159265358979323846;
// Quiet under the other effects: a group of three notes still stays below full scale.
constexpr float kNoteGain = 0.18f;
constexpr double kAttack = 0.006;
}  // namespace

void BGMusic::start() {
    cursor = 0;
    load();
    // The first melody to start takes the slot; one already set there stays.
    if (GameSounds* sounds = GameSounds::ins.get(); sounds && !sounds->bgMusic) sounds->bgMusic = this;
}

void BGMusic::load() {
    // Both are emptied before anything can fail, so an early return leaves no old notes, and a
    // reload no clip kept under an index that now means another group.
    notes = Json::array();
    sounds_.clear();
    std::optional<std::string> text;
    try {
        text = Resources::current().loadText(kResourceName);
    } catch (const std::exception& e) {
        Log::error(std::string("BGMusic: cannot read ") + kResourceName + ": " + e.what());
        return;
    }
    if (!text) {
        Log::error(std::string("BGMusic: no resource ") + kResourceName + "; the menu clicks stay silent");
        return;
    }
    std::optional<Json> doc = json::parse(*text);
    const Json* groups = doc ? json::get(*doc, "notes") : nullptr;
    if (!groups || !groups->is_array()) {
        Log::error(std::string("BGMusic: ") + kResourceName + " holds no \"notes\" list; the menu clicks stay silent");
        return;
    }
    for (const Json& g : *groups)
        notes.push_back(g.is_array() ? g : Json::array());  // a broken group is a rest
}

Json BGMusic::getNextNotes() {
    if (notes.empty()) return Json::array();
    if (cursor < 0 || cursor >= groupCount()) cursor = 0;
    return notes[static_cast<size_t>(cursor++)];
}

void BGMusic::playNextNote() {
    if (notes.empty()) return;
    // Taken before getNextNotes() moves the cursor, with the same wrap: with 3 groups and cursor
    // 3, both use group 0 and the cursor ends at 1.
    const int index = cursor < 0 || cursor >= groupCount() ? 0 : cursor;
    const Json group = getNextNotes();
    auto it = sounds_.find(index);
    // A rest is kept as a null clip, so it is not rendered again.
    if (it == sounds_.end()) it = sounds_.emplace(index, renderGroup(group)).first;
    GameSounds* sounds = GameSounds::ins.get();
    AudioSource* source = sounds ? sounds->audioSound.get() : nullptr;
    if (it->second && source) source->playOneShot(it->second);
}

std::shared_ptr<AudioClip> BGMusic::renderGroup(const Json& group) {
    struct Tone {
        double freq, length;
    };
    std::vector<Tone> tones;
    for (const Json& n : group) {
        if (!n.is_object()) continue;
        const int key = json::getInt(n, "note_id", -1);
        const double length = json::getNumber(n, "length", 0);
        if (key < 0 || key > 127) continue;
        // Equal temperament from key 69 at 440 Hz: key 81 gives 880 Hz. A missing length reads as
        // 0 and is raised to 0.12 s.
        tones.push_back({440.0 * std::pow(2.0, (key - 69) / 12.0), std::clamp(length, kShortestNote, kLongestNote)});
    }
    if (tones.empty()) return nullptr;
    double longest = 0;
    for (const Tone& t : tones) longest = std::max(longest, t.length);
    const int64_t frames = static_cast<int64_t>(longest * AudioClip::kSampleRate);
    // Two interleaved channels, sized by the longest tone, so no tone writes past the end.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.f);
    for (const Tone& t : tones) {
        const int64_t n = static_cast<int64_t>(t.length * AudioClip::kSampleRate);
        for (int64_t i = 0; i < n; ++i) {
            const double s = static_cast<double>(i) / AudioClip::kSampleRate;
            // A soft bell: fast attack, exponential fall to silence at the note's end.
            const double env = std::min(1.0, s / kAttack) * std::exp(-4.0 * s / t.length) * (1.0 - s / t.length);
            const double w = 2 * kPi * t.freq * s;
            // The three sines sum to at most 1.4, so a note stays within 0.18 * 1.4 = 0.252 and
            // three within 0.756.
            const float v = static_cast<float>(kNoteGain * env * (std::sin(w) + 0.3 * std::sin(2 * w) + 0.1 * std::sin(3 * w)));
            out[static_cast<size_t>(i) * 2] += v;
            out[static_cast<size_t>(i) * 2 + 1] += v;
        }
    }
    return AudioClip::fromFloat("menuNote", out.data(), frames);
}
