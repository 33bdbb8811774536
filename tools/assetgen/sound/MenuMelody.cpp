/*
 * Composes one built-in song from its id and title, gathers its sung syllables into groups that
 * start on the same step, and writes them as a single line of JSON.
 */
#include "tools/assetgen/sound/MenuMelody.h"

#include <cmath>

#include "tools/assetgen/Composer.h"
#include "tools/assetgen/TextFile.h"

namespace assetgen {

nlohmann::json MenuMelody::fromPlan(const SongPlan& plan) {
    nlohmann::json groups = nlohmann::json::array();
    int lastStep = -1;
    for (const Syllable& s : plan.syllables) {
        // Only neighbouring syllables share a group, so steps 0, 0, 4 give two groups. Starting
        // from -1 makes the first syllable open one, which back() below relies on.
        if (s.step != lastStep) {
            // Checked only when a new group would open, so the last group still gets its notes.
            if (static_cast<int>(groups.size()) == kMaxGroups) break;
            groups.push_back(nlohmann::json::array());
            lastStep = s.step;
        }
        // Milliseconds are plenty for a click's note.
        const double length = std::round(s.duration * 1000.0) / 1000.0;
        groups.back().push_back({{"note_id", s.key}, {"length", length}});
    }
    return {{"notes", groups}};
}

bool MenuMelody::write(const std::string& outDir, const std::string& title, std::string& error) {
    ComposeOptions opt;
    opt.id = kSongId;
    opt.title = title;
    const nlohmann::json doc = fromPlan(Composer::compose(opt));
    if (doc["notes"].empty()) {
        error = std::string("the song ") + kSongId + " has no sung notes for the menu melody";
        return false;
    }
    return writeText(outDir + "/bg_music_data.json", doc.dump() + "\n", error);
}

}  // namespace assetgen
