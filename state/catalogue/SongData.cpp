#include "state/catalogue/SongData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

namespace {

float readSpeed(const engine::JsonDoc& obj, const char* key, const std::string& id) {
    const double v = engine::json::getNumber(obj, key, 1.0);
    // Zero or negative speed would stall or reverse the notes.
    if (!std::isfinite(v) || v <= 0.0 || v > 100.0) {
        engine::Log::warning("Song " + id + ": " + key + " out of range, using 1");
        return 1.f;
    }
    return static_cast<float>(v);
}

Song readSong(const engine::JsonDoc& obj) {
    using namespace engine::json;
    Song s;
    s.songName = getString(obj, "songName");
    s.singer = getString(obj, "singer");
    s.id = getString(obj, "id");
    s.fileId = getString(obj, "fileId");
    s.speedMultipleEasy = readSpeed(obj, "speedMultipleEasy", s.id);
    s.speedMultiple = readSpeed(obj, "speedMultiple", s.id);
    s.speedMultipleHard = readSpeed(obj, "speedMultipleHard", s.id);
    s.hasVocal = getBool(obj, "hasVocal", true);
    s.week = getInt(obj, "week", 1);
    s.myCharacterIcon = getString(obj, "myCharacterIcon");
    s.opCharacterIcon = getString(obj, "opCharacterIcon");
    s.isDataSwap = getBool(obj, "isDataSwap", false);
    s.unlock = getBool(obj, "unlock", false);
    s.IsOnline = getBool(obj, "IsOnline", false);
    s.hasSongData = getBool(obj, "hasSongData", true);
    s.costAds = getInt(obj, "costAds", 0);
    if (s.costAds < 0) {
        engine::Log::warning("Song " + s.id + ": negative costAds, using 0");
        s.costAds = 0;
    }
    // The folded names always follow the shown ones.
    s.UpdateUnicodeNames();
    return s;
}

}  // namespace

void SongData::ClearSongs() { listSong = std::vector<Song>(); }

void SongData::AddSong(const std::string& songName, const std::string& fileId, const std::string& singer,
                       const std::string& id) {
    listSong.emplace_back(id, fileId, songName, singer, false, false, true, true);
}

int SongData::indexOf(std::string_view id) const {
    for (size_t i = 0; i < listSong.size(); ++i) {
        if (listSong[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

const Song* SongData::find(std::string_view id) const {
    const int i = indexOf(id);
    return i < 0 ? nullptr : &listSong[static_cast<size_t>(i)];
}

Song* SongData::find(std::string_view id) {
    const int i = indexOf(id);
    return i < 0 ? nullptr : &listSong[static_cast<size_t>(i)];
}

bool SongData::loadFromJson(std::string_view text, std::string_view what) {
    ClearSongs();
    const std::string name(what);
    // Sorted and with a catalogue-sized cap: the ordered reader's 10,000 keys are about 700 songs.
    auto doc = engine::json::parseDoc(text, name.c_str(), engine::json::kMaxCatalogueKeys);
    if (!doc) {
        engine::Log::error("Song catalogue " + name + " is not valid JSON; the catalogue is empty");
        return false;
    }
    const engine::JsonDoc* list = doc->is_object() ? engine::json::get(*doc, "listSong") : nullptr;
    if (!list || !list->is_array()) {
        engine::Log::error("Song catalogue " + name + " has no \"listSong\" array; the catalogue is empty");
        return false;
    }
    std::unordered_set<std::string> seen;
    int lastWeek = INT_MIN;
    for (size_t i = 0; i < list->size(); ++i) {
        const engine::JsonDoc& entry = (*list)[i];
        if (!entry.is_object()) {
            engine::Log::warning("Song catalogue " + name + ": entry " + std::to_string(i) + " is not an object, skipped");
            continue;
        }
        Song s = readSong(entry);
        // Every per-song key ends in the id, so an entry without one cannot be kept.
        if (s.id.empty()) {
            engine::Log::warning("Song catalogue " + name + ": entry " + std::to_string(i) + " has no id, skipped");
            continue;
        }
        // Ids and file ids name files in the data folder and the assets.
        if (!engine::Paths::isSafeFileName(s.id) || (!s.fileId.empty() && !engine::Paths::isSafeFileName(s.fileId))) {
            engine::Log::warning("Song catalogue " + name + ": entry " + std::to_string(i) +
                                 " has an id that is not a safe file name, skipped");
            continue;
        }
        if (!seen.insert(s.id).second) {
            engine::Log::warning("Song catalogue " + name + ": duplicate id " + s.id + ", skipped");
            continue;
        }
        if (s.week < lastWeek) {
            engine::Log::warning("Song catalogue " + name + ": " + s.id + " is out of week order");
        }
        lastWeek = std::max(lastWeek, s.week);
        listSong.push_back(std::move(s));
    }
    if (listSong.empty()) engine::Log::warning("Song catalogue " + name + " holds no songs");
    return true;
}

SongData SongData::load(const std::string& assetPath) {
    SongData data;
    auto text = engine::Resources::current().loadText(assetPath);
    if (!text) {
        engine::Log::error("Song catalogue asset \"" + assetPath + "\" is missing; the catalogue is empty");
        return data;
    }
    data.loadFromJson(*text, assetPath);
    return data;
}
