/*
 * Finds the disc picture for a song id by trying id fragments in order, through an instance that
 * awake publishes for SongUI.
 */
#include "menus/songlist/SongDiscAvatar.h"

engine::Ref<SongDiscAvatar> SongDiscAvatar::ins;

void SongDiscAvatar::awake() { ins = this; }

std::shared_ptr<engine::Sprite> SongDiscAvatar::getAvatar(const std::string& songId) const {
    if (listAvatar.empty()) {
        engine::Log::warning("SongDiscAvatar: no disc pictures; \"" + songId + "\" keeps its picture");
        return nullptr;
    }
    // Fragments without a picture of their own are skipped rather than read past the end.
    const size_t n = std::min(listId.size(), listAvatar.size());
    if (listId.size() > listAvatar.size())
        engine::Log::warning("SongDiscAvatar: " + std::to_string(listId.size()) + " fragments for " +
                             std::to_string(listAvatar.size()) + " pictures; the extra fragments are ignored");
    // Order matters: with fragments ab and abc, the id abcd takes the first picture. An empty
    // fragment is skipped because it would match every id.
    for (size_t i = 0; i < n; ++i)
        if (!listId[i].empty() && songId.find(listId[i]) != std::string::npos) return listAvatar[i];
    return listAvatar[0];
}
