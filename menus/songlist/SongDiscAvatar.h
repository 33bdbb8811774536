#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Sprite;
}

// The table from song ids to disc pictures of a scene: the first id fragment that a song id
// contains picks the picture; entry 0 is also the fallback. An empty table answers no picture
// (and logs), so the caller leaves its image alone.
class SongDiscAvatar : public engine::Component {
public:
    static engine::Ref<SongDiscAvatar> ins;

    std::vector<std::string> listId;
    std::vector<std::shared_ptr<engine::Sprite>> listAvatar;

    std::shared_ptr<engine::Sprite> getAvatar(const std::string& songId) const;

protected:
    void awake() override;
};
