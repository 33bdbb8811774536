#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace assetgen {

// Where the two singers stand on a stage, and how far the view leans towards the one singing:
// the lean stops short of the singer's own place so the other stays in view.
inline constexpr double kSingerX = 1.4, kSingerY = 2.6, kSingerScale = 0.75;
inline constexpr double kFocusLean = 1.4;

// The stage object "maps/<id>": background of the song's week, the three characters, the start,
// end and lose animations, the beat decorations and the judgement pictures. `opponent` is the
// character who sings the song.
nlohmann::json stageFor(const nlohmann::json& song, const nlohmann::json& week, const nlohmann::json& props,
                        const std::string& opponent);

}  // namespace assetgen
