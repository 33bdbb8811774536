#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/io/Json.h"
#include "round/hud/IMenuMelody.h"

namespace engine {
class AudioClip;
}

// The menu melody: groups of notes, one group per button click, from the first group again after
// the last. The notes come from the packaged "bg_music_data" ({"notes": [[{"note_id", "length"},
// ...], ...]}). A missing or broken resource leaves an empty melody with one log line; clicks
// are then silent. Each group sounds as a short bell tone per note (note_id is a MIDI key) on
// the sound effects' source, so the sound setting mutes it too.
class BGMusic : public engine::Component, public IMenuMelody {
public:
    static constexpr const char* kResourceName = "bg_music_data";
    // A note sounds at least this long, so a click is heard, and at most this long, so the next
    // click does not pile up on it.
    static constexpr double kShortestNote = 0.12;
    static constexpr double kLongestNote = 0.9;

    engine::Json notes = engine::Json::array();
    int cursor = 0;
    engine::Ref<engine::Component> gameController;  // a scene reference the melody does not use

    void playNextNote() override;
    engine::Json getNextNotes();
    // Loads the resource (also done when the component starts).
    void load();
    int groupCount() const { return static_cast<int>(notes.size()); }

    // The tone a group makes; null for a group without a playable note.
    static std::shared_ptr<engine::AudioClip> renderGroup(const engine::Json& group);

protected:
    void start() override;

private:
    std::map<int, std::shared_ptr<engine::AudioClip>> sounds_;  // by group index
};
