#pragma once
#include <vector>

#include "round/chart/NoteInfo.h"

// One row of a chart group: the round turns it into one box. Fields carry the chart's key names.
// A loaded row always has at least one entry in `notes`.
struct ChartRow {
    int num = 0;
    int note_id = 0;
    bool mustHitSection = false;
    float length = 0;
    float size_y = 0;
    float start_time = 0;  // seconds of song audio at which the row's group falls due
    float speed = 0;       // the enclosing segment's speed
    std::vector<NoteInfo> notes;
    std::vector<NoteInfo> extra_notes;
};
