#pragma once
#include <memory>
#include <string>
#include <vector>

#include "state/catalogue/SongData.h"

// Five songs in weeks 0, 0, 1, 1, 2; the first is "tutorial", the one unlocked by default.
inline std::shared_ptr<SongData> fiveSongs(const std::vector<std::string>& ids = {"tutorial", "s1", "s2", "s3", "s4"}) {
    auto data = std::make_shared<SongData>();
    const int weeks[] = {0, 0, 1, 1, 2};
    for (size_t i = 0; i < ids.size() && i < 5; ++i) {
        Song s(ids[i], "", ids[i], "singer", false, false, true, true);
        s.week = weeks[i];
        data->listSong.push_back(s);
    }
    return data;
}
