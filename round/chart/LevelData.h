#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "round/chart/ChartSegment.h"
#include "state/DifficultMode.h"

// A chart: header and the segments of "track_1", loaded from the downloaded copy in the data
// folder ("/" + name + ".json") or else the packaged "Level/" + name. Short keys ("a1", "b1"...)
// are expanded on keys only, never inside values.
//
// Any failure (no file, bad JSON, wrong types, too large, too deep, nothing playable) is logged
// with its cause and leaves an empty chart with `loaded` false; the round must not start on it.
// Malformed or empty segments, groups, rows and notes are dropped with a warning.
class LevelData {
public:
    std::vector<ChartSegment> segments;
    int maxLength = 0;
    float speedOffset = 0;
    int minLength = 0;
    int numNote = 0;
    int scoreStar1 = 0, scoreStar2 = 0, scoreStar3 = 0;
    int starNoteCount1 = 0, starNoteCount2 = 0, starNoteCount3 = 0;
    int bpm = 0;
    std::string songName;
    std::string singer;
    std::string id;

    bool loaded = false;
    std::string loadError;  // the cause when not loaded

    static constexpr size_t kMaxChartBytes = 16u << 20;
    static constexpr int kMaxDepth = 32;

    LevelData() = default;
    LevelData(const std::string& id, const std::string& fileName);

    // Replaces the whole chart with the one in `text`; `origin` names it in log lines.
    bool loadFromText(std::string_view text, const std::string& origin);

    // Chart names are one plain file name: no "/", "\\", "..", NUL, and not empty.
    static bool isSafeChartName(std::string_view name);
    // The long form of a short key ("b1" -> "start_time"); the key itself when it has none.
    static std::string_view expandKey(std::string_view key);

    // The chart of a song at a difficulty: the song's level file name, then "-easy" or "-hard";
    // normal adds nothing. There is no fallback between difficulties.
    static std::string chartName(const std::string& levelFileName, DifficultMode mode);

    // Rows of every group of every segment.
    size_t rowCount() const;

private:
    void clear();
    bool parse(std::string_view text, const std::string& origin, engine::LogLevel failLevel);
    bool fail(const std::string& origin, const std::string& cause, engine::LogLevel level = engine::LogLevel::Error);
};
