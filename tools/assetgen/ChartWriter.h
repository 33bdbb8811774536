#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "tools/assetgen/Music.h"

namespace assetgen {

enum class Difficulty { easy, normal, hard };

// Charts in the loader's format from the song's note events. A box meets the tap line when the
// audio clock reads its "start_time" plus the round's two default delays, so each row is
// written that much before its onset.
// The contract, per song: easy asks for about 60% of normal's player notes and hard about 150%
// (chords and fills); a syllable held a beat or more is a long box on normal and hard (a few on
// easy); a hold ends at least a quarter beat (and 120 ms) before the next box in its lane.
class ChartWriter {
public:
    static constexpr double kPlayDelay = 0.05;      // "DTPMUSIC" default
    static constexpr double kDefaultDelay = 0.175;  // "DTCDEF" default
    static constexpr double kLongNote = 0.2;        // shortest hold worth a long box
    static constexpr double kHoldGap = 0.12;        // least time between a hold's end and its lane's next box
    static constexpr double kBoxSpeed = 8.0;
    static constexpr double kBoxSize = 1.6;

    static nlohmann::ordered_json build(const SongPlan& plan, Difficulty d, const std::string& songName,
                                        const std::string& singer);
    // The compact form: every key that has a short name is written by it.
    static nlohmann::ordered_json shorten(const nlohmann::ordered_json& chart);
    static bool write(const std::string& path, const nlohmann::ordered_json& chart, std::string& error);
};

}  // namespace assetgen
