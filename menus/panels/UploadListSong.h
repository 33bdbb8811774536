#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "state/catalogue/SongData.h"

// Holds a catalogue reference for the scene and does nothing with it.
class UploadListSong : public engine::Component {
public:
    std::shared_ptr<SongData> allSong;
};
