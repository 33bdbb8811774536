#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/Rng.h"

namespace assetgen {

using Line = std::vector<std::string>;  // syllables

// Short Vietnamese lines for the built-in songs: a verse of four lines and a chorus that
// carries the song's own title as its hook.
class Lyrics {
public:
    static std::vector<Line> verse(Rng& rng, int count);
    static std::vector<Line> chorus(Rng& rng, const std::string& title);
    static Line split(const std::string& text);
};

}  // namespace assetgen
